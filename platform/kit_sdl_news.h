// SPDX-License-Identifier: GPL-3.0-or-later
// What the SDL2 kit has to tell the program, kept for its next KitTakeNews
// (kit_sdl_news.cpp): a problem it went on from, another note, the choices
// as they now stand; whether it is to say what it chose (--verbose); and
// SDL's reason for a failure, in words.
#pragma once

#include <string>

#include "platform/kit_host.h"

// A problem the kit went on from (KitNoteKind::Warning); a file's once
// only, however often it is loaded, until KitEnd forgets them.
void KitSdlWarn(const std::string& text);
void KitSdlWarnOnce(const std::string& path, const std::string& reason);
void KitSdlForgetWarnings();
void KitSdlNote(KitNoteKind kind, const std::string& text);
void KitSdlTellWindowChoices(const KitWindowChoices& choices);
void KitSdlTellSoundChoices(const KitSoundChoices& choices);
// KitSdlSetVerbose's choice.
bool KitSdlVerbose();
// SDL's last error; never empty, as an empty failure means none.
std::string KitSdlReason();
