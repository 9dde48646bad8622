// SPDX-License-Identifier: GPL-3.0-or-later
// Loads every picture before the first frame and releases them after the
// last, in fixed orders, with the start values that go with them.
#pragma once

#include <string>

// Why the last ReadBattleFiles or LoadAssets stopped short (the map or a roster refused, in
// one line naming the file); empty when everything loaded. The entry says
// it once the kit has shut down.
extern std::string LoadRefusal;

// The battle's files read and checked before the window opens: the map,
// and that both rosters stand on it. False when either is refused; the
// game then opens no window.
bool ReadBattleFiles();
// False when the battlefield or a roster is refused: nothing more is
// loaded, and the game cannot start.
bool LoadAssets();
void ReleaseAssets();
