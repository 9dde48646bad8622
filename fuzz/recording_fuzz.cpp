// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: arbitrary bytes as a recording or key script, opened
// as --watch and the replay runner open one (header, cut last line, every
// line checked), played through a run at a time, and summarised as the
// offer to go on with a battle reads it. Any breach of the readers'
// promises aborts, so the fuzzer keeps the input as a crash.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "shell/key_script.h"
#include "shell/recording_file.h"
#include "shell/unfinished_battle.h"

namespace {

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "recording_fuzz: broken: %s\n", what);
  std::abort();
}

// The input as a file, in memory: the readers take a path, and check that
// it names a regular file.
struct MemoryFile {
  int descriptor = memfd_create("recording_fuzz", MFD_CLOEXEC);
  std::string path = "/proc/self/fd/" + std::to_string(descriptor);

  void Hold(const std::uint8_t* data, std::size_t size) const {
    Require(ftruncate(descriptor, 0) == 0 &&
                pwrite(descriptor, data, size, 0) == static_cast<ssize_t>(size),
            "the input could not be put in a file");
  }
};

bool IsGameKey(int code) {
  return std::any_of(std::begin(KitKeyNames), std::end(KitKeyNames),
                     [&](const KitKeyName& key) { return key.code == code; });
}

// Every run handed out is one a line may hold, and its line as the
// recorder writes it reads back as the same run.
void CheckRun(const KeyScriptRun& run) {
  Require(run.frames >= 1 && run.frames <= MaxRunFrames, "a run's frames out of range");
  for (std::size_t i = 0; i < run.keys.size(); ++i) {
    Require(IsGameKey(run.keys[i]), "a key the game does not read");
    Require(std::count(run.keys.begin(), run.keys.end(), run.keys[i]) == 1, "a key named twice");
  }
  Require((run.buttons & ~(KitPointerLeft | KitPointerRight)) == 0, "an unknown button");
  if (run.pointerPlaced) {
    Require(run.pointerX >= -MaxPointerOffset && run.pointerX <= MaxPointerOffset &&
                run.pointerY >= -MaxPointerOffset && run.pointerY <= MaxPointerOffset,
            "a pointer past the furthest off the screen");
  }
  std::istringstream line(FormatKeyScriptRun(run) + "\n");
  KeyScriptReader reader;
  reader.in = &line;
  KeyScriptRun again;
  Require(ReadKeyScriptRun(reader, again), "a run's own line does not read");
  std::vector<int> keys = run.keys;
  std::vector<int> keysAgain = again.keys;
  std::sort(keys.begin(), keys.end());
  std::sort(keysAgain.begin(), keysAgain.end());
  Require(again.frames == run.frames && keysAgain == keys && again.buttons == run.buttons &&
              again.pointerPlaced == run.pointerPlaced &&
              (!run.pointerPlaced ||
               (again.pointerX == run.pointerX && again.pointerY == run.pointerY)),
          "a run's own line reads back as another run");
}

// Played a run at a time as the game plays it: every run sound, and no
// fault where the check found none.
long long PlayThrough(std::istream& in, bool dropCutLine) {
  KeyScriptReader reader;
  reader.in = &in;
  reader.dropCutLine = dropCutLine;
  KeyScriptRun run;
  long long frames = 0;
  while (ReadKeyScriptRun(reader, run)) {
    CheckRun(run);
    frames += run.frames;
  }
  Require(reader.error.empty(), "a fault in playing that the check did not find");
  return frames;
}

// The lines that begin with '#', the most a header can hold.
std::size_t HeaderLines(const std::uint8_t* data, std::size_t size) {
  std::size_t lines = 0;
  for (std::size_t at = 0; at < size; ++at) {
    if ((at == 0 || data[at - 1] == '\n') && data[at] == '#') ++lines;
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const MemoryFile file;
  Require(file.descriptor >= 0, "no file in memory");
  file.Hold(data, size);

  for (bool needHeader : {true, false}) {
    RecordingToPlay recording;
    std::string error;
    if (!OpenRecording(file.path, "1.0.0", needHeader, recording, error)) {
      Require(error.starts_with(file.path + ": "), "a refusal without the file's name");
      continue;
    }
    Require(error.empty(), "a fault given for a recording that opens");
    Require(recording.header.present || !needHeader, "opened without the header it needs");
    // A warning each for an unknown language on any header line, another
    // version and a cut last line.
    Require(recording.warnings.size() <= HeaderLines(data, size) + 1,
            "more warnings than a recording can earn");
    for (const std::string& warning : recording.warnings) {
      Require(warning.starts_with(file.path), "a warning without the file's name");
    }
    long long frames = PlayThrough(recording.stream, recording.header.present);
    // The summary counts the same whole lines.
    if (recording.header.present) {
      RecordingSummary summary = SummariseRecording(file.path);
      Require(summary.ours, "a recording summarised as not ours");
      Require(summary.problem.empty(), "a recording that plays summarised as one that does not");
      Require(summary.frames == frames, "the summary counts other frames than play");
      Require(summary.quitFrames >= 0 && summary.quitFrames <= std::min(2LL, frames),
              "more frames to leave out than there are");
    }
  }

  // As a plain key script from any stream: the check and the reading agree.
  std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream in(text);
  std::string error;
  if (CheckKeyScript(in, error)) {
    Require(error.empty(), "a fault given for a script that checks");
    Require(in.tellg() == 0, "the check did not put the stream back");
    PlayThrough(in, false);
  } else {
    Require(error.starts_with("line "), "a fault that names no line");
  }
  return 0;
}
