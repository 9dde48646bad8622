// SPDX-License-Identifier: GPL-3.0-or-later
// Going on with the battle left unfinished: on the title a line offers it
// and C (or a pad's north button) takes it; --continue takes it at once.
// The battle's frames are played again unseen from its seed, the frame it
// stopped on is shown, and the player plays on, recorded in the same file,
// whose header then names this run's language.
#pragma once

#include "core/frame_input.h"
#include "core/scene.h"
#include "shell/frame_loop.h"

// After a title frame: draws the offer, and notes a press that takes it.
void OfferToContinue(Scene before, const FrameInput& input);
// The player took the offer in the frame just played.
bool ContinueAsked();

// Brings the offered battle back, whatever the game was doing. Played, or
// the kit's end when the window closed meanwhile. A recording that can no
// longer be read or trimmed leaves a new battle on the title, with one
// warning.
FrameOutcome ContinueBattle();

// Forgets a press not yet acted on, as a new run starts.
void ResetContinuing();
