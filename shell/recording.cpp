// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/recording.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>
#include <vector>

#include "platform/kit.h"
#include "shell/key_script.h"
#include "shell/messages.h"
#include "shell/recording_file.h"
#include "shell/recording_folder.h"

namespace {

// Runs started in the same second are numbered; this many is surely a loop.
constexpr int MostRunsPerSecond = 100;

struct Recorder {
  // -1 while not recording.
  int file = -1;
  std::filesystem::path path;
  // Whole lines not yet written.
  std::string pending;
  // The run being counted; it has no frames yet when frames is 0.
  KeyScriptRun run;
  // Where the lines written so far leave the pointer: a replay's pointer
  // stays put until a line places it.
  int pointerX = -1;
  int pointerY = -1;
  std::int64_t lastWrite = 0;
};

Recorder Recording;

std::int64_t MonotonicNow() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Only the keys the game reads are recorded: no other key changes a frame.
// The pointer is the same while it neither moves nor changes its buttons.
bool SameInput(const KeyScriptRun& run, const std::uint8_t snapshot[256],
               const KitPointer& pointer) {
  for (const KitKeyName& key : KitKeyNames) {
    bool inRun = std::find(run.keys.begin(), run.keys.end(), key.code) != run.keys.end();
    if ((snapshot[key.code] != 0) != inRun) return false;
  }
  return run.buttons == pointer.buttons && pointer.x == Recording.pointerX &&
         pointer.y == Recording.pointerY;
}

void TakeInput(KeyScriptRun& run, const std::uint8_t snapshot[256], const KitPointer& pointer) {
  run.keys.clear();
  for (const KitKeyName& key : KitKeyNames) {
    if (snapshot[key.code] != 0) run.keys.push_back(key.code);
  }
  run.buttons = pointer.buttons;
  run.pointerPlaced = pointer.x != Recording.pointerX || pointer.y != Recording.pointerY;
  run.pointerX = pointer.x;
  run.pointerY = pointer.y;
  Recording.pointerX = pointer.x;
  Recording.pointerY = pointer.y;
}

void EndRun() {
  if (Recording.run.frames == 0) return;
  Recording.pending += FormatKeyScriptRun(Recording.run);
  Recording.pending += '\n';
  Recording.run.frames = 0;
}

void Close() {
  if (Recording.file >= 0) ::close(Recording.file);
  Recording.file = -1;
}

// A recording that cannot be written stops, with one warning; the game
// plays on.
void WritePending() {
  std::size_t written = 0;
  while (Recording.file >= 0 && written < Recording.pending.size()) {
    ssize_t wrote = ::write(Recording.file, Recording.pending.data() + written,
                            Recording.pending.size() - written);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      std::string reason = wrote < 0 ? std::strerror(errno) : "nothing was written";
      Warn("cannot write the recording " + Recording.path.string() + ": " + reason +
           "; recording stops");
      Close();
    } else {
      written += static_cast<std::size_t>(wrote);
    }
  }
  Recording.pending.clear();
}

// A new file named by the start time, never one already there.
bool CreateRecordingFile(const RecordingStart& start, std::string& problem) {
  std::tm local{};
  localtime_r(&start.started, &local);
  for (int number = 1; number <= MostRunsPerSecond; ++number) {
    Recording.path = start.folder / RecordingFileName(local, number);
    Recording.file =
        ::open(Recording.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0666);
    if (Recording.file >= 0) return true;
    if (errno != EEXIST) {
      problem = Recording.path.string() + ": " + std::strerror(errno);
      return false;
    }
  }
  problem = "too many recordings started in one second in " + start.folder.string();
  return false;
}

void RemoveOldRecordings(const std::filesystem::path& folder, const std::string& spared) {
  std::error_code error;
  std::vector<RecordingOnDisk> found = RecordingsIn(folder);
  std::vector<std::string> keep = {Recording.path.filename().string()};
  if (!spared.empty()) keep.push_back(spared);
  for (const std::string& name : RecordingsToRemove(found, keep, RecordingsKept)) {
    if (!std::filesystem::remove(folder / name, error) && error) {
      Warn("cannot remove the old recording " + (folder / name).string() + ": " + error.message());
      return;
    }
  }
}

}  // namespace

bool StartRecording(const RecordingStart& start) { return StartRecordingAt(start, MonotonicNow()); }

bool StartRecordingAt(const RecordingStart& start, std::int64_t now) {
  Close();
  Recording = Recorder{};
  std::string problem;
  std::error_code error;
  if (start.folder.empty()) {
    problem = "no folder to keep it in (neither XDG_DATA_HOME nor HOME names a folder)";
  } else if (std::filesystem::create_directories(start.folder, error); error) {
    problem = start.folder.string() + ": " + error.message();
  }
  if (!problem.empty() || !CreateRecordingFile(start, problem)) {
    Warn("cannot record this game: " + problem);
    return false;
  }
  // The header goes out at once: a recording is never without its seed.
  Recording.pending =
      FormatRecordingHeader(start.version, start.seed, start.language, start.aids, start.opponent);
  WritePending();
  Recording.lastWrite = now;
  if (Recording.file < 0) {
    // Without its header (a full disk, say) it is no recording, and it
    // would count toward those kept.
    std::filesystem::remove(Recording.path, error);
    return false;
  }
  RemoveOldRecordings(start.folder, start.spared);
  return true;
}

void RecordFrameInput(const std::uint8_t snapshot[256], const KitPointer& pointer) {
  if (Recording.file >= 0) RecordFrameInputAt(snapshot, pointer, MonotonicNow());
}

void RecordFrameInputAt(const std::uint8_t snapshot[256], const KitPointer& pointer,
                        std::int64_t now) {
  if (Recording.file < 0) return;
  if (Recording.run.frames > 0 && !SameInput(Recording.run, snapshot, pointer)) EndRun();
  if (Recording.run.frames == 0) TakeInput(Recording.run, snapshot, pointer);
  if (++Recording.run.frames == MaxRunFrames) EndRun();
  // A run still going is written as far as it has got and goes on in the
  // next line; two lines with the same keys play as one.
  if (now - Recording.lastWrite >= RecordingWriteNanoseconds) {
    EndRun();
    WritePending();
    Recording.lastWrite = now;
  }
}

void StopRecording(bool gameEndedLoop) {
  if (Recording.file < 0) return;
  EndRun();
  // The replay's window must still be open in that frame for the game to
  // end it as it did here.
  if (gameEndedLoop) Recording.pending += std::string("1 -  # ") + GameEndedNote + "\n";
  WritePending();
  Close();
}

void MarkRecording(const std::string& note) {
  if (Recording.file < 0) return;
  EndRun();
  Recording.pending += "# " + note + "\n";
}

bool ResumeRecording(const std::filesystem::path& path, int pointerX, int pointerY) {
  Close();
  Recording = Recorder{};
  Recording.path = path;
  Recording.file = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (Recording.file < 0) {
    Warn("cannot go on recording into " + path.string() + ": " + std::strerror(errno));
    return false;
  }
  Recording.pointerX = pointerX;
  Recording.pointerY = pointerY;
  Recording.lastWrite = MonotonicNow();
  return true;
}

void DiscardRecording() {
  if (Recording.file < 0) return;
  Close();
  std::error_code ignored;
  std::filesystem::remove(Recording.path, ignored);
}

std::filesystem::path RecordingPath() { return Recording.path; }
