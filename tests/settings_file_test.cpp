// SPDX-License-Identifier: GPL-3.0-or-later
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
#include "tests/files.h"

namespace {

namespace fs = std::filesystem;

// What loading the file at path said on standard error.
std::string Load(const std::string& path) {
  testing::internal::CaptureStderr();
  LoadSettingsFile(path);
  return testing::internal::GetCapturedStderr();
}

// The number of the text's line, from 1, that is line.
int LineOf(const std::string& text, const std::string& line) {
  std::size_t at = ("\n" + text).find("\n" + line + "\n");
  return at == std::string::npos
             ? 0
             : 1 + static_cast<int>(std::count(
                       text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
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
  // Each key's line where it was, the bad one mended: read again, only
  // the lines the game does not use are warned about.
  std::string text = ReadFile(settings);
  EXPECT_NE(text.find("\n# written by hand\nfullscreen=no\nvolume=3\nwindow_size=640x480\n"
                      "display=0\nrenderer=software\nno equals sign here\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(Load(settings.string()), Warning(LineOf(text, "volume=3"), "unknown key 'volume'") +
                                         Warning(LineOf(text, "no equals sign here"),
                                                 "not a key=value line: 'no equals sign here'"));
}

// The game never writes a file it would refuse to read: settings that
// would grow past the cap as written are not saved, and the file read is
// kept as it was; anything saved reads back.
TEST_F(SettingsFileTest, AFileTheGameWouldRefuseIsNeverWritten) {
  const std::string refused = "larger than 64 KiB, too large for a settings file";
  bool saved = false;
  bool kept = false;
  // Up to the cap itself, where the header and key lines the game adds
  // would take it over.
  for (std::size_t size : {64 * 1024 - 4000, 64 * 1024 - 400, 65'436, 64 * 1024}) {
    std::string text = "fullscreen=yes\n";
    while (text.size() < size) {
      text += "# " + std::string(std::min<std::size_t>(70, size - text.size() - 1), '.') + "\n";
    }
    text.resize(size - 1);
    text += "\n";
    Write(text);
    ASSERT_EQ(Load(settings.string()), "") << size;
    std::string said = Save({false, KitSize{800, 600}, 0, std::nullopt});
    if (said.empty()) {
      saved = true;
      EXPECT_LE(fs::file_size(settings), 64u * 1024) << size;
      EXPECT_EQ(Load(settings.string()), "") << size;
      EXPECT_EQ(SettingSwitch(PlayerSettings(), "fullscreen"), false) << size;
    } else {
      kept = true;
      EXPECT_EQ(said.rfind("kelvaran: warning: " + settings.string() +
                               ": written out, the settings would be ",
                           0),
                0u)
          << said;
      EXPECT_NE(said.find(" bytes, more than the 64 KiB the game reads; settings are not saved\n"),
                std::string::npos)
          << said;
      EXPECT_EQ(ReadFile(settings), text) << size;
      // Said once; the game plays on unsaved.
      EXPECT_EQ(Save({true, KitSize{800, 600}, 0, std::nullopt}), "") << size;
      EXPECT_EQ(ReadFile(settings), text) << size;
    }
    EXPECT_EQ(Load(settings.string()).find(refused), std::string::npos) << size;
  }
  EXPECT_TRUE(saved);
  EXPECT_TRUE(kept);
}

// A settings file linked from a dotfiles folder, where nothing is yet: the
// settings are written there, and the link stays.
TEST_F(SettingsFileTest, ALinkToAFileNotYetMadeIsWrittenThrough) {
  fs::path target = folder / "dotfiles" / "kelvaran" / "settings.ini";
  fs::create_symlink(target, settings);
  EXPECT_EQ(Load(settings.string()), "");
  EXPECT_EQ(Save({true, KitSize{800, 600}, 0, std::nullopt}), "");
  EXPECT_TRUE(fs::is_symlink(settings));
  EXPECT_EQ(fs::read_symlink(settings), target);
  EXPECT_NE(ReadFile(target).find("\nfullscreen=yes\nwindow_size=800x600\n"), std::string::npos)
      << ReadFile(target);
  EXPECT_EQ(Load(settings.string()), "");
  EXPECT_EQ(SettingSwitch(PlayerSettings(), "fullscreen"), true);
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
