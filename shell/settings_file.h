// SPDX-License-Identifier: GPL-3.0-or-later
// The player's settings file for this run: found, read once at start with
// its warnings said, its window and sound choices handed to the kit, and
// written whole when the kit hands back changed ones. A file that cannot be read
// is neither read nor written over; a folder that cannot be written is
// tried once, and play goes on unsaved.
#pragma once

#include <string>

#include "platform/kit_host.h"
#include "shell/settings.h"

// The file in the config home's kelvaran folder (KelvaranFolder in
// shell/xdg_folders.h).
constexpr const char* SettingsFileName = "settings.ini";

// Reads the file at path, warning once about each line it cannot use (one
// more line counts the rest past ten), and hands the kit the window and
// sound choices it holds. An empty path is warned about: there is nowhere to
// keep them.
void LoadSettingsFile(const std::string& path);

// The settings as read, and as kept since.
const Settings& PlayerSettings();

// A note of the kit's about a choice the file gave (a window size or
// display dropped), warned about with the file and the line it came from.
void WarnAboutSetting(const KitNote& note);

// The kit's window choices as they now stand, kept and written.
void SaveWindowChoices(const KitWindowChoices& choices);
// A choice the player switched as the game ran, kept and written.
void SaveSettingSwitch(std::string_view key, bool on);
void SaveSettingWord(std::string_view key, const std::string& word);
// The kit's sound choices as they now stand (mute switched), kept and
// written.
void SaveSoundChoices(const KitSoundChoices& choices);
