// The SDL2 kit: window, frame pacing, event pump and draw state.
// Images, text, fonts and keys live in the other kit_sdl_*.cpp files.
#include "platform/kit_sdl.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

#include "platform/kit.h"

namespace {

// Share of the usable desktop the opening window may cover.
constexpr int ComfortablePercent = 85;
constexpr int FramesPerSecond = 60;
// Falling this many frames behind drops the missed frames for good.
constexpr std::uint64_t FarBehindFrames = 5;
// The last stretch before a deadline is spun, as sleeps overshoot.
constexpr double SpinSeconds = 0.001;
// Presents counted before judging whether vsync really paces us, and the
// least share of the expected time they may take; emulated vsync can run
// a few percent fast.
constexpr int VsyncCheckFrames = 60;
constexpr double VsyncLeastShare = 0.97;

// Video drivers that show nothing. SDL falls back on them when there is
// no display, which would leave the game running unseen; they are taken
// only when SDL_VIDEODRIVER asks for them, as tests do.
constexpr const char* HeadlessDrivers[] = {"offscreen", "dummy"};

struct KitSettings {
  std::string title;
  bool windowed = true;
  // The player's say, when given, outweighs the game's request.
  std::optional<bool> playerFullscreen;
  int opacity = 255;
  bool pacing = true;
};

struct KitWindow {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  // The 640 x 480 picture the game draws into; scaled at each flip.
  SDL_Texture* backBuffer = nullptr;
  bool closed = false;
};

struct KitPacing {
  bool vsync = false;
  bool started = false;
  std::uint64_t start = 0;
  std::uint64_t frames = 0;
  std::uint64_t checkStart = 0;
  int checkFrames = 0;
};

KitSettings settings;
// Why the last KitInit failed; empty after a success.
std::string initFailure;
KitWindow screen;
KitPacing pacing;
std::uint64_t framesShown = 0;

int Clamp255(int value) { return std::clamp(value, 0, 255); }

// Never empty, so an empty failure text always means success.
std::string SdlReason() {
  const char* error = SDL_GetError();
  return error != nullptr && error[0] != '\0' ? error : "SDL gave no reason";
}

int OpeningScale() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
    return 1;
  }
  int byWidth = usable.w * ComfortablePercent / 100 / KitScreenWidth;
  int byHeight = usable.h * ComfortablePercent / 100 / KitScreenHeight;
  return std::max(1, std::min(byWidth, byHeight));
}

std::uint32_t FullscreenFlag() {
  bool windowed = settings.playerFullscreen ? !*settings.playerFullscreen : settings.windowed;
  return windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
}

bool DisplayIs60Hz() {
  int display = SDL_GetWindowDisplayIndex(screen.window);
  SDL_DisplayMode mode;
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) {
    return false;
  }
  // 59.94 Hz panels report 59 or 60; the game then runs 0.1% slow.
  return mode.refresh_rate >= 59 && mode.refresh_rate <= 61;
}

void RestartPacing() {
  pacing.started = false;
  pacing.checkFrames = 0;
}

// Vsync gives the smoothest 60 frames, but only a 60 Hz display paces
// at the game's rate; any other display uses the limiter.
void ChoosePacing() {
  bool wanted = settings.pacing && DisplayIs60Hz();
  pacing.vsync = wanted && SDL_RenderSetVSync(screen.renderer, 1) == 0;
  if (!pacing.vsync) {
    SDL_RenderSetVSync(screen.renderer, 0);
  }
  RestartPacing();
}

void SleepAndSpinUntil(std::uint64_t deadline) {
  double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  std::uint64_t now = SDL_GetPerformanceCounter();
  if (now >= deadline) {
    return;
  }
  double left = static_cast<double>(deadline - now) / frequency - SpinSeconds;
  if (left > 0) {
    std::this_thread::sleep_for(std::chrono::duration<double>(left));
  }
  while (SDL_GetPerformanceCounter() < deadline) {
  }
}

// Deadlines count from a fixed start so rounding never drifts.
void WaitForFrameSlot() {
  std::uint64_t frequency = SDL_GetPerformanceFrequency();
  std::uint64_t now = SDL_GetPerformanceCounter();
  if (!pacing.started) {
    pacing.started = true;
    pacing.start = now;
    pacing.frames = 0;
  }
  ++pacing.frames;
  std::uint64_t deadline = pacing.start + pacing.frames * frequency / FramesPerSecond;
  std::uint64_t farBehind = FarBehindFrames * frequency / FramesPerSecond;
  if (now > deadline + farBehind) {
    pacing.start = now;
    pacing.frames = 0;
    return;
  }
  SleepAndSpinUntil(deadline);
}

// Some drivers accept vsync yet return at once (a hidden window, a
// virtual display); the limiter then takes over.
void CheckVsyncPaces() {
  std::uint64_t now = SDL_GetPerformanceCounter();
  if (pacing.checkFrames == 0) {
    pacing.checkStart = now;
  }
  if (++pacing.checkFrames <= VsyncCheckFrames) {
    return;
  }
  double seconds = static_cast<double>(now - pacing.checkStart) /
                   static_cast<double>(SDL_GetPerformanceFrequency());
  double expected = static_cast<double>(VsyncCheckFrames) / FramesPerSecond;
  pacing.checkFrames = 0;
  if (seconds < expected * VsyncLeastShare) {
    SDL_RenderSetVSync(screen.renderer, 0);
    pacing.vsync = false;
    RestartPacing();
  }
}

SDL_Rect LetterboxRect() {
  int width = KitScreenWidth;
  int height = KitScreenHeight;
  SDL_GetRendererOutputSize(screen.renderer, &width, &height);
  double scale = std::min(static_cast<double>(width) / KitScreenWidth,
                          static_cast<double>(height) / KitScreenHeight);
  int shownWidth = static_cast<int>(std::lround(KitScreenWidth * scale));
  int shownHeight = static_cast<int>(std::lround(KitScreenHeight * scale));
  return {(width - shownWidth) / 2, (height - shownHeight) / 2, shownWidth, shownHeight};
}

void DestroyScreen() {
  if (screen.backBuffer != nullptr) {
    SDL_DestroyTexture(screen.backBuffer);
  }
  if (screen.renderer != nullptr) {
    SDL_DestroyRenderer(screen.renderer);
  }
  if (screen.window != nullptr) {
    SDL_DestroyWindow(screen.window);
  }
  screen = KitWindow{};
}

void QuitLibraries() {
  if (TTF_WasInit() > 0) {
    TTF_Quit();
  }
  IMG_Quit();
  SDL_Quit();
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

SDL_Renderer* CreateRenderer(SDL_Window* window) {
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE);
  if (renderer == nullptr) {
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  }
  return renderer;
}

bool OpenScreen() {
  int scale = OpeningScale();
  screen.window =
      SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       KitScreenWidth * scale, KitScreenHeight * scale,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | FullscreenFlag());
  if (screen.window == nullptr) {
    return false;
  }
  KitSdlShowWindowIcon(screen.window);
  screen.renderer = CreateRenderer(screen.window);
  if (screen.renderer == nullptr) {
    return false;
  }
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
    ChoosePacing();
  }
}

}  // namespace

SDL_Renderer* KitSdlRenderer() { return screen.renderer; }

int KitSdlDrawOpacity() { return settings.opacity; }

std::uint64_t KitSdlFrameNumber() { return framesShown; }

void KitSdlWarn(const std::string& text) {
  std::fprintf(stderr, "kelvaran: warning: %s\n", text.c_str());
}

std::string KitSdlInitFailure() { return initFailure; }

void KitSdlSetFullscreen(bool fullscreen) {
  settings.playerFullscreen = fullscreen;
  if (screen.window != nullptr) {
    SDL_SetWindowFullscreen(screen.window, FullscreenFlag());
  }
}

void KitSdlSetPacing(bool on) {
  settings.pacing = on;
  if (screen.renderer != nullptr) {
    ChoosePacing();
  }
}

KitSdlStats KitSdlReadStats() {
  KitSdlStats stats;
  KitSdlCountImages(stats);
  KitSdlCountText(stats);
  stats.framesShown = framesShown;
  return stats;
}

int KitSdlTextRenders() { return KitSdlReadStats().textRenders; }

int KitSdlImageDecodes() { return KitSdlReadStats().imageDecodes; }

int KitSdlBackBufferPixel(int x, int y) {
  if (screen.renderer == nullptr || x < 0 || y < 0 || x >= KitScreenWidth || y >= KitScreenHeight) {
    return -1;
  }
  SDL_Rect one{x, y, 1, 1};
  std::uint32_t pixel = 0;
  if (SDL_RenderReadPixels(screen.renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, sizeof pixel) !=
      0) {
    return -1;
  }
  return static_cast<int>(pixel & 0xFFFFFFu);
}

// The kit writes no log file whatever the game asks.
int KitSetLogOutput(int /*enabled*/) { return 0; }

int KitSetWindowTitle(const char* title) {
  settings.title = title != nullptr ? title : "";
  if (screen.window != nullptr) {
    SDL_SetWindowTitle(screen.window, settings.title.c_str());
  }
  return 0;
}

int ChangeWindowMode(int windowed) {
  settings.windowed = windowed != 0;
  if (screen.window != nullptr && SDL_SetWindowFullscreen(screen.window, FullscreenFlag()) != 0) {
    return -1;
  }
  return 0;
}

int KitInit() {
  if (screen.renderer != nullptr) {
    return 0;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  initFailure.clear();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    initFailure = SdlReason();
    return -1;
  }
  if (!DriverShowsWindows()) {
    const char* driver = SDL_GetCurrentVideoDriver();
    initFailure = std::string("no display to show a window on (SDL found only its ") +
                  (driver != nullptr ? driver : "unknown") + " video driver, which shows nothing)";
  } else if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0 || TTF_Init() != 0 || !OpenScreen()) {
    initFailure = SdlReason();
  }
  if (!initFailure.empty()) {
    DestroyScreen();
    QuitLibraries();
    return -1;
  }
  ChoosePacing();
  return 0;
}

int KitSetDrawTargetBack(int target) {
  if (screen.renderer == nullptr || target != KitBackBuffer) {
    return -1;
  }
  return SDL_SetRenderTarget(screen.renderer, screen.backBuffer) == 0 ? 0 : -1;
}

int KitFlip() {
  if (screen.renderer == nullptr) {
    return -1;
  }
  if (settings.pacing && !pacing.vsync) {
    WaitForFrameSlot();
  }
  // Only with the window as target does the output size mean the window.
  SDL_SetRenderTarget(screen.renderer, nullptr);
  SDL_Rect shown = LetterboxRect();
  KitSdlNoteShownPicture(shown);
  SDL_SetRenderDrawColor(screen.renderer, 0, 0, 0, 255);
  SDL_RenderClear(screen.renderer);
  SDL_RenderCopy(screen.renderer, screen.backBuffer, nullptr, &shown);
  SDL_RenderPresent(screen.renderer);
  SDL_SetRenderTarget(screen.renderer, screen.backBuffer);
  if (settings.pacing && pacing.vsync) {
    CheckVsyncPaces();
  }
  ++framesShown;
  KitSdlAgeTextCache();
  return 0;
}

int KitProcessMessages() {
  if (screen.renderer == nullptr) {
    return -1;
  }
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    KitSdlNotePointerEvent(event);
    if (event.type == SDL_QUIT) {
      screen.closed = true;
    } else if (event.type == SDL_WINDOWEVENT) {
      HandleWindowEvent(event.window);
    } else if (event.type == SDL_KEYDOWN) {
      KitSdlNoteKeyDown(event.key.keysym.scancode);
    }
  }
  return screen.closed ? -1 : 0;
}

int KitClearScreen() {
  if (screen.renderer == nullptr) {
    return -1;
  }
  SDL_SetRenderDrawColor(screen.renderer, 0, 0, 0, 255);
  return SDL_RenderClear(screen.renderer) == 0 ? 0 : -1;
}

int KitSetBlend(int mode, int parameter) {
  if (mode == KitBlendNone) {
    settings.opacity = 255;
  } else if (mode == KitBlendAlpha) {
    settings.opacity = Clamp255(parameter);
  } else {
    return -1;
  }
  return 0;
}

KitColourValue KitColour(int red, int green, int blue) {
  return static_cast<KitColourValue>(Clamp255(red) << 16 | Clamp255(green) << 8 | Clamp255(blue));
}

int KitEnd() {
  if (screen.renderer == nullptr) {
    return -1;
  }
  KitSdlReleaseText();
  KitSdlReleaseImages();
  KitSdlReleaseFonts();
  KitSdlResetKeys();
  KitSdlResetPointer();
  DestroyScreen();
  QuitLibraries();
  pacing = KitPacing{};
  return 0;
}
