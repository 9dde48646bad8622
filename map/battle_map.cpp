#include "map/battle_map.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/data_files.h"
#include "map/map_file.h"
#include "platform/kit.h"

BattleMap Map;

[[noreturn]] static void RefuseMap(const std::string& problem) {
  std::fprintf(stderr, "kelvaran: %s\n", problem.c_str());
  std::exit(1);
}

void LoadBattleMap() {
  // A fresh record: view at (0, 0), no target, no cells.
  Map = BattleMap{};
  Map.mapImage = KitLoadImage(MapPicture);
  Map.reachFilters[0] = KitLoadImage(BlueFilterPicture);
  Map.reachFilters[1] = KitLoadImage(RedFilterPicture);
  // A folder opens like a file here and would read as an empty one.
  std::error_code ignored;
  if (std::filesystem::is_directory(MapFilePath, ignored)) {
    RefuseMap(std::string(MapFilePath) + ": is a directory, not a file");
  }
  std::ifstream in(MapFilePath);
  if (!in) {
    RefuseMap(std::string(MapFilePath) + ": cannot open: " + std::strerror(errno));
  }
  std::string problem;
  if (!ReadMapFile(in, MapFilePath, Map, problem)) RefuseMap(problem);
}

void ReleaseBattleMap() {
  KitDeleteImage(Map.mapImage);
  KitDeleteImage(Map.reachFilters[0]);
  KitDeleteImage(Map.reachFilters[1]);
  Map.columns.clear();
  Map.columns.shrink_to_fit();
}

void DrawBattlefield() {
  KitDrawImage(-Map.viewColumn * SquareSize, -Map.viewRow * SquareSize, Map.mapImage, 1);
}
