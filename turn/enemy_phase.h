// The enemies' half of a turn, and the two turn banners.
#pragma once

#include <cstdint>

extern std::int32_t FocusTimer;

void ResetEnemyPhase();
// Writes the target square and the foe's square into the map, or
// targetColumn -1 when no reachable square touches a soldier.
void FindEnemyTarget();
void DrawTurnBanner(int image);
int BannerOpacity(std::int32_t t);

void EnemyBanner(std::int32_t& sceneId);
void EnemyFocus(std::int32_t& sceneId);
void EnemyDecide(std::int32_t& sceneId);
void EnemyWalk(std::int32_t& sceneId);
void PlayerBanner(std::int32_t& sceneId);
