// The SDL2 kit's window: whether it fills the screen, where it opens and
// how large, and what of it the settings file keeps between runs.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_sdl.h"
#include "platform/kit_sdl_parts.h"

namespace {

// Room for a window manager's frame while the real one is not known:
// few title bars and borders are larger.
constexpr KitSdlSize LikelyFrame{16, 48};
// How long an opening window waits for its window manager to say how
// large its frame is, and how often it looks meanwhile. Without a window
// manager no answer comes.
constexpr int FrameWaitMilliseconds = 60;
constexpr int FrameLookMilliseconds = 5;
// A broken file could otherwise fill the terminal.
constexpr std::size_t MostWarnings = 10;

struct WindowMode {
  // The game's own request (ChangeWindowMode), the weakest say.
  bool gameWindowed = true;
  // The player's choice for this run, on the command line or the keys.
  std::optional<bool> playerFullscreen;
  std::string settingsPath;
  // Off while there is no file to use, and once the file could not be
  // read or its folder not written to; the game goes on without it.
  bool saving = false;
  KitSdlSettings saved;
  // The window opened at the first-start size, to be fitted to its frame.
  bool firstSize = false;
};

WindowMode mode;

bool WantFullscreen() {
  if (mode.playerFullscreen) {
    return *mode.playerFullscreen;
  }
  if (mode.saved.fullscreen) {
    return *mode.saved.fullscreen;
  }
  return !mode.gameWindowed;
}

std::uint32_t FullscreenFlag() { return WantFullscreen() ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0; }

// Any switch between a window and the whole screen shows the frame anew.
bool ApplyMode() {
  KitSdlRedrawWhole();
  SDL_Window* window = KitSdlWindow();
  return window == nullptr || SDL_SetWindowFullscreen(window, FullscreenFlag()) == 0;
}

void WarnAll(const std::vector<KitSdlSettingsWarning>& warnings) {
  for (std::size_t i = 0; i < std::min(warnings.size(), MostWarnings); ++i) {
    KitSdlWarn(mode.settingsPath + ":" + std::to_string(warnings[i].line) + ": " +
               warnings[i].text);
  }
  if (warnings.size() > MostWarnings) {
    KitSdlWarn(mode.settingsPath + ": " + std::to_string(warnings.size() - MostWarnings) +
               " more lines the game cannot use");
  }
}

SDL_Rect UsableBounds(int display) {
  SDL_Rect area{0, 0, KitScreenWidth, KitScreenHeight};
  if (SDL_GetDisplayUsableBounds(display, &area) != 0) {
    SDL_GetDisplayBounds(display, &area);
  }
  return area;
}

std::vector<KitSdlSize> UsableAreas() {
  std::vector<KitSdlSize> areas;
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
    mode.saved.display = display;
  }
  if (!IsPlainWindow(window)) {
    return;
  }
  KitSdlSize size;
  SDL_GetWindowSize(window, &size.width, &size.height);
  SDL_Rect area = UsableBounds(std::max(display, 0));
  // Only a size the next start will take: none larger than the display.
  if (size.width > 0 && size.height > 0 && size.width <= area.w && size.height <= area.h) {
    mode.saved.windowSize = size;
  }
}

void Save() {
  if (!mode.saving) {
    return;
  }
  std::string reason;
  if (!KitSdlWriteFileAtomically(mode.settingsPath, KitSdlFormatSettings(mode.saved), reason)) {
    KitSdlWarn(reason + "; settings are not saved");
    mode.saving = false;
  }
}

// The frame's width and height, once the window manager has said; zero
// when it has not, or there is none.
KitSdlSize WaitForFrame(SDL_Window* window) {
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

}  // namespace

KitSdlSize KitSdlFirstWindowSize(KitSdlSize usable, KitSdlSize frame) {
  int width = std::max(usable.width - frame.width, 1);
  int height = std::max(usable.height - frame.height, 1);
  int scale = std::min(width / KitScreenWidth, height / KitScreenHeight);
  if (scale >= 1) {
    return {KitScreenWidth * scale, KitScreenHeight * scale};
  }
  width = std::min(width, height * KitScreenWidth / KitScreenHeight);
  return {std::max(width, 1), std::max(width * KitScreenHeight / KitScreenWidth, 1)};
}

void KitSdlUseSettingsFile(const std::string& path) {
  mode.settingsPath = path;
  mode.saved = KitSdlSettings{};
  mode.saving = false;
}

void KitSdlLoadSettings() {
  mode.saved = KitSdlSettings{};
  mode.saving = false;
  std::string text;
  std::string reason;
  KitSdlFileState state = mode.settingsPath.empty()
                              ? KitSdlFileState::Unreadable
                              : KitSdlReadTextFile(mode.settingsPath, text, reason);
  if (state == KitSdlFileState::Read) {
    WarnAll(KitSdlParseSettings(text, mode.saved));
  } else if (state == KitSdlFileState::Unreadable && !mode.settingsPath.empty()) {
    // Writing over a file that could not be read might lose what it holds.
    KitSdlWarn(mode.settingsPath + ": " + reason + "; settings are neither read nor saved");
  }
  mode.saving = state != KitSdlFileState::Unreadable;
  KitSdlSetSavedRendererChoice(mode.saved.renderer);
}

KitSdlPlacement KitSdlPlaceWindow() {
  WarnAll(KitSdlFitSettings(mode.saved, UsableAreas()));
  int display = mode.saved.display.value_or(0);
  SDL_Rect area = UsableBounds(display);
  KitSdlPlacement place;
  mode.firstSize = !mode.saved.windowSize;
  place.size = mode.saved.windowSize.value_or(KitSdlFirstWindowSize({area.w, area.h}, LikelyFrame));
  place.x = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display));
  place.y = place.x;
  place.fullscreenFlag = FullscreenFlag();
  return place;
}

// The likely frame was a guess; with the real one, the first-start size
// is worked out again, and a remembered size that no longer fits with it
// gives way to that.
void KitSdlSettleWindow(SDL_Window* window) {
  if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0) {
    return;
  }
  KitSdlSize frame = WaitForFrame(window);
  if (frame == KitSdlSize{}) {
    return;
  }
  SDL_Rect area = UsableBounds(std::max(SDL_GetWindowDisplayIndex(window), 0));
  KitSdlSize size;
  SDL_GetWindowSize(window, &size.width, &size.height);
  bool fits = size.width + frame.width <= area.w && size.height + frame.height <= area.h;
  KitSdlSize best = KitSdlFirstWindowSize({area.w, area.h}, frame);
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

void KitSdlSaveSettings() {
  SDL_Window* window = KitSdlWindow();
  if (window != nullptr) {
    RememberWindow(window);
  }
  Save();
}

const KitSdlSettings& KitSdlSavedSettings() { return mode.saved; }

void KitSdlSaveMuted(bool muted) {
  mode.saved.muted = muted;
  Save();
}

void KitSdlSetFullscreen(std::optional<bool> fullscreen) {
  mode.playerFullscreen = fullscreen;
  ApplyMode();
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
  if (!ApplyMode()) {
    KitSdlWarn(std::string("cannot switch to ") + (fullscreen ? "full screen" : "a window") + ": " +
               SDL_GetError());
    mode.playerFullscreen = before;
    return;
  }
  mode.saved.fullscreen = fullscreen;
  Save();
}

int ChangeWindowMode(int windowed) {
  if (KitSdlTracing()) KitSdlTrace(KitTraceNumbers(__func__, {windowed}));
  mode.gameWindowed = windowed != 0;
  return ApplyMode() ? 0 : -1;
}
