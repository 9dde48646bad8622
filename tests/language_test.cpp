// SPDX-License-Identifier: GPL-3.0-or-later
// The game in English and in Japanese: every text in both forms, the
// choice of language from the command line, the settings and the desktop,
// and a whole battle drawn in English that is the designed battle but for
// its words.
#include "testsupport/language.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/data_files.h"
#include "core/texts.h"
#include "platform/kit_record.h"
#include "shell/game_options.h"
#include "shell/key_script.h"
#include "shell/language_choice.h"
#include "shell/settings.h"
#include "shell/typed_text.h"
#include "tests/files.h"
#include "testsupport/session.h"
#include "tools/replay/replay.h"
#include "turn/menu.h"
#include "units/unit.h"

namespace {

// A character of the Japanese scripts: kana, the CJK ideographs and
// punctuation, and the full-width forms. Their UTF-8 lead bytes are E3 to
// E9 and EF.
bool HasJapanese(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto byte = static_cast<unsigned char>(text[i]);
    if ((byte >= 0xE3 && byte <= 0xE9) || byte == 0xEF) return true;
  }
  return false;
}

int CountOf(std::string_view text, std::string_view part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + part.size())) {
    ++count;
  }
  return count;
}

const GameText* RowOf(std::string_view japanese) {
  for (const GameText& row : GameTexts) {
    if (japanese == row.japanese) return &row;
  }
  return nullptr;
}

// ---- the texts ----

TEST(Texts, EveryTextHasBothFormsAndTheSameNumbers) {
  std::set<std::string_view> japanese;
  for (const GameText& row : GameTexts) {
    SCOPED_TRACE(row.japanese);
    ASSERT_NE(row.english, nullptr);
    EXPECT_GT(std::strlen(row.japanese), 0u);
    EXPECT_GT(std::strlen(row.english), 0u);
    EXPECT_TRUE(HasJapanese(row.japanese));
    EXPECT_FALSE(HasJapanese(row.english)) << row.english;
    EXPECT_EQ(CountOf(row.japanese, "%d"), CountOf(row.english, "%d")) << row.english;
    // No other conversion: a form is filled by ShownText, never by printf,
    // and a "%" of its own is a percent sign.
    for (const char* form : {row.japanese, row.english}) {
      for (const char* c = std::strchr(form, '%'); c != nullptr; c = std::strchr(c + 1, '%')) {
        EXPECT_TRUE(c[1] == 'd' || !(std::isalpha(static_cast<unsigned char>(c[1])) || c[1] == '%'))
            << form;
      }
    }
    EXPECT_TRUE(japanese.insert(row.japanese).second) << "two rows for one text";
  }
}

// The texts the game holds as it runs, and compares: each has its row, in
// the place where it is drawn.
TEST(Texts, EveryLabelAndUnitKindHasItsRow) {
  for (const char* label : {LabelMove, LabelAttack, LabelWait}) {
    const GameText* row = RowOf(label);
    ASSERT_NE(row, nullptr) << label;
    EXPECT_EQ(row->place, TextPlace::UnitMenu) << label;
  }
  for (const char* label : {LabelEndTurn, LabelQuit}) {
    const GameText* row = RowOf(label);
    ASSERT_NE(row, nullptr) << label;
    EXPECT_EQ(row->place, TextPlace::SystemMenu) << label;
  }
  Session session;
  session.Start();
  std::set<std::string> kinds;
  for (const Unit& unit : PlayerRoster) kinds.insert(unit.name);
  for (const Unit& unit : EnemyRoster) kinds.insert(unit.name);
  EXPECT_EQ(kinds.size(), 6u);
  for (const std::string& kind : kinds) {
    const GameText* row = RowOf(kind);
    ASSERT_NE(row, nullptr) << kind;
    EXPECT_EQ(row->place, TextPlace::PanelName) << kind;
  }
}

TEST(Texts, JapaneseIsTheTextItselfAndEnglishItsRow) {
  const char* label = LabelAttack;
  EXPECT_EQ(TextIn(Language::Japanese, label), label) << "the very bytes, not a copy";
  EXPECT_STREQ(TextIn(Language::English, label), "Attack");
  EXPECT_STREQ(TextIn(Language::English, "剣士"), "Swordsman");
  // A text the table lacks is drawn as it is.
  EXPECT_STREQ(TextIn(Language::English, "Critical!!"), "Critical!!");
  EXPECT_EQ(TextIn(Language::English, nullptr), nullptr);

  EXPECT_STREQ(ShownText("リプレイ"), "リプレイ");
  EXPECT_EQ(ShownText("C: 前回の戦いを続ける（ターン %d）", 12),
            "C: 前回の戦いを続ける（ターン 12）");
  LanguageForTest english(Language::English);
  EXPECT_STREQ(ShownText("リプレイ"), "Replay");
  EXPECT_STREQ(ShownText("ＭＳ 明朝"), "DejaVu Sans");
  EXPECT_EQ(ShownText("C: 前回の戦いを続ける（ターン %d）", 3),
            "C: continue the last battle (turn 3)");
  // Each number in its own place; a slot without its number stays as it is.
  EXPECT_EQ(ShownText("会心%d%  ミス%d%", {20, 8}), "Crit 20%  Miss 8%");
  EXPECT_EQ(ShownText("命中 %d → HP %d", {7}), "Hit 7 → HP %d");
}

TEST(Texts, LanguageCodesGoBothWays) {
  for (const LanguageCode& code : LanguageCodes) {
    EXPECT_EQ(LanguageOfCode(code.code), code.language);
    EXPECT_STREQ(LanguageCodeOf(code.language), code.code);
    EXPECT_TRUE(IsOneOfWords(LanguageChoices, code.code));
  }
  EXPECT_EQ(LanguageOfCode("EN"), std::nullopt);
  EXPECT_EQ(LanguageOfCode(""), std::nullopt);
  EXPECT_EQ(LanguageOfCode("en_US"), std::nullopt);
}

// ---- the choice ----

struct DesktopCase {
  const char* language;
  const char* all;
  const char* messages;
  const char* lang;
  Language chosen;
};

// LANGUAGE, LC_ALL, LC_MESSAGES, LANG; null for unset.
constexpr DesktopCase DesktopCases[] = {
    {nullptr, nullptr, nullptr, nullptr, Language::Japanese},
    {nullptr, nullptr, nullptr, "C", Language::Japanese},
    {nullptr, nullptr, nullptr, "C.UTF-8", Language::Japanese},
    {nullptr, nullptr, nullptr, "C.utf8", Language::Japanese},
    {nullptr, nullptr, nullptr, "POSIX", Language::Japanese},
    {nullptr, nullptr, nullptr, "ja_JP.UTF-8", Language::Japanese},
    {nullptr, nullptr, nullptr, "ja", Language::Japanese},
    {nullptr, nullptr, nullptr, "ja_JP.eucJP@mincho", Language::Japanese},
    {nullptr, nullptr, nullptr, "en_US.UTF-8", Language::English},
    {nullptr, nullptr, nullptr, "en_GB", Language::English},
    {nullptr, nullptr, nullptr, "de_DE.UTF-8", Language::English},
    {nullptr, nullptr, nullptr, "japanese", Language::English},
    // LC_ALL over LC_MESSAGES over LANG; an empty one is no setting.
    {nullptr, "en_US.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", Language::English},
    {nullptr, nullptr, "ja_JP.UTF-8", "en_US.UTF-8", Language::Japanese},
    {nullptr, "", "", "en_US.UTF-8", Language::English},
    {nullptr, "C.UTF-8", nullptr, "en_US.UTF-8", Language::Japanese},
    // LANGUAGE first, its first language the game has; passed over under C.
    {"ja:en", nullptr, nullptr, "en_US.UTF-8", Language::Japanese},
    {"fr:ja", nullptr, nullptr, "en_US.UTF-8", Language::Japanese},
    {"en_GB:ja", nullptr, nullptr, "ja_JP.UTF-8", Language::English},
    {"fr:de", nullptr, nullptr, "ja_JP.UTF-8", Language::English},
    {"::ja_JP", nullptr, nullptr, "de_DE.UTF-8", Language::Japanese},
    {"en", nullptr, nullptr, "C.UTF-8", Language::Japanese},
    {"en", "POSIX", nullptr, "en_US.UTF-8", Language::Japanese},
    {"en", nullptr, nullptr, nullptr, Language::Japanese},
    {"", nullptr, nullptr, "ja_JP.UTF-8", Language::Japanese},
};

const char* OrUnset(const char* value) { return value == nullptr ? "(unset)" : value; }

TEST(LanguageChoice, TheDesktopsLanguageAsGettextReadsIt) {
  for (const DesktopCase& c : DesktopCases) {
    EXPECT_EQ(DesktopLanguage({c.language, c.all, c.messages, c.lang}), c.chosen)
        << "LANGUAGE=" << OrUnset(c.language) << " LC_ALL=" << OrUnset(c.all)
        << " LC_MESSAGES=" << OrUnset(c.messages) << " LANG=" << OrUnset(c.lang);
  }
}

// Read from this process's own environment, which holds no locale: none
// need be generated for the choice.
TEST(LanguageChoice, ReadFromTheEnvironmentWhetherOrNotTheLocaleExists) {
  struct Saved {
    const char* name;
    std::optional<std::string> value;
  };
  std::vector<Saved> saved;
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
    unsetenv(name);
  }
  setenv("LANG", "en_US.UTF-8", 1);
  EXPECT_EQ(DesktopLanguage(LocaleVariablesOfEnvironment()), Language::English);
  setenv("LC_MESSAGES", "ja_JP.UTF-8", 1);
  EXPECT_EQ(DesktopLanguage(LocaleVariablesOfEnvironment()), Language::Japanese);
  setenv("LC_ALL", "C.UTF-8", 1);
  setenv("LANGUAGE", "en", 1);
  EXPECT_EQ(DesktopLanguage(LocaleVariablesOfEnvironment()), Language::Japanese);
  for (const Saved& variable : saved) {
    if (variable.value) {
      setenv(variable.name, variable.value->c_str(), 1);
    } else {
      unsetenv(variable.name);
    }
  }
}

TEST(LanguageChoice, TheOptionOverTheSettingOverTheDesktop) {
  LocaleVariables english{nullptr, nullptr, nullptr, "en_US.UTF-8"};
  LocaleVariables japanese{nullptr, nullptr, nullptr, "ja_JP.UTF-8"};
  struct Case {
    std::string option;
    std::optional<std::string> setting;
    LocaleVariables desktop;
    Language chosen;
  };
  const Case cases[] = {
      {"", std::nullopt, english, Language::English},
      {"", std::nullopt, japanese, Language::Japanese},
      {"", "ja", english, Language::Japanese},
      {"", "en", japanese, Language::English},
      {"ja", "en", english, Language::Japanese},
      {"en", "ja", japanese, Language::English},
      {"en", std::nullopt, japanese, Language::English},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseLanguage(c.option, c.setting, c.desktop), c.chosen)
        << "--lang '" << c.option << "', language=" << c.setting.value_or("(none)");
  }
}

// A bad value in the settings file is one warning, and leaves the choice to
// the desktop; on the command line it is a fault.
TEST(LanguageChoice, BadValuesAreRefusedWithOneLine) {
  Settings settings;
  std::vector<SettingsWarning> warnings = ParseSettings("language=fr\n", settings);
  EXPECT_EQ(warnings, (std::vector<SettingsWarning>{{1, "language takes ja or en, not 'fr'"}}));
  EXPECT_EQ(SettingWord(settings, "language"), std::nullopt);
  LocaleVariables english{nullptr, nullptr, nullptr, "en_US.UTF-8"};
  EXPECT_EQ(ChooseLanguage("", SettingWord(settings, "language"), english), Language::English);
  ParseSettings("language = ja\n", settings);
  EXPECT_EQ(SettingWord(settings, "language"), "ja");
  EXPECT_NE(FormatSettings(settings).find("\nlanguage=ja\n"), std::string::npos);
  // Nothing is written for the desktop's choice.
  EXPECT_EQ(FormatSettings(Settings{}).find("\nlanguage="), std::string::npos);

  for (const char* value : {"en", "ja"}) {
    GameOptions options;
    const char* argv[] = {"kelvaran", "--lang", value};
    EXPECT_EQ(ParseGameCommandLine(3, argv, options).asks, CommandLineAsks::Run);
    EXPECT_EQ(options.language, value);
  }
  GameOptions options;
  const char* argv[] = {"kelvaran", "--lang=fr"};
  CommandLineReading reading = ParseGameCommandLine(2, argv, options);
  EXPECT_EQ(reading.asks, CommandLineAsks::Fault);
  EXPECT_EQ(reading.fault, "option --lang takes ja or en, not 'fr'");
}

// ---- a whole battle ----

std::vector<std::string> BattleCalls(Language language) {
  LanguageForTest chosen(language);
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(KELVARAN_DATA_DIR);
  std::ifstream script(Scripts / "battle_win.keys");
  std::ostringstream out;
  RunReplay(1, script, &out);
  std::filesystem::current_path(previous);
  std::vector<std::string> calls;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) calls.push_back(line);
  return calls;
}

// A call without the words of its text, and with the English title named
// as the designed one.
std::string WithoutText(std::string line) {
  std::size_t title = line.find(EnglishTitlePicture);
  if (title != std::string::npos) {
    line.replace(title, std::strlen(EnglishTitlePicture), TitlePicture);
  }
  std::size_t open = line.find('"');
  std::size_t close = line.rfind('"');
  if (open == std::string::npos || close == open) return line;
  return line.substr(0, open) + line.substr(close + 1);
}

// Drawn in English, the designed battle is the same battle: call for call
// the same, but for the words of its texts, the face they are drawn in and
// the title picture with its English key bar; and not one Japanese
// character is left.
TEST(LanguageBattle, InEnglishTheSameBattleInEnglishWords) {
  std::vector<std::string> japanese = BattleCalls(Language::Japanese);
  std::vector<std::string> english = BattleCalls(Language::English);
  ASSERT_EQ(japanese.size(), english.size());
  ASSERT_GT(english.size(), 10000u);
  std::set<std::string> changed;
  for (std::size_t i = 0; i < english.size(); ++i) {
    EXPECT_FALSE(HasJapanese(english[i])) << "line " << i + 1 << ": " << english[i];
    if (english[i] == japanese[i]) continue;
    EXPECT_EQ(WithoutText(english[i]), WithoutText(japanese[i])) << "line " << i + 1;
    changed.insert(english[i]);
    if (HasFailure()) return;
  }
  for (const char* expected :
       {"KitSetFontFace \"DejaVu Sans\" -1", "KitLoadImage image/title_en.png",
        "KitDrawTextF 202 226 \"Move\" 255,255,255", "KitDrawTextF 202 256 \"Attack\" 255,255,255",
        "KitDrawTextF 202 286 \"Wait\" 255,255,255",
        "KitDrawTextF 250 200 \"End Turn\" 255,255,255",
        "KitDrawTextF 250 230 \"Quit\" 255,255,255",
        "KitDrawTextF 40 370 \"Swordsman\" 255,255,255"}) {
    EXPECT_EQ(changed.count(expected), 1u) << expected;
  }
}

}  // namespace
