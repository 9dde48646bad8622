// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/sound.h"

#include "core/data_files.h"
#include "core/scene.h"
#include "platform/kit.h"
#include "shell/cue_choice.h"

namespace {

// What the kit holds and plays, from LoadSounds to the kit's end.
struct SoundState {
  bool on = false;
  int cueHandles[CueCount] = {};
  // By Music; none for Music::None.
  int musicHandles[MusicCount] = {KitInvalidHandle, KitInvalidHandle, KitInvalidHandle};
  Music playing = Music::None;
  bool paused = false;
  // What the frames played call for, from the battle's start.
  struct {
    // As the last frame left things.
    SoundFacts before{};
    // Waiting for the next showing.
    Cues cues{};
    Music wanted = Music::None;
  } follow;
};

SoundState Sound;

}  // namespace

void UseSound(bool on) { Sound.on = on; }

void LoadSounds() {
  if (!Sound.on) return;
  for (const CueSound& sound : CueSounds) {
    int handle = KitLoadSound(sound.file);
    Sound.cueHandles[static_cast<int>(sound.cue)] = handle;
    KitSetSoundVolume(handle, sound.level);
  }
  for (const MusicSound& sound : MusicSounds) {
    int handle = KitLoadSound(sound.file);
    Sound.musicHandles[static_cast<int>(sound.music)] = handle;
    KitSetSoundVolume(handle, sound.level);
  }
  Sound.playing = Music::None;
  Sound.paused = false;
}

void FollowSoundFromHere() {
  if (!Sound.on) return;
  Sound.follow.before = ReadSoundFacts();
  Sound.follow.cues.reset();
  // What plays goes on until a frame wants other music.
  Sound.follow.wanted = Sound.playing;
}

void NoteFrameCues() {
  if (!Sound.on) return;
  SoundFacts after = ReadSoundFacts();
  Sound.follow.cues |= ChooseCues(Sound.follow.before, after);
  Sound.follow.wanted = MusicFor(after.scene);
  Sound.follow.before = after;
}

void ForgetFrameCues() { Sound.follow.cues.reset(); }

void PlayFrameCues(bool paused) {
  if (!Sound.on) return;
  if (Sound.follow.wanted != Sound.playing) {
    if (Sound.follow.wanted == Music::None) {
      KitStopMusic();
    } else {
      KitPlayMusic(Sound.musicHandles[static_cast<int>(Sound.follow.wanted)]);
    }
    Sound.playing = Sound.follow.wanted;
  }
  for (int cue = 0; cue < CueCount; ++cue) {
    if (Sound.follow.cues.test(static_cast<std::size_t>(cue))) KitPlaySound(Sound.cueHandles[cue]);
  }
  Sound.follow.cues.reset();
  if (paused != Sound.paused) {
    KitPauseMusic(paused ? 1 : 0);
    Sound.paused = paused;
  }
}
