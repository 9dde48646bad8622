// SPDX-License-Identifier: GPL-3.0-or-later
// A key script is played as it is read: the heap in use must not grow with
// the script's length, nor with the length of a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>

#include "platform/kit.h"
#include "platform/kit_record.h"
#include "testsupport/game_dir.h"
#include "testsupport/heap.h"
#include "tools/replay/replay.h"

namespace {

std::string ScriptLines(int count) {
  std::string text = "# a long game\n";
  for (int i = 0; i < count; ++i) text += i % 2 == 0 ? "2 Z Up\n" : "1 -  # let go\n";
  return text;
}

struct HeapUse {
  // Most bytes in use above the start at any point measured.
  long long peak = 0;
  long long frames = 0;
};

// Checks the script, then feeds it to the recording kit as the replay runner
// does, reading each frame's keys as a frame would; the heap is measured
// after every step.
HeapUse ReplayedHeap(const std::string& path, long long framesToRead) {
  RecordReset();
  RecordSetLogging(false);
  std::ifstream in(path);
  HeapUse use;
  long long start = HeapInUse();
  auto measure = [&] { use.peak = std::max(use.peak, HeapInUse() - start); };
  std::string error;
  EXPECT_TRUE(CheckKeyScript(in, error)) << error;
  measure();
  KeyScriptReader reader;
  reader.in = &in;
  std::uint8_t keys[256];
  while (use.frames < framesToRead) {
    TopUpRecordKeys(reader);
    measure();
    if (!RecordKeysQueued()) break;
    KitReadKeyboard(keys);
    ++use.frames;
  }
  measure();
  return use;
}

constexpr long long EveryFrame = 1LL << 62;
// Allocator rounding, not a per-line cost: a hundred times the lines held
// would take a hundred times this much.
constexpr long long SlackBytes = 1024;

TEST(KeyScriptMemory, AHundredTimesTheLinesTakeNoMoreHeap) {
  GameDir dir;
  dir.WriteFile("short.keys", ScriptLines(1'000));
  dir.WriteFile("long.keys", ScriptLines(100'000));
  HeapUse shortScript = ReplayedHeap("short.keys", EveryFrame);
  HeapUse longScript = ReplayedHeap("long.keys", EveryFrame);
  EXPECT_EQ(shortScript.frames, 1'500);
  EXPECT_EQ(longScript.frames, 150'000);
  EXPECT_LE(longScript.peak, shortScript.peak + SlackBytes)
      << "1,000 lines: " << shortScript.peak << " bytes; 100,000 lines: " << longScript.peak;
}

TEST(KeyScriptMemory, ATenMillionFrameRunCostsWhatOneFrameDoes) {
  GameDir dir;
  dir.WriteFile("one.keys", "1 Right\n1 -\n");
  dir.WriteFile("ten_million.keys", "10000000 Right\n1 -\n");
  // The first thousand frames of the long run are enough to see its cost.
  HeapUse one = ReplayedHeap("one.keys", 1'000);
  HeapUse tenMillion = ReplayedHeap("ten_million.keys", 1'000);
  EXPECT_EQ(one.frames, 2);
  EXPECT_EQ(tenMillion.frames, 1'000);
  EXPECT_LE(tenMillion.peak, one.peak + SlackBytes)
      << "1 frame: " << one.peak << " bytes; 10,000,000 frames: " << tenMillion.peak;
}

}  // namespace
