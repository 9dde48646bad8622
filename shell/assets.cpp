// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/assets.h"

#include "core/data_files.h"
#include "core/input.h"
#include "core/pictures.h"
#include "core/texts.h"
#include "map/battle_map.h"
#include "map/cursor.h"
#include "map/view.h"
#include "platform/kit.h"
#include "platform/kit_host.h"
#include "turn/menu.h"
#include "units/unit.h"

std::string LoadRefusal;

namespace {

// What must still read when no installed font shows the rest: the panels'
// figures, the "E" mark, the damage and its calls.
constexpr const char* LatinText = "HP ATK DEF E Critical!! Miss 0123456789/";

// The game's text as it is drawn, for the kit to pick a font that shows
// every name and menu entry in full.
std::string TextSample() {
  std::string text = LatinText;
  for (const GameText& row : GameTexts) {
    if (row.place != TextPlace::FontFace && row.place != TextPlace::WindowCaption) {
      text += TextIn(TextLanguage, row.japanese);
    }
  }
  return text;
}

}  // namespace

bool ReadBattleFiles() {
  LoadRefusal.clear();
  return ReadBattleMap(LoadRefusal) && RostersFitMap(LoadRefusal);
}

bool LoadAssets() {
  LoadRefusal.clear();
  InputLatch = 0;
  if (!LoadBattleMap(LoadRefusal)) return false;
  ShiftView(5, 5);
  LoadCursorImages();
  PlaceCursor(7, 7);
  if (!LoadPlayerRoster(LoadRefusal) || !LoadEnemyRoster(LoadRefusal)) return false;
  MenuImage = KitLoadImage(MenuPicture);
  MenuCursorImages[0] = KitLoadImage(MenuCursorPictures[0]);
  MenuCursorImages[1] = KitLoadImage(MenuCursorPictures[1]);
  Menu.blinkStep = 0.0625;
  KitLoadImageSheet(AttackEffectSheet, 5, 5, 1, 50, 50, AttackEffectCells);
  KitLoadImageSheet(MagicEffectSheet, 5, 5, 1, 50, 50, MagicEffectCells);
  PlayerTurnImage = KitLoadImage(PlayerTurnPicture);
  EnemyTurnImage = KitLoadImage(EnemyTurnPicture);
  TitleImage = KitLoadImage(TextLanguage == Language::English ? EnglishTitlePicture : TitlePicture);
  GameOverImage = KitLoadImage(GameOverPicture);
  GameClearImage = KitLoadImage(GameClearPicture);
  TextColour = KitColour(255, 255, 255);
  KitHandTextSample(TextSample(), LatinText);
  KitSetFontType(KitFontAntialiasEdge);
  // English is drawn in a face made for Latin letters.
  KitSetFontFace(ShownText("ＭＳ 明朝"), KitDefaultCharset);
  KitSetFontSize(20);
  return true;
}

void ReleaseAssets() {
  ReleaseBattleMap();
  ReleasePlayerImages();
  ReleaseEnemyImages();
  KitDeleteImage(MenuImage);
  KitDeleteImage(MenuCursorImages[0]);
  KitDeleteImage(MenuCursorImages[1]);
  ReleaseCursorImages();
  KitDeleteImage(PlayerTurnImage);
  KitDeleteImage(EnemyTurnImage);
  KitDeleteImage(GameOverImage);
  KitDeleteImage(GameClearImage);
  KitDeleteImage(TitleImage);
  for (int i = 0; i < 5; ++i) {
    KitDeleteImage(AttackEffectCells[i]);
    KitDeleteImage(MagicEffectCells[i]);
  }
}
