// SPDX-License-Identifier: GPL-3.0-or-later
// The enemies' decisions against each opponent, on the shipped battlefield
// (run from the build folder, which holds image/ and txt/), in two
// positions of the designed battle: as it starts, where every enemy has
// nobody in reach and Tactician and Pack advance, and at the start of the
// fifth enemy phase of tests/scripts/battle_tactician.kvr, the armies
// engaged at both bridges. "Decide" is the first enemy to act (the dearest
// for Pack, which plans for all twelve after it); "Phase" is all thirteen
// in turn, each with its own reach searched, as the enemies' turn does.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "core/scene.h"
#include "map/reach.h"
#include "platform/kit_record.h"
#include "shell/frame_loop.h"
#include "shell/opponent_choice.h"
#include "shell/recording_file.h"
#include "tools/replay/replay.h"
#include "turn/enemy_choice.h"

namespace {

enum class Position { Start, Engaged };

// Plays the designed battle to the position, on the recording kit.
bool ReachPosition(Position position) {
  RecordReset();
  RecordSetLogging(false);
  UseDesignedOpponent();
  if (position == Position::Start) return StartGame(1u);
  RecordingToPlay script;
  std::string error;
  if (!OpenRecording(KELVARAN_BENCH_SCRIPT, "", true, script, error)) return false;
  UseOpponentOfRecording(script.header.opponent, KELVARAN_BENCH_SCRIPT);
  KeyScriptReader reader;
  reader.in = &script.stream;
  reader.dropCutLine = true;
  if (!StartGame(script.header.seed)) return false;
  int phases = 0;
  while (phases < 5) {
    Scene before = SceneId;
    TopUpRecordKeys(reader);
    if (!RunFrame()) return false;
    if (before == SceneSystemMenu && SceneId == SceneEnemyBanner) ++phases;
  }
  return true;
}

void Decide(Unit& enemy) {
  ComputeReach(enemy.move, enemy.column, enemy.row, ReachMove, enemy.side);
  benchmark::DoNotOptimize(ChooseEnemyAction(enemy));
}

void BM_Decide(benchmark::State& state) {
  auto position = static_cast<Position>(state.range(0));
  if (!ReachPosition(position)) {
    state.SkipWithError("the position was not reached");
    return;
  }
  OpponentInPlay = static_cast<Opponent>(state.range(1));
  Unit* first = FirstReadyEnemy();
  for (auto _ : state) Decide(*first);
  state.SetLabel(std::string(OpponentWord(OpponentInPlay)) +
                 (position == Position::Start ? ", the start" : ", engaged"));
  EndGame();
  UseDesignedOpponent();
}

void BM_Phase(benchmark::State& state) {
  auto position = static_cast<Position>(state.range(0));
  if (!ReachPosition(position)) {
    state.SkipWithError("the position was not reached");
    return;
  }
  OpponentInPlay = static_cast<Opponent>(state.range(1));
  int enemies = 0;
  for (auto _ : state) {
    // Each done once it has decided, so that Pack plans for fewer in turn.
    enemies = 0;
    for (Unit& enemy : EnemyRoster) {
      if (!enemy.alive) continue;
      Decide(enemy);
      enemy.ready = 0;
      ++enemies;
    }
    for (Unit& enemy : EnemyRoster) enemy.ready = enemy.alive;
  }
  state.SetLabel(std::string(OpponentWord(OpponentInPlay)) + ", " + std::to_string(enemies) +
                 " enemies" + (position == Position::Start ? ", the start" : ", engaged"));
  EndGame();
  UseDesignedOpponent();
}

void Positions(benchmark::internal::Benchmark* bench) {
  for (int position : {0, 1}) {
    for (int opponent : {OpponentClassic, OpponentTactician, OpponentPack}) {
      bench->Args({position, opponent});
    }
  }
}

BENCHMARK(BM_Decide)->Apply(Positions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Phase)->Apply(Positions)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
