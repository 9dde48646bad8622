// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/settings.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <utility>

#include "shell/messages.h"
#include "shell/typed_text.h"

namespace {

// Longest stretch of a bad line quoted back in its warning.
constexpr std::size_t LongestQuote = 40;
// Where a key's words start in its header line, past "#   name=shape".
constexpr std::size_t HeaderColumn = 33;

// Reads the player's settings text into a Settings and writes it back out. ParseSettings checks
// each key=value line against SettingKeys and stores good values in the game's own spelling. It
// keeps every other non-blank line as typed, and records where each known key first appeared.
// FormatSettings rebuilds the header, writes keys the file never named at the top, and puts the
// rest back at their recorded places among the kept lines, so reading and then writing keeps the
// file's layout. The typed getters and Keep setters work on the values map afterwards, and the
// window and sound helpers map keys to and from the kit's choice structs.
constexpr const char* HeaderStart[] = {
    "# Kelvaran's settings, written by the game when the window switches",
    "# between full screen and a window, and when the game ends.",
};

// Strips spaces and tabs from both ends; an empty or all-blank text gives an empty view, since
// find_first_not_of then returns npos.
std::string_view Trim(std::string_view text) {
  std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) {
    return {};
  }
  std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// Linear search by exact name; null for an unknown name. places and badValues only ever hold names
// taken from this table, which FormatSettings relies on when it dereferences the result unchecked.
const SettingKey* FindKey(std::string_view name) {
  auto found = std::find_if(std::begin(SettingKeys), std::end(SettingKeys),
                            [&](const SettingKey& key) { return name == key.name; });
  return found != std::end(SettingKeys) ? found : nullptr;
}

// Each key's description starts at HeaderColumn, or one space past name=shape when that is already
// longer: "#   mute=yes|no" is 15 characters, padded to 33, then its description.
std::vector<std::string> HeaderLines() {
  std::vector<std::string> lines(std::begin(HeaderStart), std::end(HeaderStart));
  for (const SettingKey& key : SettingKeys) {
    std::string line = std::string("#   ") + key.name + "=" + key.shape;
    line.resize(std::max(line.size() + 1, HeaderColumn), ' ');
    lines.push_back(line + key.about);
  }
  return lines;
}

// Compares the untrimmed line with the header as the game writes it, built on first call; only an
// exact copy is dropped, so the header is not carried and written twice, while an edited header
// line is kept as the player's own comment.
bool IsHeader(std::string_view line) {
  static const std::vector<std::string> header = HeaderLines();
  return std::find(header.begin(), header.end(), line) != header.end();
}

// Splits at the first 'x': "1280x720" gives 1280 by 720, while "x720", "1280x" and "1280X720" give
// nothing. A second 'x' lands in the height text and fails it as a non-digit.
std::optional<KitSize> ReadSize(std::string_view text, KitSize least, long long high) {
  std::size_t cross = text.find('x');
  long long width = 0;
  long long height = 0;
  if (cross == std::string_view::npos ||
      !ReadWholeNumber(text.substr(0, cross), least.width, high, width) ||
      !ReadWholeNumber(text.substr(cross + 1), least.height, high, height)) {
    return std::nullopt;
  }
  return KitSize{static_cast<int>(width), static_cast<int>(height)};
}

// The value as the game writes it, or nothing when the key cannot take it.
std::optional<std::string> ReadValue(const SettingKey& key, std::string_view value) {
  // Each kind turns what it accepts into one spelling: "on" becomes "yes", "0100" becomes "100", a
  // size goes through KitSizeText, and a word is kept only on an exact match.
  switch (key.kind) {
    case SettingKind::Switch:
      for (const SwitchWord& known : SwitchWords) {
        if (value == known.word) return known.on ? "yes" : "no";
      }
      return std::nullopt;
    case SettingKind::Whole: {
      long long number = 0;
      if (!ReadWholeNumber(value, key.low, key.high, number)) return std::nullopt;
      return std::to_string(number);
    }
    case SettingKind::Size: {
      // Here low is the least width and lowHeight the least height, while high caps both sides.
      KitSize least{static_cast<int>(key.low), static_cast<int>(key.lowHeight)};
      std::optional<KitSize> size = ReadSize(value, least, key.high);
      if (!size) return std::nullopt;
      return KitSizeText(*size);
    }
    case SettingKind::Word:
      if (!IsOneOfWords(key.words, value)) return std::nullopt;
      return std::string(value);
  }
  return std::nullopt;
}

// At most one place per key, so this linear search stays short.
bool HasPlace(const Settings& settings, std::string_view key) {
  return std::any_of(settings.places.begin(), settings.places.end(),
                     [&](const Settings::Place& place) { return place.key == key; });
}

// The map's transparent comparator lets a string_view look up a key without building a string.
const std::string* ValueOf(const Settings& settings, std::string_view key) {
  auto found = settings.values.find(key);
  return found != settings.values.end() ? &found->second : nullptr;
}

// No value erases the key, so FormatSettings then writes the key's fallback or nothing.
void Keep(Settings& settings, std::string_view key, std::optional<std::string> value) {
  if (value) {
    settings.values.insert_or_assign(std::string(key), *value);
  } else if (auto found = settings.values.find(key); found != settings.values.end()) {
    settings.values.erase(found);
  }
}

}  // namespace

std::vector<SettingsWarning> ParseSettings(std::string_view text, Settings& settings) {
  std::vector<SettingsWarning> warnings;
  if (text.starts_with(ByteOrderMark)) {
    text.remove_prefix(ByteOrderMark.size());
  }
  // Counts every line from 1, blank and comment lines included, so a warning names the line as an
  // editor numbers it.
  int number = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    // With no newline left, the rest is the last line; a final newline leaves no empty line after
    // it.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++number;
    // All of them, or a line kept as typed would lose one each time it is
    // written and read.
    while (raw.ends_with('\r')) {
      raw.remove_suffix(1);
    }
    // Trimmed only to judge the line; carried lines keep raw, spacing and all.
    std::string_view line = Trim(raw);
    if (line.empty()) {
      continue;
    }
    if (line.starts_with('#')) {
      if (!IsHeader(raw)) {
        settings.carried.emplace_back(raw);
      }
      continue;
    }
    // Splits at the first '=', so a value may itself hold '=' and then fails its key's own check.
    std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      warnings.push_back({number, "not a key=value line: " + Quoted(line, LongestQuote)});
      settings.carried.emplace_back(raw);
      continue;
    }
    std::string_view name = Trim(line.substr(0, equals));
    std::string_view value = Trim(line.substr(equals + 1));
    const SettingKey* key = FindKey(name);
    std::optional<std::string> read = key != nullptr ? ReadValue(*key, value) : std::nullopt;
    // A known key's first line takes the place whether or not its value reads, marking how many
    // lines were carried before it.
    if (key != nullptr && !HasPlace(settings, key->name)) {
      settings.places.push_back({key->name, settings.carried.size()});
    }
    if (key == nullptr) {
      warnings.push_back({number, "unknown key " + Quoted(name, LongestQuote)});
      settings.carried.emplace_back(raw);
    } else if (!read) {
      // Kept as typed, so that the player can mend it; it changes nothing.
      warnings.push_back({number, std::string(key->name) + " takes " + key->takes + ", not " +
                                      Quoted(value, LongestQuote)});
      // The index the raw line is about to get in carried.
      settings.badValues.emplace(settings.carried.size(), key->name);
      settings.carried.emplace_back(raw);
    } else {
      // A later good line for the same key overrides an earlier one, and lines follows it.
      settings.values.insert_or_assign(key->name, *read);
      settings.lines.insert_or_assign(key->name, number);
    }
  }
  return warnings;
}

std::string FormatSettings(const Settings& settings) {
  std::string text;
  for (const std::string& line : HeaderLines()) {
    text += line + "\n";
  }
  // Each key's line, or nothing when it has no value to write.
  auto keyLine = [&](const SettingKey& key) -> std::string {
    const std::string* value = ValueOf(settings, key.name);
    // Among the table's keys only fullscreen has a fallback, so its line is written even when it
    // has no value.
    if (value == nullptr && key.fallback == nullptr) return "";
    return std::string(key.name) + "=" + (value != nullptr ? *value : key.fallback) + "\n";
  };
  // Keys the file never named come first, in table order.
  for (const SettingKey& key : SettingKeys) {
    if (!HasPlace(settings, key.name)) text += keyLine(key);
  }
  auto place = settings.places.begin();
  // Runs one step past the last carried line so that places recorded after it are still written.
  for (std::size_t number = 0; number <= settings.carried.size(); ++number) {
    // Places are in file order with rising before, so one forward pass suffices. Take a comment,
    // then "fullscreen=on", then "unknown=1": they are written as the comment, "fullscreen=yes",
    // then "unknown=1".
    for (; place != settings.places.end() && place->before == number; ++place) {
      text += keyLine(*FindKey(place->key));
    }
    if (number == settings.carried.size()) break;
    auto bad = settings.badValues.find(number);
    // A bad value's line is dropped only when its key now writes a line in its stead; otherwise it
    // stays as typed.
    if (bad == settings.badValues.end() || keyLine(*FindKey(bad->second)).empty()) {
      text += settings.carried[number] + "\n";
    }
  }
  return text;
}

std::optional<bool> SettingSwitch(const Settings& settings, std::string_view key) {
  const std::string* value = ValueOf(settings, key);
  if (value == nullptr) return std::nullopt;
  // Stored switches are "yes" or "no", so any other text reads as off.
  return *value == "yes";
}

std::optional<long long> SettingWhole(const Settings& settings, std::string_view key) {
  const std::string* value = ValueOf(settings, key);
  long long number = 0;
  // Text that is not plain digits reads as none.
  if (value == nullptr || !ReadWholeNumber(*value, 0, LLONG_MAX, number)) return std::nullopt;
  return number;
}

std::optional<KitSize> SettingSize(const Settings& settings, std::string_view key) {
  const std::string* value = ValueOf(settings, key);
  if (value == nullptr) return std::nullopt;
  // Zero least sides: only the upper limit is checked here, not the key's lower bounds.
  return ReadSize(*value, {}, LargestWindowSide);
}

std::optional<std::string> SettingWord(const Settings& settings, std::string_view key) {
  const std::string* value = ValueOf(settings, key);
  if (value == nullptr) return std::nullopt;
  return *value;
}

void KeepSettingSwitch(Settings& settings, std::string_view key, std::optional<bool> value) {
  Keep(settings, key, value ? std::optional<std::string>(*value ? "yes" : "no") : std::nullopt);
}

void KeepSettingWhole(Settings& settings, std::string_view key, std::optional<long long> value) {
  Keep(settings, key, value ? std::optional(std::to_string(*value)) : std::nullopt);
}

void KeepSettingSize(Settings& settings, std::string_view key, std::optional<KitSize> value) {
  Keep(settings, key, value ? std::optional(KitSizeText(*value)) : std::nullopt);
}

void KeepSettingWord(Settings& settings, std::string_view key, std::optional<std::string> value) {
  Keep(settings, key, std::move(value));
}

KitWindowChoices WindowChoicesOf(const Settings& settings) {
  KitWindowChoices choices;
  choices.fullscreen = SettingSwitch(settings, "fullscreen");
  choices.windowSize = SettingSize(settings, "window_size");
  if (std::optional<long long> display = SettingWhole(settings, "display")) {
    // Read values lie from 0 to LargestDisplayNumber, so they fit an int.
    choices.display = static_cast<int>(*display);
  }
  choices.renderer = SettingWord(settings, "renderer");
  choices.scaling = SettingWord(settings, "scaling");
  return choices;
}

// Only fullscreen, window_size and display are written back; an empty choice drops its key.
void KeepWindowChoices(Settings& settings, const KitWindowChoices& choices) {
  KeepSettingSwitch(settings, "fullscreen", choices.fullscreen);
  KeepSettingSize(settings, "window_size", choices.windowSize);
  std::optional<long long> display;
  if (choices.display) display = *choices.display;
  KeepSettingWhole(settings, "display", display);
}

namespace {

// Narrowed to int; a value read from the file lies from 0 to KitLoudest.
std::optional<int> VolumeOf(const Settings& settings, std::string_view key) {
  std::optional<long long> volume = SettingWhole(settings, key);
  if (!volume) return std::nullopt;
  return static_cast<int>(*volume);
}

std::optional<long long> Widened(std::optional<int> volume) {
  if (!volume) return std::nullopt;
  return *volume;
}

}  // namespace

KitSoundChoices SoundChoicesOf(const Settings& settings) {
  return {VolumeOf(settings, "sound_volume"), VolumeOf(settings, "music_volume"),
          SettingSwitch(settings, "mute")};
}

// Empty volumes drop their keys, so only volumes the player set are written back.
void KeepSoundChoices(Settings& settings, const KitSoundChoices& choices) {
  KeepSettingWhole(settings, "sound_volume", Widened(choices.soundVolume));
  KeepSettingWhole(settings, "music_volume", Widened(choices.musicVolume));
  KeepSettingSwitch(settings, "mute", choices.muted);
}
