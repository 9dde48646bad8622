#include "shell/watch.h"

#include "shell/frame_loop.h"
#include "shell/key_script.h"
#include "shell/sound.h"

namespace {

struct Watching {
  bool on = false;
  KeyScriptReader reader;
  // The run being played and its frames not yet played.
  KeyScriptRun run;
  long long left = 0;
  // Where the recording last put the pointer; it stays there until moved.
  int pointerX = -1;
  int pointerY = -1;
};

Watching Watched;

// False once the recording has no frame left.
bool NextFrameReady() {
  if (Watched.left == 0 && ReadKeyScriptRun(Watched.reader, Watched.run)) {
    Watched.left = Watched.run.frames;
  }
  return Watched.left > 0;
}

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

// Shown frames until the viewer ends it or the window closes. Paused, or
// once the recording is over, a shown frame draws nothing, and the kit
// shows the last frame again.
void ShowRecording() {
  Viewer viewer;
  bool over = false;
  while (true) {
    bool pumped = false;
    int frames = viewer.paused || over ? 0 : viewer.fast ? WatchFastFrames : 1;
    for (int i = 0; i < frames; ++i) {
      // Checked before the frame starts: a frame that ended the loop would
      // have cleared the screen and drawn nothing more.
      if (GameIsEnding() || !NextFrameReady()) {
        over = true;
        break;
      }
      if (PlayFrame() != FrameOutcome::Played) return;
      pumped = true;
    }
    if (!pumped && KitProcessMessages() != 0) return;
    ReadViewer(viewer);
    // Sound: hurried frames play each cue once, as shown; paused, the music waits.
    PlayFrameCues(viewer.paused);
    if (viewer.quit || KitFlip() != 0) return;
  }
}

}  // namespace

int WatchRecording(unsigned seed, std::istream& script) {
  Watched = Watching{};
  Watched.reader.in = &script;
  Watched.reader.dropCutLine = true;
  Watched.on = true;
  if (StartGame(seed)) ShowRecording();
  Watched.on = false;
  EndGame();
  return 0;
}

bool TakeWatchedInput(std::uint8_t snapshot[256], KitPointer& pointer) {
  if (!Watched.on) return false;
  pointer = KitPointer{};
  if (NextFrameReady()) {
    const KeyScriptRun& run = Watched.run;
    for (int code : run.keys) snapshot[code] = 1;
    if (run.pointerPlaced) {
      Watched.pointerX = run.pointerX;
      Watched.pointerY = run.pointerY;
    }
    pointer.buttons = run.buttons;
    --Watched.left;
  }
  pointer.x = Watched.pointerX;
  pointer.y = Watched.pointerY;
  pointer.inside = KitPointOnScreen(pointer.x, pointer.y);
  return true;
}
