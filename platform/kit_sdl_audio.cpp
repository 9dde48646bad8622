// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL2 kit's sound device and the player's say over it. The device
// opens through SDL_mixer when the first sound is loaded, before the frame
// loop, on a thread of its own and waited for a bounded time, so that a
// sound server that hangs or a busy device never holds up the game, which
// then plays silently. SDL_mixer itself is loaded meanwhile by the game's
// own thread, once SDL's audio has started: a library loading holds a lock
// that any other load waits on (libX11 loads one as it makes the first
// cursor), so a slow one loaded on the opening thread would freeze the
// frame loop long after the bound. The volumes and mute are the player's:
// handed down, switched for the run (--mute), or switched by the M key
// and handed back.
#include "platform/kit_sdl_audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/kit_host.h"
#include "platform/kit_sdl.h"
#include "platform/kit_sdl_mixer.h"
#include "platform/kit_sdl_news.h"
#include "platform/kit_sdl_sounds.h"

namespace {

// The format the game's sounds are made in, so they load as they are.
constexpr int SampleRate = 44100;
constexpr int OutputChannels = 1;

// What the thread that opens the device found. Shared with it, since the
// game may stop waiting before it is done; a device it opens too late is
// closed at KitEnd unused.
struct Opening {
  std::mutex lock;
  std::condition_variable done;
  bool finished = false;
  KitSdlAudioFacts facts;
  // SDL's audio has started, and the thread waits for SDL_mixer: loaded
  // (why empty) or not (why it is not), or the game no longer waiting.
  bool mixerWanted = false;
  bool mixerGiven = false;
  bool gaveUp = false;
  std::string noMixer;
};

struct Audio {
  std::shared_ptr<Opening> opening{};
  // An SDL thread, which SDL tidies after: what it keeps for a thread (its
  // error text) would be lost with a thread of another making.
  SDL_Thread* opener = nullptr;
  // Once the first sound has waited for the device, what it found holds
  // until KitEnd.
  bool decided = false;
  KitSdlAudioFacts facts{};
};

Audio audio;

// The player's say, which outlasts KitEnd as the window's choices do.
struct SoundSay {
  KitSoundChoices chosen;
  // The player's choice for this run, over the choices handed down.
  std::optional<bool> muted;
};

SoundSay say;

// ALSA's library writes its complaints to standard error itself, eight
// lines when there is no sound card. The kit notes what became of the sound
// in one line, said under --verbose, so ALSA is asked to keep quiet. SDL opens
// the same library later and finds it so.
void IgnoreAlsa(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (alsa == nullptr) {
    return;
  }
  auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (setHandler != nullptr) {
    setHandler(IgnoreAlsa);
  }
}

// On the opening thread, once SDL's audio has started: SDL_mixer as the
// game's thread loaded it; false, with why, when it is not to be had.
bool AwaitMixer(Opening& opening, std::string& why) {
  std::unique_lock<std::mutex> hold(opening.lock);
  opening.mixerWanted = true;
  opening.done.notify_all();
  opening.done.wait(hold, [&] { return opening.mixerGiven || opening.gaveUp; });
  why = opening.gaveUp ? "the game stopped waiting for the sound device" : opening.noMixer;
  return why.empty();
}

// As a person reads a sample format: "signed 16-bit", "32-bit float", with
// the byte order when it is not this machine's.
std::string SampleFormatName(Uint16 format) {
  std::string bits = std::to_string(SDL_AUDIO_BITSIZE(format)) + "-bit";
  std::string name = SDL_AUDIO_ISFLOAT(format)    ? bits + " float"
                     : SDL_AUDIO_ISSIGNED(format) ? "signed " + bits
                                                  : "unsigned " + bits;
  bool bigEndian = SDL_AUDIO_ISBIGENDIAN(format) != 0;
  if (SDL_AUDIO_BITSIZE(format) > 8 && bigEndian != (SDL_BYTEORDER == SDL_BIG_ENDIAN)) {
    name += bigEndian ? " big-endian" : " little-endian";
  }
  return name;
}

// On the opening thread. Everything done with SDL here is done before
// finished is set: the game's thread touches SDL's sound only after.
void OpenDevice(std::shared_ptr<Opening> opening) {
  KitSdlAudioFacts facts;
  QuietAlsa();
  std::string noMixer;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    facts.failure = KitSdlReason();
  } else if (!AwaitMixer(*opening, noMixer)) {
    facts.failure = noMixer;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  } else if (KitSdlMix().OpenAudioDevice(SampleRate, AUDIO_S16SYS, OutputChannels,
                                         KitSdlAudioBufferFrames, nullptr, 0) != 0) {
    facts.failure = KitSdlReason();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  } else {
    const char* driver = SDL_GetCurrentAudioDriver();
    facts.open = true;
    facts.driver = driver != nullptr ? driver : "";
    Uint16 format = 0;
    KitSdlMix().QuerySpec(&facts.rate, &format, &facts.channels);
    facts.sampleFormat = SampleFormatName(format);
    facts.bufferFrames = KitSdlAudioBufferFrames;
  }
  std::lock_guard<std::mutex> hold(opening->lock);
  opening->facts = facts;
  opening->finished = true;
  opening->done.notify_all();
}

int RunOpener(void* data) {
  std::unique_ptr<std::shared_ptr<Opening>> opening(static_cast<std::shared_ptr<Opening>*>(data));
  OpenDevice(*opening);
  return 0;
}

// One line, and only when asked: a machine without sound is no fault.
void SayWhatBecameOfTheSound(const KitSdlAudioFacts& facts) {
  if (!KitSdlVerbose()) {
    return;
  }
  if (facts.open) {
    KitSdlNote(KitNoteKind::Said, "sound on " + facts.driver + " (" + std::to_string(facts.rate) +
                                      " Hz, " + std::to_string(facts.channels) + " channel" +
                                      (facts.channels == 1 ? "" : "s") + ", " + facts.sampleFormat +
                                      ", " + std::to_string(facts.bufferFrames) + "-frame buffer)");
  } else {
    KitSdlNote(KitNoteKind::Said, "no sound: " + facts.failure + "; the game plays silently");
  }
}

int HeldVolume(std::optional<int> volume, int fallback) {
  return std::clamp(volume.value_or(fallback), 0, KitLoudest);
}

}  // namespace

bool KitSdlAudioReady() {
  if (audio.decided) {
    return audio.facts.open;
  }
  // Before KitInit, or after it failed, there is nothing to play through.
  if (KitSdlRenderer() == nullptr) {
    audio.facts.failure = "the game's window is not open";
    return false;
  }
  audio.decided = true;
  auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(KitSdlAudioOpenLimitMs);
  audio.opening = std::make_shared<Opening>();
  auto* share = new std::shared_ptr<Opening>(audio.opening);
  audio.opener = SDL_CreateThread(RunOpener, "kelvaran-sound", share);
  if (audio.opener == nullptr) {
    delete share;
    audio.opening.reset();
    audio.facts.failure = std::string("cannot start the sound's thread: ") + SDL_GetError();
    SayWhatBecameOfTheSound(audio.facts);
    return false;
  }
  Opening& opening = *audio.opening;
  std::unique_lock<std::mutex> hold(opening.lock);
  auto answered = [&] { return opening.finished || (opening.mixerWanted && !opening.mixerGiven); };
  while (opening.done.wait_until(hold, deadline, answered) && !opening.finished) {
    // The time SDL_mixer takes to load is not the device's.
    auto loading = std::chrono::steady_clock::now();
    hold.unlock();
    std::string noMixer;
    KitSdlFindMixer(noMixer);
    hold.lock();
    deadline += std::chrono::steady_clock::now() - loading;
    opening.noMixer = noMixer;
    opening.mixerGiven = true;
    opening.done.notify_all();
  }
  if (opening.finished) {
    audio.facts = opening.facts;
  } else {
    opening.gaveUp = true;
    opening.done.notify_all();
    audio.facts.failure =
        "the sound device did not open within " + std::to_string(KitSdlAudioOpenLimitMs) + " ms";
  }
  hold.unlock();
  SayWhatBecameOfTheSound(audio.facts);
  return audio.facts.open;
}

bool KitSdlStopAudio() {
  if (!audio.opening) {
    audio = Audio{};
    return true;
  }
  bool finished = false;
  {
    std::lock_guard<std::mutex> hold(audio.opening->lock);
    finished = audio.opening->finished;
  }
  if (!finished) {
    // Stuck in the sound server or the device: nothing of SDL may be shut
    // down under it. The process ends soon after KitEnd.
    SDL_DetachThread(audio.opener);
    audio = Audio{};
    return false;
  }
  SDL_WaitThread(audio.opener, nullptr);
  if (audio.opening->facts.open) {
    KitSdlMix().CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  audio = Audio{};
  return true;
}

KitSdlAudioFacts KitSdlAudio() {
  KitSdlAudioReady();
  return audio.facts;
}

void KitHandSoundChoices(const KitSoundChoices& choices) {
  say.chosen = choices;
  KitSdlApplySoundVolumes();
}

void KitSdlSetMuted(std::optional<bool> muted) {
  say.muted = muted;
  KitSdlApplySoundVolumes();
}

bool KitSdlMuted() { return say.muted.value_or(say.chosen.muted.value_or(false)); }

void KitSdlToggleMute() {
  bool muted = !KitSdlMuted();
  // The player's new choice, kept from now on, replaces this run's.
  say.muted.reset();
  say.chosen.muted = muted;
  KitSdlTellSoundChoices(say.chosen);
  KitSdlApplySoundVolumes();
}

int KitSdlPlayerVolume(bool music) {
  if (KitSdlMuted()) {
    return 0;
  }
  return music ? HeldVolume(say.chosen.musicVolume, KitSdlDefaultMusicVolume)
               : HeldVolume(say.chosen.soundVolume, KitSdlDefaultSoundVolume);
}

void KitSdlHandleMuteKey(const SDL_KeyboardEvent& key) {
  // The key labelled M, wherever a layout puts it; with Ctrl, Alt or the
  // system key it is some other command's.
  constexpr Uint16 Chords = KMOD_CTRL | KMOD_ALT | KMOD_GUI;
  if (key.type == SDL_KEYDOWN && key.repeat == 0 && key.keysym.sym == SDLK_m &&
      (key.keysym.mod & Chords) == 0) {
    KitSdlToggleMute();
  }
}
