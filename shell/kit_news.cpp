#include "shell/kit_news.h"

#include "platform/kit_host.h"
#include "shell/kit_files.h"
#include "shell/messages.h"
#include "shell/settings_file.h"

namespace {

// Notes the kit leaves to the game to word, for only the game knows what
// its text is and which font it was drawn with.
struct NoteWords {
  KitNoteKind kind;
  const char* words;
};

constexpr NoteWords FontWords[] = {
    {KitNoteKind::FontLacksSample,
     "no installed font can show Japanese, so names and menus show as boxes; install "
     "fonts-ipafont-mincho"},
    {KitNoteKind::FontLacksEverything,
     "no installed font can show the game's text; install fonts-ipafont-mincho"},
};

void SayNote(const KitNote& note) {
  for (const NoteWords& font : FontWords) {
    if (note.kind == font.kind) {
      Warn(font.words);
      return;
    }
  }
  switch (note.kind) {
    case KitNoteKind::Said: Say(note.text); break;
    case KitNoteKind::WindowSizeDropped:
    case KitNoteKind::DisplayDropped: WarnAboutSetting(note); break;
    default: Warn(note.text); break;
  }
}

// Kept from frame to frame, so its room is taken once.
KitNews News;

}  // namespace

void TakeKitNews() {
  KitTakeNews(News);
  for (const KitNote& note : News.notes) SayNote(note);
  if (News.window) SaveWindowChoices(*News.window);
  if (!News.trace.empty()) WriteKitTrace(News.trace);
}
