// SPDX-License-Identifier: GPL-3.0-or-later
// Which language the game's texts are drawn in: --lang for one run, over
// language= in the settings file, over the desktop's language. The desktop's
// is read from the environment by the game itself, in gettext's order, so
// it holds where the locale it names was never generated.
#pragma once

#include <optional>
#include <string>

#include "core/texts.h"

// The environment variables gettext reads, each null when unset.
struct LocaleVariables {
  const char* language = nullptr;  // LANGUAGE, a list such as "fr:en"
  const char* all = nullptr;       // LC_ALL
  const char* messages = nullptr;  // LC_MESSAGES
  const char* lang = nullptr;      // LANG
};

LocaleVariables LocaleVariablesOfEnvironment();

// Japanese for Japanese and for the C or POSIX locale (the game as
// designed), English for any other language.
Language DesktopLanguage(const LocaleVariables& variables);

// The first given of the option's and the setting's codes (each already
// checked, or empty), else the desktop's.
Language ChooseLanguage(const std::string& option, const std::optional<std::string>& setting,
                        const LocaleVariables& variables);

// The choice for this run, from the command line's --lang, the player's
// settings and the environment.
Language PlayersLanguage(const std::string& option);
