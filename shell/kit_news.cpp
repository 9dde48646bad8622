// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/kit_news.h"

#include "core/texts.h"
#include "platform/kit_host.h"
#include "shell/kit_files.h"
#include "shell/messages.h"
#include "shell/settings_file.h"

namespace {

// Notes the kit leaves to the game to word, for only the game knows what
// its text is and which font it was drawn with.
struct NoteWords {
  KitNoteKind kind;
  Language language;
  const char* words;
};

constexpr NoteWords FontWords[] = {
    {KitNoteKind::FontLacksSample, Language::Japanese,
     "no installed font can show Japanese, so names and menus show as boxes; install "
     "fonts-ipafont-mincho"},
    {KitNoteKind::FontLacksEverything, Language::Japanese,
     "no installed font can show the game's text; install fonts-ipafont-mincho"},
    {KitNoteKind::FontLacksSample, Language::English,
     "no installed font can show all of the game's English text, so some letters show as "
     "boxes; install fonts-dejavu-core"},
    {KitNoteKind::FontLacksEverything, Language::English,
     "no installed font can show the game's text; install fonts-dejavu-core"},
};

bool LostDisplay = false;

void SayNote(const KitNote& note) {
  for (const NoteWords& font : FontWords) {
    if (note.kind == font.kind && TextLanguage == font.language) {
      Warn(font.words);
      return;
    }
  }
  switch (note.kind) {
    case KitNoteKind::Said: Say(note.text); break;
    case KitNoteKind::Printed: PassOn(note.text); break;
    case KitNoteKind::DisplayLost:
      LostDisplay = true;
      Say("the display " + Quoted(note.text) + " was lost (its X server went away); the game ends");
      break;
    case KitNoteKind::WindowSizeDropped:
    case KitNoteKind::DisplayDropped: WarnAboutSetting(note); break;
    default: Warn(note.text); break;
  }
}

}  // namespace

void TakeKitNews() {
  // Most frames there is none, and an empty record costs nothing.
  KitNews news;
  KitTakeNews(news);
  for (const KitNote& note : news.notes) SayNote(note);
  if (news.window) SaveWindowChoices(*news.window);
  if (news.sound) SaveSoundChoices(*news.sound);
  if (!news.trace.empty()) WriteKitTrace(news.trace);
}

bool DisplayWasLost() { return LostDisplay; }
