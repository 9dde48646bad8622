#include "core/data_files.h"
#include "core/input.h"
#include "core/pictures.h"
#include "map/battle_map.h"
#include "map/cursor.h"
#include "map/view.h"
#include "platform/kit.h"
#include "turn/menu.h"
#include "units/unit.h"

void LoadAssets() {
  InputLatch = 0;
  LoadBattleMap();
  ShiftView(5, 5);
  LoadCursorImages();
  PlaceCursor(7, 7);
  LoadPlayerRoster();
  LoadEnemyRoster();
  MenuImage = KitLoadImage(MenuPicture);
  MenuCursorImages[0] = KitLoadImage(MenuCursorPictures[0]);
  MenuCursorImages[1] = KitLoadImage(MenuCursorPictures[1]);
  Menu.blinkStep = 0.0625;
  KitLoadImageSheet(AttackEffectSheet, 5, 5, 1, 50, 50, AttackEffectCells);
  KitLoadImageSheet(MagicEffectSheet, 5, 5, 1, 50, 50, MagicEffectCells);
  PlayerTurnImage = KitLoadImage(PlayerTurnPicture);
  EnemyTurnImage = KitLoadImage(EnemyTurnPicture);
  TitleImage = KitLoadImage(TitlePicture);
  GameOverImage = KitLoadImage(GameOverPicture);
  GameClearImage = KitLoadImage(GameClearPicture);
  TextColour = KitColour(255, 255, 255);
  KitSetFontType(KitFontAntialiasEdge);
  KitSetFontFace("ＭＳ 明朝", KitDefaultCharset);
  KitSetFontSize(20);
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
