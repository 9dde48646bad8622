// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/watch.h"

#include <string>

#include "core/texts.h"
#include "shell/frame_loop.h"
#include "shell/input_source.h"
#include "shell/sound.h"

namespace {

// What the viewer asks for, from the viewer's keys as read each shown frame.
struct Viewer {
  bool quit = false;
  bool paused = false;
  bool fast = false;
  bool pauseHeld = false;
};

void ReadViewer(Viewer& viewer) {
  std::uint8_t keys[256] = {};
  KitReadKeyboard(keys);
  viewer.quit = keys[WatchQuitKey] != 0;
  bool pauseHeld = keys[WatchPauseKey] != 0;
  // A press toggles; holding the bar down does not flicker.
  if (pauseHeld && !viewer.pauseHeld) viewer.paused = !viewer.paused;
  viewer.pauseHeld = pauseHeld;
  viewer.fast = keys[WatchFastKey] != 0;
}

// What the corner says: that this is a replay, and how it is shown.
std::string Label(const Viewer& viewer) {
  if (viewer.paused) return ShownText("リプレイ：一時停止");
  return viewer.fast ? ShownText("リプレイ ×4") : ShownText("リプレイ");
}

// Shown frames until the viewer ends it or the window closes. Paused, or
// once the recording is over, a shown frame draws nothing, and the kit
// shows the last frame again.
void ShowRecording() {
  Viewer viewer;
  bool over = false;
  std::string shown;
  while (true) {
    if (Label(viewer) != shown) {
      shown = Label(viewer);
      KitSetOverlay(shown.c_str());
    }
    bool pumped = false;
    int frames = viewer.paused || over ? 0 : viewer.fast ? WatchFastFrames : 1;
    for (int i = 0; i < frames; ++i) {
      // Checked before the frame starts: a frame that ended the loop would
      // have cleared the screen and drawn nothing more.
      if (GameIsEnding() || !FrameInputLeft()) {
        over = true;
        break;
      }
      if (PlayFrame() != FrameOutcome::Played) return;
      pumped = true;
    }
    if (!pumped && KitProcessMessages() != 0) return;
    ReadViewer(viewer);
    // Hurried frames play each cue once, as shown; paused, the music waits.
    PlayFrameCues(viewer.paused);
    if (viewer.quit || KitFlip() != 0) return;
  }
}

}  // namespace

int WatchRecording(unsigned seed, std::istream& script) {
  UseRecordedInput(script, true);
  if (StartGame(seed)) {
    KitSetWindowTitle(ShownText("Kelvaran — リプレイ"));
    ShowRecording();
  }
  EndGame();
  return 0;
}
