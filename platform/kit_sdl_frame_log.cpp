// SPDX-License-Identifier: GPL-3.0-or-later
// A log of when each frame ended and whether it was presented, kept when
// the program asks for it and handed over when it is taken. The idle
// benchmark and the window checks count frames by it.
#include "platform/kit_sdl_frame_log.h"

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/kit_host.h"

namespace {

// The most recent frames kept: five minutes at 60 a second. Room for them
// is taken once, so the log never grows while the game runs.
constexpr std::size_t FramesKept = 5 * 60 * 60;

struct FrameLog {
  bool asked = false;
  std::vector<KitFrameEnd> ring;
  std::uint64_t frames = 0;
};

FrameLog frameLog;

std::int64_t WallClockNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

}  // namespace

void KitKeepFrameLog(bool on) { frameLog.asked = on; }

void KitSdlStartFrameLog() {
  bool asked = frameLog.asked;
  frameLog = FrameLog{};
  frameLog.asked = asked;
  if (asked) {
    frameLog.ring.resize(FramesKept);
  }
}

void KitSdlLogFrame(bool presented) {
  if (frameLog.ring.empty()) {
    return;
  }
  frameLog.ring[frameLog.frames % FramesKept] = {WallClockNow(), presented};
  ++frameLog.frames;
}

std::vector<KitFrameEnd> KitTakeFrameLog() {
  std::uint64_t kept = std::min<std::uint64_t>(frameLog.frames, FramesKept);
  std::vector<KitFrameEnd> taken;
  taken.reserve(kept);
  for (std::uint64_t frame = frameLog.frames - kept; frame < frameLog.frames; ++frame) {
    taken.push_back(frameLog.ring[frame % FramesKept]);
  }
  frameLog.frames = 0;
  return taken;
}
