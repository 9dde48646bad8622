// Where recordings are kept: the folder, the file names, which old ones
// go. Pure functions of what they are given (the environment, for the
// folder without arguments), so they are tested without a clock or a home.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

// So many recordings are kept, the newest; older ones go at start.
constexpr std::size_t RecordingsKept = 50;

// <data home>/kelvaran/recordings (shell/xdg_folders.h): $XDG_DATA_HOME,
// or ~/.local/share when that is unset, empty or not absolute. Empty when
// no folder is named. Either argument may be null; without them, from the
// environment.
std::filesystem::path RecordingFolder(const char* xdgDataHome, const char* home);
std::filesystem::path RecordingFolder();

// "2026-12-13T14-30-05.kvr" for a run started then (local time); from the
// second run of the same second on, "2026-12-13T14-30-05-2.kvr" and so on.
std::string RecordingFileName(const std::tm& started, int number);

// The recordings among names that are not current and fall beyond the
// newest kept - 1, so that with current kept - 1 others remain. Files not
// named as recordings are never among them.
std::vector<std::string> RecordingsToRemove(const std::vector<std::string>& names,
                                            const std::string& current, std::size_t kept);
