// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/input.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Feeds KeyRight held or up one frame at a time and returns the 1-based frames on which
// KeyRepeatFires is true; the counters are reset first, so each call starts from all keys up.
std::vector<int> FramesThatAct(const std::vector<bool>& held) {
  ResetKeyHoldCounters();
  std::uint8_t keys[256] = {};
  std::vector<int> acted;
  for (std::size_t frame = 0; frame < held.size(); ++frame) {
    keys[KeyRight] = held[frame] ? 1 : 0;
    UpdateKeyHoldCounters(keys);
    if (KeyRepeatFires(KeyRight)) acted.push_back(static_cast<int>(frame) + 1);
  }
  return acted;
}

TEST(KeyRepeat, ActsOnceAtOnceThenAfterThirtyThenEveryFive) {
  EXPECT_EQ(FramesThatAct(std::vector<bool>(40, true)), (std::vector<int>{1, 31, 36}));
  EXPECT_EQ(FramesThatAct(std::vector<bool>(51, true)), (std::vector<int>{1, 31, 36, 41, 46, 51}));
}

// held[33] is frame 34: let go there, frame 35 is a fresh press and acts at once, and the old
// beat's frame 36 does not come.
TEST(KeyRepeat, ReleasedForOneFrameRestarts) {
  std::vector<bool> held(45, true);
  held[33] = false;
  EXPECT_EQ(FramesThatAct(held), (std::vector<int>{1, 31, 35}));
}

TEST(KeyHoldCounters, CountHeldFramesAndDropToZero) {
  ResetKeyHoldCounters();
  std::uint8_t keys[256] = {};
  keys[KeyZ] = 1;
  for (int i = 0; i < 3; ++i) UpdateKeyHoldCounters(keys);
  EXPECT_EQ(KeyHoldCounters[KeyZ], 3);
  EXPECT_EQ(KeyHoldCounters[KeyX], 0);
  keys[KeyZ] = 0;
  UpdateKeyHoldCounters(keys);
  EXPECT_EQ(KeyHoldCounters[KeyZ], 0);
}

TEST(KeyHoldCounters, AKeyHeldForeverNeverOverflowsNorChangesTheRepeatBeat) {
  ResetKeyHoldCounters();
  std::uint8_t keys[256] = {};
  keys[KeyDown] = 1;
  KeyHoldCounters[KeyDown] = 2'000'000'000 - 7;
  std::vector<int> acted;
  for (int frame = 0; frame < 30; ++frame) {
    UpdateKeyHoldCounters(keys);
    // Staying above 30 on every frame shows the counter neither wraps to a negative nor falls back
    // into the first press's range.
    ASSERT_GT(KeyHoldCounters[KeyDown], 30);
    if (KeyRepeatFires(KeyDown)) acted.push_back(frame);
  }
  // The counter passes the ceiling on frame 7; the beat goes on unbroken.
  EXPECT_EQ(acted, (std::vector<int>{2, 7, 12, 17, 22, 27}));
}

TEST(InputLatch, FreedOnlyWhenConfirmAndCancelAreBothUp) {
  ResetKeyHoldCounters();
  struct Case {
    int confirm, cancel, latchAfter;
  };
  // Each case gives the confirm and cancel counters and the latch expected after; only both at
  // zero frees it.
  for (Case c : {Case{1, 0, 1}, Case{0, 1, 1}, Case{3, 3, 1}, Case{0, 0, 0}}) {
    // Set before each case, so only a freed latch can read 0.
    InputLatch = 1;
    KeyHoldCounters[KeyConfirm] = c.confirm;
    KeyHoldCounters[KeyCancel] = c.cancel;
    ReleaseInputLatchWhenKeysUp();
    EXPECT_EQ(InputLatch, c.latchAfter) << c.confirm << "," << c.cancel;
  }
}

}  // namespace
