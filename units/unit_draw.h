// SPDX-License-Identifier: GPL-3.0-or-later
// Units on the map: walking in place, the done mark, status panels.
#pragma once

#include <cstdint>

#include "platform/kit.h"
#include "units/unit.h"

extern std::int32_t ArrowTimer;

void TickPlayerAnimation();
void TickEnemyAnimation();
void DrawPlayers();
void DrawEnemies();
void DrawStatusPanel(int frameImage, int top, int left, const Unit& unit, KitColourValue colour,
                     const int gaugeCells[4]);
// Where the status panels stand for the cursor as it is now: their top, at
// the screen's foot or its head, away from the cursor. Each is as tall as
// its frame.
int StatusPanelTop();
constexpr int StatusPanelHeight = 120;
void ShowPlayerPanelAtCursor();
void ShowEnemyPanelAtCursor();
void ShowSelectedPanel(const Unit* soldier);
void ReadyPlayers();
void ReadyEnemies();
