// The trace of the SDL2 kit's calls. When KELVARAN_KIT_TRACE names a file,
// every kit call is written there as the recording kit logs it, so a game
// played in the window can be compared call for call with its replay.
// Unasked, each call costs one test of a flag.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/kit_sdl.h"
#include "platform/kit_sdl_parts.h"
#include "platform/kit_trace.h"

namespace {

constexpr const char* TraceSetting = "KELVARAN_KIT_TRACE";

struct KitSdlTraceFile {
  // The setting is read at the first call, before the window opens.
  bool looked = false;
  std::string path;
  std::FILE* file = nullptr;
  KitTraceImages images;
  KitTraceSounds sounds;
};

KitSdlTraceFile trace;

}  // namespace

bool KitSdlTracing() {
  if (!trace.looked) {
    trace.looked = true;
    const char* path = std::getenv(TraceSetting);
    if (path != nullptr && path[0] != '\0') {
      trace.path = path;
      trace.file = std::fopen(path, "w");
      if (trace.file == nullptr) {
        KitSdlWarn("cannot write the kit trace " + trace.path + ": " + std::strerror(errno));
      }
    }
  }
  return trace.file != nullptr;
}

void KitSdlTrace(const std::string& line) {
  std::fputs(line.c_str(), trace.file);
  std::fputc('\n', trace.file);
}

KitTraceImages& KitSdlTracedImages() { return trace.images; }

KitTraceSounds& KitSdlTracedSounds() { return trace.sounds; }

void KitSdlStopTrace() {
  if (trace.file == nullptr) {
    return;
  }
  bool failed = std::ferror(trace.file) != 0;
  if (std::fclose(trace.file) != 0 || failed) {
    KitSdlWarn("cannot write the kit trace " + trace.path);
  }
  trace.file = nullptr;
}
