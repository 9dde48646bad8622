// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/kit_files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kit_host.h"
#include "shell/atomic_file.h"
#include "shell/messages.h"

namespace {

constexpr const char* TraceSetting = "KELVARAN_KIT_TRACE";
constexpr const char* FrameLogSetting = "KELVARAN_FRAME_LOG";

// State that StartKitFiles, WriteKitTrace and EndKitFiles share: an empty path means the
// environment did not ask for that file, and a null trace makes WriteKitTrace drop what it is
// given.
struct KitFiles {
  std::string tracePath;
  std::FILE* trace = nullptr;
  std::string frameLogPath;
};

KitFiles Files;

std::string Setting(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// A comment line, then one line a frame: an end at 1500 ns that was presented gives "1500 1". The
// reserve guesses 24 bytes a line.
std::string FormatFrameLog(const std::vector<KitFrameEnd>& frames) {
  std::string text = "# frame-end wall-clock ns, 1 if presented\n";
  text.reserve(text.size() + frames.size() * 24);
  for (const KitFrameEnd& frame : frames) {
    text += std::to_string(frame.endedAt) + (frame.presented ? " 1\n" : " 0\n");
  }
  return text;
}

}  // namespace

void StartKitFiles() {
  // Reset first, so nothing from an earlier start carries over.
  Files = KitFiles{};
  Files.tracePath = Setting(TraceSetting);
  if (!Files.tracePath.empty()) {
    Files.trace = std::fopen(Files.tracePath.c_str(), "w");
    if (Files.trace == nullptr) {
      Warn("cannot write the kit trace " + Files.tracePath + ": " + std::strerror(errno));
    }
  }
  // The kit traces only while a file is open for its lines, so a failed open also turns tracing
  // off.
  KitTraceCalls(Files.trace != nullptr);
  Files.frameLogPath = Setting(FrameLogSetting);
  KitKeepFrameLog(!Files.frameLogPath.empty());
}

void WriteKitTrace(std::string_view lines) {
  if (Files.trace != nullptr) std::fwrite(lines.data(), 1, lines.size(), Files.trace);
}

void EndKitFiles() {
  std::vector<KitFrameEnd> frames = KitTakeFrameLog();
  std::string reason;
  // A kit that never opened its window has no frames to give.
  if (!Files.frameLogPath.empty() && !frames.empty() &&
      !WriteFileAtomically(Files.frameLogPath, FormatFrameLog(frames), reason)) {
    Warn(reason + "; the frame log is lost");
  }
  if (Files.trace != nullptr) {
    // The error flag is read before fclose, since the stream cannot be asked once closed; it
    // catches a failure in any earlier fwrite.
    bool failed = std::ferror(Files.trace) != 0;
    if (std::fclose(Files.trace) != 0 || failed) {
      Warn("cannot write the kit trace " + Files.tracePath);
    }
  }
  KitTraceCalls(false);
  KitKeepFrameLog(false);
  Files = KitFiles{};
}
