// The player's turn: free cursor, unit menu, move, attack, system menu.
#pragma once

#include <cstdint>

#include "units/unit.h"

extern Unit* SelectedSoldier;
extern Unit* SelectedEnemy;
// Where cancel in the unit menu leads: the free cursor, or back to the
// move choice with the walk taken back.
extern std::int32_t MenuReturnScene;
// Shared by the player's and the enemies' walks; one runs at a time.
extern std::int32_t WalkStep;
extern std::int32_t WalkLength;
extern std::int32_t WalkFrameCounter;

// A walk takes one step every this many frames.
constexpr std::int32_t WalkFramesPerStep = 3;

void ResetTurnState();

void PlayerSelect(std::int32_t& sceneId);
void MoveTarget(std::int32_t& sceneId);
void PlayerWalk(std::int32_t& sceneId);
void UnitMenu(std::int32_t& sceneId);
void AttackTarget(std::int32_t& sceneId);
void SystemMenu(std::int32_t& sceneId, bool& quitRequested);
void EnemyReachView(std::int32_t& sceneId);

// Moves a unit one square by a route digit; reversed walks it back.
void StepUnit(Unit& unit, char digit, bool reversed);
// One frame of a walk along the route stored in the given square.
void AdvanceWalk(Unit& walker, std::int32_t routeColumn, std::int32_t routeRow);
