// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL2 kit's frame deadlines on a fake clock: an even 60 a second
// that never drifts, catching up after a short stall, starting afresh
// after a long one.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/kit_sdl.h"

namespace {

constexpr std::int64_t Second = 1'000'000'000;
constexpr std::int64_t Millisecond = 1'000'000;
// 1/60 s rounds to either of these.
constexpr std::int64_t ShortFrame = 16'666'666;
constexpr std::int64_t LongFrame = 16'666'667;
// An arbitrary monotonic-clock reading to start from.
constexpr std::int64_t Boot = 987'654'321'012'345;

TEST(FrameClock, FirstDeadlineIsOneFrameAway) {
  KitSdlFrameClock clock;
  EXPECT_EQ(KitSdlNextDeadline(clock, Boot), Boot + ShortFrame);
}

TEST(FrameClock, NoDriftOverTenThousandFrames) {
  KitSdlFrameClock clock;
  std::int64_t now = Boot;
  std::int64_t previous = KitSdlNextDeadline(clock, now);
  std::uint32_t noise = 12345;
  for (int frame = 2; frame <= 10'000; ++frame) {
    // Each frame wakes up to 3 ms late and works up to 4 ms more before
    // asking for the next deadline.
    noise = noise * 1'103'515'245u + 12'345u;
    now = previous + static_cast<std::int64_t>(noise % (7 * Millisecond));
    std::int64_t deadline = KitSdlNextDeadline(clock, now);
    ASSERT_TRUE(deadline - previous == ShortFrame || deadline - previous == LongFrame)
        << "frame " << frame << ": " << deadline - previous << " ns";
    previous = deadline;
  }
  // 10,000 frames are 166.666... s; the rounding never adds up.
  EXPECT_EQ(previous, Boot + 10'000 * Second / 60);
}

TEST(FrameClock, ShortStallIsCaughtUp) {
  KitSdlFrameClock clock;
  std::int64_t first = KitSdlNextDeadline(clock, Boot);
  // Four frames late: the deadlines stay on the grid, the missed ones
  // already past, so those frames run at once.
  std::int64_t late = first + 4 * LongFrame;
  for (int frame = 2; frame <= 5; ++frame) {
    std::int64_t deadline = KitSdlNextDeadline(clock, late);
    EXPECT_EQ(deadline, Boot + frame * Second / 60);
    EXPECT_LE(deadline, late);
  }
  std::int64_t caughtUp = KitSdlNextDeadline(clock, late);
  EXPECT_EQ(caughtUp, Boot + 6 * Second / 60);
  EXPECT_GT(caughtUp, late);
}

TEST(FrameClock, LongStallStartsAfresh) {
  KitSdlFrameClock clock;
  std::int64_t first = KitSdlNextDeadline(clock, Boot);
  // More than five frames behind the next deadline: the missed frames are
  // dropped, this one is due now and the next a frame later.
  std::int64_t late = first + ShortFrame + 5 * LongFrame + 1;
  EXPECT_EQ(KitSdlNextDeadline(clock, late), late);
  EXPECT_EQ(KitSdlNextDeadline(clock, late), late + ShortFrame);
  EXPECT_EQ(KitSdlNextDeadline(clock, late + 3 * Millisecond), late + 2 * Second / 60);
}

}  // namespace
