// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL2 kit's window on SDL's dummy video driver: the window choices
// handed down before KitInit and handed back as they change, the keys that
// switch full screen, focus, a hidden window, and the whole-number scale
// the game is shown at.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_host.h"
#include "platform/kit_sdl.h"
#include "tests/kit_sdl_fixture.h"
#include "tests/shown_picture.h"

namespace {

namespace fs = std::filesystem;
using Notes = std::vector<KitNote>;

SDL_Window* Window() { return KitSdlWindow(); }

bool IsFullscreen() {
  return (SDL_GetWindowFlags(Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
         SDL_WINDOW_FULLSCREEN_DESKTOP;
}

KitSize WindowSize() {
  KitSize size;
  SDL_GetWindowSize(Window(), &size.width, &size.height);
  return size;
}

// Pumps the events, then reads the keys as the game does once a frame.
std::vector<int> KeysAfterPump() {
  EXPECT_EQ(KitProcessMessages(), 0);
  std::uint8_t keys[256];
  EXPECT_EQ(KitReadKeyboard(keys), 0);
  std::vector<int> held;
  for (int code = 0; code < 256; ++code) {
    if (keys[code] != 0) held.push_back(code);
  }
  return held;
}

class KitSdlWindowTest : public ::testing::Test {
 protected:
  fs::path folder = fs::temp_directory_path() / ("kit_sdl_window_test_" + std::to_string(getpid()));

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    fs::create_directories(folder);
    KitSdlSetFullscreen(std::nullopt);
    KitHandWindowChoices({});
    TakeNews();
  }

  void TearDown() override {
    KitEnd();
    KitHandWindowChoices({});
    KitSdlSetFullscreen(std::nullopt);
    KitSdlSetPacing(true);
    TakeNews();
    fs::remove_all(folder);
  }

  // KitInit as the game calls it, asking for a window; the notes it made.
  Notes Start() {
    ChangeWindowMode(1);
    EXPECT_EQ(KitInit(), 0) << SDL_GetError();
    KitSdlSetPacing(false);
    KitSetDrawTargetBack(KitBackBuffer);
    return TakeNews().notes;
  }

  // KitEnd; the window's choices it handed back.
  KitWindowChoices End() {
    EXPECT_EQ(KitEnd(), 0);
    KitNews news = TakeNews();
    EXPECT_TRUE(news.notes.empty());
    EXPECT_TRUE(news.window.has_value());
    return news.window.value_or(KitWindowChoices{});
  }
};

KitWindowChoices Choices(std::optional<bool> fullscreen, std::optional<KitSize> size,
                         std::optional<int> display,
                         std::optional<std::string> renderer = std::nullopt,
                         std::optional<std::string> scaling = std::nullopt) {
  return {fullscreen, size, display, renderer, scaling};
}

// Where the picture shows in a window of that size at the scaling
// chosen, as a rectangle.
SDL_Rect ShownIn(KitSize window, KitSdlScaling scaling) {
  KitSdlShown shown = KitSdlLetterbox(window, scaling);
  return {shown.x, shown.y, shown.width, shown.height};
}

TEST_F(KitSdlWindowTest, NoChoicesOpenTheUsualWindowAndHandItBack) {
  EXPECT_EQ(Start(), Notes{});
  EXPECT_FALSE(IsFullscreen());
  SDL_Rect usable;
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
  KitSize size = WindowSize();
  // Fit: a 4:3 window as large as the display holds with a frame.
  EXPECT_EQ(size.width * KitScreenHeight, size.height * KitScreenWidth);
  EXPECT_LE(size.height, usable.h);
  EXPECT_GT(size.height, usable.h * 3 / 4);
  // Not chosen, full screen is not said: the program keeps its own default.
  EXPECT_EQ(End(), Choices(std::nullopt, size, 0));
}

TEST_F(KitSdlWindowTest, TheWindowComesBackAsItWasLeft) {
  KitHandWindowChoices(Choices(std::nullopt, KitSize{800, 600}, std::nullopt));
  EXPECT_EQ(Start(), Notes{});
  EXPECT_EQ(WindowSize(), (KitSize{800, 600}));
  SDL_SetWindowSize(Window(), 700, 500);
  EXPECT_EQ(End(), Choices(std::nullopt, KitSize{700, 500}, 0));
  // Started again in the same run, the kit goes by what it handed back.
  EXPECT_EQ(Start(), Notes{});
  EXPECT_EQ(WindowSize(), (KitSize{700, 500}));
  // Full screen, the size to come back to stays the window's.
  KitSdlToggleFullscreen();
  EXPECT_EQ(TakeNews().window, Choices(true, KitSize{700, 500}, 0));
  SDL_SetWindowSize(Window(), 1024, 768);
  EXPECT_EQ(End(), Choices(true, KitSize{700, 500}, 0));
}

// Too small a window to play in is neither made nor handed back.
TEST_F(KitSdlWindowTest, TheWindowIsNeverSmallerThanTheSmallest) {
  EXPECT_EQ(Start(), Notes{});
  SDL_SetWindowSize(Window(), 100, 60);
  EXPECT_EQ(WindowSize(), KitSmallestWindow);
  EXPECT_EQ(End(), Choices(std::nullopt, KitSmallestWindow, 0));
}

TEST_F(KitSdlWindowTest, ChosenFullscreenOpensFullscreenUnlessThePlayerSaysOtherwise) {
  KitHandWindowChoices(Choices(true, std::nullopt, std::nullopt));
  EXPECT_EQ(Start(), Notes{});
  EXPECT_TRUE(IsFullscreen());
  // The game's own request for a window does not outweigh the player's.
  EXPECT_EQ(ChangeWindowMode(1), 0);
  EXPECT_TRUE(IsFullscreen());
  End();
  // The command line chooses for one run, and is not handed back.
  KitSdlSetFullscreen(false);
  EXPECT_EQ(Start(), Notes{});
  EXPECT_FALSE(IsFullscreen());
  EXPECT_EQ(End().fullscreen, true);
  KitHandWindowChoices(Choices(false, std::nullopt, std::nullopt));
  KitSdlSetFullscreen(true);
  EXPECT_EQ(Start(), Notes{});
  EXPECT_TRUE(IsFullscreen());
  EXPECT_EQ(End().fullscreen, false);
}

// F11, Alt+Enter and Alt+keypad Enter switch and are never the game's keys;
// Enter alone is. Each switch hands the choice back at once.
TEST_F(KitSdlWindowTest, ModeKeysSwitchAndNeverReachTheGame) {
  Start();
  struct Press {
    SDL_Scancode scancode;
    Uint16 modifiers;
    bool switches;
    std::vector<int> gameSees;
  };
  const Press presses[] = {
      {SDL_SCANCODE_F11, KMOD_NONE, true, {}},
      {SDL_SCANCODE_RETURN, KMOD_LALT, true, {}},
      {SDL_SCANCODE_KP_ENTER, KMOD_RALT, true, {}},
      {SDL_SCANCODE_F11, KMOD_LSHIFT, true, {}},
      {SDL_SCANCODE_RETURN, KMOD_NONE, false, {0x1C}},
      {SDL_SCANCODE_KP_ENTER, KMOD_LCTRL, false, {0x9C}},
      {SDL_SCANCODE_F12, KMOD_NONE, false, {0x58}},
  };
  bool fullscreen = false;
  for (const Press& press : presses) {
    PushKey(SDL_KEYDOWN, press.scancode, press.modifiers);
    // Held down, the key repeats; it switches once.
    PushKey(SDL_KEYDOWN, press.scancode, press.modifiers, 1);
    EXPECT_EQ(KeysAfterPump(), press.gameSees) << press.scancode;
    fullscreen = press.switches ? !fullscreen : fullscreen;
    EXPECT_EQ(IsFullscreen(), fullscreen) << press.scancode;
    std::optional<KitWindowChoices> handed = TakeNews().window;
    EXPECT_EQ(handed.has_value(), press.switches) << press.scancode;
    if (handed) {
      EXPECT_EQ(handed->fullscreen, fullscreen) << press.scancode;
    }
    // Let go with Alt released first, the Enter still never reaches the game.
    PushKey(SDL_KEYDOWN, press.scancode, KMOD_NONE, 1);
    PushKey(SDL_KEYUP, press.scancode);
    EXPECT_EQ(KeysAfterPump(), press.switches ? std::vector<int>{} : press.gameSees)
        << press.scancode;
    EXPECT_EQ(KeysAfterPump(), std::vector<int>{});
    EXPECT_FALSE(TakeNews().window.has_value()) << press.scancode;
  }
  // The same key, pressed anew once let go, switches again.
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_F11);
  PushKey(SDL_KEYUP, SDL_SCANCODE_F11);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_F11);
  EXPECT_EQ(KeysAfterPump(), std::vector<int>{});
  EXPECT_EQ(IsFullscreen(), fullscreen);
}

TEST_F(KitSdlWindowTest, ChoicesTheDisplaysCannotHoldAreDroppedWithANote) {
  KitHandWindowChoices(Choices(std::nullopt, KitSize{20000, 20000}, 7, "software"));
  EXPECT_EQ(Start(), (Notes{{KitNoteKind::DisplayDropped,
                             "display 7 is not connected; the window opens on display 0"},
                            {KitNoteKind::WindowSizeDropped,
                             "a 20000x20000 window is larger than the 1024x768 the display "
                             "can give it; it opens at the usual size"}}));
  EXPECT_FALSE(IsFullscreen());
  KitSize usual = WindowSize();
  EXPECT_EQ(usual, KitSdlFirstWindowSize({1024, 768}, {16, 48}, KitSdlScaling::Fit));
  // The renderer and the scaling come back as they went down.
  EXPECT_EQ(End(), Choices(std::nullopt, usual, 0, "software"));
  KitHandWindowChoices(Choices(std::nullopt, std::nullopt, std::nullopt, std::nullopt, "integer"));
  Start();
  EXPECT_EQ(WindowSize(), (KitSize{640, 480}));
  EXPECT_EQ(End(), Choices(std::nullopt, KitSize{640, 480}, 0, std::nullopt, "integer"));
}

// The choices' renderer counts unless the command line names one.
TEST_F(KitSdlWindowTest, TheChoicesRendererGivesWayToTheCommandLine) {
  // SDL_RENDER_DRIVER would outweigh both.
  const char* driver = std::getenv("SDL_RENDER_DRIVER");
  std::string savedDriver = driver != nullptr ? driver : "";
  unsetenv("SDL_RENDER_DRIVER");
  KitHandWindowChoices(Choices(std::nullopt, std::nullopt, std::nullopt, "software"));
  KitSdlSetVerbose(true);
  EXPECT_EQ(Start(), (Notes{{KitNoteKind::Said, "renderer software (software asked for)"}}));
  End();
  KitSdlSetRendererChoice(KitSdlRendererOption::Gpu);
  Notes said = Start();
  KitSdlSetRendererChoice(std::nullopt);
  KitSdlSetVerbose(false);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].kind, KitNoteKind::Said);
  EXPECT_EQ(said[0].text.rfind("renderer ", 0), 0u) << said[0].text;
  EXPECT_NE(said[0].text.find(" (gpu asked for)"), std::string::npos) << said[0].text;
  EXPECT_EQ(End().renderer, "software");
  if (driver != nullptr) setenv("SDL_RENDER_DRIVER", savedDriver.c_str(), 1);
}

TEST(KitSdlFitWindowChoices, DropsWhatTheDisplaysCannotHold) {
  struct Case {
    const char* name;
    KitWindowChoices choices;
    std::vector<KitSize> usable;
    KitWindowChoices fitted;
    std::vector<KitNoteKind> notes;
  };
  const std::vector<KitSize> one = {{1920, 1040}};
  const std::vector<KitSize> two = {{1920, 1040}, {1280, 1024}};
  using enum KitNoteKind;
  const Case cases[] = {
      {"fits", Choices({}, KitSize{1280, 960}, 0), one, Choices({}, KitSize{1280, 960}, 0), {}},
      {"as large as the usable area",
       Choices(true, KitSize{1920, 1040}, {}),
       one,
       Choices(true, KitSize{1920, 1040}, {}),
       {}},
      {"too wide",
       Choices({}, KitSize{1921, 480}, {}),
       one,
       Choices({}, {}, {}),
       {WindowSizeDropped}},
      {"too tall for its own display, not for the first",
       Choices({}, KitSize{1600, 1040}, 1),
       two,
       Choices({}, {}, 1),
       {WindowSizeDropped}},
      {"a display gone, the size judged on the first",
       Choices({}, KitSize{1600, 1000}, 1),
       one,
       Choices({}, KitSize{1600, 1000}, {}),
       {DisplayDropped}},
      {"both",
       Choices({}, KitSize{1600, 1041}, 3),
       one,
       Choices({}, {}, {}),
       {DisplayDropped, WindowSizeDropped}},
      {"no displays known: nothing is judged",
       Choices({}, KitSize{30000, 30000}, 9),
       {},
       Choices({}, KitSize{30000, 30000}, 9),
       {}},
  };
  for (const Case& c : cases) {
    KitWindowChoices choices = c.choices;
    std::vector<KitNoteKind> kinds;
    for (const KitNote& note : KitSdlFitWindowChoices(choices, c.usable))
      kinds.push_back(note.kind);
    EXPECT_EQ(kinds, c.notes) << c.name;
    EXPECT_EQ(choices, c.fitted) << c.name;
  }
}

TEST(FirstWindowSize, LargestThatFitsWithItsFrame) {
  using enum KitSdlScaling;
  struct Case {
    KitSize usable;
    KitSize frame;
    KitSdlScaling scaling;
    KitSize expected;
  };
  const Case cases[] = {
      // Integer: a 1920 x 1080 screen with a panel gets 2x, not 640 x 480.
      {{1920, 1040}, {2, 30}, Integer, {1280, 960}},
      {{1920, 1080}, {16, 48}, Integer, {1280, 960}},
      {{1280, 1024}, {0, 0}, Integer, {1280, 960}},
      // The frame decides: 2x fits the area, not with the frame around it.
      {{1280, 1024}, {2, 25}, Integer, {640, 480}},
      {{1280, 975}, {0, 16}, Integer, {640, 480}},
      {{3840, 2160}, {2, 30}, Integer, {2560, 1920}},
      {{1366, 740}, {16, 48}, Integer, {640, 480}},
      {{640, 480}, {0, 0}, Integer, {640, 480}},
      // Smaller than the game: the largest 4:3 that fits.
      {{800, 500}, {0, 20}, Integer, {640, 480}},
      {{800, 400}, {0, 16}, Integer, {512, 384}},
      {{500, 1000}, {20, 0}, Integer, {480, 360}},
      {{10, 10}, {40, 40}, Integer, {1, 1}},
      // Fit: all the room there is, 4:3, whatever the screen.
      {{1920, 1040}, {2, 30}, Fit, {1344, 1008}},
      {{1366, 740}, {16, 48}, Fit, {920, 690}},
      {{1600, 860}, {16, 48}, Fit, {1080, 810}},
      {{1280, 770}, {16, 48}, Fit, {960, 720}},
      {{1680, 1010}, {16, 48}, Fit, {1280, 960}},
      {{640, 480}, {0, 0}, Fit, {640, 480}},
      {{800, 400}, {0, 16}, Fit, {512, 384}},
      {{500, 1000}, {20, 0}, Fit, {480, 360}},
      {{10, 10}, {40, 40}, Fit, {1, 1}},
  };
  for (const Case& c : cases) {
    KitSize size = KitSdlFirstWindowSize(c.usable, c.frame, c.scaling);
    EXPECT_EQ(size, c.expected) << c.usable.width << "x" << c.usable.height << " frame "
                                << c.frame.width << "x" << c.frame.height << ": " << size.width
                                << "x" << size.height;
  }
}

// On every screen from 1280 x 800 up, a desktop's panel and a window's
// frame taken off, the first window takes at least half its height.
TEST(FirstWindowSize, FitTakesAtLeastHalfTheScreen) {
  const KitSize screens[] = {{1280, 800},  {1366, 768},  {1440, 900},  {1600, 900},
                             {1680, 1050}, {1920, 1080}, {1920, 1200}, {2560, 1440},
                             {2560, 1600}, {3440, 1440}, {3840, 2160}, {5120, 2880}};
  for (KitSize screen : screens) {
    KitSize usable{screen.width, screen.height - 48};
    KitSize size = KitSdlFirstWindowSize(usable, {16, 48}, KitSdlScaling::Fit);
    EXPECT_GE(size.height * 2, screen.height) << screen.width << "x" << screen.height;
    EXPECT_LE(size.height + 48, usable.height) << screen.width << "x" << screen.height;
    EXPECT_EQ(size.width * KitScreenHeight, size.height * KitScreenWidth)
        << screen.width << "x" << screen.height;
  }
}

TEST(Letterbox, FitShowsTheLargest4x3AndIntegerWholeMultiples) {
  using enum KitSdlScaling;
  struct Case {
    KitSize window;
    KitSdlScaling scaling;
    KitSdlShown expected;
  };
  const Case cases[] = {
      {{1366, 768}, Fit, {171, 0, 1024, 768}},       {{1600, 900}, Fit, {200, 0, 1200, 900}},
      {{1280, 800}, Fit, {106, 0, 1067, 800}},       {{1920, 1080}, Fit, {240, 0, 1440, 1080}},
      {{1000, 1000}, Fit, {0, 125, 1000, 750}},      {{1280, 960}, Fit, {0, 0, 1280, 960}},
      {{400, 300}, Fit, {0, 0, 400, 300}},           {{1366, 768}, Integer, {363, 144, 640, 480}},
      {{1920, 1080}, Integer, {320, 60, 1280, 960}}, {{400, 300}, Integer, {0, 0, 400, 300}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KitSdlLetterbox(c.window, c.scaling), c.expected)
        << c.window.width << "x" << c.window.height;
  }
}

TEST_F(KitSdlWindowTest, FocusLostForgetsAPressNotYetRead) {
  Start();
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_Z);
  PushKey(SDL_KEYUP, SDL_SCANCODE_Z);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_EQ(KeysAfterPump(), std::vector<int>{});
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  // A press counts once the key has been seen up with the focus back: till
  // then it cannot be told from a key held all along.
  EXPECT_EQ(KeysAfterPump(), std::vector<int>{});
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_Z);
  EXPECT_EQ(KeysAfterPump(), std::vector<int>{KitKeyZ});
}

// SDL counts every key as up while the window has no focus, and looks at
// the keyboard again when the focus comes back: a key held all along must
// still be let go and pressed again before it counts.
TEST_F(KitSdlWindowTest, KeyHeldThroughAFocusChangeWaitsToBePressedAgain) {
  Start();
  using Keys = std::vector<int>;
  std::array<std::uint8_t, SDL_NUM_SCANCODES> state{};
  auto hold = [&](SDL_Scancode key, bool down) {
    state[key] = down ? 1 : 0;
    KitSdlStandInKeyboardState(state.data(), static_cast<int>(state.size()));
  };
  hold(SDL_SCANCODE_RIGHT, true);
  EXPECT_EQ(KeysAfterPump(), Keys{KitKeyRight});
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  hold(SDL_SCANCODE_RIGHT, false);
  EXPECT_EQ(KeysAfterPump(), Keys{});
  EXPECT_EQ(KeysAfterPump(), Keys{});
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  hold(SDL_SCANCODE_RIGHT, true);
  EXPECT_EQ(KeysAfterPump(), Keys{});
  EXPECT_EQ(KeysAfterPump(), Keys{});
  // A key first pressed with the focus back counts at once.
  hold(SDL_SCANCODE_Z, true);
  EXPECT_EQ(KeysAfterPump(), Keys{KitKeyZ});
  hold(SDL_SCANCODE_RIGHT, false);
  EXPECT_EQ(KeysAfterPump(), Keys{KitKeyZ});
  hold(SDL_SCANCODE_RIGHT, true);
  EXPECT_EQ(KeysAfterPump(), (Keys{KitKeyZ, KitKeyRight}));
  // Given back, SDL's own state counts again: nothing is held there.
  KitSdlStandInKeyboardState(nullptr, 0);
  EXPECT_EQ(KeysAfterPump(), Keys{});
}

void DrawFrame(int picture) {
  KitClearScreen();
  KitDrawImage(0, 0, picture, 1);
}

// A picture covering the whole screen, so its edges show where the game's
// pixels land in the window.
int WholeScreenPicture(const fs::path& folder) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, KitScreenWidth, KitScreenHeight, 32,
                                                        SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 200, 0, 255));
  std::string path = (folder / "green.png").string();
  EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(surface);
  return KitLoadImage(path.c_str());
}

TEST_F(KitSdlWindowTest, HiddenWindowKeepsItsPaceUnseen) {
  Start();
  int picture = WholeScreenPicture(folder);
  DrawFrame(picture);
  ASSERT_EQ(KitFlip(), 0);
  std::uint64_t presented = Presented();
  std::uint64_t shown = KitSdlReadStats().framesShown;
  std::uint64_t draws = KitSdlReadStats().drawsMade;
  SDL_HideWindow(Window());
  KitSdlSetPacing(true);
  auto start = std::chrono::steady_clock::now();
  for (int frame = 0; frame < 30; ++frame) {
    ASSERT_EQ(KitProcessMessages(), 0);
    DrawFrame(picture);
    ASSERT_EQ(KitFlip(), 0);
  }
  std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  KitSdlSetPacing(false);
  // Thirty frames, paced as ever, none of them drawn or presented.
  EXPECT_GT(took.count(), 29.0 / 60);
  EXPECT_EQ(KitSdlReadStats().framesShown, shown + 30);
  EXPECT_EQ(Presented(), presented);
  EXPECT_EQ(KitSdlReadStats().drawsMade, draws);
  // Shown again, the same frame is drawn and presented whole.
  SDL_ShowWindow(Window());
  ASSERT_EQ(KitProcessMessages(), 0);
  DrawFrame(picture);
  ASSERT_EQ(KitFlip(), 0);
  EXPECT_EQ(Presented(), presented + 1);
  EXPECT_EQ(KitSdlReadStats().drawsMade, draws + 2);
}

// Where the game's pixels land in a window of this size: the first green
// column and row of the window's own pixels.
struct Shown {
  int left;
  int top;
  int width;
};

// The window's pixels as 0x00RRGGBB. Drawn in software, the kit shows the
// picture in the window's own pixels; otherwise the window's renderer
// holds them.
std::vector<std::uint32_t> WindowPixels(int width, int height) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  SDL_Renderer* renderer = KitSdlRenderer();
  if (SDL_RenderGetWindow(renderer) == nullptr) {
    SDL_Surface* surface = SDL_GetWindowSurface(Window());
    EXPECT_NE(surface, nullptr) << SDL_GetError();
    if (surface == nullptr || surface->w != width || surface->h != height) return {};
    EXPECT_EQ(SDL_ConvertPixels(width, height, surface->format->format, surface->pixels,
                                surface->pitch, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4),
              0)
        << SDL_GetError();
  } else {
    SDL_SetRenderTarget(renderer, nullptr);
    EXPECT_EQ(
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4),
        0)
        << SDL_GetError();
    KitSetDrawTargetBack(KitBackBuffer);
  }
  for (std::uint32_t& pixel : pixels) pixel &= 0xFFFFFFu;
  return pixels;
}

Shown ShownIn(int width, int height, int picture) {
  SDL_SetWindowSize(Window(), width, height);
  EXPECT_EQ(KitProcessMessages(), 0);
  DrawFrame(picture);
  EXPECT_EQ(KitFlip(), 0);
  std::vector<std::uint32_t> pixels = WindowPixels(width, height);
  if (pixels.empty()) return {-1, -1, 0};
  auto green = [&](int x, int y) { return pixels[y * width + x] == 0x00C800u; };
  Shown shown{-1, -1, 0};
  for (int x = 0; x < width && shown.left < 0; ++x) {
    if (green(x, height / 2)) shown.left = x;
  }
  for (int y = 0; y < height && shown.top < 0; ++y) {
    if (green(width / 2, y)) shown.top = y;
  }
  for (int x = 0; x < width; ++x) shown.width += green(x, height / 2) ? 1 : 0;
  return shown;
}

void ExpectWholeScales(int picture) {
  struct Case {
    int width;
    int height;
    Shown expected;
  };
  const Case cases[] = {
      {640, 480, {0, 0, 640}},
      // 1.5 times the game in width: 1x with black bars, not stretched.
      {960, 700, {160, 110, 640}},
      {1000, 960, {180, 240, 640}},
      {1300, 960, {10, 0, 1280}},
      {1920, 1500, {0, 30, 1920}},
      // Smaller than the game: shrunk whole.
      {320, 480, {0, 120, 320}},
  };
  for (const Case& c : cases) {
    Shown shown = ShownIn(c.width, c.height, picture);
    EXPECT_EQ(shown.left, c.expected.left) << c.width << "x" << c.height;
    EXPECT_EQ(shown.top, c.expected.top) << c.width << "x" << c.height;
    EXPECT_EQ(shown.width, c.expected.width) << c.width << "x" << c.height;
  }
}

TEST_F(KitSdlWindowTest, TheGameIsShownAtAWholeScale) {
  KitHandWindowChoices(Choices(std::nullopt, std::nullopt, std::nullopt, std::nullopt, "integer"));
  Start();
  ExpectWholeScales(WholeScreenPicture(folder));
}

TEST_F(KitSdlWindowTest, TheGameDrawnInSoftwareIsShownAtAWholeScale) {
  UnsetForATest driver("SDL_RENDER_DRIVER");
  KitSdlSetRendererChoice(KitSdlRendererOption::Software);
  KitHandWindowChoices(Choices(std::nullopt, std::nullopt, std::nullopt, std::nullopt, "integer"));
  Start();
  KitSdlSetRendererChoice(std::nullopt);
  ASSERT_EQ(SDL_RenderGetWindow(KitSdlRenderer()), nullptr);
  ExpectWholeScales(WholeScreenPicture(folder));
}

// Drawn in software, a frame that changes a few squares is enlarged into
// the window only there; the window then holds what a whole redraw would.
TEST_F(KitSdlWindowTest, ChangedPartsAreEnlargedIntoTheWindow) {
  UnsetForATest driver("SDL_RENDER_DRIVER");
  KitSdlSetRendererChoice(KitSdlRendererOption::Software);
  KitHandWindowChoices(Choices(std::nullopt, std::nullopt, std::nullopt, std::nullopt, "integer"));
  Start();
  KitSdlSetRendererChoice(std::nullopt);
  int green = WholeScreenPicture(folder);
  int red = KitLoadImage(WriteSolidPng("red.png", 10, 6, Red).c_str());
  struct Case {
    int width;
    int height;
  };
  // 1x, 2x with bars at the sides, 3x with bars above and below.
  const Case cases[] = {{640, 480}, {1400, 960}, {1920, 1500}};
  for (const Case& c : cases) {
    SDL_SetWindowSize(Window(), c.width, c.height);
    ASSERT_EQ(KitProcessMessages(), 0);
    DrawFrame(green);
    KitDrawImage(100, 50, red, 1);
    ASSERT_EQ(KitFlip(), 0);
    std::uint64_t inParts = KitSdlReadStats().framesPresentedInParts;
    DrawFrame(green);
    KitDrawImage(107, 53, red, 1);
    ASSERT_EQ(KitFlip(), 0);
    EXPECT_EQ(KitSdlReadStats().framesPresentedInParts, inParts + 1);
    std::vector<std::uint32_t> pixels = WindowPixels(c.width, c.height);
    ASSERT_FALSE(pixels.empty());
    int scale = std::min(c.width / KitScreenWidth, c.height / KitScreenHeight);
    int left = (c.width - KitScreenWidth * scale) / 2;
    int top = (c.height - KitScreenHeight * scale) / 2;
    int wrong = 0;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        int pictureX = (x - left) / scale;
        int pictureY = (y - top) / scale;
        bool inside =
            x >= left && y >= top && pictureX < KitScreenWidth && pictureY < KitScreenHeight;
        bool onRed = pictureX >= 107 && pictureX < 117 && pictureY >= 53 && pictureY < 59;
        std::uint32_t expected = !inside ? Black : onRed ? Red : 0x00C800u;
        wrong += pixels[static_cast<std::size_t>(y) * c.width + x] != expected ? 1 : 0;
      }
    }
    EXPECT_EQ(wrong, 0) << c.width << "x" << c.height;
  }
}

// A picture of the whole screen whose every pixel differs from its
// neighbours, so that any pixel shown out of place shows.
int NoisePicture(const fs::path& folder) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, KitScreenWidth, KitScreenHeight, 32,
                                                        SDL_PIXELFORMAT_RGBA32);
  std::uint32_t seed = 12345;
  for (int y = 0; y < KitScreenHeight; ++y) {
    auto* row = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < KitScreenWidth * 4; ++x) {
      seed = seed * 1103515245u + 12345u;
      row[x] = x % 4 == 3 ? 255 : static_cast<std::uint8_t>(seed >> 16);
    }
  }
  std::string path = (folder / "noise.png").string();
  EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(surface);
  return KitLoadImage(path.c_str());
}

// The back buffer as drawn, 0x00RRGGBB.
std::vector<std::uint32_t> BackBuffer() {
  std::vector<std::uint32_t> pixels(std::size_t{KitScreenWidth} * KitScreenHeight);
  SDL_Renderer* renderer = KitSdlRenderer();
  SDL_Texture* target = SDL_GetRenderTarget(renderer);
  EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                 KitScreenWidth * 4),
            0)
      << SDL_GetError();
  SDL_SetRenderTarget(renderer, target);
  for (std::uint32_t& pixel : pixels) pixel &= 0xFFFFFFu;
  return pixels;
}

// Fit on the common laptop screens, whole and a changed part at a time,
// against the plain reference of the same rule: drawn in software exactly,
// by the window's renderer within rounding.
void ExpectSharpFit(const fs::path& folder, int most) {
  int noise = NoisePicture(folder);
  int red = KitLoadImage(WriteSolidPng("red.png", 10, 6, Red).c_str());
  const KitSize windows[] = {{1366, 768}, {1600, 900}, {1280, 800}, {400, 300}};
  for (KitSize window : windows) {
    SDL_SetWindowSize(Window(), window.width, window.height);
    ASSERT_EQ(KitProcessMessages(), 0);
    for (int step = 0; step < 2; ++step) {
      DrawFrame(noise);
      KitDrawImage(100 + 7 * step, 50 + 3 * step, red, 1);
      ASSERT_EQ(KitFlip(), 0);
      std::vector<std::uint32_t> seen = WindowPixels(window.width, window.height);
      ASSERT_FALSE(seen.empty());
      EXPECT_LE(MostDifference(seen, ShownPicture(BackBuffer(), window, KitSdlScaling::Fit)), most)
          << window.width << "x" << window.height << " step " << step;
    }
  }
}

TEST_F(KitSdlWindowTest, FitDrawnInSoftwareIsSharp) {
  UnsetForATest driver("SDL_RENDER_DRIVER");
  KitSdlSetRendererChoice(KitSdlRendererOption::Software);
  Start();
  KitSdlSetRendererChoice(std::nullopt);
  ASSERT_EQ(SDL_RenderGetWindow(KitSdlRenderer()), nullptr);
  std::uint64_t inParts = KitSdlReadStats().framesPresentedInParts;
  ExpectSharpFit(folder, 0);
  // The red square's step was shown in parts at every size.
  EXPECT_EQ(KitSdlReadStats().framesPresentedInParts, inParts + 4);
}

TEST_F(KitSdlWindowTest, FitByTheWindowsRendererIsSharp) {
  UnsetForATest driver("SDL_RENDER_DRIVER");
  KitSdlSetRendererChoice(KitSdlRendererOption::Gpu);
  Start();
  KitSdlSetRendererChoice(std::nullopt);
  ASSERT_NE(SDL_RenderGetWindow(KitSdlRenderer()), nullptr);
  ExpectSharpFit(folder, 8);
}

// Wherever the pointer is on the picture, it points at the pixel that the
// window shows most of under it, so at the square or the menu entry drawn
// there, at every scale.
TEST_F(KitSdlWindowTest, PointerPointsAtWhatIsShownUnderIt) {
  struct Case {
    KitSize window;
    KitSdlScaling scaling;
  };
  using enum KitSdlScaling;
  const Case cases[] = {
      {{1366, 768}, Fit},     {{1600, 900}, Fit},     {{1280, 800}, Fit},
      {{1920, 1080}, Fit},    {{700, 525}, Fit},      {{400, 300}, Fit},
      {{1366, 768}, Integer}, {{1600, 960}, Integer}, {{400, 300}, Integer},
  };
  for (const Case& c : cases) {
    KitHandWindowChoices(Choices(std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                 c.scaling == Integer ? "integer" : "fit"));
    Start();
    SDL_SetWindowSize(Window(), c.window.width, c.window.height);
    ASSERT_EQ(KitProcessMessages(), 0);
    ASSERT_EQ(KitFlip(), 0);
    SDL_Rect shown = ShownIn(c.window, c.scaling);
    std::string label = std::to_string(c.window.width) + "x" + std::to_string(c.window.height) +
                        (c.scaling == Fit ? " fit" : " integer");
    // The picture's pixel most of the window's pixel shows, along one axis.
    auto under = [](int at, int shown, int picture) {
      if (shown < picture || shown % picture != 0) {
        SharpSample sample = SampleAt(at, shown, picture);
        return (sample.nearerSecond ? sample.second : sample.first) / sample.scale;
      }
      return at / (shown / picture);
    };
    int wrong = 0;
    for (int x = 0; x < shown.w; ++x) {
      SDL_Event event{};
      event.type = SDL_MOUSEMOTION;
      event.motion.x = shown.x + x;
      event.motion.y = shown.y + shown.h / 2;
      SDL_PushEvent(&event);
      ASSERT_EQ(KitProcessMessages(), 0);
      KitPointer pointer;
      KitReadPointer(&pointer);
      wrong += pointer.x != under(x, shown.w, KitScreenWidth) || !pointer.inside ? 1 : 0;
    }
    for (int y = 0; y < shown.h; ++y) {
      SDL_Event event{};
      event.type = SDL_MOUSEMOTION;
      event.motion.x = shown.x + shown.w / 2;
      event.motion.y = shown.y + y;
      SDL_PushEvent(&event);
      ASSERT_EQ(KitProcessMessages(), 0);
      KitPointer pointer;
      KitReadPointer(&pointer);
      wrong += pointer.y != under(y, shown.h, KitScreenHeight) || !pointer.inside ? 1 : 0;
    }
    EXPECT_EQ(wrong, 0) << label;
    End();
  }
}

}  // namespace
