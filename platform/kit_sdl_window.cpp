// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL2 kit's window: whether it fills the screen, where it opens and
// how large, as the choices handed down say, and those choices kept up to
// date for the program to keep between runs.
#include "platform/kit_sdl_window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_sdl.h"
#include "platform/kit_sdl_frame.h"
#include "platform/kit_sdl_keys.h"
#include "platform/kit_sdl_news.h"
#include "platform/kit_sdl_renderer.h"
#include "platform/kit_sdl_trace.h"
#include "platform/kit_sdl_x11.h"

namespace {

// Room for a window manager's frame while the real one is not known:
// few title bars and borders are larger.
constexpr KitSize LikelyFrame{16, 48};
// How long an opening window waits for its window manager to say how
// large its frame is, and how often it looks meanwhile. Without a window
// manager no answer comes.
constexpr int FrameWaitMilliseconds = 60;
constexpr int FrameLookMilliseconds = 5;
// How much longer than SDL, which waits up to 100 ms for a window manager
// to act on a switch, the window may take to show it in its real size.
constexpr int SwitchWaitMilliseconds = 100;

struct WindowMode {
  // The game's own request (ChangeWindowMode), the weakest say.
  bool gameWindowed = true;
  // The player's choice for this run, on the command line or the keys.
  std::optional<bool> playerFullscreen;
  // As handed down, then as the player and the window change them.
  KitWindowChoices chosen;
  // The window opened at the first-start size, to be fitted to its frame.
  bool firstSize = false;
};

WindowMode mode;

bool WantFullscreen() {
  if (mode.playerFullscreen) {
    return *mode.playerFullscreen;
  }
  if (mode.chosen.fullscreen) {
    return *mode.chosen.fullscreen;
  }
  return !mode.gameWindowed;
}

std::uint32_t FullscreenFlag() { return WantFullscreen() ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0; }

SDL_Rect UsableBounds(int display) {
  SDL_Rect area{0, 0, KitScreenWidth, KitScreenHeight};
  if (SDL_GetDisplayUsableBounds(display, &area) != 0) {
    SDL_GetDisplayBounds(display, &area);
  }
  return area;
}

std::vector<KitSize> UsableAreas() {
  std::vector<KitSize> areas;
  for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
    SDL_Rect area = UsableBounds(display);
    areas.push_back({area.w, area.h});
  }
  return areas;
}

// Neither maximised nor full screen, and in view: its size is the one to
// come back to.
bool IsPlainWindow(SDL_Window* window) {
  constexpr std::uint32_t Unplain =
      SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN;
  return (SDL_GetWindowFlags(window) & Unplain) == 0;
}

void RememberWindow(SDL_Window* window) {
  int display = SDL_GetWindowDisplayIndex(window);
  if (display >= 0) {
    mode.chosen.display = display;
  }
  if (!IsPlainWindow(window)) {
    return;
  }
  KitSize size;
  SDL_GetWindowSize(window, &size.width, &size.height);
  SDL_Rect area = UsableBounds(std::max(display, 0));
  // Only a size the next start will take: none larger than the display,
  // nor smaller than the smallest window.
  if (size.width >= KitSmallestWindow.width && size.height >= KitSmallestWindow.height &&
      size.width <= area.w && size.height <= area.h) {
    mode.chosen.windowSize = size;
  }
}

// The frame's width and height, once the window manager has said; zero
// when it has not, or there is none.
KitSize WaitForFrame(SDL_Window* window) {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  for (int waited = 0; waited <= FrameWaitMilliseconds; waited += FrameLookMilliseconds) {
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) {
      return {};
    }
    if (top + left + bottom + right > 0) {
      return {left + right, top + bottom};
    }
    SDL_Delay(FrameLookMilliseconds);
    SDL_PumpEvents();
  }
  return {};
}

// Whether a window SDL takes to fill the screen really does: with no
// window manager to carry a switch out, the X window keeps its size while
// SDL draws for the whole screen, and only the picture's top left would
// show. Empty when it does, else why not.
std::string FullscreenProblem(SDL_Window* window) {
  KitSize believed;
  SDL_GetWindowSize(window, &believed.width, &believed.height);
  KitSize real;
  for (int waited = 0; KitSdlRealWindowSize(window, real) && real != believed;
       waited += FrameLookMilliseconds) {
    if (waited >= SwitchWaitMilliseconds) {
      return "the window stayed " + KitSizeText(real) + " instead of filling the " +
             KitSizeText(believed) + " screen (is no window manager running?)";
    }
    SDL_Delay(FrameLookMilliseconds);
    SDL_PumpEvents();
  }
  return "";
}

// A window again, at the size it really has, so that SDL draws for that.
void UndoFullscreen(SDL_Window* window) {
  KitSize real;
  bool known = KitSdlRealWindowSize(window, real);
  SDL_SetWindowFullscreen(window, 0);
  if (known) {
    SDL_SetWindowSize(window, real.width, real.height);
  }
  KitSdlRedrawWhole();
}

// Any switch between a window and the whole screen shows the frame anew.
// Empty when the window is as wanted (or there is none yet), else why it
// is not; a switch to full screen that did not take is undone.
std::string ApplyMode() {
  KitSdlRedrawWhole();
  SDL_Window* window = KitSdlWindow();
  if (window == nullptr) {
    return "";
  }
  if (SDL_SetWindowFullscreen(window, FullscreenFlag()) != 0) {
    return SDL_GetError();
  }
  std::string problem = WantFullscreen() ? FullscreenProblem(window) : "";
  if (!problem.empty()) {
    UndoFullscreen(window);
  }
  return problem;
}

}  // namespace

std::vector<KitNote> KitSdlFitWindowChoices(KitWindowChoices& choices,
                                            const std::vector<KitSize>& usable) {
  std::vector<KitNote> notes;
  if (usable.empty()) {
    return notes;
  }
  if (choices.display && static_cast<std::size_t>(*choices.display) >= usable.size()) {
    notes.push_back(
        {KitNoteKind::DisplayDropped, "display " + std::to_string(*choices.display) +
                                          " is not connected; the window opens on display 0"});
    choices.display.reset();
  }
  const KitSize& area = usable[static_cast<std::size_t>(choices.display.value_or(0))];
  if (choices.windowSize &&
      (choices.windowSize->width > area.width || choices.windowSize->height > area.height)) {
    notes.push_back({KitNoteKind::WindowSizeDropped,
                     "a " + KitSizeText(*choices.windowSize) + " window is larger than the " +
                         KitSizeText(area) +
                         " the display can give it; it opens at the usual size"});
    choices.windowSize.reset();
  }
  return notes;
}

KitSize KitSdlFirstWindowSize(KitSize usable, KitSize frame, KitSdlScaling scaling) {
  int width = std::max(usable.width - frame.width, 1);
  int height = std::max(usable.height - frame.height, 1);
  int scale = std::min(width / KitScreenWidth, height / KitScreenHeight);
  if (scaling == KitSdlScaling::Fit) {
    // Sharp at any size, the picture takes all the room there is, in a
    // window of 4:3 exactly, which it fills without bars.
    int units = std::min(width / 4, height / 3);
    return {std::max(units * 4, 1), std::max(units * 3, 1)};
  }
  if (scale >= 1) {
    return {KitScreenWidth * scale, KitScreenHeight * scale};
  }
  width = std::min(width, height * KitScreenWidth / KitScreenHeight);
  return {std::max(width, 1), std::max(width * KitScreenHeight / KitScreenWidth, 1)};
}

void KitHandWindowChoices(const KitWindowChoices& choices) {
  mode.chosen = choices;
  KitSdlRendererOption renderer = KitSdlRendererOption::Auto;
  bool named = choices.renderer && KitSdlParseRendererOption(choices.renderer->c_str(), renderer);
  KitSdlSetSavedRendererChoice(named ? std::optional(renderer) : std::nullopt);
}

KitSdlScaling KitSdlChosenScaling() {
  return mode.chosen.scaling == "integer" ? KitSdlScaling::Integer : KitSdlScaling::Fit;
}

KitSdlPlacement KitSdlPlaceWindow() {
  for (const KitNote& note : KitSdlFitWindowChoices(mode.chosen, UsableAreas())) {
    KitSdlNote(note.kind, note.text);
  }
  int display = mode.chosen.display.value_or(0);
  SDL_Rect area = UsableBounds(display);
  KitSdlPlacement place;
  mode.firstSize = !mode.chosen.windowSize;
  place.size = mode.chosen.windowSize.value_or(
      KitSdlFirstWindowSize({area.w, area.h}, LikelyFrame, KitSdlChosenScaling()));
  place.x = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display));
  place.y = place.x;
  place.fullscreenFlag = FullscreenFlag();
  return place;
}

// The likely frame was a guess; with the real one, the first-start size
// is worked out again, and a remembered size that no longer fits with it
// gives way to that.
void KitSdlSettleWindow(SDL_Window* window) {
  SDL_SetWindowMinimumSize(window, KitSmallestWindow.width, KitSmallestWindow.height);
  if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0) {
    std::string problem = FullscreenProblem(window);
    if (problem.empty()) {
      return;
    }
    // Nothing is handed back for it: the choice stands for a run that can.
    UndoFullscreen(window);
    KitSdlWarn("cannot open on the whole screen: " + problem + "; the game plays in a window");
  }
  KitSize frame = WaitForFrame(window);
  if (frame == KitSize{}) {
    return;
  }
  SDL_Rect area = UsableBounds(std::max(SDL_GetWindowDisplayIndex(window), 0));
  KitSize size;
  SDL_GetWindowSize(window, &size.width, &size.height);
  bool fits = size.width + frame.width <= area.w && size.height + frame.height <= area.h;
  KitSize best = KitSdlFirstWindowSize({area.w, area.h}, frame, KitSdlChosenScaling());
  if ((!mode.firstSize && fits) || best == size) {
    return;
  }
  SDL_SetWindowSize(window, best.width, best.height);
  int top = 0;
  int left = 0;
  SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr);
  SDL_SetWindowPosition(window, area.x + left + (area.w - best.width - frame.width) / 2,
                        area.y + top + (area.h - best.height - frame.height) / 2);
}

void KitSdlHandleWindowEvent(const SDL_WindowEvent& event) {
  SDL_Window* window = KitSdlWindow();
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST: KitSdlNoteFocus(false); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: KitSdlNoteFocus(true); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      if (window != nullptr) {
        RememberWindow(window);
      }
      break;
    default: break;
  }
}

void KitSdlHandBackWindowChoices() {
  SDL_Window* window = KitSdlWindow();
  if (window != nullptr) {
    RememberWindow(window);
  }
  KitSdlTellWindowChoices(mode.chosen);
}

void KitSdlSetFullscreen(std::optional<bool> fullscreen) {
  mode.playerFullscreen = fullscreen;
  std::string problem = ApplyMode();
  if (!problem.empty()) {
    KitSdlWarn("cannot switch between a window and the whole screen: " + problem);
  }
}

void KitSdlToggleFullscreen() {
  SDL_Window* window = KitSdlWindow();
  bool fullscreen = window != nullptr ? (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) == 0
                                      : !WantFullscreen();
  // The size to come back to is the window's now, before it fills the screen.
  if (window != nullptr) {
    RememberWindow(window);
  }
  std::optional<bool> before = mode.playerFullscreen;
  mode.playerFullscreen = fullscreen;
  // A switch that did not happen is neither kept for the run nor saved.
  std::string problem = ApplyMode();
  if (!problem.empty()) {
    KitSdlWarn(std::string("cannot switch to ") + (fullscreen ? "full screen" : "a window") + ": " +
               problem);
    mode.playerFullscreen = before;
    return;
  }
  mode.chosen.fullscreen = fullscreen;
  KitSdlTellWindowChoices(mode.chosen);
}

int ChangeWindowMode(int windowed) {
  if (KitSdlTracing()) KitSdlTrace(KitTraceNumbers(__func__, {windowed}));
  mode.gameWindowed = windowed != 0;
  return ApplyMode().empty() ? 0 : -1;
}
