// SPDX-License-Identifier: GPL-3.0-or-later
// sound_latency [--trials N]
//
// How soon a cue is heard, and what every sound costs in memory. Loads all
// the game's sounds through the real SDL kit, on SDL's dummy audio driver
// unless SDL_AUDIODRIVER says otherwise (the dummy mixes at the pace of a
// real device, one buffer at a time, and plays nowhere), then plays the
// cursor's step N times (default 200) at moments spread over the mixer's
// cycle. For each it times the call to the end of the mix that first
// carries the sound; a device starts playing that mix at the latest one
// buffer later, when it has played out the one before. Prints the median,
// 99th percentile and worst of both, and the peak memory. Run it from a
// folder holding sound/ (the build folder).
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/data_files.h"
#include "platform/kit.h"
#include "platform/kit_sdl.h"

namespace {

using Clock = std::chrono::steady_clock;

// Armed by a play; the mixer's thread notes when a mix first carries sound.
std::atomic<bool> armed{false};
std::atomic<Clock::rep> heardAt{0};

void NoteSound(void*, Uint8* stream, int length) {
  if (!armed.load()) return;
  if (std::any_of(stream, stream + length, [](Uint8 byte) { return byte != 0; })) {
    heardAt.store(Clock::now().time_since_epoch().count());
    armed.store(false);
  }
}

double Percentile(std::vector<double> values, double q) {
  std::sort(values.begin(), values.end());
  auto index = static_cast<std::size_t>(q * static_cast<double>(values.size()));
  return values[std::min(values.size() - 1, index)];
}

double PeakMegabytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  }
  return 0.0;
}

}  // namespace

int main(int argc, char** argv) {
  int trials = 200;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--trials") == 0) trials = std::max(1, std::atoi(argv[i + 1]));
  }
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (KitInit() != 0) {
    std::fprintf(stderr, "sound_latency: the kit did not start: %s\n", KitSdlInitFailure().c_str());
    return 1;
  }
  double before = PeakMegabytes();
  int step = KitInvalidHandle;
  for (const char* sound : AllSounds) {
    int handle = KitLoadSound(sound);
    if (handle == KitInvalidHandle) {
      std::fprintf(stderr, "sound_latency: %s cannot be loaded; run from the build folder\n",
                   sound);
      return 1;
    }
    if (std::strcmp(sound, CursorSound) == 0) step = handle;
  }
  double loaded = PeakMegabytes();
  KitSdlAudioFacts facts = KitSdlAudio();
  if (!facts.open) {
    std::fprintf(stderr, "sound_latency: no sound device: %s\n", facts.failure.c_str());
    return 1;
  }
  double buffer = 1000.0 * facts.bufferFrames / facts.rate;
  Mix_SetPostMix(NoteSound, nullptr);

  std::vector<double> toMix;
  unsigned spread = 12345;
  for (int trial = 0; trial < trials; ++trial) {
    // Between 40 and 70 ms: the last step has died away, and each call
    // falls at another point of the mixer's cycle.
    spread = spread * 1103515245u + 12345u;
    std::this_thread::sleep_for(std::chrono::microseconds(40000 + (spread >> 8) % 30000));
    armed.store(true);
    Clock::time_point called = Clock::now();
    KitPlaySound(step);
    while (armed.load() && Clock::now() - called < std::chrono::milliseconds(500)) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (armed.exchange(false)) {
      std::fprintf(stderr, "sound_latency: trial %d was never heard\n", trial + 1);
      return 1;
    }
    Clock::time_point heard{Clock::duration(heardAt.load())};
    toMix.push_back(std::chrono::duration<double, std::milli>(heard - called).count());
  }
  Mix_SetPostMix(nullptr, nullptr);
  KitDeleteAllSounds(0);
  KitEnd();

  std::printf("device            %s, %d Hz, %d channel(s), %d-frame buffer (%.1f ms)\n",
              facts.driver.c_str(), facts.rate, facts.channels, facts.bufferFrames, buffer);
  std::printf("call to mix       median %.1f ms, p99 %.1f ms, worst %.1f ms (%d plays)\n",
              Percentile(toMix, 0.5), Percentile(toMix, 0.99), Percentile(toMix, 1.0), trials);
  std::printf("call to start     median %.1f ms, p99 %.1f ms, worst %.1f ms (one buffer more)\n",
              Percentile(toMix, 0.5) + buffer, Percentile(toMix, 0.99) + buffer,
              Percentile(toMix, 1.0) + buffer);
  std::printf("peak memory       %.1f MB with the kit open, %.1f MB with every sound loaded\n",
              before, loaded);
  return 0;
}
