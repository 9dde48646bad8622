// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL2 kit's keys and mouse: set-1 codes, quick presses, the pointer
// read through the scale and the bars, the system pointer, and the quit event.
#include "tests/kit_sdl_fixture.h"

namespace {

TEST_F(KitSdlTest, ScancodesMapToSet1) {
  const std::array<std::array<int, 2>, 12> expected = {{
      {SDL_SCANCODE_ESCAPE, 0x01},
      {SDL_SCANCODE_Z, 0x2C},
      {SDL_SCANCODE_X, 0x2D},
      {SDL_SCANCODE_UP, 0xC8},
      {SDL_SCANCODE_DOWN, 0xD0},
      {SDL_SCANCODE_LEFT, 0xCB},
      {SDL_SCANCODE_RIGHT, 0xCD},
      {SDL_SCANCODE_RETURN, 0x1C},
      {SDL_SCANCODE_SPACE, 0x39},
      {SDL_SCANCODE_A, 0x1E},
      {SDL_SCANCODE_1, 0x02},
      {SDL_SCANCODE_F12, 0x58},
  }};
  for (const auto& [scancode, set1] : expected) {
    EXPECT_EQ(KitSdlSet1Code(scancode), set1) << scancode;
  }
  EXPECT_EQ(KitSdlSet1Code(SDL_SCANCODE_UNKNOWN), 0);
  EXPECT_EQ(KitSdlSet1Code(-1), 0);
  EXPECT_EQ(KitSdlSet1Code(SDL_NUM_SCANCODES), 0);
}

TEST_F(KitSdlTest, QuickPressIsReportedOnce) {
  std::uint8_t keys[256];
  ASSERT_EQ(KitProcessMessages(), 0);
  ASSERT_EQ(KitReadKeyboard(keys), 0);
  EXPECT_EQ(keys[0x2C], 0);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_Z);
  PushKey(SDL_KEYUP, SDL_SCANCODE_Z);
  ASSERT_EQ(KitProcessMessages(), 0);
  ASSERT_EQ(KitReadKeyboard(keys), 0);
  EXPECT_EQ(keys[0x2C], 1);
  EXPECT_EQ(keys[0x2D], 0);
  ASSERT_EQ(KitProcessMessages(), 0);
  ASSERT_EQ(KitReadKeyboard(keys), 0);
  EXPECT_EQ(keys[0x2C], 0);
}

void PushMotion(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void PushButton(Uint32 type, Uint8 button, int x, int y) {
  SDL_Event event{};
  event.type = type;
  event.button.button = button;
  event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.button.x = x;
  event.button.y = y;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
}

// Pumps the events pushed so far, then reads the pointer as a frame does.
KitPointer PumpAndReadPointer() {
  KitPointer pointer;
  EXPECT_EQ(KitProcessMessages(), 0);
  EXPECT_EQ(KitReadPointer(&pointer), 0);
  return pointer;
}

TEST_F(KitSdlTest, PointerIsReadThroughTheScaleAndTheBars) {
  EXPECT_FALSE(PumpAndReadPointer().inside);
  // Twice the size, with bars of 160 pixels at the sides.
  SDL_SetWindowSize(KitSdlWindow(), 1600, 960);
  ASSERT_EQ(KitProcessMessages(), 0);
  ASSERT_EQ(KitFlip(), 0);
  struct Case {
    int windowX, windowY;
    int x, y;
    bool inside;
  };
  const Case cases[] = {
      {160, 0, 0, 0, true},
      {161, 1, 0, 0, true},
      {162, 3, 1, 1, true},
      {800, 480, 320, 240, true},
      {1439, 959, 639, 479, true},
      // Off the picture every point is (-1, -1), as a recording names it.
      {159, 100, -1, -1, false},
      {1440, 100, -1, -1, false},
      {0, 0, -1, -1, false},
  };
  for (const Case& c : cases) {
    PushMotion(c.windowX, c.windowY);
    KitPointer pointer = PumpAndReadPointer();
    EXPECT_EQ(pointer.x, c.x) << c.windowX << "," << c.windowY;
    EXPECT_EQ(pointer.y, c.y) << c.windowX << "," << c.windowY;
    EXPECT_EQ(pointer.inside, c.inside) << c.windowX << "," << c.windowY;
  }
  // Gone from the window, it is off the picture until it moves in again.
  PushMotion(800, 480);
  PushWindowEvent(SDL_WINDOWEVENT_LEAVE);
  EXPECT_FALSE(PumpAndReadPointer().inside);
  PushWindowEvent(SDL_WINDOWEVENT_ENTER);
  EXPECT_TRUE(PumpAndReadPointer().inside);
}

TEST_F(KitSdlTest, QuickClickIsReportedOnceAndHeldButtonsHold) {
  // At 1x, where a window point is a point of the picture.
  SDL_SetWindowSize(KitSdlWindow(), KitScreenWidth, KitScreenHeight);
  ASSERT_EQ(KitProcessMessages(), 0);
  ASSERT_EQ(KitFlip(), 0);
  PushMotion(100, 100);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 120, 90);
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 120, 90);
  KitPointer pointer = PumpAndReadPointer();
  EXPECT_EQ(pointer.buttons, KitPointerLeft);
  EXPECT_EQ(pointer.x, 120);
  EXPECT_EQ(pointer.y, 90);
  EXPECT_EQ(PumpAndReadPointer().buttons, 0);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 120, 90);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 120, 90);
  EXPECT_EQ(PumpAndReadPointer().buttons, KitPointerRight);
  EXPECT_EQ(PumpAndReadPointer().buttons, KitPointerRight);
  // Focus lost: the release would go to another window.
  KitSdlReleasePointerButtons();
  EXPECT_EQ(PumpAndReadPointer().buttons, 0);
}

TEST(KitSdlPointer, ShownForThreeSecondsAfterUseUntilAKeyIsPressed) {
  struct Case {
    KitSdlPointerUse use;
    std::uint64_t now;
    bool shown;
  };
  const Case cases[] = {
      {{false, 0, false}, 0, false},     {{true, 1000, false}, 1000, true},
      {{true, 1000, false}, 3999, true}, {{true, 1000, false}, 4000, false},
      {{true, 1000, true}, 1001, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KitSdlPointerShown(c.use, c.now), c.shown) << c.use.lastUseMs << " " << c.now;
  }
}

TEST_F(KitSdlTest, SystemPointerHidesAtAKeyAndShowsWhenTheMouseIsUsed) {
  // Not used yet: hidden from the first frame.
  PumpAndReadPointer();
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  PushMotion(10, 10);
  PumpAndReadPointer();
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_Z);
  PumpAndReadPointer();
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10);
  PumpAndReadPointer();
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

TEST_F(KitSdlTest, QuitEventClosesForGood) {
  ASSERT_EQ(KitProcessMessages(), 0);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  EXPECT_EQ(KitProcessMessages(), -1);
  EXPECT_EQ(KitProcessMessages(), -1);
}

}  // namespace
