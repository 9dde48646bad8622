#include "map/battle_map.h"

#include <sstream>

#include "core/data_files.h"
#include "map/danger_overlay.h"
#include "map/map_file.h"
#include "platform/kit.h"
#include "platform/readable_file.h"

BattleMap Map;

namespace {

// The largest map takes a few megabytes of text; this is room to spare.
constexpr FileKind MapFile{"a map", std::size_t{16} << 20};

}  // namespace

bool LoadBattleMap(std::string& problem) {
  // A fresh record: view at (0, 0), no target, no cells.
  Map = BattleMap{};
  Map.mapImage = KitLoadImage(MapPicture);
  Map.reachFilters[0] = KitLoadImage(BlueFilterPicture);
  Map.reachFilters[1] = KitLoadImage(RedFilterPicture);
  std::string text;
  std::string why;
  if (ReadWholeFile(MapFilePath, MapFile, text, why) != FileCheck::Ready) {
    problem = std::string(MapFilePath) + ": " + why;
    return false;
  }
  std::istringstream in(text);
  return ReadMapFile(in, MapFilePath, Map, problem);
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
