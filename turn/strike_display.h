// The 30 frames that show a strike, and the end of the battle.
#pragma once

#include <cstdint>

void PlayerStrike(std::int32_t& sceneId);
void EnemyStrike(std::int32_t& sceneId);
