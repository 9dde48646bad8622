// SPDX-License-Identifier: GPL-3.0-or-later
// The battle's turns, followed from the scenes the frames pass through:
// turn 1 begins as the title is left, each later one as the player's
// banner ends. The recording notes each turn and the battle's end, so a
// battle left unfinished can be told and offered to go on.
#pragma once

#include "core/scene.h"

// 0 on the title.
extern int BattleTurn;

void ResetBattleTurn();
// After a frame's scene ran: before is the scene the frame started in.
void FollowBattleTurn(Scene before, Scene after);
