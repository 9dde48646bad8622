// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL2 kit: window, frame presentation, event pump and draw state.
// Pacing, the renderer choice, the display list, the window's mode and
// choices, images, text, fonts, sound, keys, game pads and what the kit has
// to tell the program live in the other kit_sdl_*.cpp files.
#include "platform/kit_sdl.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>

#include "platform/kit.h"
#include "platform/kit_sdl_audio.h"
#include "platform/kit_sdl_display_list.h"
#include "platform/kit_sdl_endings.h"
#include "platform/kit_sdl_fonts.h"
#include "platform/kit_sdl_frame.h"
#include "platform/kit_sdl_frame_log.h"
#include "platform/kit_sdl_gamepad.h"
#include "platform/kit_sdl_icon.h"
#include "platform/kit_sdl_images.h"
#include "platform/kit_sdl_keys.h"
#include "platform/kit_sdl_news.h"
#include "platform/kit_sdl_pacing.h"
#include "platform/kit_sdl_pointer.h"
#include "platform/kit_sdl_renderer.h"
#include "platform/kit_sdl_show.h"
#include "platform/kit_sdl_sounds.h"
#include "platform/kit_sdl_stderr.h"
#include "platform/kit_sdl_text.h"
#include "platform/kit_sdl_trace.h"
#include "platform/kit_sdl_window.h"
#include "platform/kit_sdl_x11.h"

namespace {

// Video drivers that show nothing. SDL falls back on them when there is
// no display, which would leave the game running unseen; they are taken
// only when SDL_VIDEODRIVER asks for them, as tests do.
constexpr const char* HeadlessDrivers[] = {"offscreen", "dummy"};

// Where SDL 2.26 looks for the window's class: X11's WM_CLASS, Wayland's
// app id.
constexpr const char* WindowClassVariables[] = {"SDL_VIDEO_X11_WMCLASS",
                                                "SDL_VIDEO_WAYLAND_WMCLASS"};

struct KitSettings {
  std::string title;
  int opacity = 255;
  bool unseen = false;
};

struct KitWindow {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  // The 640 x 480 picture the game draws into, scaled at each flip: a
  // texture of the window's own renderer, or, drawing in software, pixels
  // of our own that the kit enlarges into the window's pixels itself.
  SDL_Texture* backBuffer = nullptr;
  // The back buffer enlarged by a whole scale, which the window shows
  // smoothly scaled down: fit, sharp, at a scale that is not whole.
  SDL_Texture* enlarged = nullptr;
  SDL_Surface* picture = nullptr;
  // Frames until SDL looks for events anyway, and frames for which it
  // looks every time.
  int framesToLook = 0;
  int busyFrames = 0;
  // The last frame was presented: X11 was waited on since SDL's look.
  bool presentedLast = false;
  bool closed = false;
  // The window lost or changed what it showed: present the next frame
  // even if it draws what the last one drew.
  bool redraw = false;
};

// SDL's look for events costs more than all the rest of an idle frame:
// half a dozen system calls on the X connection, the pads' devices and
// locks. On X11 the kit asks the connection itself, in one call, and
// leaves SDL's look to frames that have something to find: an X event
// waiting, a pad open, and, for what comes from elsewhere (a pad plugged
// in, a signal) or falls due later (SDL passes a change of focus on some
// 200 ms after X tells it), every frame for a while after X had
// something, and twice a second in any case.
constexpr int FramesBetweenLooks = 30;
constexpr int BusyFrames = 30;

// Window events after which what the window shows must be drawn again.
constexpr SDL_WindowEventID RedrawEvents[] = {
    SDL_WINDOWEVENT_SHOWN,           SDL_WINDOWEVENT_EXPOSED,   SDL_WINDOWEVENT_RESIZED,
    SDL_WINDOWEVENT_SIZE_CHANGED,    SDL_WINDOWEVENT_MAXIMIZED, SDL_WINDOWEVENT_RESTORED,
    SDL_WINDOWEVENT_DISPLAY_CHANGED,
};

KitSettings settings;
// Why the last KitInit failed; empty after a success.
std::string initFailure;
KitWindow screen;
std::uint64_t framesShown = 0;
std::uint64_t framesPresented = 0;
std::uint64_t framesPresentedInParts = 0;

int Clamp255(int value) { return std::clamp(value, 0, 255); }

void DestroyScreen() {
  if (screen.enlarged != nullptr) {
    SDL_DestroyTexture(screen.enlarged);
  }
  if (screen.backBuffer != nullptr) {
    SDL_DestroyTexture(screen.backBuffer);
  }
  if (screen.renderer != nullptr) {
    SDL_DestroyRenderer(screen.renderer);
  }
  SDL_FreeSurface(screen.picture);
  KitSdlForgetShownPicture();
  if (screen.window != nullptr) {
    KitSdlX11Forget();
    KitSdlBeforeWindowGoes();
    SDL_DestroyWindow(screen.window);
  }
  screen = KitWindow{};
}

// SDL is left running when its sound device is still opening, stuck: it
// cannot be shut down under that, and the process soon ends.
void QuitLibraries(bool quitSdl = true) {
  if (TTF_WasInit() > 0) {
    TTF_Quit();
  }
  IMG_Quit();
  if (quitSdl) {
    SDL_Quit();
  }
}

// The window and SDL taken down. A display lost on the way leaves them as
// they stand: nothing of that display is ever asked again, and the
// process soon ends.
void TearDown(bool quitSdl) {
  if (sigsetjmp(KitSdlArmTeardownEscape(), 1) == 0) {
    DestroyScreen();
    KitSdlStopTrappingWindowErrors();
    QuitLibraries(quitSdl);
  } else {
    screen = KitWindow{};
  }
  KitSdlDisarmTeardownEscape();
}

bool DriverShowsWindows() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (driver == nullptr) {
    return false;
  }
  for (const char* headless : HeadlessDrivers) {
    if (SDL_strcmp(driver, headless) == 0) {
      return requested != nullptr && SDL_strstr(requested, headless) != nullptr;
    }
  }
  return true;
}

// The window, made for OpenGL when the renderer wants it, else in a
// visual that shows software frames.
bool MakeWindow(const KitSdlPlacement& place) {
  std::uint32_t flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | place.fullscreenFlag;
  // A video driver without OpenGL refuses the flag; the renderer then
  // finds what it can.
  if (KitSdlRendererWantsOpenGl()) {
    screen.window = SDL_CreateWindow(settings.title.c_str(), place.x, place.y, place.size.width,
                                     place.size.height, flags | SDL_WINDOW_OPENGL);
  }
  if (screen.window == nullptr) {
    KitSdlChooseWindowVisual();
    screen.window = SDL_CreateWindow(settings.title.c_str(), place.x, place.y, place.size.width,
                                     place.size.height, flags);
  }
  if (screen.window != nullptr) {
    KitSdlShowWindowIcon(screen.window);
  }
  return screen.window != nullptr;
}

bool OpenScreen() {
  KitSdlPlacement place = KitSdlPlaceWindow();
  if (!MakeWindow(place)) {
    return false;
  }
  screen.picture = SDL_CreateRGBSurfaceWithFormat(0, KitScreenWidth, KitScreenHeight, 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
  if (screen.picture == nullptr) {
    return false;
  }
  SDL_SetSurfaceBlendMode(screen.picture, SDL_BLENDMODE_NONE);
  screen.renderer = KitSdlCreateRenderer(screen.window, screen.picture);
  bool madeForOpenGl = (SDL_GetWindowFlags(screen.window) & SDL_WINDOW_OPENGL) != 0;
  if (screen.renderer == nullptr && madeForOpenGl && !KitSdlRendererWantsOpenGl()) {
    // OpenGL turned out no GPU: the window is made anew for software
    // frames, which one made for OpenGL may not show (at 30 bits).
    SDL_DestroyWindow(screen.window);
    screen.window = nullptr;
    if (!MakeWindow(place)) {
      return false;
    }
    screen.renderer = KitSdlCreateRenderer(screen.window, screen.picture);
  }
  if (screen.renderer == nullptr) {
    return false;
  }
  KitSdlSettleWindow(screen.window);
  if (SDL_RenderGetWindow(screen.renderer) == nullptr) {
    // Drawn in software onto the picture, which is its own back buffer.
    SDL_SetRenderDrawColor(screen.renderer, 0, 0, 0, 255);
    SDL_RenderClear(screen.renderer);
    return true;
  }
  SDL_FreeSurface(screen.picture);
  screen.picture = nullptr;
  screen.backBuffer = SDL_CreateTexture(screen.renderer, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_TARGET, KitScreenWidth, KitScreenHeight);
  if (screen.backBuffer == nullptr) {
    return false;
  }
  SDL_SetTextureScaleMode(screen.backBuffer, SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(screen.backBuffer, SDL_BLENDMODE_NONE);
  if (SDL_SetRenderTarget(screen.renderer, screen.backBuffer) != 0) {
    return false;
  }
  SDL_SetRenderDrawColor(screen.renderer, 0, 0, 0, 255);
  SDL_RenderClear(screen.renderer);
  return true;
}

void HandleWindowEvent(const SDL_WindowEvent& event) {
  if (event.event == SDL_WINDOWEVENT_CLOSE) {
    screen.closed = true;
  } else if (event.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
    KitSdlChoosePacing();
  }
  if (std::find(std::begin(RedrawEvents), std::end(RedrawEvents), event.event) !=
      std::end(RedrawEvents)) {
    screen.redraw = true;
  }
  KitSdlHandleWindowEvent(event);
}

bool SdlShouldLook() {
  if (KitSdlX11EventsWaiting(screen.window, screen.presentedLast)) {
    screen.busyFrames = BusyFrames;
  }
  bool look = screen.busyFrames > 0 || screen.framesToLook == 0 || KitSdlGamepadsOpen();
  screen.busyFrames = std::max(screen.busyFrames - 1, 0);
  screen.framesToLook = look ? FramesBetweenLooks : screen.framesToLook - 1;
  return look;
}

// The next event SDL has, after it looked for more if `look`.
bool NextEvent(bool look, SDL_Event& event) {
  return look ? SDL_PollEvent(&event) != 0
              : SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

// Minimised or hidden, nothing drawn would be seen.
bool WindowIsSeen() {
  return (SDL_GetWindowFlags(screen.window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

// The software renderer draws into the window's own pixels, which keep
// the last frame; a GPU's buffers are swapped and must be drawn whole.
bool WindowKeepsFrame() {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(screen.renderer, &info) == 0 &&
         (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

int WholeScaleAtLeast(int shown, int picture) {
  return std::max((shown + picture - 1) / picture, 1);
}

// What the window shows the back buffer from: itself, nearest pixel, at a
// whole scale, or shrunk at integer scaling; at any other scale, under
// fit, the back buffer enlarged by the next whole scale up, which the
// GPU then scales down smoothly, as the kit does drawing in software.
SDL_Texture* ShownTexture(const SDL_Rect& shown) {
  if (KitSdlAtWholeScale(shown) || KitSdlChosenScaling() == KitSdlScaling::Integer) {
    return screen.backBuffer;
  }
  int width = KitScreenWidth * WholeScaleAtLeast(shown.w, KitScreenWidth);
  int height = KitScreenHeight * WholeScaleAtLeast(shown.h, KitScreenHeight);
  int madeWidth = 0;
  int madeHeight = 0;
  if (screen.enlarged != nullptr) {
    SDL_QueryTexture(screen.enlarged, nullptr, nullptr, &madeWidth, &madeHeight);
  }
  if (madeWidth != width || madeHeight != height) {
    if (screen.enlarged != nullptr) SDL_DestroyTexture(screen.enlarged);
    screen.enlarged = SDL_CreateTexture(screen.renderer, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_TARGET, width, height);
    if (screen.enlarged == nullptr) {
      return screen.backBuffer;
    }
    SDL_SetTextureScaleMode(screen.enlarged, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(screen.enlarged, SDL_BLENDMODE_NONE);
  }
  if (SDL_SetRenderTarget(screen.renderer, screen.enlarged) != 0 ||
      SDL_RenderCopy(screen.renderer, screen.backBuffer, nullptr, nullptr) != 0) {
    SDL_SetRenderTarget(screen.renderer, nullptr);
    return screen.backBuffer;
  }
  SDL_SetRenderTarget(screen.renderer, nullptr);
  return screen.enlarged;
}

// The back buffer, letterboxed into the window. Unscaled, a frame changed
// in parts need only copy those.
SDL_Rect PresentBackBuffer(KitSdlFrameChange change) {
  // Only with the window as target does the output size mean the window.
  SDL_SetRenderTarget(screen.renderer, nullptr);
  int width = KitScreenWidth;
  int height = KitScreenHeight;
  SDL_GetRendererOutputSize(screen.renderer, &width, &height);
  SDL_Rect shown = KitSdlShownIn(width, height);
  if (change == KitSdlFrameChange::InParts && shown.w == KitScreenWidth &&
      shown.h == KitScreenHeight && WindowKeepsFrame()) {
    for (const KitSdlRect& part : KitSdlChangedParts()) {
      SDL_Rect from{part.x, part.y, part.w, part.h};
      SDL_Rect to{shown.x + part.x, shown.y + part.y, part.w, part.h};
      SDL_RenderCopy(screen.renderer, screen.backBuffer, &from, &to);
    }
  } else {
    SDL_Texture* from = ShownTexture(shown);
    SDL_SetRenderDrawColor(screen.renderer, 0, 0, 0, 255);
    SDL_RenderClear(screen.renderer);
    SDL_RenderCopy(screen.renderer, from, nullptr, &shown);
  }
  SDL_RenderPresent(screen.renderer);
  SDL_SetRenderTarget(screen.renderer, screen.backBuffer);
  return shown;
}

void PresentFrame(KitSdlFrameChange change) {
  SDL_Rect shown;
  if (screen.picture != nullptr) {
    // The software renderer may hold draws back until asked for its pixels.
    SDL_RenderFlush(screen.renderer);
    bool inParts = change == KitSdlFrameChange::InParts;
    shown =
        KitSdlShowPicture(screen.picture, screen.window, inParts ? &KitSdlChangedParts() : nullptr);
  } else {
    shown = PresentBackBuffer(change);
  }
  // Pointer positions are read through the rectangle the frame is shown in.
  KitSdlNoteShownPicture(shown);
}

}  // namespace

SDL_Renderer* KitSdlRenderer() { return screen.renderer; }

SDL_Window* KitSdlWindow() { return screen.renderer != nullptr ? screen.window : nullptr; }

void KitSdlRedrawWhole() { screen.redraw = true; }

int KitSdlDrawOpacity() { return settings.opacity; }

bool KitSdlUnseen() { return settings.unseen; }

std::uint64_t KitSdlFrameNumber() { return framesShown; }

std::string KitSdlInitFailure() { return initFailure; }

KitSdlStats KitSdlReadStats() {
  KitSdlStats stats;
  KitSdlCountImages(stats);
  KitSdlCountText(stats);
  KitSdlCountSounds(stats);
  stats.framesShown = framesShown;
  stats.framesPresented = framesPresented;
  stats.framesPresentedInParts = framesPresentedInParts;
  stats.drawsMade = KitSdlDrawsMade();
  return stats;
}

int KitSdlBackBufferPixel(int x, int y) {
  if (screen.renderer == nullptr || x < 0 || y < 0 || x >= KitScreenWidth || y >= KitScreenHeight) {
    return -1;
  }
  KitSdlReplayDrawing();
  SDL_Rect one{x, y, 1, 1};
  std::uint32_t pixel = 0;
  if (SDL_RenderReadPixels(screen.renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, sizeof pixel) !=
      0) {
    return -1;
  }
  return static_cast<int>(pixel & 0xFFFFFFu);
}

// The kit writes no log file whatever the game asks.
int KitSetLogOutput(int enabled) {
  if (KitSdlTracing()) KitSdlTrace(KitTraceNumbers(__func__, {enabled}));
  return 0;
}

int KitSetWindowTitle(const char* title) {
  if (KitSdlTracing()) KitSdlTrace(KitTraceSetWindowTitle(title));
  settings.title = title != nullptr ? title : "";
  if (screen.window != nullptr) {
    SDL_SetWindowTitle(screen.window, settings.title.c_str());
  }
  return 0;
}

int KitInit() {
  if (KitSdlTracing()) KitSdlTrace(KitTraceNumbers(__func__));
  if (screen.renderer != nullptr) {
    return 0;
  }
  initFailure.clear();
  // What the libraries print while SDL starts (libwayland missing its
  // XDG_RUNTIME_DIR, say) would stand before the game's own line on why
  // there is no window; it is held, to follow that line or pass on as is.
  // The window's choices may name the renderer, which is chosen before
  // SDL starts.
  KitSdlStderrLoan loan = KitSdlLendStderr();
  KitSdlProbeRenderer();
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  // Alt+Tab away from full screen leaves the game on the screen, and a
  // window keeps the desktop's compositor (the hint is fixed when the
  // window opens, and the player switches modes at will).
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // Docks match a window to its launcher by the window's class; SDL 2.26
  // reads it from these when its video starts. A player's own value stands.
  for (const char* variable : WindowClassVariables) {
    setenv(variable, KELVARAN_APP_ID, 0);
  }
  // The kit watches for the signals to end itself, so that a second one
  // still ends a game whose first one's end is stuck.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  bool started = SDL_Init(SDL_INIT_VIDEO) == 0;
  std::string printed = KitSdlReturnStderr(loan);
  if (started) KitSdlWatchForSignals();
  if (!started) {
    initFailure = KitSdlReason();
  } else if (!DriverShowsWindows()) {
    const char* driver = SDL_GetCurrentVideoDriver();
    initFailure = std::string("no display to show a window on (SDL found only its ") +
                  (driver != nullptr ? driver : "unknown") + " video driver, which shows nothing)";
  } else {
    if (!printed.empty()) KitSdlNote(KitNoteKind::Printed, printed);
    printed.clear();
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0 || TTF_Init() != 0 || !OpenScreen()) {
      initFailure = KitSdlReason();
    }
  }
  if (!initFailure.empty()) {
    if (printed.ends_with('\n')) printed.pop_back();
    if (!printed.empty()) initFailure += "\n" + printed;
    if (started) {
      DestroyScreen();
      QuitLibraries();
      KitSdlStopWatching();
    }
    return -1;
  }
  KitSdlWatchDisplay(screen.window);
  KitSdlStartGamepads();
  KitSdlStartDisplayList();
  KitSdlStartFrameLog();
  KitSdlStartPacing();
  return 0;
}

int KitSetDrawTargetBack(int target) {
  if (KitSdlTracing()) KitSdlTrace(KitTraceNumbers(__func__, {target}));
  if (screen.renderer == nullptr || target != KitBackBuffer) {
    return -1;
  }
  return SDL_SetRenderTarget(screen.renderer, screen.backBuffer) == 0 ? 0 : -1;
}

int KitFlip() {
  if (KitSdlTracing()) KitSdlTrace(KitTraceNumbers(__func__));
  if (screen.renderer == nullptr) {
    return -1;
  }
  if (settings.unseen) {
    KitSdlDropFrameDrawing();
    return 0;
  }
  // A window no one sees is neither drawn nor presented, but its frames
  // keep their pace, so the game's timings hold; it is drawn whole again
  // once it shows.
  KitSdlFrameChange change = KitSdlFrameChange::Unchanged;
  if (WindowIsSeen()) {
    KitSdlDrawOverlay();
    change = KitSdlEndFrameDrawing(screen.redraw);
    screen.redraw = false;
  } else {
    KitSdlDropFrameDrawing();
    screen.redraw = true;
  }
  bool present = change != KitSdlFrameChange::Unchanged;
  screen.presentedLast = present;
  if (present) {
    PresentFrame(change);
    ++framesPresented;
    framesPresentedInParts += change == KitSdlFrameChange::InParts ? 1 : 0;
  }
  KitSdlPaceFrame(present);
  KitSdlLogFrame(present);
  ++framesShown;
  KitSdlAgeTextCache();
  return 0;
}

int KitProcessMessages() {
  if (KitSdlTracing()) KitSdlTrace(KitTraceNumbers(__func__));
  if (screen.renderer == nullptr) {
    return -1;
  }
  bool look = SdlShouldLook();
  SDL_Event event;
  while (NextEvent(look, event)) {
    KitSdlNotePointerEvent(event);
    if (event.type == SDL_QUIT) {
      screen.closed = true;
    } else if (event.type == SDL_WINDOWEVENT) {
      HandleWindowEvent(event.window);
    } else if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
      KitSdlHandleKeyEvent(event.key);
      KitSdlHandleMuteKey(event.key);
    } else if (event.type == SDL_SYSWMEVENT) {
      KitSdlNoteSystemEvent(event);
    } else {
      KitSdlHandleGamepadEvent(event);
    }
  }
  if (KitSdlEndedFromOutside()) screen.closed = true;
  return screen.closed ? -1 : 0;
}

int KitClearScreen() {
  if (KitSdlTracing()) KitSdlTrace(KitTraceNumbers(__func__));
  if (screen.renderer == nullptr) {
    return -1;
  }
  if (settings.unseen) {
    return 0;
  }
  KitSdlDraw clear;
  clear.kind = KitSdlDrawKind::Clear;
  KitSdlAddDraw(clear);
  return 0;
}

int KitSetBlend(int mode, int parameter) {
  if (KitSdlTracing()) KitSdlTrace(KitTraceNumbers(__func__, {mode, parameter}));
  if (mode == KitBlendNone) {
    settings.opacity = 255;
  } else if (mode == KitBlendAlpha) {
    settings.opacity = Clamp255(parameter);
  } else {
    return -1;
  }
  return 0;
}

int KitSetUnseen(int unseen) {
  if (KitSdlTracing()) KitSdlTrace(KitTraceNumbers(__func__, {unseen}));
  // What was shown before is stale once frames have gone by unseen.
  if (settings.unseen && unseen == 0) screen.redraw = true;
  settings.unseen = unseen != 0;
  return 0;
}

KitColourValue KitColour(int red, int green, int blue) {
  if (KitSdlTracing()) KitSdlTrace(KitTraceNumbers(__func__, {red, green, blue}));
  return static_cast<KitColourValue>(Clamp255(red) << 16 | Clamp255(green) << 8 | Clamp255(blue));
}

int KitEnd() {
  if (KitSdlTracing()) KitSdlTrace(KitTraceNumbers(__func__));
  if (screen.renderer == nullptr) {
    return -1;
  }
  KitSdlHandBackWindowChoices();
  KitSdlStopDisplayList();
  KitSdlStopPacing();
  KitSdlStopGamepads();
  KitSdlReleaseText();
  KitSdlReleaseImages();
  KitSdlReleaseSounds();
  KitSdlForgetWarnings();
  bool audioStopped = KitSdlStopAudio();
  KitSdlReleaseFonts();
  KitSdlResetKeys();
  KitSdlResetPointer();
  if (KitSdlDisplayLost()) {
    // SDL would wait for ever on a display that is gone to confirm the
    // window's end; the process ends without it.
    screen = KitWindow{};
  } else {
    TearDown(audioStopped);
  }
  KitSdlStopWatching();
  return 0;
}
