// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/language_choice.h"

#include <cstdlib>
#include <string_view>

#include "shell/settings_file.h"

namespace {

// How a locale or a LANGUAGE entry reads, by its language part.
struct LocaleLanguage {
  std::string_view part;
  Language language;
};
// C and POSIX are the game as designed; a language not listed is English.
constexpr LocaleLanguage LocaleLanguages[] = {
    {"C", Language::Japanese},
    {"POSIX", Language::Japanese},
    {"ja", Language::Japanese},
    {"en", Language::English},
};

// "ja" of "ja_JP.UTF-8@euro", "C" of "C.UTF-8".
std::string_view LanguagePart(std::string_view locale) {
  return locale.substr(0, locale.find_first_of("_.@"));
}

std::optional<Language> KnownLanguage(std::string_view locale) {
  std::string_view part = LanguagePart(locale);
  for (const LocaleLanguage& known : LocaleLanguages) {
    if (part == known.part) return known.language;
  }
  return std::nullopt;
}

bool IsCLocale(std::string_view locale) {
  std::string_view part = LanguagePart(locale);
  return part == "C" || part == "POSIX";
}

std::string_view OrEmpty(const char* value) { return value != nullptr ? value : ""; }

}  // namespace

LocaleVariables LocaleVariablesOfEnvironment() {
  return {std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
          std::getenv("LANG")};
}

Language DesktopLanguage(const LocaleVariables& variables) {
  // POSIX's order for the locale of messages; none set is the C locale.
  std::string_view locale = "C";
  for (const char* value : {variables.all, variables.messages, variables.lang}) {
    if (!OrEmpty(value).empty()) {
      locale = value;
      break;
    }
  }
  // As gettext does, LANGUAGE is passed over under the C locale.
  if (IsCLocale(locale)) return Language::Japanese;
  std::string_view list = OrEmpty(variables.language);
  if (!list.empty()) {
    // Its first entry in a language the game has; it has English for the
    // rest.
    while (!list.empty()) {
      std::size_t colon = list.find(':');
      if (std::optional<Language> known = KnownLanguage(list.substr(0, colon))) return *known;
      list.remove_prefix(colon == std::string_view::npos ? list.size() : colon + 1);
    }
    return Language::English;
  }
  return KnownLanguage(locale).value_or(Language::English);
}

Language ChooseLanguage(const std::string& option, const std::optional<std::string>& setting,
                        const LocaleVariables& variables) {
  for (const std::string* code : {&option, setting ? &*setting : nullptr}) {
    if (code == nullptr) continue;
    if (std::optional<Language> chosen = LanguageOfCode(*code)) return *chosen;
  }
  return DesktopLanguage(variables);
}

Language PlayersLanguage(const std::string& option) {
  return ChooseLanguage(option, SettingWord(PlayerSettings(), "language"),
                        LocaleVariablesOfEnvironment());
}
