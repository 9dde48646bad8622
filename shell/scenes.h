// The three screens the dispatcher runs itself.
#pragma once

#include <cstdint>

void Title(std::int32_t& sceneId);
void GameOver();
void GameClear();
