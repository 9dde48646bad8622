// SPDX-License-Identifier: GPL-3.0-or-later
// The opponent the enemies play as in this run: the player's choice (the
// settings file's opponent=, --opponent, and a line on the title that Up
// and Down change) or the recording's being played, whose header names it
// as the run began; keys pressed on the title change it alike when the
// recording plays again. Without a choice, the designed game: Classic,
// and no line on the title.
#pragma once

#include <optional>
#include <string>

#include "core/opponent.h"
#include "core/scene.h"

// The words a player chooses by: the battle's own opponent, or one named.
constexpr const char* OpponentChoices = "battle|classic|tactician|pack";
constexpr const char* BattlesOwnOpponent = "battle";

// The battle file's own opponent: the shipped battle's is Classic.
Opponent BattleOpponent();

// The player's: the command line's word when it gave one, else the
// settings file's, else the battle's own. A change on the title is saved
// to the settings file, unless the command line chose for this run.
void UseOpponentOfPlayer(const std::string& commandLine);
// A recording's, as its header's word names it; without the line,
// Classic and no line on the title, as it was played. A word it does not
// know gets one warning, naming where, and Classic.
void UseOpponentOfRecording(const std::optional<std::string>& word, const std::string& where);
// The designed game's.
void UseDesignedOpponent();

// The header's word for the opponent in play; empty when the run has no
// choice to name.
std::string OpponentHeaderWord();

// After a title frame (before is the scene the frame ran): the line
// drawn, Up and Down taking the opponent before or after. As the battle
// begins, a recording notes an opponent changed there.
void OpponentBesideTitle(Scene before);
