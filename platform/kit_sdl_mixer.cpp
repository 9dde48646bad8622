// SPDX-License-Identifier: GPL-3.0-or-later
// SDL_mixer, opened by name on the first sound device rather than linked:
// as Debian builds it, it brings FluidSynth, GLib, Berkeley DB, readline,
// OpenMP and more, some 2 MB of pages a silent game would carry for nothing.
#include "platform/kit_sdl_mixer.h"

#include <dlfcn.h>

#include <string>

namespace {

constexpr const char* MixerLibrary = "libSDL2_mixer-2.0.so.0";

struct Found {
  bool tried = false;
  std::string why;
  KitSdlMixer calls;
};

Found found;

template <typename Call>
bool Take(void* library, const char* name, Call& call, std::string& why) {
  call = reinterpret_cast<Call>(dlsym(library, name));
  if (call == nullptr && why.empty()) why = std::string(MixerLibrary) + " has no " + name;
  return call != nullptr;
}

}  // namespace

bool KitSdlFindMixer(std::string& why) {
  if (!found.tried) {
    found.tried = true;
    // Never closed: what it started (its decoders, the device's thread)
    // may outlive a KitEnd, and a later KitInit finds it loaded.
    void* library = dlopen(MixerLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      const char* error = dlerror();
      found.why = error != nullptr ? error : std::string(MixerLibrary) + " cannot be loaded";
    } else {
      KitSdlMixer& c = found.calls;
      std::string& w = found.why;
      bool all = Take(library, "Mix_OpenAudioDevice", c.OpenAudioDevice, w) &&
                 Take(library, "Mix_QuerySpec", c.QuerySpec, w) &&
                 Take(library, "Mix_CloseAudio", c.CloseAudio, w) &&
                 Take(library, "Mix_AllocateChannels", c.AllocateChannels, w) &&
                 Take(library, "Mix_LoadWAV_RW", c.LoadWAV_RW, w) &&
                 Take(library, "Mix_FreeChunk", c.FreeChunk, w) &&
                 Take(library, "Mix_LoadMUS_RW", c.LoadMUS_RW, w) &&
                 Take(library, "Mix_FreeMusic", c.FreeMusic, w) &&
                 Take(library, "Mix_PlayChannel", c.PlayChannel, w) &&
                 Take(library, "Mix_HaltChannel", c.HaltChannel, w) &&
                 Take(library, "Mix_Pause", c.Pause, w) &&
                 Take(library, "Mix_Resume", c.Resume, w) &&
                 Take(library, "Mix_Volume", c.Volume, w) &&
                 Take(library, "Mix_PlayMusic", c.PlayMusic, w) &&
                 Take(library, "Mix_HaltMusic", c.HaltMusic, w) &&
                 Take(library, "Mix_PauseMusic", c.PauseMusic, w) &&
                 Take(library, "Mix_ResumeMusic", c.ResumeMusic, w) &&
                 Take(library, "Mix_VolumeMusic", c.VolumeMusic, w);
      if (!all) c = KitSdlMixer{};
    }
  }
  why = found.why;
  return why.empty();
}

const KitSdlMixer& KitSdlMix() { return found.calls; }
