// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL2 kit from KitInit to KitEnd: calls outside it, a failed start,
// no display, a second start, and the player's choice of full screen.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>

#include "tests/kit_sdl_fixture.h"

namespace {

TEST(KitSdlLifetime, CallsOutsideInitDoNothing) {
  std::uint8_t keys[256];
  keys[0x2C] = 9;
  int handles[2] = {5, 5};
  EXPECT_EQ(KitFlip(), -1);
  EXPECT_EQ(KitProcessMessages(), -1);
  EXPECT_EQ(KitClearScreen(), -1);
  EXPECT_EQ(KitSetDrawTargetBack(KitBackBuffer), -1);
  EXPECT_EQ(KitReadKeyboard(keys), -1);
  EXPECT_EQ(keys[0x2C], 0);
  KitPointer pointer;
  pointer.inside = true;
  pointer.buttons = KitPointerLeft;
  EXPECT_EQ(KitReadPointer(&pointer), -1);
  EXPECT_FALSE(pointer.inside);
  EXPECT_EQ(pointer.buttons, 0);
  EXPECT_EQ(KitReadPointer(nullptr), -1);
  EXPECT_EQ(KitLoadImage("image/title.png"), KitInvalidHandle);
  EXPECT_EQ(KitLoadImageSheet("image/title.png", 2, 2, 1, 1, 1, handles), -1);
  EXPECT_EQ(handles[1], KitInvalidHandle);
  EXPECT_EQ(KitDrawImage(0, 0, 0, 1), -1);
  EXPECT_EQ(KitDrawText(0, 0, "a", 0, 0), -1);
  EXPECT_EQ(KitDrawTextF(0, 0, 0, "%d", 1), -1);
  EXPECT_EQ(KitSdlBackBufferPixel(0, 0), -1);
  EXPECT_EQ(KitEnd(), -1);
  EXPECT_EQ(KitSetWindowTitle("Kelvaran"), 0);
  EXPECT_EQ(KitSetFontSize(20), 0);
}

TEST(KitSdlLifetime, FailedInitLeavesKitInert) {
  const char* before = std::getenv("SDL_VIDEODRIVER");
  std::string saved = before != nullptr ? before : "";
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  EXPECT_EQ(KitInit(), -1);
  EXPECT_NE(KitSdlInitFailure().find("no-such-driver"), std::string::npos) << KitSdlInitFailure();
  EXPECT_EQ(KitProcessMessages(), -1);
  EXPECT_EQ(KitFlip(), -1);
  EXPECT_EQ(KitClearScreen(), -1);
  EXPECT_EQ(KitLoadImage("image/title.png"), KitInvalidHandle);
  EXPECT_EQ(KitEnd(), -1);
  if (before != nullptr) {
    setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  } else {
    unsetenv("SDL_VIDEODRIVER");
  }
}

// Without a display SDL would fall back on a driver that shows nothing;
// the kit must refuse it unless it was asked for.
TEST(KitSdlLifetime, NoDisplayMeansNoInit) {
  if (std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr) {
    GTEST_SKIP() << "a display is present";
  }
  const char* before = std::getenv("SDL_VIDEODRIVER");
  std::string saved = before != nullptr ? before : "";
  unsetenv("SDL_VIDEODRIVER");
  if (KitInit() == 0) {
    // A console display (KMS) may still be there; that one shows.
    std::string driver = SDL_GetCurrentVideoDriver();
    KitEnd();
    EXPECT_NE(driver, "offscreen");
    EXPECT_NE(driver, "dummy");
  } else {
    EXPECT_FALSE(KitSdlInitFailure().empty());
    EXPECT_EQ(KitProcessMessages(), -1);
    EXPECT_EQ(KitEnd(), -1);
  }
  if (before != nullptr) {
    setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  }
}

TEST(KitSdlLifetime, InitAfterEndWorksAgain) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  ASSERT_EQ(KitInit(), 0);
  EXPECT_EQ(KitSdlInitFailure(), "");
  EXPECT_EQ(KitInit(), 0);
  EXPECT_EQ(KitEnd(), 0);
  EXPECT_EQ(KitEnd(), -1);
  ASSERT_EQ(KitInit(), 0);
  EXPECT_EQ(KitClearScreen(), 0);
  EXPECT_EQ(KitFlip(), 0);
  EXPECT_EQ(KitEnd(), 0);
}

// A hang-up (the terminal closed) ends the loop as SIGTERM and the close
// button do, at the next pump, and only while the kit is open: before and
// after, SIGHUP is left as it was, and one the shell had ignored (nohup)
// stays ignored.
TEST(KitSdlLifetime, AHangUpClosesTheWindowAtTheNextPump) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  auto handler = [] {
    struct sigaction action {};
    sigaction(SIGHUP, nullptr, &action);
    return action.sa_handler;
  };
  ASSERT_EQ(handler(), SIG_DFL);
  ASSERT_EQ(KitInit(), 0);
  EXPECT_EQ(KitProcessMessages(), 0);
  ASSERT_EQ(raise(SIGHUP), 0);
  EXPECT_EQ(KitProcessMessages(), -1);
  EXPECT_EQ(KitEnd(), 0);
  EXPECT_EQ(handler(), SIG_DFL);
  // A fresh start has not hung up.
  ASSERT_EQ(KitInit(), 0);
  EXPECT_EQ(KitProcessMessages(), 0);
  EXPECT_EQ(KitEnd(), 0);

  std::signal(SIGHUP, SIG_IGN);
  ASSERT_EQ(KitInit(), 0);
  ASSERT_EQ(raise(SIGHUP), 0);
  EXPECT_EQ(KitProcessMessages(), 0);
  EXPECT_EQ(KitEnd(), 0);
  EXPECT_EQ(handler(), SIG_IGN);
  std::signal(SIGHUP, SIG_DFL);
}

// SIGINT and SIGTERM close the window at the next pump as a hang-up does;
// a second signal, whatever the first one's end is waiting on, ends the
// process at once, as the signal does by itself.
TEST(KitSdlLifetime, ASecondSignalEndsTheGameAtOnce) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    EXPECT_EXIT(
        {
          if (KitInit() != 0 || KitProcessMessages() != 0) _exit(3);
          raise(signal);
          if (KitProcessMessages() != -1) _exit(4);
          std::fputs("closed by the first\n", stderr);
          raise(signal);
          _exit(5);
        },
        ::testing::KilledBySignal(signal), "closed by the first")
        << strsignal(signal);
  }
}

// window, before the window opens and after.
TEST(KitSdlWindow, PlayersChoiceOfFullScreenWins) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  auto fullscreen = [] {
    SDL_Window* window = KitSdlWindow();
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
           SDL_WINDOW_FULLSCREEN_DESKTOP;
  };
  KitSdlSetFullscreen(true);
  ChangeWindowMode(1);
  ASSERT_EQ(KitInit(), 0);
  EXPECT_TRUE(fullscreen());
  EXPECT_EQ(ChangeWindowMode(1), 0);
  EXPECT_TRUE(fullscreen());
  KitSdlSetFullscreen(false);
  EXPECT_FALSE(fullscreen());
  EXPECT_EQ(ChangeWindowMode(0), 0);
  EXPECT_FALSE(fullscreen());
  KitEnd();
  ASSERT_EQ(KitInit(), 0);
  EXPECT_FALSE(fullscreen());
  KitEnd();
}

}  // namespace
