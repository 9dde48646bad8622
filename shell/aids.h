// SPDX-License-Identifier: GPL-3.0-or-later
// The tactics aids, beside the designed game: the enemies' danger zone (C
// puts it up and takes it down), a strike forecast, the turn's number on
// the banners, a hint once every soldier has acted, a faster enemy phase,
// and the intent of an enemy that thinks. They change no rule, no choice
// of the enemies' and no roll; they only add to what a frame draws, and
// run frames faster while the enemies act. Off, as the designed game and the replay runner without
// a header have them, they make no call at all.
#pragma once

#include <optional>
#include <string>

#include "core/frame_input.h"
#include "core/scene.h"

struct AidChoices {
  // Shown; C switches it in the scenes it shows in.
  bool dangerZone = false;
  bool strikeForecast = true;
  bool turnNumber = true;
  bool turnHint = true;
  // Game frames a shown frame while the enemies act: 1, 2 or 4.
  int enemySpeed = 1;
  // Tab (or a pad's right shoulder) held hurries the enemies to 4.
  bool hurryKey = true;
  // Whom a Tactician's or a Pack's enemy will strike, shown as the view
  // comes to it (shell/enemy_intent.h).
  bool enemyIntent = true;
};

// The aids this run uses, or none: the designed game.
extern std::optional<AidChoices> Aids;

// The player's choices from the settings, their changes (C) saved there.
void UseAidsOfSettings();
// A recording's choices, as its header's words name them (none without
// the line); never saved. Words it does not know get one warning, naming
// where, and the recording shows without aids.
void UseAidsOfRecording(const std::optional<std::string>& words, const std::string& where,
                        bool saved = false);
// saved: the player's switches (C) go to the settings file.
void UseAids(const AidChoices& choices, bool saved = false);
bool AidsSaved();
void UseNoAids();

// A recording's header line, "aids strike_forecast turn_number ...": the
// aids on as the battle begins. False for words it does not know.
std::string AidsHeaderWords(const AidChoices& choices);
bool ReadAidsHeaderWords(const std::string& words, AidChoices& choices);

// Their pictures, after the game's own; nothing when no aids are used.
void LoadAidPictures();
void ReleaseAidPictures();
// As a battle starts.
void ResetAids();

// Before the frame's scene runs: C, and the danger zone brought up to date.
void AidsBeforeScene(const FrameInput& input);
// After it: the forecast, the banners' number and the hint, drawn over the
// frame. scene and timer are the frame's at its start; the cursor too.
void AidsAfterScene(Scene scene, int timer, int cursorColumn, int cursorRow);
// Game frames to run before the next one shown.
int FramesPerShownFrame();
