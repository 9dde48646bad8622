// SPDX-License-Identifier: GPL-3.0-or-later
// The settings as text: what each line gives or warns about, the words for
// on and off, the text written back, and the table of keys behind both.
#include "shell/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using Warnings = std::vector<SettingsWarning>;

// What a text gives: the values read, and one warning per line that
// cannot be used, which leaves the other lines alone.
struct ParseCase {
  const char* name;
  std::string text;
  std::optional<bool> fullscreen;
  std::optional<KitSize> windowSize;
  std::optional<long long> display;
  std::optional<std::string> renderer;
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
       KitSize{1280, 960},
       1,
       "software",
       {},
       {"# a comment"}},
      {"spaces, tabs, CRLF, a byte-order mark and no last newline",
       "\xEF\xBB\xBF  fullscreen = no \r\n\twindow_size=\t800x600\r\n\r\nrenderer = gpu",
       false,
       KitSize{800, 600},
       {},
       "gpu",
       {},
       {}},
      {"the last word for a key counts",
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
       KitSize{640, 480},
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
       {{1, "window_size takes WIDTHxHEIGHT in pixels, at least 320x240, not '-640x480'"},
        {2, "window_size takes WIDTHxHEIGHT in pixels, at least 320x240, not '640x0'"},
        {3, "window_size takes WIDTHxHEIGHT in pixels, at least 320x240, not '99999x480'"},
        {4, "window_size takes WIDTHxHEIGHT in pixels, at least 320x240, not 'big'"},
        {5, "window_size takes WIDTHxHEIGHT in pixels, at least 320x240, not '640 x 480'"},
        {6, "window_size takes WIDTHxHEIGHT in pixels, at least 320x240, not '640x480x2'"},
        {7, "display takes a display number from 0, not '-1'"},
        {8, "display takes a display number from 0, not 'one'"},
        {9, "display takes a display number from 0, not '99999999999999999999'"},
        {10, "window_size takes WIDTHxHEIGHT in pixels, at least 320x240, not '+640x480'"}},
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
      {"a window too small to play in",
       "window_size=1x1\nwindow_size=319x240\nwindow_size=320x239\nwindow_size=0320x0240\n",
       {},
       KitSize{320, 240},
       {},
       {},
       {{1, "window_size takes WIDTHxHEIGHT in pixels, at least 320x240, not '1x1'"},
        {2, "window_size takes WIDTHxHEIGHT in pixels, at least 320x240, not '319x240'"},
        {3, "window_size takes WIDTHxHEIGHT in pixels, at least 320x240, not '320x239'"}},
       {"window_size=1x1", "window_size=319x240", "window_size=320x239"}},
      {"a bad value leaves the good one before it",
       "window_size=1024x768\nwindow_size=huge\n",
       {},
       KitSize{1024, 768},
       {},
       {},
       {{2, "window_size takes WIDTHxHEIGHT in pixels, at least 320x240, not 'huge'"}},
       {"window_size=huge"}},
      {"a long line is quoted in part",
       std::string(100, 'a') + "\n",
       {},
       {},
       {},
       {},
       {{1, "not a key=value line: '" + std::string(40, 'a') + "...'"}},
       {std::string(100, 'a')}},
      // Quoted as they are; the printer shows them safely (messages_test).
      {"binary bytes",
       std::string("\x00\x01\xFF=\x02\n", 6),
       {},
       {},
       {},
       {},
       {{1, std::string("unknown key '\x00\x01\xFF'", 17)}},
       {std::string("\x00\x01\xFF=\x02", 5)}},
  };
  return cases;
}

TEST(SettingsParse, EachBadLineWarnsOnceAndTheRestStillCounts) {
  for (const ParseCase& c : ParseCases()) {
    Settings settings;
    Warnings warnings = ParseSettings(c.text, settings);
    EXPECT_EQ(warnings, c.warnings) << c.name;
    EXPECT_EQ(SettingSwitch(settings, "fullscreen"), c.fullscreen) << c.name;
    EXPECT_EQ(SettingSize(settings, "window_size"), c.windowSize) << c.name;
    EXPECT_EQ(SettingWhole(settings, "display"), c.display) << c.name;
    EXPECT_EQ(SettingWord(settings, "renderer"), c.renderer) << c.name;
    EXPECT_EQ(settings.carried, c.carried) << c.name;
  }
}

// The words for on and off, written out here apart from the table: a word
// the table drops, adds, or reads the wrong way round fails this.
TEST(SettingsParse, EverySpellingOfOnAndOffReadsAsItSays) {
  const std::vector<std::string> on = {"yes", "true", "on", "1"};
  const std::vector<std::string> off = {"no", "false", "off", "0"};
  for (bool value : {true, false}) {
    for (const std::string& word : value ? on : off) {
      Settings settings;
      EXPECT_TRUE(ParseSettings("fullscreen=" + word + "\n", settings).empty()) << word;
      EXPECT_EQ(SettingSwitch(settings, "fullscreen"), value) << word;
      // Written back as the game writes it.
      EXPECT_NE(FormatSettings(settings).find(value ? "\nfullscreen=yes\n" : "\nfullscreen=no\n"),
                std::string::npos)
          << word;
    }
  }
  std::vector<std::string> inTable;
  for (const SwitchWord& word : SwitchWords) inTable.push_back(word.word);
  std::vector<std::string> written = on;
  written.insert(written.end(), off.begin(), off.end());
  std::sort(inTable.begin(), inTable.end());
  std::sort(written.begin(), written.end());
  EXPECT_EQ(inTable, written);
  // Near misses are no spelling of either.
  for (const char* word : {"Yes", "ON", "y", "n", "2", "enabled", " "}) {
    Settings settings;
    EXPECT_EQ(ParseSettings(std::string("fullscreen=") + word + "\n", settings).size(), 1u) << word;
    EXPECT_EQ(SettingSwitch(settings, "fullscreen"), std::nullopt) << word;
  }
}

// Written and read back, the file gives what was written, and keeps every
// line the game did not use.
TEST(SettingsFormat, ReadsBackAndKeepsWhatItDoesNotUse) {
  Settings settings;
  std::string text =
      "# my own note\nfullscreen=yes\nfuture_key=3\nwindow_size=big\nnonsense\n"
      "renderer=gpu\n";
  ASSERT_EQ(ParseSettings(text, settings).size(), 3u);
  KeepSettingSize(settings, "window_size", KitSize{1280, 960});
  KeepSettingWhole(settings, "display", 1);
  std::string written = FormatSettings(settings);
  EXPECT_EQ(written.rfind("# Kelvaran's settings", 0), 0u) << written;
  Settings again;
  Warnings warnings = ParseSettings(written, again);
  EXPECT_EQ(SettingSwitch(again, "fullscreen"), true);
  EXPECT_EQ(SettingSize(again, "window_size"), (KitSize{1280, 960}));
  EXPECT_EQ(SettingWhole(again, "display"), 1);
  EXPECT_EQ(SettingWord(again, "renderer"), "gpu");
  // The bad size gave way to the one kept, in its place.
  EXPECT_EQ(again.carried, (std::vector<std::string>{"# my own note", "future_key=3", "nonsense"}));
  // The game's own header is not carried, so it never doubles.
  EXPECT_EQ(FormatSettings(again), written);
  EXPECT_EQ(warnings.size(), 2u);

  // A renderer is written only when the player gave one; the mode always.
  std::string plain = FormatSettings(Settings{});
  EXPECT_EQ(plain.find("\nrenderer="), std::string::npos) << plain;
  EXPECT_NE(plain.find("\nfullscreen=no\n"), std::string::npos) << plain;
}

// A key has one line, where the file had it: a bad value is written back
// in its place, corrected once the game has a value for the key, and as
// typed until then; the lines around it stay where they were. Written
// again, the file is the same.
TEST(SettingsFormat, ABadLineIsRewrittenInItsPlaceOneLineForOneKey) {
  const std::string header =
      FormatSettings(Settings{}).substr(0, FormatSettings(Settings{}).find("fullscreen=no\n"));
  struct Case {
    const char* name;
    std::string text;
    std::optional<KitSize> kept;
    std::string written;
  };
  const Case cases[] = {
      {"a switch falls back on its default in place",
       "# mine\nfullscreen=maybe\n# after\n",
       {},
       "# mine\nfullscreen=no\n# after\n"},
      {"a size without a value stays as typed",
       "# mine\nwindow_size=huge\n# after\n",
       {},
       "fullscreen=no\n# mine\nwindow_size=huge\n# after\n"},
      {"a size corrected once one is kept", "# mine\nwindow_size=1x1\n# after\n", KitSize{800, 600},
       "fullscreen=no\n# mine\nwindow_size=800x600\n# after\n"},
      {"the good value of a later line, at the first line's place",
       "renderer=vulkan\n# mine\nrenderer=gpu\n",
       {},
       "fullscreen=no\nrenderer=gpu\n# mine\n"},
      {"a bad line after a good one gives way to it",
       "window_size=1024x768\n# mine\nwindow_size=1x1\nfullscreen=yes\n",
       {},
       "window_size=1024x768\n# mine\nfullscreen=yes\n"},
      {"a line kept as typed ends the same however many returns end it",
       "odd =\r\r\n# mine\r\r\r",
       {},
       "fullscreen=no\nodd =\n# mine\n"},
      {"keys keep the order the file named them in",
       "display=-1\nwindow_size=big\nwindow_size=800x600\ndisplay=1\n",
       {},
       "fullscreen=no\ndisplay=1\nwindow_size=800x600\n"},
      {"keys the file lacks go at the top", "# mine\nrenderer=software\n", KitSize{640, 480},
       "fullscreen=no\nwindow_size=640x480\n# mine\nrenderer=software\n"},
  };
  for (const Case& c : cases) {
    Settings settings;
    ParseSettings(c.text, settings);
    if (c.kept) KeepSettingSize(settings, "window_size", c.kept);
    std::string written = FormatSettings(settings);
    EXPECT_EQ(written, header + c.written) << c.name;
    Settings again;
    Warnings warnings = ParseSettings(written, again);
    bool typedBack =
        c.written.find("huge") != std::string::npos || c.written.find("odd") != std::string::npos;
    EXPECT_EQ(warnings.size(), typedBack ? 1u : 0u) << c.name;
    EXPECT_EQ(FormatSettings(again), written) << c.name;
  }
}

// Players' files from before the table: the game writes them byte for byte
// as it did.
TEST(SettingsFormat, WritesTheFileAsItAlwaysHas) {
  Settings settings;
  ASSERT_TRUE(
      ParseSettings("fullscreen=on\nwindow_size=0800x0600\ndisplay=00\n", settings).empty());
  EXPECT_EQ(FormatSettings(settings),
            "# Kelvaran's settings, written by the game when the window switches\n"
            "# between full screen and a window, and when the game ends.\n"
            "#   fullscreen=yes|no            start on the whole screen, or in a window\n"
            "#   window_size=WIDTHxHEIGHT     the window's inside in pixels\n"
            "#   display=N                    the display it opens on, counted from 0\n"
            "#   renderer=auto|gpu|software   how it draws, as --renderer does\n"
            "#   scaling=fit|integer          as large as it fits, sharp, or whole multiples\n"
            "#   language=ja|en               its texts' language; unset, the desktop's\n"
            "#   sound_volume=0..100          the sound effects' volume\n"
            "#   music_volume=0..100          the music's volume\n"
            "#   mute=yes|no                  no sound at all (M switches it)\n"
            "#   danger_zone=yes|no           show where the enemies can strike (C switches it)\n"
            "#   strike_forecast=yes|no       show what a strike would do\n"
            "#   turn_number=yes|no           show the turn's number on its banners\n"
            "#   turn_hint=yes|no             say how to end a turn once all have acted\n"
            "#   enemy_speed=1|2|4            how fast the enemies' phase runs\n"
            "#   hurry_key=yes|no             Tab held hurries the enemies' phase\n"
            "#   enemy_intent=yes|no          show whom a thinking enemy will strike\n"
            "#   opponent=battle|classic|tactician|pack how the enemies choose; battle: the "
            "battle's own\n"
            "fullscreen=yes\n"
            "window_size=800x600\n"
            "display=0\n");
}

// The window's choices go to the kit and come back from it through the
// settings; the renderer and the scaling are the player's alone.
TEST(SettingsWindow, ChoicesGoDownAndComeBack) {
  Settings settings;
  ASSERT_TRUE(
      ParseSettings("window_size=800x600\nrenderer=software\nscaling=integer\n", settings).empty());
  KitWindowChoices choices = WindowChoicesOf(settings);
  EXPECT_EQ(choices, (KitWindowChoices{std::nullopt, KitSize{800, 600}, std::nullopt, "software",
                                       "integer"}));
  KeepWindowChoices(settings, {true, std::nullopt, 2, "gpu", "fit"});
  EXPECT_EQ(WindowChoicesOf(settings),
            (KitWindowChoices{true, std::nullopt, 2, "software", "integer"}));
  // Unnamed, the scaling is the kit's to choose, and nothing is written.
  Settings plain;
  EXPECT_EQ(WindowChoicesOf(plain).scaling, std::nullopt);
  EXPECT_EQ(FormatSettings(plain).find("\nscaling="), std::string::npos);
}

// The sound's keys: a volume out of range or not a number warns and is
// left to the kit's default, as any bad value is.
TEST(SettingsSound, VolumesFrom0To100AndMute) {
  struct Case {
    const char* name;
    std::string text;
    KitSoundChoices choices;
    Warnings warnings;
  };
  const std::string takes = " takes a whole number from 0 to 100, not ";
  const Case cases[] = {
      {"as the player writes them",
       "sound_volume=35\nmusic_volume=0\nmute=yes\n",
       {35, 0, true},
       {}},
      {"the loudest, and sound on",
       "sound_volume=100\nmusic_volume = 100\nmute=off\n",
       {100, 100, false},
       {}},
      {"out of range or not numbers",
       "sound_volume=101\nsound_volume=-1\nmusic_volume=loud\nmusic_volume=50%\n"
       "sound_volume=\nmusic_volume=1e2\nmute=maybe\n",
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
       {std::nullopt, 20, std::nullopt},
       {{2, "music_volume" + takes + "'200'"}}},
  };
  for (const Case& c : cases) {
    Settings settings;
    EXPECT_EQ(ParseSettings(c.text, settings), c.warnings) << c.name;
    EXPECT_EQ(SoundChoicesOf(settings), c.choices) << c.name;
  }
}

// Mute is written once the kit hands it back; a volume only as the player
// wrote it, for the game never changes one.
TEST(SettingsSound, WritesTheSoundsKeysOnlyWhenSet) {
  std::string plain = FormatSettings(Settings{});
  for (const char* key : {"\nsound_volume=", "\nmusic_volume=", "\nmute="}) {
    EXPECT_EQ(plain.find(key), std::string::npos) << key;
  }
  Settings settings;
  ASSERT_TRUE(ParseSettings("music_volume=0\nsound_volume=030\n", settings).empty());
  KeepSoundChoices(settings, {30, 0, true});
  std::string written = FormatSettings(settings);
  // The player's own lines keep their places; mute, new, joins them.
  EXPECT_NE(written.find("\nmusic_volume=0\nsound_volume=30\n"), std::string::npos) << written;
  EXPECT_NE(written.find("\nmute=yes\n"), std::string::npos) << written;
  Settings again;
  EXPECT_TRUE(ParseSettings(written, again).empty());
  EXPECT_EQ(SoundChoicesOf(again), (KitSoundChoices{30, 0, true}));
  // A choice handed back empty leaves the file without it.
  KeepSoundChoices(again, {30, std::nullopt, false});
  EXPECT_EQ(FormatSettings(again).find("\nmusic_volume="), std::string::npos);
}

// A value each kind of key takes, spelt as the game writes it.
std::string GoodValue(const SettingKey& key) {
  switch (key.kind) {
    case SettingKind::Switch: return "yes";
    case SettingKind::Whole: return std::to_string(key.high);
    case SettingKind::Size: return std::to_string(key.low) + "x" + std::to_string(key.high);
    case SettingKind::Word: {
      std::string words = key.words;
      return words.substr(words.rfind('|') + 1);
    }
  }
  return "";
}

// Every key of the table reads back what it writes, has its line in the
// header, and warns in its own words: a row added is a key that works.
TEST(SettingKeys, EachRowReadsWhatItWritesAndSaysWhatItTakes) {
  const std::string header = FormatSettings(Settings{});
  for (const SettingKey& key : SettingKeys) {
    EXPECT_NE(header.find(std::string("\n#   ") + key.name + "=" + key.shape), std::string::npos)
        << key.name;
    std::string line = std::string(key.name) + "=" + GoodValue(key);
    Settings settings;
    EXPECT_TRUE(ParseSettings(line + "\n", settings).empty()) << line;
    EXPECT_NE(FormatSettings(settings).find("\n" + line + "\n"), std::string::npos) << line;
    Warnings warnings = ParseSettings(std::string(key.name) + "=\x01\n", settings);
    ASSERT_EQ(warnings.size(), 1u) << key.name;
    EXPECT_EQ(warnings[0].text, std::string(key.name) + " takes " + key.takes + ", not '\x01'");
  }
}

}  // namespace
