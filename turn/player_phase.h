// SPDX-License-Identifier: GPL-3.0-or-later
// The player's turn: free cursor, unit menu, move, attack, system menu.
#pragma once

#include <cstdint>

#include "core/scene.h"
#include "units/unit.h"

extern Unit* SelectedSoldier;
extern Unit* SelectedEnemy;
// Where cancel in the unit menu leads: the free cursor, or back to the
// move choice with the walk taken back.
extern Scene MenuReturnScene;
// Shared by the player's and the enemies' walks; one runs at a time.
extern std::int32_t WalkStep;
extern std::int32_t WalkLength;
extern std::int32_t WalkFrameCounter;

// A walk takes one step every this many frames.
constexpr std::int32_t WalkFramesPerStep = 3;

void ResetTurnState();

void PlayerSelect(Scene& sceneId);
void MoveTarget(Scene& sceneId);
void PlayerWalk(Scene& sceneId);
void UnitMenu(Scene& sceneId);
void AttackTarget(Scene& sceneId);
void SystemMenu(Scene& sceneId, bool& quitRequested);
void EnemyReachView(Scene& sceneId);

// Moves a unit one square by a route digit; reversed walks it back.
void StepUnit(Unit& unit, char digit, bool reversed);
// One frame of a walk along the route stored in the given square.
void AdvanceWalk(Unit& walker, std::int32_t routeColumn, std::int32_t routeRow);
