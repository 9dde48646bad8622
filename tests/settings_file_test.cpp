// The settings file on its own, without SDL: where it lives, what each
// line gives or warns about, what the displays allow, the text written
// back, and reading and writing the file itself.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/kit_sdl.h"

namespace {

namespace fs = std::filesystem;
using Warnings = std::vector<KitSdlSettingsWarning>;
using Option = KitSdlRendererOption;

TEST(SettingsPath, FollowsXdgThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    std::string expected;
  };
  const Case cases[] = {
      {"/xdg", "/home/p", "/xdg/kelvaran/settings.ini"},
      {"/xdg/", "/home/p", "/xdg/kelvaran/settings.ini"},
      {nullptr, "/home/p", "/home/p/.config/kelvaran/settings.ini"},
      {"", "/home/p", "/home/p/.config/kelvaran/settings.ini"},
      // A relative XDG_CONFIG_HOME counts as unset.
      {"relative/config", "/home/p", "/home/p/.config/kelvaran/settings.ini"},
      {"/xdg", nullptr, "/xdg/kelvaran/settings.ini"},
      {nullptr, nullptr, ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fs::path(KitSdlSettingsPath(c.xdg, c.home)).lexically_normal(),
              fs::path(c.expected).lexically_normal())
        << (c.xdg != nullptr ? c.xdg : "(unset)") << " "
        << (c.home != nullptr ? c.home : "(unset)");
  }
}

// What a text gives: the values read, and one warning per line that
// cannot be used, which leaves the other lines alone.
struct ParseCase {
  const char* name;
  std::string text;
  std::optional<bool> fullscreen;
  std::optional<KitSdlSize> windowSize;
  std::optional<int> display;
  std::optional<Option> renderer;
  Warnings warnings;
  // Lines written back as they were.
  std::vector<std::string> carried;
};

const std::vector<ParseCase>& ParseCases() {
  static const std::vector<ParseCase> cases = {
      {"empty", "", {}, {}, {}, {}, {}, {}},
      {"as the game writes it",
       "# a comment\nfullscreen=yes\nwindow_size=1280x960\ndisplay=1\nrenderer=software\n",
       true,
       KitSdlSize{1280, 960},
       1,
       Option::Software,
       {},
       {"# a comment"}},
      {"spaces, tabs, CRLF, a byte-order mark and no last newline",
       "\xEF\xBB\xBF  fullscreen = no \r\n\twindow_size=\t800x600\r\n\r\nrenderer = gpu",
       false,
       KitSdlSize{800, 600},
       {},
       Option::Gpu,
       {},
       {}},
      {"the other words for yes and no",
       "fullscreen=true\nfullscreen=off\nfullscreen=1\n",
       true,
       {},
       {},
       {},
       {},
       {}},
      {"malformed lines",
       "fullscreen=yes\njust words\n[window]\nwindow_size=640x480\n",
       true,
       KitSdlSize{640, 480},
       {},
       {},
       {{2, "not a key=value line: 'just words'"}, {3, "not a key=value line: '[window]'"}},
       {"just words", "[window]"}},
      {"unknown keys",
       "volume=7\nFullscreen=yes\n=yes\ndisplay=0\n",
       {},
       {},
       0,
       {},
       {{1, "unknown key 'volume'"}, {2, "unknown key 'Fullscreen'"}, {3, "unknown key ''"}},
       {"volume=7", "Fullscreen=yes", "=yes"}},
      {"values out of range or not numbers",
       "window_size=-640x480\nwindow_size=640x0\nwindow_size=99999x480\nwindow_size=big\n"
       "window_size=640 x 480\nwindow_size=640x480x2\ndisplay=-1\ndisplay=one\n"
       "display=99999999999999999999\nwindow_size=+640x480\n",
       {},
       {},
       {},
       {},
       {{1, "window_size takes WIDTHxHEIGHT, two whole numbers of pixels, not '-640x480'"},
        {2, "window_size takes WIDTHxHEIGHT, two whole numbers of pixels, not '640x0'"},
        {3, "window_size takes WIDTHxHEIGHT, two whole numbers of pixels, not '99999x480'"},
        {4, "window_size takes WIDTHxHEIGHT, two whole numbers of pixels, not 'big'"},
        {5, "window_size takes WIDTHxHEIGHT, two whole numbers of pixels, not '640 x 480'"},
        {6, "window_size takes WIDTHxHEIGHT, two whole numbers of pixels, not '640x480x2'"},
        {7, "display takes a display number from 0, not '-1'"},
        {8, "display takes a display number from 0, not 'one'"},
        {9, "display takes a display number from 0, not '99999999999999999999'"},
        {10, "window_size takes WIDTHxHEIGHT, two whole numbers of pixels, not '+640x480'"}},
       {"window_size=-640x480", "window_size=640x0", "window_size=99999x480", "window_size=big",
        "window_size=640 x 480", "window_size=640x480x2", "display=-1", "display=one",
        "display=99999999999999999999", "window_size=+640x480"}},
      {"bad words",
       "fullscreen=maybe\nfullscreen=\nrenderer=vulkan\nrenderer=GPU\n",
       {},
       {},
       {},
       {},
       {{1, "fullscreen takes yes or no, not 'maybe'"},
        {2, "fullscreen takes yes or no, not ''"},
        {3, "renderer takes auto, gpu or software, not 'vulkan'"},
        {4, "renderer takes auto, gpu or software, not 'GPU'"}},
       {"fullscreen=maybe", "fullscreen=", "renderer=vulkan", "renderer=GPU"}},
      {"a bad value is kept as typed, and changes nothing",
       "renderer=opengl\n  fullscreen = maybe \r\nfullscreen=no\n",
       false,
       {},
       {},
       {},
       {{1, "renderer takes auto, gpu or software, not 'opengl'"},
        {2, "fullscreen takes yes or no, not 'maybe'"}},
       {"renderer=opengl", "  fullscreen = maybe "}},
      {"a bad value leaves the good one before it",
       "window_size=1024x768\nwindow_size=huge\n",
       {},
       KitSdlSize{1024, 768},
       {},
       {},
       {{2, "window_size takes WIDTHxHEIGHT, two whole numbers of pixels, not 'huge'"}},
       {"window_size=huge"}},
      {"a long line is quoted in part",
       std::string(100, 'a') + "\n",
       {},
       {},
       {},
       {},
       {{1, "not a key=value line: '" + std::string(40, 'a') + "...'"}},
       {std::string(100, 'a')}},
      {"binary bytes",
       std::string("\x00\x01\xFF=\x02\n", 6),
       {},
       {},
       {},
       {},
       {{1, "unknown key '??\xFF'"}},
       {std::string("\x00\x01\xFF=\x02", 5)}},
  };
  return cases;
}

TEST(SettingsParse, EachBadLineWarnsOnceAndTheRestStillCounts) {
  for (const ParseCase& c : ParseCases()) {
    KitSdlSettings settings;
    Warnings warnings = KitSdlParseSettings(c.text, settings);
    EXPECT_EQ(warnings, c.warnings) << c.name;
    EXPECT_EQ(settings.fullscreen, c.fullscreen) << c.name;
    EXPECT_EQ(settings.windowSize, c.windowSize) << c.name;
    EXPECT_EQ(settings.display, c.display) << c.name;
    EXPECT_EQ(settings.renderer, c.renderer) << c.name;
    EXPECT_EQ(settings.carried, c.carried) << c.name;
  }
}

// The sound's keys: a volume out of range or not a number warns and leaves
// the default, as any bad value does.
TEST(SettingsParse, VolumesFrom0To100AndMute) {
  struct Case {
    const char* name;
    std::string text;
    std::optional<int> soundVolume;
    std::optional<int> musicVolume;
    std::optional<bool> muted;
    Warnings warnings;
  };
  const std::string takes = " takes a whole number from 0 to 100, not ";
  const Case cases[] = {
      {"as the player writes them", "sound_volume=35\nmusic_volume=0\nmute=yes\n", 35, 0, true, {}},
      {"the loudest, and sound on",
       "sound_volume=100\nmusic_volume = 100\nmute=off\n",
       100,
       100,
       false,
       {}},
      {"out of range or not numbers",
       "sound_volume=101\nsound_volume=-1\nmusic_volume=loud\nmusic_volume=50%\n"
       "sound_volume=\nmusic_volume=1e2\nmute=maybe\n",
       {},
       {},
       {},
       {{1, "sound_volume" + takes + "'101'"},
        {2, "sound_volume" + takes + "'-1'"},
        {3, "music_volume" + takes + "'loud'"},
        {4, "music_volume" + takes + "'50%'"},
        {5, "sound_volume" + takes + "''"},
        {6, "music_volume" + takes + "'1e2'"},
        {7, "mute takes yes or no, not 'maybe'"}}},
      {"a bad volume leaves the good one before it",
       "music_volume=20\nmusic_volume=200\n",
       {},
       20,
       {},
       {{2, "music_volume" + takes + "'200'"}}},
  };
  for (const Case& c : cases) {
    KitSdlSettings settings;
    EXPECT_EQ(KitSdlParseSettings(c.text, settings), c.warnings) << c.name;
    EXPECT_EQ(settings.soundVolume, c.soundVolume) << c.name;
    EXPECT_EQ(settings.musicVolume, c.musicVolume) << c.name;
    EXPECT_EQ(settings.muted, c.muted) << c.name;
  }
}

// Mute is written once switched; a volume only as the player wrote it, for
// the game never changes one.
TEST(SettingsFormat, WritesTheSoundsKeysOnlyWhenSet) {
  std::string plain = KitSdlFormatSettings(KitSdlSettings{});
  for (const char* key : {"\nsound_volume=", "\nmusic_volume=", "\nmute="}) {
    EXPECT_EQ(plain.find(key), std::string::npos) << key;
  }
  KitSdlSettings settings;
  settings.soundVolume = 30;
  settings.musicVolume = 0;
  settings.muted = true;
  std::string written = KitSdlFormatSettings(settings);
  EXPECT_NE(written.find("\nsound_volume=30\nmusic_volume=0\nmute=yes\n"), std::string::npos)
      << written;
  KitSdlSettings again;
  EXPECT_TRUE(KitSdlParseSettings(written, again).empty());
  EXPECT_EQ(again.soundVolume, 30);
  EXPECT_EQ(again.musicVolume, 0);
  EXPECT_EQ(again.muted, true);
}

TEST(SettingsFit, DropsWhatTheDisplaysCannotHold) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<KitSdlSize> usable;
    std::optional<KitSdlSize> windowSize;
    std::optional<int> display;
    Warnings warnings;
  };
  const std::vector<KitSdlSize> one = {{1920, 1040}};
  const std::vector<KitSdlSize> two = {{1920, 1040}, {1280, 1024}};
  const Case cases[] = {
      {"fits", "window_size=1280x960\ndisplay=0\n", one, KitSdlSize{1280, 960}, 0, {}},
      {"as large as the usable area",
       "window_size=1920x1040\n",
       one,
       KitSdlSize{1920, 1040},
       {},
       {}},
      {"too wide",
       "# note\nwindow_size=1921x480\n",
       one,
       {},
       {},
       {{2,
         "a 1921x480 window is larger than the 1920x1040 the display can give it; it opens at "
         "the usual size"}}},
      {"too tall for its own display, not for the first",
       "window_size=1600x1040\ndisplay=1\n",
       two,
       {},
       1,
       {{1,
         "a 1600x1040 window is larger than the 1280x1024 the display can give it; it opens at "
         "the usual size"}}},
      {"a display gone",
       "window_size=1600x1000\n\ndisplay=1\n",
       one,
       KitSdlSize{1600, 1000},
       {},
       {{3, "display 1 is not connected; the window opens on display 0"}}},
      {"no displays known: nothing is judged",
       "window_size=30000x30000\ndisplay=9\n",
       {},
       KitSdlSize{30000, 30000},
       9,
       {}},
  };
  for (const Case& c : cases) {
    KitSdlSettings settings;
    ASSERT_TRUE(KitSdlParseSettings(c.text, settings).empty()) << c.name;
    EXPECT_EQ(KitSdlFitSettings(settings, c.usable), c.warnings) << c.name;
    EXPECT_EQ(settings.windowSize, c.windowSize) << c.name;
    EXPECT_EQ(settings.display, c.display) << c.name;
  }
}

// Written and read back, the file gives what was written, and keeps every
// line the game did not use.
TEST(SettingsFormat, ReadsBackAndKeepsWhatItDoesNotUse) {
  KitSdlSettings settings;
  std::string text =
      "# my own note\nfullscreen=yes\nfuture_key=3\nwindow_size=big\nnonsense\n"
      "renderer=gpu\n";
  ASSERT_EQ(KitSdlParseSettings(text, settings).size(), 3u);
  settings.windowSize = KitSdlSize{1280, 960};
  settings.display = 1;
  std::string written = KitSdlFormatSettings(settings);
  EXPECT_EQ(written.rfind("# Kelvaran's settings", 0), 0u) << written;
  KitSdlSettings again;
  Warnings warnings = KitSdlParseSettings(written, again);
  EXPECT_EQ(again.fullscreen, true);
  EXPECT_EQ(again.windowSize, (KitSdlSize{1280, 960}));
  EXPECT_EQ(again.display, 1);
  EXPECT_EQ(again.renderer, Option::Gpu);
  EXPECT_EQ(again.carried, (std::vector<std::string>{"# my own note", "future_key=3",
                                                     "window_size=big", "nonsense"}));
  // The game's own header is not carried, so it never doubles.
  EXPECT_EQ(KitSdlFormatSettings(again), written);
  EXPECT_EQ(warnings.size(), 3u);

  // A renderer is written only when the player gave one; the mode always.
  std::string plain = KitSdlFormatSettings(KitSdlSettings{});
  EXPECT_EQ(plain.find("\nrenderer="), std::string::npos) << plain;
  EXPECT_NE(plain.find("\nfullscreen=no\n"), std::string::npos) << plain;
}

TEST(FirstWindowSize, LargestWholeScaleThatFitsWithItsFrame) {
  struct Case {
    KitSdlSize usable;
    KitSdlSize frame;
    KitSdlSize expected;
  };
  const Case cases[] = {
      // A 1920 x 1080 screen with a panel gets 2x, not 640 x 480.
      {{1920, 1040}, {2, 30}, {1280, 960}},
      {{1920, 1080}, {16, 48}, {1280, 960}},
      {{1280, 1024}, {0, 0}, {1280, 960}},
      // The frame decides: 2x fits the area, not with the frame around it.
      {{1280, 1024}, {2, 25}, {640, 480}},
      {{1280, 975}, {0, 16}, {640, 480}},
      {{3840, 2160}, {2, 30}, {2560, 1920}},
      {{1366, 740}, {16, 48}, {640, 480}},
      {{640, 480}, {0, 0}, {640, 480}},
      // Smaller than the game: the largest 4:3 that fits.
      {{800, 500}, {0, 20}, {640, 480}},
      {{800, 400}, {0, 16}, {512, 384}},
      {{500, 1000}, {20, 0}, {480, 360}},
      {{10, 10}, {40, 40}, {1, 1}},
  };
  for (const Case& c : cases) {
    KitSdlSize size = KitSdlFirstWindowSize(c.usable, c.frame);
    EXPECT_EQ(size, c.expected) << c.usable.width << "x" << c.usable.height << " frame "
                                << c.frame.width << "x" << c.frame.height << ": " << size.width
                                << "x" << size.height;
  }
}

class SettingsFiles : public ::testing::Test {
 protected:
  fs::path folder = fs::temp_directory_path() / ("settings_file_test_" + std::to_string(getpid()));
  void SetUp() override { fs::create_directories(folder); }
  void TearDown() override { fs::remove_all(folder); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }
};

TEST_F(SettingsFiles, ReadTellsMissingReadAndUnreadable) {
  // Nothing of an earlier read is left in the text or the reason.
  std::string text = "stale";
  std::string reason = "stale";
  EXPECT_EQ(KitSdlReadTextFile((folder / "none.ini").string(), text, reason),
            KitSdlFileState::Missing);
  EXPECT_EQ(text, "");
  EXPECT_EQ(reason, "");
  std::ofstream(folder / "good.ini") << "fullscreen=yes\n";
  reason = "stale";
  EXPECT_EQ(KitSdlReadTextFile((folder / "good.ini").string(), text, reason),
            KitSdlFileState::Read);
  EXPECT_EQ(text, "fullscreen=yes\n");
  EXPECT_EQ(reason, "");

  struct Case {
    fs::path path;
    std::string reason;
  };
  fs::create_directories(folder / "a_folder.ini");
  ASSERT_EQ(mkfifo((folder / "fifo.ini").c_str(), 0600), 0);
  std::ofstream(folder / "huge.ini") << std::string(64 * 1024 + 1, '#');
  std::ofstream(folder / "plain_file") << "x";
  const Case cases[] = {
      {folder / "a_folder.ini", "a folder, not a file"},
      {folder / "fifo.ini", "not a regular file"},
      {folder / "huge.ini", "larger than 64 KiB, too large for a settings file"},
      {folder / "plain_file" / "settings.ini", "Not a directory"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KitSdlReadTextFile(c.path.string(), text, reason), KitSdlFileState::Unreadable)
        << c.path;
    EXPECT_EQ(reason, c.reason) << c.path;
    EXPECT_EQ(text, "") << c.path;
  }
  if (geteuid() != 0) {
    std::ofstream(folder / "locked.ini") << "fullscreen=yes\n";
    fs::permissions(folder / "locked.ini", fs::perms::none);
    EXPECT_EQ(KitSdlReadTextFile((folder / "locked.ini").string(), text, reason),
              KitSdlFileState::Unreadable);
    EXPECT_EQ(reason, "Permission denied");
  }
}

TEST_F(SettingsFiles, WriteIsWholeOrNothing) {
  std::string reason;
  // A new file gets what the umask leaves of 0666.
  mode_t umaskBefore = umask(027);
  fs::path target = folder / "made" / "kelvaran" / "settings.ini";
  ASSERT_TRUE(KitSdlWriteFileAtomically(target.string(), "one\n", reason)) << reason;
  ASSERT_TRUE(KitSdlWriteFileAtomically(target.string(), "two\n", reason)) << reason;
  std::ifstream in(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "two\n");
  // Nothing is left beside it: the temporary file became the file.
  std::vector<fs::path> left(fs::directory_iterator(target.parent_path()), {});
  EXPECT_EQ(left, std::vector<fs::path>{target});
  umask(umaskBefore);
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // One the player keeps to themself stays so.
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(KitSdlWriteFileAtomically(target.string(), "three\n", reason)) << reason;
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  // A file linked from elsewhere is written where it lives.
  fs::path real = folder / "dotfiles" / "settings.ini";
  ASSERT_TRUE(KitSdlWriteFileAtomically(real.string(), "old\n", reason));
  fs::path link = folder / "linked" / "settings.ini";
  fs::create_directories(link.parent_path());
  fs::create_symlink(real, link);
  ASSERT_TRUE(KitSdlWriteFileAtomically(link.string(), "new\n", reason)) << reason;
  EXPECT_TRUE(fs::is_symlink(link));
  std::ifstream linked(real);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(linked), {}), "new\n");
}

TEST_F(SettingsFiles, UnwritableFolderIsReportedAndChangesNothing) {
  std::string reason;
  std::ofstream(folder / "a_file") << "in the way\n";
  fs::path blocked = folder / "a_file" / "kelvaran" / "settings.ini";
  EXPECT_FALSE(KitSdlWriteFileAtomically(blocked.string(), "x\n", reason));
  EXPECT_EQ(reason,
            "cannot make the folder " + blocked.parent_path().string() + ": Not a directory");
  EXPECT_EQ(Names(), std::vector<std::string>{"a_file"});
  if (geteuid() != 0) {
    fs::path locked = folder / "locked";
    fs::create_directories(locked);
    std::ofstream(locked / "settings.ini") << "fullscreen=yes\n";
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    reason.clear();
    EXPECT_FALSE(KitSdlWriteFileAtomically((locked / "settings.ini").string(), "x\n", reason));
    EXPECT_EQ(reason, "cannot write in " + locked.string() + ": Permission denied");
    fs::permissions(locked, fs::perms::owner_all);
    std::ifstream in(locked / "settings.ini");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "fullscreen=yes\n");
    std::vector<fs::path> left(fs::directory_iterator(locked), {});
    EXPECT_EQ(left, std::vector<fs::path>{locked / "settings.ini"});
  }
}

}  // namespace
