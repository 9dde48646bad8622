// A log of when each frame ended and whether it was presented, kept when
// KELVARAN_FRAME_LOG names a file and written there at KitEnd. The idle
// benchmark reads it to tell frame rates and intervals.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/kit_sdl.h"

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

bool WriteEntries(std::FILE* file) {
  std::uint64_t kept = std::min<std::uint64_t>(frameLog.frames, FramesKept);
  std::fprintf(file, "# frame-end wall-clock ns, 1 if presented\n");
  for (std::uint64_t frame = frameLog.frames - kept; frame < frameLog.frames; ++frame) {
    const FrameEntry& entry = frameLog.ring[frame % FramesKept];
    std::fprintf(file, "%lld %d\n", static_cast<long long>(entry.endedAt), entry.presented ? 1 : 0);
  }
  return std::fflush(file) == 0 && std::ferror(file) == 0;
}

// Written beside the target and renamed onto it, so a reader never sees
// half a log.
void WriteLog() {
  std::string temporary = frameLog.path + ".tmp" + std::to_string(::getpid());
  std::FILE* file = std::fopen(temporary.c_str(), "w");
  bool written = file != nullptr && WriteEntries(file);
  if (file != nullptr && std::fclose(file) != 0) {
    written = false;
  }
  if (!written || std::rename(temporary.c_str(), frameLog.path.c_str()) != 0) {
    std::remove(temporary.c_str());
    std::fprintf(stderr, "kelvaran: cannot write the frame log %s\n", frameLog.path.c_str());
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
