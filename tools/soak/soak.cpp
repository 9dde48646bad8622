// SPDX-License-Identifier: GPL-3.0-or-later
// kelvaran-soak [--frames N] [--seeds K] [--first-seed S] [--data DIR]
//
// Plays the real game loop on the recording kit with random keys and mouse
// for N frames in all, split across K key streams, restarting every battle
// that ends. The field's rules are checked after every frame; memory must stay
// flat.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/input.h"
#include "core/scene.h"
#include "platform/kit_record.h"
#include "shell/assets.h"
#include "shell/command_line.h"
#include "shell/frame_loop.h"
#include "shell/messages.h"
#include "testsupport/heap.h"
#include "testsupport/invariants.h"
#include "testsupport/random_play.h"
#include "testsupport/session.h"
#include "turn/enemy_phase.h"
#include "turn/menu.h"
#include "turn/player_phase.h"
#include "units/unit_draw.h"

namespace {

// Defaults for the command line. main copies seeds and firstSeed through long long variables
// because whole-number options store long long.
struct SoakOptions {
  long long frames = 100000;
  unsigned seeds = 4;
  unsigned firstSeed = 1;
  std::string data;
};

// Growth of the peak RSS allowed between the first tenth of the run and its
// end: allocator slack, not a leak, which would grow with the frame count.
constexpr long MemoryToleranceKb = 1024;
// No counter of the game has a reason to come near this in any battle.
constexpr double CounterSanityLimit = 1e6;

// One chance in this many to confirm the quit entry when it is lit, so
// long battles, and some won ones, come up too.
constexpr unsigned QuitOdds = 50;

// The highest value each watched counter has reached across all streams. Only the five integer
// ones are checked against CounterSanityLimit.
struct CounterPeaks {
  std::int32_t sceneTimer = 0;
  std::int32_t focusTimer = 0;
  std::int32_t walkFrameCounter = 0;
  std::int32_t arrowTimer = 0;
  std::int32_t keyHold = 0;
  double cursorBlink = 0;
  double menuBlink = 0;
};

// Totals across every stream. scenes marks which scene ids from 0 to 17 a still-running frame
// ended in.
struct SoakTally {
  long long frames = 0;
  long long battles = 0;
  long long won = 0;
  long long lost = 0;
  long long quit = 0;
  bool scenes[18] = {};
  CounterPeaks peaks;
};

struct MemorySample {
  long peakKb = 0;
  long residentKb = 0;
  long long heapBytes = 0;
};

MemorySample SampleMemory() {
  MemorySample sample;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // ru_maxrss is the process's high-water mark, counted in kilobytes on Linux.
  sample.peakKb = usage.ru_maxrss;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    long pages = 0;
    long resident = 0;
    // statm's first two fields are total and resident pages. Resident KB is pages × page size /
    // 1024, so 3000 pages of 4096 bytes give 12000 KB.
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) == 2) {
      sample.residentKb = resident * (sysconf(_SC_PAGESIZE) / 1024);
    }
    std::fclose(statm);
  }
  sample.heapBytes = HeapInUse();
  return sample;
}

void PrintMemory(const char* when, const MemorySample& sample) {
  std::printf("  %-10s peak RSS %7.1f MB, RSS %7.1f MB, heap in use %lld bytes\n", when,
              sample.peakKb / 1024.0, sample.residentKb / 1024.0, sample.heapBytes);
}

bool StartBattle(unsigned keySeed, long long battle) {
  // Each battle starts from a fresh recording kit with logging off, since the soak prints no
  // trace.
  RecordReset();
  RecordSetLogging(false);
  // Distinct strike rolls for every battle of every key stream.
  unsigned gameSeed = keySeed * 1000003u + static_cast<unsigned>(battle);
  if (!StartGame(gameSeed)) {
    if (!LoadRefusal.empty()) Say(LoadRefusal);
    return false;
  }
  ArrangeRandomBattle(battle);
  return true;
}

void NotePeaks(CounterPeaks& peaks) {
  peaks.sceneTimer = std::max(peaks.sceneTimer, SceneTimer);
  peaks.focusTimer = std::max(peaks.focusTimer, FocusTimer);
  peaks.walkFrameCounter = std::max(peaks.walkFrameCounter, WalkFrameCounter);
  peaks.arrowTimer = std::max(peaks.arrowTimer, ArrowTimer);
  // Only the keys the random player can press are checked for hold length.
  for (int key : RandomKeyChoices) peaks.keyHold = std::max(peaks.keyHold, KeyHoldCounters[key]);
  peaks.cursorBlink = std::max(peaks.cursorBlink, Cursor.blink);
  peaks.menuBlink = std::max(peaks.menuBlink, Menu.blinkTimer);
}

// Names the first counter over the limit, in a fixed order, or gives empty when none is. The blink
// peaks are only printed, not checked.
std::string RunawayCounter(const CounterPeaks& peaks) {
  if (peaks.sceneTimer > CounterSanityLimit) return "SceneTimer";
  if (peaks.focusTimer > CounterSanityLimit) return "FocusTimer";
  if (peaks.walkFrameCounter > CounterSanityLimit) return "WalkFrameCounter";
  if (peaks.arrowTimer > CounterSanityLimit) return "ArrowTimer";
  if (peaks.keyHold > CounterSanityLimit) return "KeyHoldCounters";
  return {};
}

// One key stream: random presses of every key but Escape and of the mouse
// buttons, held a few frames, with the pointer moved about.
bool PlayStream(unsigned keySeed, long long frames, long long framesBefore, long long tenthMark,
                SoakTally& tally, MemorySample& atTenth) {
  RandomPlayer player;
  player.random.seed(keySeed);
  player.quitOdds = QuitOdds;
  // Battle numbers start at the stream's key seed and go up by one at each restart. Together with
  // keySeed they pick the game seed and the arranged battle.
  long long battle = keySeed;
  if (!StartBattle(keySeed, battle)) {
    std::fprintf(stderr, "kelvaran-soak: the game did not start (seed %u)\n", keySeed);
    return false;
  }
  ++tally.battles;
  for (long long frame = 0; frame < frames; ++frame) {
    // Taken once, when the frame count across all streams reaches the mark. With 100000 frames
    // over 4 streams of 25000, that is frame 10000 of the first stream.
    if (framesBefore + frame == tenthMark) atTenth = SampleMemory();
    const std::vector<int>& held = NextKeys(player);
    // Queues one frame of keys at a time, so the kit never holds more than the frame about to run.
    RecordQueueKeys(1, held, player.pointer);
    bool running = RunFrame();
    ++tally.frames;
    if (!running) {
      // A stopped game counts by the scene it stopped in: clear is won, game over is lost, and
      // anything else is quit. The battle then restarts, and the checks are skipped for that
      // frame.
      if (SceneId == SceneGameClear) {
        ++tally.won;
      } else if (SceneId == SceneGameOver) {
        ++tally.lost;
      } else {
        ++tally.quit;
      }
      EndGame();
      if (!StartBattle(keySeed, ++battle)) {
        std::fprintf(stderr, "kelvaran-soak: the game did not start (seed %u)\n", keySeed);
        return false;
      }
      ++tally.battles;
      continue;
    }
    // Keeps the index inside the tally's 18 slots.
    if (SceneId >= 0 && SceneId < 18) tally.scenes[SceneId] = true;
    NotePeaks(tally.peaks);
    std::string broken = BrokenInvariant();
    // A runaway counter is looked for only when the invariants hold. Either fault ends the stream
    // and prints its seed, battle, frame and scene.
    if (broken.empty()) broken = RunawayCounter(tally.peaks);
    if (!broken.empty()) {
      std::fprintf(stderr, "kelvaran-soak: %s (seed %u, battle %lld, frame %lld, scene %d)\n",
                   broken.c_str(), keySeed, battle, frame, static_cast<int>(SceneId));
      EndGame();
      return false;
    }
  }
  EndGame();
  return true;
}

constexpr const char* Help =
    "usage: kelvaran-soak [--frames N] [--seeds K] [--first-seed S] [--data DIR]\n"
    "Plays the game loop on the recording kit with random keys and mouse, N\n"
    "frames in all (default 100000), split across K key streams seeded S, S+1,\n"
    "... (default 4 from 1), checking the field's rules every frame and memory\n"
    "at the end. DIR holds image/ and txt/ (default: the current folder if it\n"
    "does, else a temporary open 25 x 24 field). Exit status 0 when all held, 1\n"
    "when something broke, 2 for a bad command line.\n";

bool HoldsGameData(const std::filesystem::path& folder) {
  // Data counts as present when txt/map02.txt is a file and image/ is a folder.
  return std::filesystem::is_regular_file(folder / "txt" / "map02.txt") &&
         std::filesystem::is_directory(folder / "image");
}

}  // namespace

int main(int argc, char** argv) {
  SoakOptions options;
  // High bounds from the table keep these within unsigned: seeds from 1 to 2^20.
  long long seeds = options.seeds;
  long long firstSeed = options.firstSeed;
  const CommandOption table[] = {
      HelpOption,
      {.longName = "frames",
       .valueName = "N",
       .kind = OptionKind::Whole,
       .low = 1,
       .high = 1LL << 50,
       .whole = &options.frames},
      {.longName = "seeds",
       .valueName = "K",
       .kind = OptionKind::Whole,
       .low = 1,
       .high = 1 << 20,
       .whole = &seeds},
      SeedOption(&firstSeed, "first-seed", "S"),
      {.longName = "data", .valueName = "DIR", .kind = OptionKind::Text, .text = &options.data},
  };
  const CommandLineRules line{"kelvaran-soak", Help, "", table};
  if (std::optional<int> status = ReadCommandLine(line, argc, argv)) return *status;
  options.seeds = static_cast<unsigned>(seeds);
  options.firstSeed = static_cast<unsigned>(firstSeed);

  // Made only when neither --data nor the current folder holds data, and kept until main returns.
  std::unique_ptr<GameDir> openField;
  if (!options.data.empty()) {
    std::error_code error;
    // --data changes the working folder, so later loads and the HoldsGameData(".") check read from
    // it.
    std::filesystem::current_path(options.data, error);
    if (error || !HoldsGameData(".")) {
      return RefuseCommandLine(line, "option --data: " + Quoted(options.data) +
                                         ": not a folder holding image/ and txt/map02.txt");
    }
    std::printf("data: %s\n", options.data.c_str());
  } else if (HoldsGameData(".")) {
    std::printf("data: the current folder\n");
  } else {
    openField = std::make_unique<GameDir>();
    std::printf("data: a temporary open 25 x 24 field\n");
  }

  SoakTally tally;
  MemorySample start = SampleMemory();
  MemorySample atTenth;
  // For 100000 frames the mark is 10000. With fewer than 10 frames it is 0, so the sample is taken
  // at the very first frame.
  long long tenthMark = options.frames / 10;
  auto began = std::chrono::steady_clock::now();
  bool held = true;
  long long framesBefore = 0;
  // The loop stops at the first stream that fails.
  for (unsigned k = 0; k < options.seeds && held; ++k) {
    // Splits the frames evenly, with earlier streams taking the remainder: 10 frames over 4
    // streams give 3, 3, 2, 2.
    long long share = options.frames / options.seeds + (k < options.frames % options.seeds ? 1 : 0);
    held = PlayStream(options.firstSeed + k, share, framesBefore, tenthMark, tally, atTenth);
    framesBefore += share;
  }
  std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;
  MemorySample end = SampleMemory();
  // When the mark was never reached, the end sample is used for it, so the growth reads 0.
  if (atTenth.peakKb == 0) atTenth = end;

  std::printf("frames %lld, seeds %u (%u..%u), battles %lld (won %lld, lost %lld, quit %lld)\n",
              tally.frames, options.seeds, options.firstSeed, options.firstSeed + options.seeds - 1,
              tally.battles, tally.won, tally.lost, tally.quit);
  std::printf("time %.1f s, %.0f frames/s\n", took.count(),
              took.count() > 0 ? static_cast<double>(tally.frames) / took.count() : 0.0);
  std::printf("memory:\n");
  PrintMemory("start", start);
  PrintMemory("after 10%", atTenth);
  PrintMemory("end", end);
  const CounterPeaks& peaks = tally.peaks;
  std::printf(
      "counter peaks: SceneTimer %d, FocusTimer %d, WalkFrameCounter %d, ArrowTimer %d, "
      "key hold %d, cursor blink %.1f, menu blink %.1f\n",
      peaks.sceneTimer, peaks.focusTimer, peaks.walkFrameCounter, peaks.arrowTimer, peaks.keyHold,
      peaks.cursorBlink, peaks.menuBlink);
  std::string unseen;
  for (int scene = 0; scene < 18; ++scene) {
    // Scene 6 is left out of the unseen list.
    if (scene != 6 && !tally.scenes[scene]) unseen += " " + std::to_string(scene);
  }
  std::printf("scenes never reached:%s\n", unseen.empty() ? " none" : unseen.c_str());

  // Broken rules are reported before memory is judged, and give status 1.
  if (!held) {
    std::printf("FAILED: the field's rules broke (see above)\n");
    return 1;
  }
  // Measured from the peak at the tenth mark rather than from the start. For example, a peak of
  // 51200 KB then 51800 KB is 600 KB, within the 1024 KB allowed.
  long growth = end.peakKb - atTenth.peakKb;
  // Under the sanitizer the growth is printed but does not fail the run.
  if (UnderAddressSanitizer) {
    // The sanitizer's quarantine holds freed memory back, so RSS climbs
    // until it is full; leaks are LeakSanitizer's business there.
    std::printf("memory: not judged under AddressSanitizer (peak grew %ld KB)\n", growth);
  } else if (growth > MemoryToleranceKb) {
    std::printf("FAILED: peak RSS grew %ld KB after the first 10%% of frames\n", growth);
    return 1;
  } else {
    std::printf("memory: flat (peak grew %ld KB after the first 10%% of frames)\n", growth);
  }
  return 0;
}
