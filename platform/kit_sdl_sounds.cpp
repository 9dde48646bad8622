// SPDX-License-Identifier: GPL-3.0-or-later
// Sounds for the SDL2 kit: WAV files loaded whole through SDL_mixer, each
// given a mixer channel of its own, and one more for the music, so that a
// sound played again starts over and the music loops without a seam. The
// player's volumes are set on the channels with each sound's own level.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cstddef>
#include <set>
#include <string>
#include <unordered_map>

#include "platform/kit.h"
#include "platform/kit_host.h"
#include "platform/kit_sdl.h"
#include "platform/kit_sdl_parts.h"
#include "platform/readable_file.h"

namespace {

constexpr int MusicChannel = 0;
constexpr int LoudestLevel = KitLoudest;
// Far larger than any sound the game has (the battle's loop, its longest,
// is under 3 MB), and small enough to read whole.
constexpr FileKind SoundFile{"a sound", std::size_t{32} << 20};

struct Sound {
  // Null without a sound device: the sound then plays silently.
  Mix_Chunk* chunk = nullptr;
  int channel = 0;
  // The game's own level for it, 0 to 100.
  int level = LoudestLevel;
};

struct SoundStore {
  std::unordered_map<int, Sound> sounds;
  // The handle playing as the music, or KitInvalidHandle.
  int music = KitInvalidHandle;
  // Files already warned about: a sound loaded twice is reported once.
  std::set<std::string> warned;
};

SoundStore store;
// Never reset, not even by KitEnd, so a released handle stays invalid.
int nextHandle = 0;

Sound* Find(int handle) {
  auto found = store.sounds.find(handle);
  return found != store.sounds.end() ? &found->second : nullptr;
}

// The channel's volume, 0 to MIX_MAX_VOLUME: the sound's level under the
// player's volume for effects or for the music.
int ChannelVolume(const Sound& sound, bool music) {
  return (MIX_MAX_VOLUME * sound.level * KitSdlPlayerVolume(music) + 5000) / 10000;
}

void WarnOnce(const std::string& path, const std::string& reason) {
  if (store.warned.insert(path).second) {
    KitSdlWarn(path + ": " + reason);
  }
}

// The file is read whether or not a device plays it, so a sound that
// cannot be had fails alike either way, and the game's calls do not
// depend on the machine's sound. It is checked and read as every file
// from outside is, and SDL decodes it from memory.
bool Open(const char* path, Mix_Chunk*& chunk) {
  chunk = nullptr;
  if (path == nullptr) {
    return false;
  }
  std::string bytes;
  std::string why;
  if (ReadWholeFile(path, SoundFile, bytes, why) != FileCheck::Ready || bytes.empty()) {
    WarnOnce(path, why.empty() ? "empty file" : why);
    return false;
  }
  SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (memory == nullptr) {
    WarnOnce(path, SDL_GetError());
    return false;
  }
  if (KitSdlAudioReady()) {
    chunk = Mix_LoadWAV_RW(memory, 1);
    if (chunk == nullptr) {
      WarnOnce(path, Mix_GetError());
    }
    return chunk != nullptr;
  }
  SDL_AudioSpec layout;
  Uint8* samples = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV_RW(memory, 1, &layout, &samples, &length) == nullptr) {
    WarnOnce(path, SDL_GetError());
    return false;
  }
  SDL_FreeWAV(samples);
  return true;
}

void ReleaseAll() {
  for (auto& [handle, sound] : store.sounds) {
    if (sound.chunk != nullptr) {
      // A chunk is never freed while a channel still plays it.
      Mix_HaltChannel(-1);
      break;
    }
  }
  for (auto& [handle, sound] : store.sounds) {
    if (sound.chunk != nullptr) {
      Mix_FreeChunk(sound.chunk);
    }
  }
  store.sounds.clear();
  store.music = KitInvalidHandle;
}

}  // namespace

int KitLoadSound(const char* path) {
  Mix_Chunk* chunk = nullptr;
  bool loaded = Open(path, chunk);
  if (KitSdlTracing()) KitSdlTrace(KitTraceLoadSound(path, loaded));
  if (!loaded) {
    return KitInvalidHandle;
  }
  Sound sound;
  sound.chunk = chunk;
  // Channels are numbered from the music's, one per sound held.
  sound.channel = MusicChannel + 1 + static_cast<int>(store.sounds.size());
  if (chunk != nullptr && Mix_AllocateChannels(-1) <= sound.channel) {
    Mix_AllocateChannels(sound.channel + 1);
  }
  int handle = nextHandle++;
  store.sounds[handle] = sound;
  KitTraceNoteImage(KitSdlTracedSounds(), handle, path, -1);
  return handle;
}

int KitSetSoundVolume(int handle, int volume) {
  if (KitSdlTracing()) KitSdlTrace(KitTraceSound(__func__, KitSdlTracedSounds(), handle, {volume}));
  Sound* sound = Find(handle);
  if (sound == nullptr) {
    return -1;
  }
  sound->level = std::clamp(volume, 0, LoudestLevel);
  KitSdlApplySoundVolumes();
  return 0;
}

int KitPlaySound(int handle) {
  if (KitSdlTracing()) KitSdlTrace(KitTraceSound(__func__, KitSdlTracedSounds(), handle));
  Sound* sound = Find(handle);
  if (sound == nullptr) {
    return -1;
  }
  if (sound->chunk != nullptr) {
    Mix_Volume(sound->channel, ChannelVolume(*sound, false));
    Mix_PlayChannel(sound->channel, sound->chunk, 0);
  }
  return 0;
}

int KitPlayMusic(int handle) {
  if (KitSdlTracing()) KitSdlTrace(KitTraceSound(__func__, KitSdlTracedSounds(), handle));
  Sound* sound = Find(handle);
  if (sound == nullptr) {
    return -1;
  }
  store.music = handle;
  if (sound->chunk != nullptr) {
    Mix_Volume(MusicChannel, ChannelVolume(*sound, true));
    Mix_PlayChannel(MusicChannel, sound->chunk, -1);
  }
  return 0;
}

int KitStopMusic() {
  if (KitSdlTracing()) KitSdlTrace(KitTraceNumbers(__func__));
  Sound* music = Find(store.music);
  if (music != nullptr && music->chunk != nullptr) {
    Mix_HaltChannel(MusicChannel);
  }
  store.music = KitInvalidHandle;
  return 0;
}

int KitPauseMusic(int paused) {
  if (KitSdlTracing()) KitSdlTrace(KitTraceNumbers(__func__, {paused}));
  Sound* music = Find(store.music);
  if (music != nullptr && music->chunk != nullptr) {
    if (paused != 0) {
      Mix_Pause(MusicChannel);
    } else {
      Mix_Resume(MusicChannel);
    }
  }
  return 0;
}

int KitDeleteAllSounds(int keep) {
  if (KitSdlTracing()) KitSdlTrace(KitTraceNumbers(__func__, {keep}));
  ReleaseAll();
  KitTraceNoteReleaseAll(KitSdlTracedSounds());
  return 0;
}

void KitSdlReleaseSounds() {
  ReleaseAll();
  store.warned.clear();
}

void KitSdlCountSounds(KitSdlStats& stats) {
  stats.liveSounds = static_cast<int>(store.sounds.size());
}

void KitSdlApplySoundVolumes() {
  for (const auto& [handle, sound] : store.sounds) {
    if (sound.chunk == nullptr) {
      continue;
    }
    Mix_Volume(sound.channel, ChannelVolume(sound, false));
    if (handle == store.music) {
      Mix_Volume(MusicChannel, ChannelVolume(sound, true));
    }
  }
}
