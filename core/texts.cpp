// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/texts.h"

#include <cstring>

Language TextLanguage = Language::Japanese;

const char* LanguageCodeOf(Language language) {
  for (const LanguageCode& code : LanguageCodes) {
    if (code.language == language) return code.code;
  }
  // An unlisted language gets the first row's code, Japanese's.
  return LanguageCodes[0].code;
}

std::optional<Language> LanguageOfCode(std::string_view code) {
  for (const LanguageCode& known : LanguageCodes) {
    if (code == known.code) return known.language;
  }
  return std::nullopt;
}

const char* TextIn(Language language, const char* text) {
  // The designed game draws its texts as they are, at no cost.
  if (language == Language::Japanese || text == nullptr) return text;
  // The first row whose Japanese form matches byte for byte wins, so a later duplicate is never
  // reached.
  for (const GameText& row : GameTexts) {
    if (std::strcmp(row.japanese, text) == 0) return row.english;
  }
  return text;
}

const char* ShownText(KnownText text) {
  // The row was found when the KnownText was built, so nothing is searched here.
  const GameText& row = GameTexts[text.row];
  return TextLanguage == Language::English ? row.english : row.japanese;
}

std::string ShownText(KnownText text, std::initializer_list<int> numbers) {
  std::string shown = ShownText(text);
  std::size_t from = 0;
  for (int number : numbers) {
    // Searching from just past the last figure fills slots left to right: "Hit %d → HP %d" with
    // {12, 3} becomes "Hit 12 → HP 3". Numbers beyond the slots are dropped, and slots beyond the
    // numbers stay "%d".
    std::size_t slot = shown.find("%d", from);
    if (slot == std::string::npos) break;
    std::string figure = std::to_string(number);
    shown.replace(slot, 2, figure);
    from = slot + figure.size();
  }
  return shown;
}

std::string ShownText(KnownText text, int number) { return ShownText(text, {number}); }
