// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: arbitrary bytes as a settings file, read, written back
// and read again. Any breach of the reader's or the writer's promises
// aborts, so the fuzzer keeps the input as a crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "shell/settings.h"

namespace {

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "settings_fuzz: broken: %s\n", what);
  std::abort();
}

int LineCount(std::string_view text) {
  int lines = 0;
  for (std::size_t at = 0; at < text.size(); ++lines) {
    std::size_t end = text.find('\n', at);
    at = end == std::string_view::npos ? text.size() : end + 1;
  }
  return lines;
}

// One warning at most a line, in the order of the lines, each naming one.
void CheckWarnings(const std::vector<SettingsWarning>& warnings, std::string_view text) {
  int last = 0;
  for (const SettingsWarning& warning : warnings) {
    Require(warning.line > last, "warnings out of line order, or two for one line");
    Require(warning.line <= LineCount(text), "a warning past the last line");
    Require(!warning.text.empty(), "a warning without words");
    last = warning.line;
  }
}

// What the game reads from the settings is what it would write: every
// value is one its key takes, spelt as the game spells it.
void CheckValues(const Settings& settings) {
  for (const auto& [name, value] : settings.values) {
    const SettingKey* key = nullptr;
    for (const SettingKey& row : SettingKeys) {
      if (name == row.name) key = &row;
    }
    Require(key != nullptr, "a value for a key the game does not know");
    Settings alone;
    Require(ParseSettings(name + "=" + value + "\n", alone).empty(),
            "a value read that reads badly");
    Require(alone.values.at(name) == value, "a value read not spelt as the game writes it");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  Settings settings;
  std::vector<SettingsWarning> warnings = ParseSettings(text, settings);
  CheckWarnings(warnings, text);
  CheckValues(settings);

  // Written and read again: the same values, no warning the first reading
  // did not give, and a key with a value to write warned about no more.
  std::string written = FormatSettings(settings);
  Settings again;
  std::vector<SettingsWarning> rewarned = ParseSettings(written, again);
  CheckWarnings(rewarned, written);
  for (const SettingKey& key : SettingKeys) {
    auto read = settings.values.find(key.name);
    auto reread = again.values.find(key.name);
    if (read != settings.values.end()) {
      Require(reread != again.values.end() && reread->second == read->second,
              "a value changed by writing it");
    } else if (key.fallback != nullptr) {
      Require(reread != again.values.end() && reread->second == key.fallback,
              "a key without a value not written with its default");
    } else {
      Require(reread == again.values.end(), "a value made up by writing the settings");
    }
  }
  Require(rewarned.size() <= warnings.size(), "writing the settings added warnings");
  for (const SettingKey& key : SettingKeys) {
    if (!settings.values.contains(key.name) && key.fallback == nullptr) continue;
    for (const SettingsWarning& warning : rewarned) {
      Require(!warning.text.starts_with(std::string(key.name) + " takes"),
              "a key written with a value is still warned about");
    }
  }
  // Written a second time, the file is as it was: nothing moves or grows.
  Require(FormatSettings(again) == written, "writing the settings again changed them");
  return 0;
}
