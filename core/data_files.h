// SPDX-License-Identifier: GPL-3.0-or-later
// Every file the game reads, named once: the loader, the unit table, the
// picture generator and the tests all take the names from here. Paths are
// relative to the data folder, as the game opens them.
#pragma once

// The battlefield: a size line, then one line of movement costs per row.
constexpr const char* MapFilePath = "txt/map02.txt";
// The shipped battlefield's size, which the generator draws.
constexpr int FieldColumns = 25;
constexpr int FieldRows = 24;

constexpr const char* MapPicture = "image/map02.png";
constexpr const char* BlueFilterPicture = "image/blue_filter.png";
constexpr const char* RedFilterPicture = "image/red_filter.png";
constexpr const char* CursorPictures[2] = {"image/cursor01.png", "image/cursor02.png"};
constexpr const char* MenuPicture = "image/menu.png";
constexpr const char* MenuCursorPictures[2] = {"image/menu_cursor01.png",
                                               "image/menu_cursor02.png"};
// Width of the menu's panel and highlight pictures, as the generator draws
// them: the widest label of either language fits inside the frame.
constexpr int MenuPanelWidth = 128;
// How far from its left the pointer finds a menu entry: the panel's width
// when the first recordings were made, which must play as they did. Every
// label ends within it.
constexpr int MenuPointerWidth = 110;
constexpr const char* AttackEffectSheet = "image/attack.png";
constexpr const char* MagicEffectSheet = "image/magic.png";
constexpr const char* PlayerTurnPicture = "image/player_turn.png";
constexpr const char* EnemyTurnPicture = "image/enemy_turn.png";
// The title, whose key bar is in Japanese: the designed game's.
constexpr const char* TitlePicture = "image/title.png";
// The same title with its key bar in English, loaded in its place when the
// game is drawn in English.
constexpr const char* EnglishTitlePicture = "image/title_en.png";
constexpr const char* GameOverPicture = "image/game_over.png";
constexpr const char* GameClearPicture = "image/game_clear.png";
constexpr const char* GaugeSheet = "image/gauge.png";
constexpr const char* PlayerFramePicture = "image/p_frame.png";
constexpr const char* EnemyFramePicture = "image/e_frame.png";
constexpr const char* ArrowPicture = "image/arrow.png";

// Each kind of unit has a sheet for the map and a second one for its panel.
struct UnitSheetFiles {
  const char* map;
  const char* panel;
};
constexpr UnitSheetFiles SwordsmanSheets{"image/$Actor19.png", "image/$Actor19_1.png"};
constexpr UnitSheetFiles MageSheets{"image/$Actor37.png", "image/$Actor37_1.png"};
constexpr UnitSheetFiles MercenarySheets{"image/$Actor38.png", "image/$Actor38_1.png"};
constexpr UnitSheetFiles SorcererSheets{"image/$Actor83.png", "image/$Actor83_1.png"};
constexpr UnitSheetFiles VeteranMercenarySheets{"image/$Actor7.png", "image/$Actor7_1.png"};
constexpr UnitSheetFiles VeteranSorcererSheets{"image/$Actor6.png", "image/$Actor6_1.png"};

// Every picture, in the order the game loads them when it is drawn in
// Japanese.
constexpr const char* AllPictures[] = {
    MapPicture,
    BlueFilterPicture,
    RedFilterPicture,
    CursorPictures[0],
    CursorPictures[1],
    SwordsmanSheets.map,
    SwordsmanSheets.panel,
    MageSheets.map,
    MageSheets.panel,
    MercenarySheets.map,
    MercenarySheets.panel,
    SorcererSheets.map,
    SorcererSheets.panel,
    VeteranMercenarySheets.map,
    VeteranMercenarySheets.panel,
    VeteranSorcererSheets.map,
    VeteranSorcererSheets.panel,
    GaugeSheet,
    PlayerFramePicture,
    ArrowPicture,
    EnemyFramePicture,
    MenuPicture,
    MenuCursorPictures[0],
    MenuCursorPictures[1],
    AttackEffectSheet,
    MagicEffectSheet,
    PlayerTurnPicture,
    EnemyTurnPicture,
    TitlePicture,
    GameOverPicture,
    GameClearPicture,
};

// The pictures loaded only in another language, in place of one above.
constexpr const char* OtherLanguagePictures[] = {EnglishTitlePicture};
// The tactics aids' pictures, loaded only when the aids are on: the
// designed game never loads them.
constexpr const char* DangerFilterPicture = "image/danger_filter.png";
constexpr const char* ForecastPanelPicture = "image/forecast.png";
// The forecast's panel, as the generator draws it and the aid lays out
// its lines: wide enough for the longest, English, at three-figure numbers.
constexpr int ForecastPanelWidth = 240;
constexpr int ForecastPanelHeight = 100;
// An enemy's intent: dots along the line to the soldier it will strike,
// and a mark over that soldier.
constexpr const char* IntentDotPicture = "image/intent_dot.png";
constexpr const char* IntentMarkPicture = "image/intent_mark.png";
constexpr int IntentDotSize = 8;
constexpr const char* AidPictures[] = {DangerFilterPicture, ForecastPanelPicture, IntentDotPicture,
                                       IntentMarkPicture};
// Sounds, as the generator writes them: 16-bit PCM WAV, one channel.
constexpr int SoundSampleRate = 44100;
// Effects, each played as one cue, and the two pieces of music, looped.
constexpr const char* CursorSound = "sound/cursor.wav";
constexpr const char* MenuSound = "sound/menu.wav";
constexpr const char* ConfirmSound = "sound/confirm.wav";
constexpr const char* CancelSound = "sound/cancel.wav";
constexpr const char* StepSound = "sound/step.wav";
constexpr const char* EnemyStepSound = "sound/enemy_step.wav";
constexpr const char* HitSound = "sound/hit.wav";
constexpr const char* CriticalSound = "sound/critical.wav";
constexpr const char* MissSound = "sound/miss.wav";
constexpr const char* FallSound = "sound/fall.wav";
constexpr const char* EnemyTurnSound = "sound/enemy_turn.wav";
constexpr const char* PlayerTurnSound = "sound/player_turn.wav";
constexpr const char* VictorySound = "sound/victory.wav";
constexpr const char* DefeatSound = "sound/defeat.wav";
constexpr const char* TitleMusic = "sound/title_theme.wav";
constexpr const char* BattleMusic = "sound/battle_loop.wav";

// Every sound, in the order the game loads them.
constexpr const char* AllSounds[] = {
    CursorSound,  MenuSound,     ConfirmSound, CancelSound, StepSound,      EnemyStepSound,
    HitSound,     CriticalSound, MissSound,    FallSound,   EnemyTurnSound, PlayerTurnSound,
    VictorySound, DefeatSound,   TitleMusic,   BattleMusic,
};

// The window's icon, the same drawing as the largest desktop icon. The kit
// reads it when the window opens, apart from the game's own pictures.
constexpr const char* WindowIconPicture = "image/icon.png";

// Icons for a desktop's menu, in the sizes icon themes hold. The generator
// writes them beside image/; an install files each one under the game's
// application id, which the game itself never needs.
struct DesktopIconFile {
  int size;
  const char* path;
};
constexpr DesktopIconFile DesktopIcons[] = {
    {16, "icons/16x16.png"}, {32, "icons/32x32.png"},    {48, "icons/48x48.png"},
    {64, "icons/64x64.png"}, {128, "icons/128x128.png"}, {256, "icons/256x256.png"},
};
