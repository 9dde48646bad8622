// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/settings_file.h"

#include <algorithm>
#include <vector>

#include "platform/readable_file.h"
#include "shell/atomic_file.h"
#include "shell/messages.h"
#include "shell/xdg_folders.h"

namespace {

// Far larger than any settings file the game writes; a bigger file is not
// one, and is left alone.
constexpr FileKind SettingsFile{"a settings file", 64 * 1024};
// A broken file could otherwise fill the terminal.
constexpr std::size_t MostWarnings = 10;

struct PlayerSettingsFile {
  std::string path;
  // Off while there is no file to use, and once the file could not be
  // read or its folder not written to; the game goes on without it.
  bool saving = false;
  Settings settings;
};

PlayerSettingsFile SettingsInUse;

void WarnAll(const std::vector<SettingsWarning>& warnings) {
  for (std::size_t i = 0; i < std::min(warnings.size(), MostWarnings); ++i) {
    Warn(SettingsInUse.path + ":" + std::to_string(warnings[i].line) + ": " + warnings[i].text);
  }
  if (warnings.size() > MostWarnings) {
    Warn(SettingsInUse.path + ": " + std::to_string(warnings.size() - MostWarnings) +
         " more lines the game cannot use");
  }
}

void WriteSettings() {
  if (!SettingsInUse.saving) {
    return;
  }
  std::string text = FormatSettings(SettingsInUse.settings);
  std::string reason;
  // A file the next start would refuse is no better than none, and the
  // old one, which was read, is kept.
  if (text.size() > SettingsFile.largest) {
    Warn(SettingsInUse.path + ": written out, the settings would be " +
         std::to_string(text.size()) + " bytes, more than the " +
         std::to_string(SettingsFile.largest / 1024) +
         " KiB the game reads; settings are not saved");
    SettingsInUse.saving = false;
  } else if (!WriteFileAtomically(SettingsInUse.path, text, reason)) {
    Warn(reason + "; settings are not saved");
    SettingsInUse.saving = false;
  }
}

}  // namespace

void LoadSettingsFile(const std::string& path) {
  SettingsInUse = PlayerSettingsFile{};
  SettingsInUse.path = path;
  if (path.empty()) {
    Warn(std::string("neither ") + XdgVariable(XdgHome::Config) +
         " nor HOME names a folder for the settings; they are not saved");
  } else {
    std::string text;
    std::string why;
    FileCheck check = ReadWholeFile(path, SettingsFile, text, why);
    if (check == FileCheck::Ready) {
      WarnAll(ParseSettings(text, SettingsInUse.settings));
    } else if (check == FileCheck::Refused) {
      // Writing over a file that could not be read might lose what it holds.
      Warn(path + ": " + why + "; settings are neither read nor saved");
    }
    SettingsInUse.saving = check != FileCheck::Refused;
  }
  KitHandWindowChoices(WindowChoicesOf(SettingsInUse.settings));
  KitHandSoundChoices(SoundChoicesOf(SettingsInUse.settings));
}

const Settings& PlayerSettings() { return SettingsInUse.settings; }

void WarnAboutSetting(const KitNote& note) {
  const char* key = note.kind == KitNoteKind::DisplayDropped ? "display" : "window_size";
  auto line = SettingsInUse.settings.lines.find(key);
  std::string where =
      line != SettingsInUse.settings.lines.end() ? ":" + std::to_string(line->second) : "";
  Warn(SettingsInUse.path + where + ": " + note.text);
}

void SaveWindowChoices(const KitWindowChoices& choices) {
  KeepWindowChoices(SettingsInUse.settings, choices);
  WriteSettings();
}

void SaveSoundChoices(const KitSoundChoices& choices) {
  KeepSoundChoices(SettingsInUse.settings, choices);
  WriteSettings();
}

void SaveSettingSwitch(std::string_view key, bool on) {
  KeepSettingSwitch(SettingsInUse.settings, key, on);
  WriteSettings();
}

void SaveSettingWord(std::string_view key, const std::string& word) {
  KeepSettingWord(SettingsInUse.settings, key, word);
  WriteSettings();
}
