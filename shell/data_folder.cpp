// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/data_folder.h"

#include <algorithm>
#include <system_error>

#include "core/data_files.h"

namespace fs = std::filesystem;

namespace {

// Paths are compared after lexical normalisation only, so "a/b/../c" and "a/c" count as one
// folder, but two names that reach the same folder through a symlink both stay; an empty path is
// never added.
void AddOnce(std::vector<fs::path>& folders, const fs::path& folder) {
  if (folder.empty()) return;
  fs::path normal = folder.lexically_normal();
  if (std::find(folders.begin(), folders.end(), normal) == folders.end()) {
    folders.push_back(normal);
  }
}

}  // namespace

// A folder given on the command line is made absolute when it can be, kept as typed when that
// fails, and then returned alone, so no other place is searched.
std::vector<fs::path> DataFolderCandidates(const DataPlaces& places) {
  std::vector<fs::path> folders;
  if (!places.chosen.empty()) {
    std::error_code error;
    fs::path chosen = fs::absolute(places.chosen, error);
    AddOnce(folders, error ? fs::path(places.chosen) : chosen);
    return folders;
  }
  std::error_code error;
  fs::path working = fs::current_path(error);
  // A working folder that cannot be read is skipped rather than failing the search.
  if (!error) AddOnce(folders, working);
  if (!places.executableFolder.empty()) {
    // AddOnce's normalisation turns "bin/../share/kelvaran" into "<prefix>/share/kelvaran", which
    // lets it match the installed folder and appear only once.
    AddOnce(folders, places.executableFolder / ".." / "share" / "kelvaran");
  }
  AddOnce(folders, places.installedFolder);
  AddOnce(folders, places.executableFolder);
  return folders;
}

// The map and image/ are checked through the same error_code; either query reports false when it
// fails.
bool HoldsGameData(const fs::path& folder) {
  std::error_code error;
  return fs::exists(folder / MapFilePath, error) && fs::is_directory(folder / "image", error);
}

fs::path FindDataFolder(const DataPlaces& places, std::string& problem) {
  std::vector<fs::path> folders = DataFolderCandidates(places);
  for (const fs::path& folder : folders) {
    if (HoldsGameData(folder)) return folder;
  }
  // The folders are joined so that three read "A, B or C" and two read "A or B".
  problem = std::string("cannot find the game's data (") + MapFilePath + " and image/) in ";
  for (std::size_t i = 0; i < folders.size(); ++i) {
    problem += (i == 0 ? "" : i + 1 == folders.size() ? " or " : ", ") + folders[i].string();
  }
  if (!places.chosen.empty()) problem += ", the folder given by --data-dir";
  return {};
}

fs::path ExecutableFolder() {
  std::error_code error;
  // This reads a Linux /proc link; where it cannot be read, the result is an empty folder, and the
  // search then skips the share path.
  fs::path executable = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : executable.parent_path();
}
