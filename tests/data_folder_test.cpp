// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/data_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A scratch tree with every place the data may be, entered as the working
// folder: work/, prefix/bin (the executable's folder), prefix/share/kelvaran,
// installed/ and chosen/.
struct PlacesTree {
  fs::path previous = fs::current_path();
  fs::path root = fs::temp_directory_path() / ("kelvaran-places-" + std::to_string(::getpid()));
  DataPlaces places;

  PlacesTree() {
    fs::remove_all(root);
    for (const char* folder :
         {"work", "prefix/bin", "prefix/share/kelvaran", "installed", "chosen"}) {
      fs::create_directories(root / folder);
    }
    fs::current_path(root / "work");
    places.executableFolder = root / "prefix/bin";
    places.installedFolder = root / "installed";
  }
  ~PlacesTree() {
    fs::current_path(previous);
    fs::remove_all(root);
  }

  void AddData(const fs::path& folder) const {
    fs::create_directories(folder / "image");
    fs::create_directories(folder / "txt");
    std::ofstream(folder / "txt/map02.txt") << "25,24\n";
  }
};

TEST(DataFolder, LooksInTheOrderOfThePlaces) {
  PlacesTree tree;
  std::vector<fs::path> expected = {tree.root / "work", tree.root / "prefix/share/kelvaran",
                                    tree.root / "installed", tree.root / "prefix/bin"};
  EXPECT_EQ(DataFolderCandidates(tree.places), expected);
  // Each place is taken only when none before it holds the data.
  for (auto place = expected.rbegin(); place != expected.rend(); ++place) {
    tree.AddData(*place);
    std::string problem;
    EXPECT_EQ(FindDataFolder(tree.places, problem), *place);
    EXPECT_EQ(problem, "");
  }
}

TEST(DataFolder, ChosenFolderIsTheOnlyPlaceLookedAt) {
  PlacesTree tree;
  tree.AddData(tree.root / "work");
  tree.AddData(tree.root / "chosen");
  tree.places.chosen = "../chosen";
  std::string problem;
  EXPECT_EQ(FindDataFolder(tree.places, problem), tree.root / "chosen");
  tree.places.chosen = "../nowhere";
  EXPECT_EQ(FindDataFolder(tree.places, problem), fs::path());
  EXPECT_EQ(problem, "cannot find the game's data (txt/map02.txt and image/) in " +
                         (tree.root / "nowhere").string() + ", the folder given by --data-dir");
}

TEST(DataFolder, FailureNamesEveryPlaceLookedAtOnce) {
  PlacesTree tree;
  std::string problem;
  EXPECT_EQ(FindDataFolder(tree.places, problem), fs::path());
  std::string r = tree.root.string();
  EXPECT_EQ(problem, "cannot find the game's data (txt/map02.txt and image/) in " + r + "/work, " +
                         r + "/prefix/share/kelvaran, " + r + "/installed or " + r + "/prefix/bin");
  // An install that was not moved: the two share folders are one.
  tree.places.installedFolder = tree.root / "prefix/bin/../share/kelvaran";
  EXPECT_EQ(DataFolderCandidates(tree.places).size(), 3u);
  tree.places.executableFolder.clear();
  EXPECT_EQ(DataFolderCandidates(tree.places).size(), 2u);
}

TEST(DataFolder, HalfTheDataIsNoData) {
  PlacesTree tree;
  fs::path work = tree.root / "work";
  fs::create_directories(work / "image");
  EXPECT_FALSE(HoldsGameData(work));
  fs::remove(work / "image");
  tree.AddData(work);
  fs::remove_all(work / "image");
  EXPECT_FALSE(HoldsGameData(work));
  std::ofstream(work / "image") << "not a folder";
  EXPECT_FALSE(HoldsGameData(work));
  fs::remove(work / "image");
  fs::create_directories(work / "image");
  EXPECT_TRUE(HoldsGameData(work));
  // A map that is there but cannot be read still marks the folder: the
  // loader then says what is wrong with it.
  fs::remove(work / "txt/map02.txt");
  fs::create_directories(work / "txt/map02.txt");
  EXPECT_TRUE(HoldsGameData(work));
}

}  // namespace
