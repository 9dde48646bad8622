// SPDX-License-Identifier: GPL-3.0-or-later
// The program's one loop: start-up, a frame at a time, shut-down.
#pragma once

#include <optional>

#include "shell/recording.h"

// Reads the battle's files, then opens the kit and loads everything. The
// seed reproduces a battle; without one the clock seeds it. False when the
// map or a roster was refused (LoadRefusal says why; no window opened) or
// the first flip failed.
bool StartGame(std::optional<unsigned> seed);
// The battle from its start again, in the window already open: everything
// released, set to its start value and loaded, the generator seeded.
// False as StartGame's.
bool RestartBattle(unsigned seed);

// True when the loop ends at the next frame's check: the quit key was
// held, or a scene asked to quit.
bool GameIsEnding();

// How a frame went: played, or the loop ended by the kit (the window
// closed, or it failed) or by the game itself.
enum class FrameOutcome { Played, KitEnded, GameEnded };
// One frame up to its flip, which is left to the caller.
FrameOutcome PlayFrame();
// The frame played shown: the sounds it calls for, then its flip. False
// when the flip failed.
bool ShowFrame();
// One frame with its flip; false once the loop has ended.
bool RunFrame();
// Shuts the kit down, if StartGame opened it.
void EndGame();

// The game from start-up to shut-down, recorded as recording says unless
// it is empty. continueNow goes on with the battle offered, without the
// title.
int RunGame(unsigned seed, const std::optional<RecordingStart>& recording,
            bool continueNow = false);
