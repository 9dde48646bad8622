// SPDX-License-Identifier: GPL-3.0-or-later
// The game's sound: each frame's cues, played before the frame is shown,
// and the music of its scene. The designed game has none, so sound is off
// until the entry turns it on; the replay runner plays it when asked.
#pragma once

#include "core/data_files.h"
#include "shell/cue_choice.h"

// Each cue's sound and the level it plays at, 0 to 100, under the player's
// volume for effects. The mix: heard at the player's volumes as they come
// (80 and 60), every effect's loudest 10 ms stand at least 6 dB over the
// battle music's loudest, and what can sound at once keeps its peaks under
// -1 dBFS (tests/mix_test.cpp listens to it). The steps and the cursor are
// the quietest, the strikes the loudest.
struct CueSound {
  Cue cue;
  const char* file;
  int level;
};
constexpr CueSound CueSounds[] = {
    {Cue::CursorStep, CursorSound, 70},
    {Cue::MenuMove, MenuSound, 65},
    {Cue::Confirm, ConfirmSound, 40},
    {Cue::Cancel, CancelSound, 40},
    {Cue::Step, StepSound, 75},
    {Cue::EnemyStep, EnemyStepSound, 55},
    {Cue::Hit, HitSound, 70},
    {Cue::Critical, CriticalSound, 60},
    {Cue::Miss, MissSound, 90},
    {Cue::Fall, FallSound, 50},
    {Cue::EnemyTurn, EnemyTurnSound, 60},
    {Cue::PlayerTurn, PlayerTurnSound, 65},
    {Cue::Victory, VictorySound, 90},
    {Cue::Defeat, DefeatSound, 55},
};

// The music of each scene and its level, under the player's music volume:
// under the effects.
struct MusicSound {
  Music music;
  const char* file;
  int level;
};
constexpr MusicSound MusicSounds[] = {
    {Music::Title, TitleMusic, 40},
    {Music::Battle, BattleMusic, 40},
};

// For the whole program; off, every call below does nothing.
void UseSound(bool on);

// Once the kit is open: loads every sound and gives it its level.
void LoadSounds();
// As a battle starts, once it has loaded: what the next frame changes is
// judged from here, and the music playing goes on until a frame wants
// other music.
void FollowSoundFromHere();
// After the scene has run: adds what the frame calls for to what the next
// showing plays.
void NoteFrameCues();
// Drops the cues of frames that were played but not shown, as a battle
// played again unseen; the music they want still plays at the next showing.
void ForgetFrameCues();
// Before a frame is shown: plays the cues of the frames run since the last
// showing, each once, and the music their last scene wants. Paused, the
// music holds where it is.
void PlayFrameCues(bool paused = false);
