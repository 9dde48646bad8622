// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/battle_map.h"

#include <sstream>
#include <utility>

#include "core/data_files.h"
#include "map/danger_overlay.h"
#include "map/map_file.h"
#include "platform/kit.h"
#include "platform/readable_file.h"

BattleMap Map;

namespace {

// The largest map takes a few megabytes of text; this is room to spare.
constexpr FileKind MapFile{"a map", std::size_t{16} << 20};

// The map file as the last ReadBattleMap found it well formed.
struct ReadMap {
  bool read = false;
  std::string text;
};

ReadMap MapRead;

bool BuildGrid(const std::string& text, std::string& problem) {
  std::istringstream in(text);
  return ReadMapFile(in, MapFilePath, Map, problem);
}

}  // namespace

bool ReadBattleMap(std::string& problem) {
  MapRead = ReadMap{};
  Map = BattleMap{};
  std::string text;
  std::string why;
  if (ReadWholeFile(MapFilePath, MapFile, text, why) != FileCheck::Ready) {
    problem = std::string(MapFilePath) + ": " + why;
    return false;
  }
  if (!BuildGrid(text, problem)) return false;
  MapRead = ReadMap{true, std::move(text)};
  return true;
}

bool LoadBattleMap(std::string& problem) {
  // A fresh record: view at (0, 0), no target, no cells.
  Map = BattleMap{};
  Map.mapImage = KitLoadImage(MapPicture);
  Map.reachFilters[0] = KitLoadImage(BlueFilterPicture);
  Map.reachFilters[1] = KitLoadImage(RedFilterPicture);
  if (!MapRead.read) {
    problem = std::string(MapFilePath) + ": loaded before it was read";
    return false;
  }
  return BuildGrid(MapRead.text, problem);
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
  DrawDangerOverlay();
}
