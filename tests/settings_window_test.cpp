// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file and the real kit's window together (SDL's dummy video
// driver), as a game uses them: read before the window opens, its bad lines
// and what the displays cannot hold said with their lines, written when F11
// or M switches and when the game ends.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/kit.h"
#include "platform/kit_sdl.h"
#include "shell/kit_news.h"
#include "shell/settings_file.h"
#include "tests/files.h"

namespace {

namespace fs = std::filesystem;

void PressF11() {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = SDL_SCANCODE_F11;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }
}

class SettingsWindowTest : public ::testing::Test {
 protected:
  fs::path folder =
      fs::temp_directory_path() / ("settings_window_test_" + std::to_string(getpid()));
  fs::path settings = folder / "kelvaran" / "settings.ini";

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    fs::create_directories(settings.parent_path());
  }
  void TearDown() override {
    KitEnd();
    KitSdlSetVerbose(false);
    // Later tests keep nothing of this file: no path, nothing saved.
    testing::internal::CaptureStderr();
    TakeKitNews();
    LoadSettingsFile("");
    testing::internal::GetCapturedStderr();
    fs::remove_all(folder);
  }
  std::string Warning(int line, const std::string& text) const {
    return "kelvaran: warning: " + settings.string() + ":" + std::to_string(line) + ": " + text +
           "\n";
  }
};

TEST_F(SettingsWindowTest, BadLinesAreSaidWithTheirLinesAndTheGameStartsAndSaves) {
  std::ofstream(settings) << "# written by hand\n"
                             "fullscreen=maybe\n"
                             "volume=3\n"
                             "window_size=20000x20000\n"
                             "display=7\n"
                             "renderer=software\n"
                             "no equals sign here\n";
  const char* driver = std::getenv("SDL_RENDER_DRIVER");
  std::string savedDriver = driver != nullptr ? driver : "";
  unsetenv("SDL_RENDER_DRIVER");
  testing::internal::CaptureStderr();
  LoadSettingsFile(settings.string());
  KitSdlSetVerbose(true);
  ChangeWindowMode(1);
  ASSERT_EQ(KitInit(), 0);
  KitSdlSetPacing(false);
  TakeKitNews();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            Warning(2, "fullscreen takes yes or no, not 'maybe'") +
                Warning(3, "unknown key 'volume'") +
                Warning(7, "not a key=value line: 'no equals sign here'") +
                Warning(5, "display 7 is not connected; the window opens on display 0") +
                Warning(4,
                        "a 20000x20000 window is larger than the 1024x768 the display can give "
                        "it; it opens at the usual size") +
                "kelvaran: renderer software (software asked for)\n");
  if (driver != nullptr) setenv("SDL_RENDER_DRIVER", savedDriver.c_str(), 1);
  // F11 is saved at once, as the next frame takes the kit's news.
  PressF11();
  ASSERT_EQ(KitProcessMessages(), 0);
  TakeKitNews();
  std::string switched = ReadFile(settings);
  EXPECT_NE(switched.find("\nfullscreen=yes\n"), std::string::npos) << switched;
  ASSERT_EQ(KitEnd(), 0);
  TakeKitNews();
  // The window's size from before it filled the screen, the usual one on
  // a 1024 x 768 display; what the player wrote that the game cannot use
  // is still there.
  std::string text = ReadFile(settings);
  EXPECT_NE(text.find("\n# written by hand\nfullscreen=yes\nvolume=3\nwindow_size=960x720\n"
                      "display=0\nrenderer=software\nno equals sign here\n"),
            std::string::npos)
      << text;
}

// The sound's choices go down to the kit from the file, and M's comes back
// to it at once, the player's volumes and lines kept as they were; a bad
// volume is said once and left to the kit.
TEST_F(SettingsWindowTest, MuteSwitchedByMIsKeptInTheFile) {
  std::ofstream(settings) << "sound_volume=50\nmusic_volume=loud\n# mine\n";
  testing::internal::CaptureStderr();
  LoadSettingsFile(settings.string());
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            Warning(2, "music_volume takes a whole number from 0 to 100, not 'loud'"));
  ChangeWindowMode(1);
  ASSERT_EQ(KitInit(), 0);
  KitSdlSetPacing(false);
  EXPECT_FALSE(KitSdlMuted());
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = SDLK_m;
  event.key.keysym.scancode = SDL_SCANCODE_M;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  ASSERT_EQ(KitProcessMessages(), 0);
  EXPECT_TRUE(KitSdlMuted());
  TakeKitNews();
  std::string text = ReadFile(settings);
  EXPECT_NE(text.find("\nsound_volume=50\nmusic_volume=loud\n# mine\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nmute=yes\n"), std::string::npos) << text;
  // The next run starts as the file now says.
  KitHandSoundChoices({});
  EXPECT_FALSE(KitSdlMuted());
  testing::internal::CaptureStderr();
  LoadSettingsFile(settings.string());
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(KitSdlMuted());
}

}  // namespace
