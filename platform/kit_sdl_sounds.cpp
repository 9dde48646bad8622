// SPDX-License-Identifier: GPL-3.0-or-later
// Sounds for the SDL2 kit: short WAV files loaded whole through SDL_mixer,
// each given a mixer channel of its own, so that a sound played again
// starts over. A long one, a theme, is not held: played as the music,
// SDL_mixer reads it from its file as it plays and loops it without a
// seam. The player's volumes are set on the channels and the music with
// each sound's own level.
#include "platform/kit_sdl_sounds.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <unordered_map>

#include "platform/kit.h"
#include "platform/kit_host.h"
#include "platform/kit_sdl.h"
#include "platform/kit_sdl_audio.h"
#include "platform/kit_sdl_mixer.h"
#include "platform/kit_sdl_news.h"
#include "platform/kit_sdl_trace.h"
#include "platform/readable_file.h"

namespace {

// The music when it is a short sound, held like the rest.
constexpr int MusicChannel = 0;
constexpr int LoudestLevel = KitLoudest;
// Far larger than any sound the game has (the battle's loop, its longest,
// is under 3 MB).
constexpr FileKind SoundFile{"a sound", std::size_t{32} << 20};
// Sounds longer than this are read from their file as they play: the
// themes' megabytes are never held.
constexpr std::size_t HeldLargest = std::size_t{1} << 20;
// Without a device, what of a long sound is decoded to check it.
constexpr std::size_t CheckedHead = std::size_t{64} << 10;

struct Sound {
  // Null without a sound device, where the sound plays silently, and for
  // a long sound until it is played as an effect.
  Mix_Chunk* chunk = nullptr;
  // A long sound's reader of its file, which plays it as the music.
  Mix_Music* stream = nullptr;
  std::string path;
  int channel = 0;
  // The game's own level for it, 0 to 100.
  int level = LoudestLevel;
};

struct SoundStore {
  std::unordered_map<int, Sound> sounds;
  // The handle playing as the music, or KitInvalidHandle.
  int music = KitInvalidHandle;
};

SoundStore store;
// Never reset, not even by KitEnd, so a released handle stays invalid.
int nextSoundHandle = 0;

Sound* Find(int handle) {
  auto found = store.sounds.find(handle);
  return found != store.sounds.end() ? &found->second : nullptr;
}

// The channel's volume, 0 to MIX_MAX_VOLUME: the sound's level under the
// player's volume for effects or for the music.
int ChannelVolume(const Sound& sound, bool music) {
  return (MIX_MAX_VOLUME * sound.level * KitSdlPlayerVolume(music) + 5000) / 10000;
}

// SDL's reader of the file, checked as every file from outside is, with
// its size; null, warned about, when it will not do.
SDL_RWops* OpenReader(const std::string& path, std::size_t& size) {
  std::FILE* file = nullptr;
  std::string why;
  if (OpenFileHandle(path, SoundFile, file, size, why) != FileCheck::Ready || size == 0) {
    if (file != nullptr) std::fclose(file);
    KitSdlWarnOnce(path, why.empty() ? "empty file" : why);
    return nullptr;
  }
  SDL_RWops* reader = SDL_RWFromFP(file, SDL_TRUE);
  if (reader == nullptr) {
    std::fclose(file);
    KitSdlWarnOnce(path, SDL_GetError());
  }
  return reader;
}

// The whole sound, decoded for the device; the reader is closed.
Mix_Chunk* LoadChunk(const std::string& path, SDL_RWops* reader) {
  Mix_Chunk* chunk = KitSdlMix().LoadWAV_RW(reader, 1);
  if (chunk == nullptr) KitSdlWarnOnce(path, Mix_GetError());
  return chunk;
}

// Decoded without a device, and let go: true when SDL reads it as a sound.
// A long one has its head decoded, its header and first samples, as the
// device's reader would begin on it.
bool Decodes(const std::string& path, SDL_RWops* reader, std::size_t size) {
  std::string head;
  if (size > HeldLargest) {
    head.resize(CheckedHead);
    head.resize(SDL_RWread(reader, head.data(), 1, head.size()));
    SDL_RWclose(reader);
    reader = SDL_RWFromConstMem(head.data(), static_cast<int>(head.size()));
    if (reader == nullptr) {
      KitSdlWarnOnce(path, SDL_GetError());
      return false;
    }
  }
  SDL_AudioSpec layout;
  Uint8* samples = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV_RW(reader, 1, &layout, &samples, &length) == nullptr) {
    KitSdlWarnOnce(path, SDL_GetError());
    return false;
  }
  SDL_FreeWAV(samples);
  return true;
}

// The file is read whether or not a device plays it, so a sound that
// cannot be had fails alike either way, and the game's calls do not
// depend on the machine's sound. A long sound has only its head read:
// with a device the rest is read as it plays.
bool Open(const char* path, Sound& sound) {
  if (path == nullptr) {
    return false;
  }
  sound.path = path;
  std::size_t size = 0;
  SDL_RWops* reader = OpenReader(path, size);
  if (reader == nullptr) {
    return false;
  }
  if (!KitSdlAudioReady()) {
    return Decodes(path, reader, size);
  }
  if (size > HeldLargest) {
    sound.stream = KitSdlMix().LoadMUS_RW(reader, 1);
    if (sound.stream == nullptr) KitSdlWarnOnce(path, Mix_GetError());
    return sound.stream != nullptr;
  }
  sound.chunk = LoadChunk(path, reader);
  return sound.chunk != nullptr;
}

bool Audible(const Sound& sound) { return sound.chunk != nullptr || sound.stream != nullptr; }

// Whatever plays as the music, a channel or a stream, stops.
void HaltMusic() {
  KitSdlMix().HaltChannel(MusicChannel);
  KitSdlMix().HaltMusic();
}

void ReleaseAll() {
  // Nothing is freed while a channel or the music still plays it.
  if (std::any_of(store.sounds.begin(), store.sounds.end(),
                  [](const auto& held) { return Audible(held.second); })) {
    KitSdlMix().HaltChannel(-1);
    KitSdlMix().HaltMusic();
  }
  for (auto& [handle, sound] : store.sounds) {
    if (sound.chunk != nullptr) {
      KitSdlMix().FreeChunk(sound.chunk);
    }
    if (sound.stream != nullptr) {
      KitSdlMix().FreeMusic(sound.stream);
    }
  }
  store.sounds.clear();
  store.music = KitInvalidHandle;
}

// The music's volume wherever it plays.
void SetMusicVolumeFor(const Sound& sound) {
  if (sound.stream != nullptr) {
    KitSdlMix().VolumeMusic(ChannelVolume(sound, true));
  } else {
    KitSdlMix().Volume(MusicChannel, ChannelVolume(sound, true));
  }
}

}  // namespace

int KitLoadSound(const char* path) {
  Sound sound;
  bool loaded = Open(path, sound);
  if (KitSdlTracing()) KitSdlTrace(KitTraceLoadSound(path, loaded));
  if (!loaded) {
    return KitInvalidHandle;
  }
  // Channels are numbered from the music's, one per sound held.
  sound.channel = MusicChannel + 1 + static_cast<int>(store.sounds.size());
  if (Audible(sound) && KitSdlMix().AllocateChannels(-1) <= sound.channel) {
    KitSdlMix().AllocateChannels(sound.channel + 1);
  }
  int handle = nextSoundHandle++;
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
  // A long sound is held whole only once it is played as an effect.
  if (sound->chunk == nullptr && sound->stream != nullptr) {
    std::size_t size = 0;
    if (SDL_RWops* reader = OpenReader(sound->path, size)) {
      sound->chunk = LoadChunk(sound->path, reader);
    }
  }
  if (sound->chunk != nullptr) {
    KitSdlMix().Volume(sound->channel, ChannelVolume(*sound, false));
    KitSdlMix().PlayChannel(sound->channel, sound->chunk, 0);
  }
  return 0;
}

int KitPlayMusic(int handle) {
  if (KitSdlTracing()) KitSdlTrace(KitTraceSound(__func__, KitSdlTracedSounds(), handle));
  Sound* sound = Find(handle);
  if (sound == nullptr) {
    return -1;
  }
  if (Audible(*sound)) {
    HaltMusic();
  }
  store.music = handle;
  if (sound->stream != nullptr) {
    SetMusicVolumeFor(*sound);
    KitSdlMix().PlayMusic(sound->stream, -1);
  } else if (sound->chunk != nullptr) {
    SetMusicVolumeFor(*sound);
    KitSdlMix().PlayChannel(MusicChannel, sound->chunk, -1);
  }
  return 0;
}

int KitStopMusic() {
  if (KitSdlTracing()) KitSdlTrace(KitTraceNumbers(__func__));
  Sound* music = Find(store.music);
  if (music != nullptr && Audible(*music)) {
    HaltMusic();
  }
  store.music = KitInvalidHandle;
  return 0;
}

int KitPauseMusic(int paused) {
  if (KitSdlTracing()) KitSdlTrace(KitTraceNumbers(__func__, {paused}));
  Sound* music = Find(store.music);
  if (music == nullptr) {
    return 0;
  }
  if (music->stream != nullptr) {
    paused != 0 ? KitSdlMix().PauseMusic() : KitSdlMix().ResumeMusic();
  } else if (music->chunk != nullptr) {
    paused != 0 ? KitSdlMix().Pause(MusicChannel) : KitSdlMix().Resume(MusicChannel);
  }
  return 0;
}

int KitDeleteAllSounds(int keep) {
  if (KitSdlTracing()) KitSdlTrace(KitTraceNumbers(__func__, {keep}));
  ReleaseAll();
  KitTraceNoteReleaseAll(KitSdlTracedSounds());
  return 0;
}

void KitSdlReleaseSounds() { ReleaseAll(); }

void KitSdlCountSounds(KitSdlStats& stats) {
  stats.liveSounds = static_cast<int>(store.sounds.size());
}

void KitSdlApplySoundVolumes() {
  for (const auto& [handle, sound] : store.sounds) {
    if (sound.chunk != nullptr) {
      KitSdlMix().Volume(sound.channel, ChannelVolume(sound, false));
    }
    if (handle == store.music && Audible(sound)) {
      SetMusicVolumeFor(sound);
    }
  }
}
