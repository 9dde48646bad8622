// The player's settings file in a run: where it lives, the warnings said
// when it is read, and when it is written, kept as it was, or given up on.
#include "shell/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shell/xdg_folders.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What loading the file at path said on standard error.
std::string Load(const std::string& path) {
  testing::internal::CaptureStderr();
  LoadSettingsFile(path);
  return testing::internal::GetCapturedStderr();
}

std::string Save(const KitWindowChoices& choices) {
  testing::internal::CaptureStderr();
  SaveWindowChoices(choices);
  return testing::internal::GetCapturedStderr();
}

class SettingsFileTest : public ::testing::Test {
 protected:
  fs::path folder = fs::temp_directory_path() / ("settings_file_test_" + std::to_string(getpid()));
  fs::path settings = folder / "kelvaran" / "settings.ini";

  void SetUp() override { fs::create_directories(settings.parent_path()); }
  void TearDown() override {
    fs::permissions(settings.parent_path(), fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(folder);
  }

  void Write(const std::string& text) { std::ofstream(settings) << text; }

  std::string Warning(int line, const std::string& text) const {
    return "kelvaran: warning: " + settings.string() + ":" + std::to_string(line) + ": " + text +
           "\n";
  }
};

TEST(SettingsPath, IsTheConfigHomesKelvaranSettings) {
  auto path = [](const char* xdg, const char* home) {
    return KelvaranFolder(XdgHome::Config, xdg, home, SettingsFileName);
  };
  EXPECT_EQ(path("/xdg", "/home/p"), fs::path("/xdg/kelvaran/settings.ini"));
  EXPECT_EQ(path(nullptr, "/home/p"), fs::path("/home/p/.config/kelvaran/settings.ini"));
  EXPECT_EQ(path("relative", "also/relative"), fs::path());
}

TEST_F(SettingsFileTest, NoFileIsSilentAndTheFirstSaveMakesIt) {
  fs::remove_all(settings.parent_path());
  EXPECT_EQ(Load(settings.string()), "");
  EXPECT_EQ(PlayerSettings().values.size(), 0u);
  EXPECT_EQ(Save({std::nullopt, KitSize{1280, 960}, 0, std::nullopt}), "");
  std::string text = ReadFile(settings);
  EXPECT_NE(text.find("\nfullscreen=no\nwindow_size=1280x960\ndisplay=0\n"), std::string::npos)
      << text;
}

TEST_F(SettingsFileTest, BadLinesWarnOnceEachWithTheirLineAndAreKept) {
  Write(
      "# written by hand\nfullscreen=maybe\nvolume=3\nwindow_size=20000x20000\ndisplay=7\n"
      "renderer=software\nno equals sign here\n");
  EXPECT_EQ(Load(settings.string()), Warning(2, "fullscreen takes yes or no, not 'maybe'") +
                                         Warning(3, "unknown key 'volume'") +
                                         Warning(7, "not a key=value line: 'no equals sign here'"));
  // The kit's word on what the displays cannot hold names the line too.
  testing::internal::CaptureStderr();
  WarnAboutSetting({KitNoteKind::DisplayDropped, "display 7 is not connected"});
  WarnAboutSetting({KitNoteKind::WindowSizeDropped, "a 20000x20000 window is too large"});
  EXPECT_EQ(
      testing::internal::GetCapturedStderr(),
      Warning(5, "display 7 is not connected") + Warning(4, "a 20000x20000 window is too large"));
  EXPECT_EQ(Save({false, KitSize{640, 480}, 0, "software"}), "");
  std::string text = ReadFile(settings);
  EXPECT_NE(text.find("\nfullscreen=no\nwindow_size=640x480\ndisplay=0\nrenderer=software\n"
                      "# written by hand\nfullscreen=maybe\nvolume=3\nno equals sign here\n"),
            std::string::npos)
      << text;
}

TEST_F(SettingsFileTest, AFloodOfBadLinesIsCutShort) {
  std::string text;
  for (int line = 1; line <= 25; ++line) text += "line " + std::to_string(line) + "\n";
  Write(text);
  std::string expected;
  for (int line = 1; line <= 10; ++line) {
    expected += Warning(line, "not a key=value line: 'line " + std::to_string(line) + "'");
  }
  expected += "kelvaran: warning: " + settings.string() + ": 15 more lines the game cannot use\n";
  EXPECT_EQ(Load(settings.string()), expected);
}

TEST_F(SettingsFileTest, UnreadableFileIsNeitherReadNorWrittenOver) {
  struct Case {
    const char* name;
    std::string reason;
  };
  const Case cases[] = {
      {"a folder in its place", "a folder, not a file"},
      {"too large", "larger than 64 KiB, too large for a settings file"},
      {"a FIFO", "not a regular file"},
  };
  for (const Case& c : cases) {
    fs::remove_all(settings);
    if (c.reason == cases[0].reason) {
      fs::create_directories(settings);
    } else if (c.reason == cases[1].reason) {
      Write("fullscreen=yes\n" + std::string(70 * 1024, '#') + "\n");
    } else {
      ASSERT_EQ(mkfifo(settings.c_str(), 0600), 0);
    }
    std::string before = fs::is_regular_file(settings) ? ReadFile(settings) : "";
    EXPECT_EQ(Load(settings.string()), "kelvaran: warning: " + settings.string() + ": " + c.reason +
                                           "; settings are neither read nor saved\n")
        << c.name;
    EXPECT_EQ(WindowChoicesOf(PlayerSettings()), KitWindowChoices{}) << c.name;
    EXPECT_EQ(Save({true, KitSize{800, 600}, 0, std::nullopt}), "") << c.name;
    EXPECT_EQ(fs::is_regular_file(settings) ? ReadFile(settings) : "", before) << c.name;
  }
}

TEST_F(SettingsFileTest, UnwritableFolderWarnsOnceAndPlayGoesOn) {
  // No folder can be made there, even by root.
  std::string blocked = "/proc/self/kelvaran-settings/settings.ini";
  EXPECT_EQ(Load(blocked), "");
  std::string warned = Save({true, std::nullopt, std::nullopt, std::nullopt});
  EXPECT_EQ(
      warned.rfind("kelvaran: warning: cannot make the folder /proc/self/kelvaran-settings: ", 0),
      0u)
      << warned;
  EXPECT_NE(warned.find("; settings are not saved\n"), std::string::npos) << warned;
  EXPECT_EQ(std::count(warned.begin(), warned.end(), '\n'), 1) << warned;
  EXPECT_EQ(Save({false, std::nullopt, std::nullopt, std::nullopt}), "");
  // What the player chose is still kept for the run.
  EXPECT_EQ(SettingSwitch(PlayerSettings(), "fullscreen"), false);
}

TEST_F(SettingsFileTest, NoFolderNamedIsSaidOnce) {
  EXPECT_EQ(Load(""),
            "kelvaran: warning: neither XDG_CONFIG_HOME nor HOME names a folder for the settings; "
            "they are not saved\n");
  EXPECT_EQ(Save({true, std::nullopt, std::nullopt, std::nullopt}), "");
}

}  // namespace
