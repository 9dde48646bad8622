// SPDX-License-Identifier: GPL-3.0-or-later
// The program-wide picture handles and the text colour. The shell loads
// and releases them; the scenes of every folder draw with them.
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
