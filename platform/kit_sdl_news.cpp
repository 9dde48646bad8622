// SPDX-License-Identifier: GPL-3.0-or-later
// What the SDL2 kit has to tell the program: kept here until the program
// takes it, for the kit neither prints nor writes a file.
#include "platform/kit_sdl_news.h"

#include <SDL2/SDL.h>

#include <set>
#include <utility>

#include "platform/kit_host.h"
#include "platform/kit_sdl.h"
#include "platform/kit_sdl_trace.h"

namespace {

struct Telling {
  KitNews pending;
  // Files already warned about: a picture or sound loaded twice is
  // reported once.
  std::set<std::string> warned;
  bool verbose = false;
};

Telling telling;
KitNews& pending = telling.pending;

}  // namespace

void KitSdlWarn(const std::string& text) { pending.notes.push_back({KitNoteKind::Warning, text}); }

void KitSdlWarnOnce(const std::string& path, const std::string& reason) {
  if (telling.warned.insert(path).second) {
    KitSdlWarn(path + ": " + reason);
  }
}

void KitSdlForgetWarnings() { telling.warned.clear(); }

void KitSdlSetVerbose(bool on) { telling.verbose = on; }

bool KitSdlVerbose() { return telling.verbose; }

std::string KitSdlReason() {
  const char* error = SDL_GetError();
  return error != nullptr && error[0] != '\0' ? error : "SDL gave no reason";
}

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
