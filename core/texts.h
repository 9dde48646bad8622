// SPDX-License-Identifier: GPL-3.0-or-later
// The game's texts in the two languages it is drawn in. Japanese is the
// game's own: menus are told apart by their Japanese labels and units hold
// Japanese kind names. A text takes the chosen language only as it is
// drawn, so the game's rules never see a translation.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

enum class Language { Japanese, English };

struct LanguageCode {
  Language language;
  // As --lang, settings.ini and a recording's header write it.
  const char* code;
};
constexpr LanguageCode LanguageCodes[] = {
    {Language::Japanese, "ja"},
    {Language::English, "en"},
};
// The codes, as a command-line choice or a setting's words take them.
constexpr const char* LanguageChoices = "ja|en";

const char* LanguageCodeOf(Language language);
std::optional<Language> LanguageOfCode(std::string_view code);

// The language texts are drawn in. The shell chooses it before the battle
// loads; until then, and wherever nothing chooses, it is Japanese: the game
// as designed.
extern Language TextLanguage;

// Where a text is drawn, which gives it the room it has.
enum class TextPlace {
  // Not drawn itself: the face every text is drawn in.
  FontFace,
  UnitMenu,
  SystemMenu,
  // A unit's kind, at the top of its status panel.
  PanelName,
  // A line on the title, between "Press Z" and the key bar.
  TitleLine,
  // The line on the title under its name where the enemies are chosen.
  TitleChoice,
  // A line of the title's key bar, in the order they stand: painted into
  // the title picture of each language by the generator.
  KeyBar,
  // The kit's line in the screen's top right corner.
  CornerLabel,
  // The window's caption, drawn by the desktop.
  WindowCaption,
  // A line of the strike forecast's panel.
  ForecastLine,
  // The turn's number under a turn's banner.
  BannerNumber,
  // A line across the screen, within a row of squares.
  ScreenLine,
};

struct GameText {
  const char* japanese;
  const char* english;
  TextPlace place;
};

// Every text the game draws that is not the same in both languages (the
// figures, "E", "Critical!!" and the like are). A text is one row; each
// "%d" stands for a whole number, in both forms alike, and a "%" of its own
// is a percent sign.
constexpr GameText GameTexts[] = {
    {"ＭＳ 明朝", "DejaVu Sans", TextPlace::FontFace},
    {"移動", "Move", TextPlace::UnitMenu},
    {"攻撃", "Attack", TextPlace::UnitMenu},
    {"待機", "Wait", TextPlace::UnitMenu},
    {"ターン終了", "End Turn", TextPlace::SystemMenu},
    {"ゲーム終了", "Quit", TextPlace::SystemMenu},
    {"剣士", "Swordsman", TextPlace::PanelName},
    {"魔法使い", "Mage", TextPlace::PanelName},
    {"傭兵", "Mercenary", TextPlace::PanelName},
    {"魔術師", "Sorcerer", TextPlace::PanelName},
    {"強化傭兵", "Elite Mercenary", TextPlace::PanelName},
    {"強化魔術師", "Elite Sorcerer", TextPlace::PanelName},
    {"てきを すべて たおせ", "Defeat every enemy", TextPlace::KeyBar},
    {"ターンを おえる: あいた マスで Z", "End your turn: Z on an empty square", TextPlace::KeyBar},
    {"Z: けってい  X: とりけし  C: きけんな マス  Esc: おわる",
     "Z: confirm   X: cancel   C: danger zone   Esc: quit", TextPlace::KeyBar},
    {"C: 前回の戦いを続ける（ターン %d）", "C: continue the last battle (turn %d)",
     TextPlace::TitleLine},
    {"敵: 古式（↑↓）", "Enemies: Classic (Up/Down)", TextPlace::TitleChoice},
    {"敵: 策士（↑↓）", "Enemies: Tactician (Up/Down)", TextPlace::TitleChoice},
    {"敵: 群狼（↑↓）", "Enemies: Pack (Up/Down)", TextPlace::TitleChoice},
    {"リプレイ", "Replay", TextPlace::CornerLabel},
    {"リプレイ：一時停止", "Replay: paused", TextPlace::CornerLabel},
    {"リプレイ ×4", "Replay ×4", TextPlace::CornerLabel},
    {"Kelvaran — リプレイ", "Kelvaran — replay", TextPlace::WindowCaption},
    {"命中 %d → HP %d", "Hit %d → HP %d", TextPlace::ForecastLine},
    {"会心 %d → HP %d", "Critical %d → HP %d", TextPlace::ForecastLine},
    {"会心%d%  ミス%d%", "Crit %d%  Miss %d%", TextPlace::ForecastLine},
    {"命中で撃破", "A hit fells it", TextPlace::ForecastLine},
    {"会心なら撃破", "A critical fells it", TextPlace::ForecastLine},
    {"ターン %d", "Turn %d", TextPlace::BannerNumber},
    {"ターンを終えるには: 空いたマスで Z、そして ターン終了",
     "To end the turn: Z on an empty square, then End Turn", TextPlace::ScreenLine},
};

// The form of a text in the given language: for a menu's label or a
// unit's kind, known only as the game runs. In Japanese, or for a text the
// table lacks, the text itself, byte for byte.
const char* TextIn(Language language, const char* text);

constexpr bool SameText(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) {
    ++a;
    ++b;
  }
  return *a == *b;
}

// A text written into the game's code, by its Japanese form: a text with no
// row in GameTexts does not build.
struct KnownText {
  std::size_t row;
  consteval KnownText(const char* japanese) : row(0) {
    while (!SameText(GameTexts[row].japanese, japanese)) {
      if (++row == std::size(GameTexts)) throw "a text the game draws needs its row in GameTexts";
    }
  }
};
// Its form in TextLanguage: what the game draws.
const char* ShownText(KnownText text);
// The same with each "%d" filled in by the next number.
std::string ShownText(KnownText text, std::initializer_list<int> numbers);
std::string ShownText(KnownText text, int number);
