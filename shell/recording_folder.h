// SPDX-License-Identifier: GPL-3.0-or-later
// Where recordings are kept: the folder, the file names, which old ones
// go. All but the listing of a folder are pure functions of what they are
// given, so they are tested without a clock or a home.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

// So many recordings are kept, the newest; older ones go at start.
constexpr std::size_t RecordingsKept = 50;

// Recordings are kept in the data home's kelvaran/recordings
// (KelvaranFolder in shell/xdg_folders.h).
constexpr const char* RecordingsFolderName = "recordings";

// "2026-12-13T14-30-05.kvr" for a run started then (local time); from the
// second run of the same second on, "2026-12-13T14-30-05-2.kvr" and so on.
std::string RecordingFileName(const std::tm& started, int number);

// The name is one RecordingFileName gives.
bool NamedAsRecording(const std::string& name);

// A file found in the recordings folder.
struct RecordingOnDisk {
  std::string name;
  // When this machine last wrote it, in nanoseconds: the file's change
  // time, which neither its name nor a copy's preserved dates can fake.
  std::int64_t written = 0;
};

// The regular files in folder named as recordings, with when each was
// written; none when the folder cannot be read.
std::vector<RecordingOnDisk> RecordingsIn(const std::filesystem::path& folder);

// The recordings of found beyond the kept newest, newest by when they were
// written, then by name. Those named in spared (the run's own, the battle
// offered to go on) are never among them and count toward those kept.
// Files not named as recordings are never among them either.
std::vector<std::string> RecordingsToRemove(const std::vector<RecordingOnDisk>& found,
                                            const std::vector<std::string>& spared,
                                            std::size_t kept);
