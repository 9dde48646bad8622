// SPDX-License-Identifier: GPL-3.0-or-later
// The danger zone for all thirteen enemies, worked out as the aids do each
// frame it is shown: the whole field at the battle's first player phase,
// on open ground, where every enemy reaches farthest.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "testsupport/session.h"
#include "turn/danger_zone.h"

namespace {

void BM_DangerZone(benchmark::State& state) {
  Session session;
  session.StartInPlayerPhase();
  std::vector<std::uint8_t> danger;
  for (auto _ : state) {
    ComputeDangerZone(danger);
    benchmark::DoNotOptimize(danger.data());
    benchmark::ClobberMemory();
  }
  int enemies = 0;
  for (const Unit& enemy : EnemyRoster) enemies += enemy.hp > 0;
  int squares = 0;
  for (std::uint8_t square : danger) squares += square;
  state.SetLabel(std::to_string(enemies) + " enemies, " + std::to_string(squares) +
                 " squares in danger");
}
BENCHMARK(BM_DangerZone)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
