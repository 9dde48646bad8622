#include "shell/assets.h"

#include "map/battle_map.h"
#include "map/cursor.h"
#include "map/view.h"
#include "shell/input.h"
#include "turn/menu.h"
#include "units/unit.h"

int MenuImage = KitInvalidHandle;
int MenuCursorImages[2] = {KitInvalidHandle, KitInvalidHandle};
int AttackEffectCells[5];
int MagicEffectCells[5];
int PlayerTurnImage = KitInvalidHandle;
int EnemyTurnImage = KitInvalidHandle;
int TitleImage = KitInvalidHandle;
int GameOverImage = KitInvalidHandle;
int GameClearImage = KitInvalidHandle;
KitColourValue TextColour = 0;

void LoadAssets() {
  InputLatch = 0;
  LoadBattleMap();
  ShiftView(5, 5);
  LoadCursorImages();
  PlaceCursor(7, 7);
  LoadPlayerRoster();
  LoadEnemyRoster();
  MenuImage = KitLoadImage("image/menu.png");
  MenuCursorImages[0] = KitLoadImage("image/menu_cursor01.png");
  MenuCursorImages[1] = KitLoadImage("image/menu_cursor02.png");
  Menu.blinkStep = 0.0625;
  KitLoadImageSheet("image/attack.png", 5, 5, 1, 50, 50, AttackEffectCells);
  KitLoadImageSheet("image/magic.png", 5, 5, 1, 50, 50, MagicEffectCells);
  PlayerTurnImage = KitLoadImage("image/player_turn.png");
  EnemyTurnImage = KitLoadImage("image/enemy_turn.png");
  TitleImage = KitLoadImage("image/title.png");
  GameOverImage = KitLoadImage("image/game_over.png");
  GameClearImage = KitLoadImage("image/game_clear.png");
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
