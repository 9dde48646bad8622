// Where recordings are kept: the folder, the file names, which old ones
// go. Pure functions of what they are given, so they are tested without a
// clock or a home.
#pragma once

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

// The recordings among names that are not current and fall beyond the
// newest kept - 1, so that with current kept - 1 others remain. Files not
// named as recordings are never among them.
std::vector<std::string> RecordingsToRemove(const std::vector<std::string>& names,
                                            const std::string& current, std::size_t kept);
