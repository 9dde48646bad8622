// SPDX-License-Identifier: GPL-3.0-or-later
// battle_bench [--keys FILE] [--seed N] [--frames-out FILE]
//
// Plays a recorded battle through the real SDL kit with no frame pacing and
// reports frames per second, mean and 99th percentile frame time, the time
// from start to the first presented frame, and peak memory. Run it from a
// folder holding image/ and txt/ (the build folder). It draws with SDL's
// software renderer on the dummy video driver unless SDL_VIDEODRIVER says
// otherwise.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/scene.h"
#include "platform/kit_sdl.h"
#include "shell/frame_loop.h"
#include "shell/input_source.h"
#include "shell/key_script.h"

using Clock = std::chrono::steady_clock;

static double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

static double Percentile(const std::vector<double>& sorted, double q) {
  if (sorted.empty()) return 0.0;
  auto index = static_cast<std::size_t>(q * static_cast<double>(sorted.size()));
  return sorted[std::min(sorted.size() - 1, index)];
}

int main(int argc, char** argv) {
  Clock::time_point begin = Clock::now();
  std::string keysPath = KELVARAN_BENCH_SCRIPT;
  unsigned seed = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--keys") == 0) keysPath = argv[i + 1];
    if (std::strcmp(argv[i], "--seed") == 0) seed = static_cast<unsigned>(std::atol(argv[i + 1]));
  }
  std::ifstream file(keysPath);
  std::string error = "cannot be read";
  if (!file || !CheckKeyScript(file, error)) {
    std::fprintf(stderr, "battle_bench: %s: %s\n", keysPath.c_str(), error.c_str());
    return 2;
  }
  // SDL's dummy driver draws with the software renderer into memory.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);

  KitSdlSetPacing(false);
  UseRecordedInput(file, false);

  bool running = StartGame(seed);
  double firstFrame = Milliseconds(Clock::now() - begin);
  std::vector<double> times;
  // The slowest frames by scene, to tell where time goes.
  std::vector<double> byScene[18];
  Clock::time_point loopStart = Clock::now();
  while (running && FrameInputLeft()) {
    std::int32_t scene = SceneId;
    Clock::time_point t = Clock::now();
    running = RunFrame();
    times.push_back(Milliseconds(Clock::now() - t));
    if (scene >= 0 && scene < 18) byScene[scene].push_back(times.back());
  }
  double total = Milliseconds(Clock::now() - loopStart);
  std::int32_t lastScene = SceneId;
  EndGame();

  std::vector<double> sorted = times;
  std::sort(sorted.begin(), sorted.end());
  double mean = 0;
  for (double t : times) mean += t;
  mean /= times.empty() ? 1 : static_cast<double>(times.size());
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("frames            %zu (ended in scene %d)\n", times.size(), lastScene);
  std::printf("frames per second %.0f\n", times.size() / (total / 1000.0));
  std::printf("frame time        mean %.3f ms, median %.3f ms, p99 %.3f ms, max %.3f ms\n", mean,
              Percentile(sorted, 0.5), Percentile(sorted, 0.99),
              sorted.empty() ? 0.0 : sorted.back());
  std::printf("first frame       %.1f ms after start\n", firstFrame);
  std::printf("peak memory       %.1f MB\n", usage.ru_maxrss / 1024.0);
  for (int scene = 0; scene < 18; ++scene) {
    std::vector<double>& list = byScene[scene];
    if (list.empty()) continue;
    std::sort(list.begin(), list.end());
    std::printf("  scene %2d: %5zu frames, median %.3f ms, p99 %.3f ms\n", scene, list.size(),
                Percentile(list, 0.5), Percentile(list, 0.99));
  }
  return 0;
}
