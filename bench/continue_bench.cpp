// SPDX-License-Identifier: GPL-3.0-or-later
// continue_bench [--keys FILE] [--frames N] [--runs N]
//
// Times going on with a battle left unfinished: from the player's choice
// to the frame it stopped on, shown, for a battle of N frames (20,000
// unless told), through the real SDL kit. The battle is the key script's
// (a recorded battle) cut short and, past its end, left idle. Reports each
// run and their median. Run it from a folder holding image/ and txt/.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/kit_sdl.h"
#include "shell/continuing.h"
#include "shell/frame_loop.h"
#include "shell/key_script.h"
#include "shell/recording.h"
#include "shell/recording_file.h"
#include "shell/unfinished_battle.h"

namespace {

using Clock = std::chrono::steady_clock;

// The script's frames up to count, then idle ones, as a recording whose
// battle began and never ended.
std::string LongRecording(std::ifstream& script, long long count) {
  std::string text = FormatRecordingHeader(KELVARAN_VERSION, 1);
  KeyScriptReader reader;
  reader.in = &script;
  KeyScriptRun run;
  long long frames = 0;
  while (frames < count && ReadKeyScriptRun(reader, run)) {
    // The script's end plays the battle's last strike: stop well short.
    if (frames + run.frames > count - 2000) break;
    frames += run.frames;
    text += FormatKeyScriptRun(run) + "\n";
    if (frames == 1) text += "# turn 1\n";
  }
  text += std::to_string(count - frames) + " -\n";
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  std::string keysPath = KELVARAN_BENCH_SCRIPT;
  long long frames = 20000;
  int runs = 5;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--keys") == 0) keysPath = argv[i + 1];
    if (std::strcmp(argv[i], "--frames") == 0) frames = std::atoll(argv[i + 1]);
    if (std::strcmp(argv[i], "--runs") == 0) runs = std::atoi(argv[i + 1]);
  }
  std::ifstream script(keysPath);
  if (!script) {
    std::fprintf(stderr, "continue_bench: %s cannot be read\n", keysPath.c_str());
    return 2;
  }
  std::string recording = LongRecording(script, frames);
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                 ("kelvaran-continue-bench-" + std::to_string(::getpid()));
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "2026-01-01T00-00-00.kvr") << recording;
    std::string why;
    FindUnfinishedBattle(folder, KELVARAN_VERSION, why);
    if (!Unfinished.offered) {
      std::fprintf(stderr, "continue_bench: the battle is not offered: %s\n", why.c_str());
      return 1;
    }
    if (!StartGame(std::nullopt)) {
      std::fprintf(stderr, "continue_bench: the game did not start\n");
      return 1;
    }
    Clock::time_point began = Clock::now();
    FrameOutcome outcome = ContinueBattle();
    double took = std::chrono::duration<double, std::milli>(Clock::now() - began).count();
    StopRecording(false);
    EndGame();
    if (outcome != FrameOutcome::Played) {
      std::fprintf(stderr, "continue_bench: the battle did not go on\n");
      return 1;
    }
    times.push_back(took);
    std::printf("run %d: %.1f ms\n", run + 1, took);
  }
  std::filesystem::remove_all(folder);
  std::sort(times.begin(), times.end());
  std::printf("going on with a battle of %lld frames: median %.1f ms (target 500 ms)\n", frames,
              times[times.size() / 2]);
  return 0;
}
