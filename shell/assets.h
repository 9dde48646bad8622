// Every picture the game shows, loaded once before the first frame.
#pragma once

#include "platform/kit.h"

extern int MenuImage;
extern int MenuCursorImages[2];
extern int AttackEffectCells[5];
extern int MagicEffectCells[5];
extern int PlayerTurnImage;
extern int EnemyTurnImage;
extern int TitleImage;
extern int GameOverImage;
extern int GameClearImage;
// White, the colour of all ordinary text.
extern KitColourValue TextColour;

void LoadAssets();
void ReleaseAssets();
