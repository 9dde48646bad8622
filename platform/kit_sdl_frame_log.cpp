// A log of when each frame ended and whether it was presented, kept when
// KELVARAN_FRAME_LOG names a file and written there at KitEnd. The idle
// benchmark reads it to tell frame rates and intervals.
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/kit_sdl.h"
#include "platform/kit_sdl_parts.h"

namespace {

constexpr const char* FrameLogSetting = "KELVARAN_FRAME_LOG";
// The most recent frames kept: five minutes at 60 a second. Room for them
// is taken once, so the log never grows while the game runs.
constexpr std::size_t FramesKept = 5 * 60 * 60;

struct FrameEntry {
  // Wall-clock time, so a script can match it with `date +%s%N`.
  std::int64_t endedAt;
  bool presented;
};

struct FrameLog {
  std::string path;
  std::vector<FrameEntry> ring;
  std::uint64_t frames = 0;
};

FrameLog frameLog;

std::int64_t WallClockNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

std::string FormatEntries() {
  std::uint64_t kept = std::min<std::uint64_t>(frameLog.frames, FramesKept);
  std::string text = "# frame-end wall-clock ns, 1 if presented\n";
  text.reserve(text.size() + kept * 24);
  for (std::uint64_t frame = frameLog.frames - kept; frame < frameLog.frames; ++frame) {
    const FrameEntry& entry = frameLog.ring[frame % FramesKept];
    text += std::to_string(entry.endedAt) + (entry.presented ? " 1\n" : " 0\n");
  }
  return text;
}

void WriteLog() {
  std::string reason;
  if (!KitSdlWriteFileAtomically(frameLog.path, FormatEntries(), reason)) {
    KitSdlWarn(reason + "; the frame log is lost");
  }
}

}  // namespace

void KitSdlStartFrameLog() {
  const char* path = std::getenv(FrameLogSetting);
  frameLog = FrameLog{};
  if (path != nullptr && path[0] != '\0') {
    frameLog.path = path;
    frameLog.ring.resize(FramesKept);
  }
}

void KitSdlLogFrame(bool presented) {
  if (frameLog.path.empty()) {
    return;
  }
  frameLog.ring[frameLog.frames % FramesKept] = {WallClockNow(), presented};
  ++frameLog.frames;
}

void KitSdlStopFrameLog() {
  if (!frameLog.path.empty()) {
    WriteLog();
  }
  frameLog = FrameLog{};
}
