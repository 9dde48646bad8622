// SPDX-License-Identifier: GPL-3.0-or-later
// SDL_mixer (kit_sdl_mixer.cpp), found when the sound device is first
// opened: a game that plays no sound never maps it, nor the many
// decoders' libraries it brings. Only calls the kit makes while a device
// plays go through it.
#pragma once

#include <SDL2/SDL_mixer.h>

#include <string>

struct KitSdlMixer {
  decltype(&Mix_OpenAudioDevice) OpenAudioDevice = nullptr;
  decltype(&Mix_QuerySpec) QuerySpec = nullptr;
  decltype(&Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&Mix_LoadMUS_RW) LoadMUS_RW = nullptr;
  decltype(&Mix_FreeMusic) FreeMusic = nullptr;
  decltype(&Mix_PlayChannel) PlayChannel = nullptr;
  decltype(&Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&Mix_Pause) Pause = nullptr;
  decltype(&Mix_Resume) Resume = nullptr;
  decltype(&Mix_Volume) Volume = nullptr;
  decltype(&Mix_PlayMusic) PlayMusic = nullptr;
  decltype(&Mix_HaltMusic) HaltMusic = nullptr;
  decltype(&Mix_PauseMusic) PauseMusic = nullptr;
  decltype(&Mix_ResumeMusic) ResumeMusic = nullptr;
  decltype(&Mix_VolumeMusic) VolumeMusic = nullptr;
};
// Loads the library once for the run; false, with why, when it or one of
// its calls is missing, and the game then plays silently.
bool KitSdlFindMixer(std::string& why);
// The calls, once KitSdlFindMixer has found them.
const KitSdlMixer& KitSdlMix();
