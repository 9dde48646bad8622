// The program's one loop: start-up, a frame at a time, shut-down.
#pragma once

#include <optional>

// Opens the kit and loads everything. The seed reproduces a battle; without
// one the clock seeds it. False when the first flip failed.
bool StartGame(std::optional<unsigned> seed);
// One frame; false once the loop has ended.
bool RunFrame();
void EndGame();
int RunGame();
