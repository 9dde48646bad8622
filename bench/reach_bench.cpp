// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "map/battle_map.h"
#include "map/map_file.h"
#include "map/reach.h"
#include "testsupport/open_ground.h"

namespace {

// 25 x 24 open ground with a few woods (cost 2) and hills (cost 3), the
// shipped map's size, for when the map file is not at hand.
void FallbackField() {
  MakeOpenGround(25, 24);
  for (int column = 0; column < Map.width; ++column) {
    for (int row = 0; row < Map.height; ++row) {
      int cost = 1;
      if ((column * 7 + row * 3) % 11 == 0) cost = 2;
      if ((column * 5 + row * 13) % 17 == 0) cost = 3;
      CellAt(column, row).cost = cost;
    }
  }
}

// Returns the label naming which map was used.
std::string LoadField() {
  std::ifstream in(MapFilePath);
  std::string error;
  if (in && ReadMapFile(in, MapFilePath, Map, error)) return MapFilePath;
  FallbackField();
  return "fallback 25x24 field";
}

void BM_Reach(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  const int points = static_cast<int>(state.range(1));
  const int column = static_cast<int>(state.range(2));
  const int row = static_cast<int>(state.range(3));
  std::string label = LoadField();
  if (column >= Map.width || row >= Map.height) {
    state.SkipWithError("start square off the map");
    return;
  }
  CellAt(column, row).occupant = 0;
  for (auto _ : state) {
    ComputeReach(points, column, row, kind, 0);
    benchmark::DoNotOptimize(Map.columns.data());
    benchmark::ClobberMemory();
  }
  int marked = 0;
  for (const auto& cells : Map.columns) {
    for (const MapCell& cell : cells)
      marked += kind == ReachMove ? cell.inMoveReach : cell.inAttackReach;
  }
  state.SetLabel(label + ", " + std::to_string(marked) + " squares marked");
}

// Arguments: kind, points, column, row.
BENCHMARK(BM_Reach)
    ->ArgNames({"kind", "points", "column", "row"})
    ->Args({ReachMove, 6, 12, 12})
    ->Args({ReachMove, 6, 9, 8})
    ->Args({ReachAttack, 2, 12, 12})
    ->Args({ReachAttack, 2, 9, 8})
    ->Unit(benchmark::kMicrosecond);

// The largest map the loader takes: clearing the old marks dominates.
void BM_ReachLargestMap(benchmark::State& state) {
  MakeOpenGround(MapSizeLimit, MapSizeLimit);
  CellAt(500, 500).occupant = 0;
  for (auto _ : state) {
    ComputeReach(6, 500, 500, ReachMove, 0);
    benchmark::ClobberMemory();
  }
  state.SetLabel("open 1000x1000 field");
  Map = BattleMap{};
}
BENCHMARK(BM_ReachLargestMap)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
