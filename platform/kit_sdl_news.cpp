// SPDX-License-Identifier: GPL-3.0-or-later
// What the SDL2 kit has to tell the program: kept here until the program
// takes it, for the kit neither prints nor writes a file.
#include <utility>

#include "platform/kit_host.h"
#include "platform/kit_sdl_parts.h"

namespace {

KitNews pending;

}  // namespace

void KitSdlWarn(const std::string& text) { pending.notes.push_back({KitNoteKind::Warning, text}); }

void KitSdlNote(KitNoteKind kind, const std::string& text) {
  pending.notes.push_back({kind, text});
}

void KitSdlTellWindowChoices(const KitWindowChoices& choices) { pending.window = choices; }

void KitSdlTellSoundChoices(const KitSoundChoices& choices) { pending.sound = choices; }

void KitSdlTrace(const std::string& line) {
  pending.trace += line;
  pending.trace += '\n';
}

void KitTakeNews(KitNews& news) {
  news = KitNews{};
  std::swap(news, pending);
}
