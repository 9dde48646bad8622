// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the folder that holds the game's data (txt/ and image/) wherever
// the game was started from, and entering it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The places the data may be, as the program knows them at start-up.
struct DataPlaces {
  // Named on the command line; when given, the only place looked at.
  std::string chosen;
  // The folder of the running executable; empty when unknown.
  std::filesystem::path executableFolder;
  // The data folder of the install the program was built for.
  std::filesystem::path installedFolder;
};

// The folders to look in, in order: the chosen one alone; else the working
// folder, <executable folder>/../share/kelvaran (an install moved to
// another prefix), the installed folder, then the executable's own folder
// (a build tree). Each appears once.
std::vector<std::filesystem::path> DataFolderCandidates(const DataPlaces& places);

// A folder holds the data when txt/map02.txt and image/ are there. A map
// that is there but broken still counts: it is reported, not passed over.
bool HoldsGameData(const std::filesystem::path& folder);

// The first candidate that holds the data, or an empty path with problem
// set to one line naming every place looked at.
std::filesystem::path FindDataFolder(const DataPlaces& places, std::string& problem);

// The folder this program was started from, or an empty path.
std::filesystem::path ExecutableFolder();
