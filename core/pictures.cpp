// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/pictures.h"

// Each handle holds KitInvalidHandle until the shell loads a picture into it, so an unloaded
// picture never reads as a real handle.
int MenuImage = KitInvalidHandle;
int MenuCursorImages[2] = {KitInvalidHandle, KitInvalidHandle};
// Five handles for each effect, every one starting invalid.
int AttackEffectCells[5] = {KitInvalidHandle, KitInvalidHandle, KitInvalidHandle, KitInvalidHandle,
                            KitInvalidHandle};
int MagicEffectCells[5] = {KitInvalidHandle, KitInvalidHandle, KitInvalidHandle, KitInvalidHandle,
                           KitInvalidHandle};
int PlayerTurnImage = KitInvalidHandle;
int EnemyTurnImage = KitInvalidHandle;
int TitleImage = KitInvalidHandle;
int GameOverImage = KitInvalidHandle;
int GameClearImage = KitInvalidHandle;
// Holds 0 until something assigns the text colour.
KitColourValue TextColour = 0;
