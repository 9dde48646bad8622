// SPDX-License-Identifier: GPL-3.0-or-later
// The player's settings as text: a table of keys, each line read alone
// with one warning for a line the game cannot use, and the text written
// back with every line the game did not use kept as it was.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/texts.h"
#include "platform/kit_host.h"

enum class SettingKind {
  // On or off: a word of SwitchWords, written "yes" or "no".
  Switch,
  // A whole number from low to high.
  Whole,
  // WIDTHxHEIGHT: a width from low and a height from lowHeight, each at
  // most high.
  Size,
  // One of words, "a|b|c".
  Word,
};

struct SettingKey {
  const char* name;
  SettingKind kind;
  // For the file's header: the values it takes, and what it says.
  const char* shape;
  const char* about;
  // What a value must be, as a warning puts it.
  const char* takes;
  long long low = 0;
  long long high = 0;
  const char* words = "";
  // Written when no value was read or kept; null writes nothing then.
  const char* fallback = nullptr;
  // A Size's least height; low is its least width.
  long long lowHeight = 0;
};

// No display is wider or taller; X11 itself stops at this.
constexpr long long LargestWindowSide = 32767;
constexpr long long LargestDisplayNumber = 255;

// Every key the game reads, in the order it writes them. Adding a key is
// one row; the game reads its value with SettingSwitch and the like.
constexpr SettingKey SettingKeys[] = {
    {"fullscreen", SettingKind::Switch, "yes|no", "start on the whole screen, or in a window",
     "yes or no", 0, 0, "", "no"},
    {"window_size", SettingKind::Size, "WIDTHxHEIGHT", "the window's inside in pixels",
     "WIDTHxHEIGHT in pixels, at least 320x240", KitSmallestWindow.width, LargestWindowSide, "",
     nullptr, KitSmallestWindow.height},
    {"display", SettingKind::Whole, "N", "the display it opens on, counted from 0",
     "a display number from 0", 0, LargestDisplayNumber},
    {"renderer", SettingKind::Word, KitRendererChoices, "how it draws, as --renderer does",
     "auto, gpu or software", 0, 0, KitRendererChoices},
    {"scaling", SettingKind::Word, KitScalingChoices,
     "as large as it fits, sharp, or whole multiples", "fit or integer", 0, 0, KitScalingChoices},
    {"language", SettingKind::Word, LanguageChoices, "its texts' language; unset, the desktop's",
     "ja or en", 0, 0, LanguageChoices},
    // The game never changes a volume, so only the player's own is written.
    {"sound_volume", SettingKind::Whole, "0..100", "the sound effects' volume",
     "a whole number from 0 to 100", 0, KitLoudest},
    {"music_volume", SettingKind::Whole, "0..100", "the music's volume",
     "a whole number from 0 to 100", 0, KitLoudest},
    {"mute", SettingKind::Switch, "yes|no", "no sound at all (M switches it)", "yes or no"},
    {"danger_zone", SettingKind::Switch, "yes|no",
     "show where the enemies can strike (C switches it)", "yes or no", 0, 0, ""},
    {"strike_forecast", SettingKind::Switch, "yes|no", "show what a strike would do", "yes or no",
     0, 0, ""},
    {"turn_number", SettingKind::Switch, "yes|no", "show the turn's number on its banners",
     "yes or no", 0, 0, ""},
    {"turn_hint", SettingKind::Switch, "yes|no", "say how to end a turn once all have acted",
     "yes or no", 0, 0, ""},
    {"enemy_speed", SettingKind::Word, "1|2|4", "how fast the enemies' phase runs", "1, 2 or 4", 0,
     0, "1|2|4"},
    {"hurry_key", SettingKind::Switch, "yes|no", "Tab held hurries the enemies' phase", "yes or no",
     0, 0, ""},
    {"enemy_intent", SettingKind::Switch, "yes|no", "show whom a thinking enemy will strike",
     "yes or no", 0, 0, ""},
    // Written once the title has changed it; unset, each battle's own.
    {"opponent", SettingKind::Word, "battle|classic|tactician|pack",
     "how the enemies choose; battle: the battle's own", "battle, classic, tactician or pack", 0, 0,
     "battle|classic|tactician|pack"},
};

// How players may write on and off. What the game writes comes first.
struct SwitchWord {
  const char* word;
  bool on;
};
constexpr SwitchWord SwitchWords[] = {
    {"yes", true}, {"no", false},  {"true", true}, {"false", false},
    {"on", true},  {"off", false}, {"1", true},    {"0", false},
};

struct Settings {
  // Each key's value read well or kept since, as the game writes it ("yes"
  // for "on", "7" for "007").
  std::map<std::string, std::string, std::less<>> values;
  // The line each value was read from, for a warning about it found later.
  std::map<std::string, int, std::less<>> lines;
  // Lines the game does not use (unknown keys, bad values as typed, the
  // player's own comments), written back as they were so nothing typed
  // there is lost.
  std::vector<std::string> carried;
  // Where the file had each key's first line, good or bad, in the order
  // the file named them: the key's line is written back there, before the
  // carried line of that number (or after the last). A key the file did
  // not name goes at the top.
  struct Place {
    std::string key;
    std::size_t before = 0;
  };
  std::vector<Place> places;
  // The carried lines that gave a key a bad value, by number, with their
  // key: once the key has a value to write, its one line stands in for
  // them, and the warning is not said again at the next start.
  std::map<std::size_t, std::string> badValues;
};

struct SettingsWarning {
  int line;
  std::string text;
  bool operator==(const SettingsWarning&) const = default;
};

// Each line the text says something wrong on gives one warning and
// leaves its key's value as it was; the other lines still count.
std::vector<SettingsWarning> ParseSettings(std::string_view text, Settings& settings);
// The whole file: a comment header, each key's line, the carried lines.
std::string FormatSettings(const Settings& settings);

// A key's value, when one was read or kept.
std::optional<bool> SettingSwitch(const Settings& settings, std::string_view key);
std::optional<long long> SettingWhole(const Settings& settings, std::string_view key);
std::optional<KitSize> SettingSize(const Settings& settings, std::string_view key);
std::optional<std::string> SettingWord(const Settings& settings, std::string_view key);
// Keeps a value (none drops it), to be written as the game writes it.
void KeepSettingSwitch(Settings& settings, std::string_view key, std::optional<bool> value);
void KeepSettingWhole(Settings& settings, std::string_view key, std::optional<long long> value);
void KeepSettingSize(Settings& settings, std::string_view key, std::optional<KitSize> value);
void KeepSettingWord(Settings& settings, std::string_view key, std::optional<std::string> value);

// The window's choices the settings hold, and those the kit hands back
// kept in them (the renderer and the scaling are the player's alone, and
// stay).
KitWindowChoices WindowChoicesOf(const Settings& settings);
void KeepWindowChoices(Settings& settings, const KitWindowChoices& choices);
// The same for the sound's choices; the kit hands back only mute changed.
KitSoundChoices SoundChoicesOf(const Settings& settings);
void KeepSoundChoices(Settings& settings, const KitSoundChoices& choices);
