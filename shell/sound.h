// SPDX-License-Identifier: GPL-3.0-or-later
// The game's sound: each frame's cues, played before the frame is shown,
// and the music of its scene. The designed game has none, so sound is off
// until the entry turns it on; the replay runner plays it when asked.
#pragma once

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
