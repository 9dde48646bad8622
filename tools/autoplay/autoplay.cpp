// SPDX-License-Identifier: GPL-3.0-or-later
// kelvaran-autoplay [--seed N] [--style win|lose] [--limit FRAMES] [--opponent NAME]
//
// Plays a battle on the recording kit by simple rules and prints the keys it
// pressed as a key script, to be replayed by kelvaran-replay. The checked-in
// battle scripts were made with it. "win" strikes the weakest enemy in reach
// and otherwise edges forward where few enemies can answer; once it has seen
// an enemy walk without striking (they come on their own: luring is no use),
// it strikes only where few can answer, and otherwise gathers the soldiers.
// "lose" marches every soldier straight at the enemy and never strikes.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/input.h"
#include "core/scene.h"
#include "map/battle_map.h"
#include "map/cursor.h"
#include "map/reach.h"
#include "platform/kit_record.h"
#include "shell/assets.h"
#include "shell/command_line.h"
#include "shell/frame_loop.h"
#include "shell/messages.h"
#include "shell/opponent_choice.h"
#include "shell/recording_file.h"
#include "turn/menu.h"
#include "units/unit.h"

namespace {

constexpr const char* Help =
    "usage: kelvaran-autoplay [--seed N] [--style win|lose] [--limit FRAMES]\n"
    "                         [--opponent classic|tactician|pack]\n"
    "                         [--opponent classic|tactician|pack]\n"
    "Plays a battle on the recording kit from the current folder, which must\n"
    "hold image/ and txt/, and prints the keys it pressed as a key script for\n"
    "kelvaran-replay. The random generator is seeded with N (default 1). \"win\"\n"
    "(the default) strikes the weakest enemy in reach and otherwise edges\n"
    "forward where few enemies can answer; \"lose\" marches every soldier at\n"
    "the enemy and never strikes. Stops after FRAMES frames (default 200000).\n"
    "The enemies are Classic, as designed, unless NAME says otherwise; then the\n"
    "script is a recording whose header names its seed and its opponent.\n";

struct Run {
  int frames;
  std::vector<int> keys;
};

struct Player {
  std::vector<Run> script;
  bool running = true;
  long frames = 0;
  long limit = 200000;
  // An enemy walked and struck nobody: the enemies come on their own.
  bool enemiesAdvance = false;
};

Player Bot;

void Frames(int count, const std::vector<int>& keys) {
  for (int i = 0; i < count && Bot.running; ++i) {
    RecordQueueKeys(1, keys);
    ++Bot.frames;
    Scene before = SceneId;
    Bot.running = RunFrame() && Bot.frames < Bot.limit;
    if (before == SceneEnemyWalk && SceneId != SceneEnemyWalk && SceneId != SceneEnemyStrike) {
      Bot.enemiesAdvance = true;
    }
    if (!Bot.script.empty() && Bot.script.back().keys == keys) {
      ++Bot.script.back().frames;
    } else {
      Bot.script.push_back({1, keys});
    }
  }
}

void Tap(int key) {
  Frames(1, {key});
  Frames(1, {});
}

void CursorTo(int column, int row) {
  while (Bot.running && Cursor.column != column) Tap(Cursor.column < column ? KeyRight : KeyLeft);
  while (Bot.running && Cursor.row != row) Tap(Cursor.row < row ? KeyDown : KeyUp);
}

void WaitWhile(Scene scene) {
  while (Bot.running && SceneId == scene) Frames(1, {});
}

int Distance(int c1, int r1, int c2, int r2) { return std::abs(c1 - c2) + std::abs(r1 - r2); }

// The squares a unit could move to, without disturbing the game's own marks.
std::vector<std::pair<int, int>> MoveSquares(const Unit& unit) {
  std::vector<std::pair<std::uint8_t, RouteString>> saved;
  for (auto& column : Map.columns) {
    for (MapCell& cell : column) saved.emplace_back(cell.inMoveReach, cell.moveRoute);
  }
  ComputeReach(unit.move, unit.column, unit.row, 0, unit.side);
  std::vector<std::pair<int, int>> squares;
  std::size_t i = 0;
  for (int c = 0; c < Map.width; ++c) {
    for (int r = 0; r < Map.height; ++r, ++i) {
      MapCell& cell = CellAt(c, r);
      if (cell.inMoveReach) squares.emplace_back(c, r);
      cell.inMoveReach = saved[i].first;
      cell.moveRoute = saved[i].second;
    }
  }
  return squares;
}

// Per square, how many enemies could step next to it in their next turn.
std::vector<std::vector<int>> ThreatMap;

void MeasureThreat() {
  ThreatMap.assign(Map.width, std::vector<int>(Map.height, 0));
  for (const Unit& enemy : EnemyRoster) {
    if (!enemy.alive) continue;
    std::vector<std::vector<bool>> touched(Map.width, std::vector<bool>(Map.height, false));
    for (auto [c, r] : MoveSquares(enemy)) {
      for (auto [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        if (OnMap(c + dc, r + dr)) touched[c + dc][r + dr] = true;
      }
    }
    for (int c = 0; c < Map.width; ++c) {
      for (int r = 0; r < Map.height; ++r) ThreatMap[c][r] += touched[c][r] ? 1 : 0;
    }
  }
}

int Threat(int column, int row) { return ThreatMap[column][row]; }

// Per square, the movement cost of the cheapest way from it to an enemy,
// so soldiers go round a river by its bridge rather than stare across it.
std::vector<std::vector<int>> ApproachMap;

void MeasureApproach() {
  ApproachMap.assign(Map.width, std::vector<int>(Map.height, INT_MAX));
  std::vector<std::pair<int, int>> frontier;
  for (const Unit& enemy : EnemyRoster) {
    if (!enemy.alive) continue;
    ApproachMap[enemy.column][enemy.row] = 0;
    frontier.emplace_back(enemy.column, enemy.row);
  }
  // Costs are small whole numbers: relax until nothing changes.
  while (!frontier.empty()) {
    std::vector<std::pair<int, int>> next;
    for (auto [c, r] : frontier) {
      for (auto [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        int nc = c + dc, nr = r + dr;
        if (!OnMap(nc, nr)) continue;
        int cost = ApproachMap[c][r] + CellAt(c, r).cost;
        if (cost < ApproachMap[nc][nr]) {
          ApproachMap[nc][nr] = cost;
          next.emplace_back(nc, nr);
        }
      }
    }
    frontier.swap(next);
  }
}

// Against enemies that come anyway, a strike that fells nothing is made
// only where at most this many can answer.
constexpr int MostAnswering = 3;

struct Plan {
  int column = 0;
  int row = 0;
  const Unit* target = nullptr;
};

Plan ChooseWin(const Unit& soldier) {
  Plan best{soldier.column, soldier.row, nullptr};
  long bestScore = LONG_MIN;
  for (auto [c, r] : MoveSquares(soldier)) {
    for (const Unit& enemy : EnemyRoster) {
      int d = Distance(c, r, enemy.column, enemy.row);
      if (!enemy.alive || d == 0 || d > soldier.range) continue;
      bool kills = enemy.hp <= soldier.atk - enemy.def;
      if (Bot.enemiesAdvance && !kills && Threat(c, r) > MostAnswering) continue;
      long score = (kills ? 100000 : 0) - enemy.hp * 100 - Threat(c, r) * 10;
      if (score > bestScore) bestScore = score, best = {c, r, &enemy};
    }
  }
  if (best.target) return best;
  const Unit* lead = nullptr;
  for (const Unit& other : PlayerRoster) {
    if (other.alive && lead == nullptr) lead = &other;
  }
  if (Bot.enemiesAdvance && lead != nullptr) {
    // Nothing to strike, and they come: close up on the first soldier,
    // where few can answer, so that they meet the soldiers together.
    for (auto [c, r] : MoveSquares(soldier)) {
      long score = -Threat(c, r) * 1000 - Distance(c, r, lead->column, lead->row) * 10;
      if (score > bestScore) bestScore = score, best = {c, r, nullptr};
    }
    return best;
  }
  // Nothing to strike: edge toward the nearest enemy where few can answer.
  for (auto [c, r] : MoveSquares(soldier)) {
    // One enemy answering is bait worth offering; more is a trap.
    long score = -std::max(0, Threat(c, r) - 1) * 1000 - ApproachMap[c][r];
    if (score > bestScore) bestScore = score, best = {c, r, nullptr};
  }
  return best;
}

Plan ChooseLose(const Unit& soldier) {
  Plan best{soldier.column, soldier.row, nullptr};
  int bestDistance = INT_MAX;
  for (auto [c, r] : MoveSquares(soldier)) {
    int d = ApproachMap[c][r];
    if (d < bestDistance) bestDistance = d, best = {c, r, nullptr};
  }
  return best;
}

// Carries out one soldier's plan through the menus, as a player would.
void Act(Unit& soldier, const Plan& plan) {
  CursorTo(soldier.column, soldier.row);
  Tap(KeyZ);
  bool moves = plan.column != soldier.column || plan.row != soldier.row;
  if (moves) {
    Tap(KeyZ);
    CursorTo(plan.column, plan.row);
    Frames(1, {KeyZ});
    WaitWhile(ScenePlayerWalk);
    Frames(1, {});
  } else if (plan.target) {
    Tap(KeyDown);
  }
  if (!plan.target) {
    // Wait: the last entry of either menu.
    while (Bot.running && Menu.index < Menu.count - 1) Tap(KeyDown);
    Tap(KeyZ);
    return;
  }
  Tap(KeyZ);
  CursorTo(plan.target->column, plan.target->row);
  Frames(1, {KeyZ});
  Frames(1, {});
  WaitWhile(ScenePlayerStrike);
  // The strike left the latch set; a frame with the keys up frees it.
  Frames(1, {});
}

bool EmptySquare(int column, int row) {
  return CellAt(column, row).occupant == -1 && !PlayerAt(column, row) && !EnemyAt(column, row);
}

void EndTurn() {
  // The system menu opens on an empty square; take the nearest one.
  int bestC = Cursor.column, bestR = Cursor.row, best = INT_MAX;
  for (int c = Map.viewColumn; c < Map.viewColumn + 20; ++c) {
    for (int r = Map.viewRow; r < Map.viewRow + 15; ++r) {
      int d = Distance(c, r, Cursor.column, Cursor.row);
      if (EmptySquare(c, r) && d < best) best = d, bestC = c, bestR = r;
    }
  }
  CursorTo(bestC, bestR);
  Tap(KeyZ);
  Tap(KeyZ);
  while (Bot.running && SceneId != ScenePlayerSelect) Frames(1, {});
  Frames(1, {});
}

}  // namespace

int main(int argc, char** argv) {
  long long seedValue = 1;
  std::string style = "win";
  long long limit = Bot.limit;
  std::string opponent;
  const CommandOption options[] = {
      HelpOption,
      SeedOption(&seedValue),
      {.longName = "style",
       .valueName = "STYLE",
       .kind = OptionKind::Choice,
       .choices = "win|lose",
       .text = &style},
      {.longName = "limit",
       .valueName = "FRAMES",
       .kind = OptionKind::Whole,
       .low = 1,
       .high = 1'000'000'000,
       .whole = &limit},
      {.longName = "opponent",
       .valueName = "NAME",
       .kind = OptionKind::Choice,
       .choices = "classic|tactician|pack",
       .text = &opponent},
  };
  if (std::optional<int> status =
          ReadCommandLine({"kelvaran-autoplay", Help, "", options}, argc, argv)) {
    return *status;
  }
  auto seed = static_cast<unsigned>(seedValue);
  bool win = style == "win";
  Bot.limit = limit;
  // Played as a recording naming it would be played again.
  if (!opponent.empty()) UseOpponentOfRecording(opponent, "--opponent");
  RecordReset();
  RecordSetLogging(false);
  Bot.running = StartGame(seed);
  if (!LoadRefusal.empty()) {
    EndGame();
    Say(LoadRefusal);
    return 1;
  }
  Frames(1, {KeyZ});
  Frames(1, {});
  while (Bot.running) {
    MeasureThreat();
    MeasureApproach();
    for (Unit& soldier : PlayerRoster) {
      if (!Bot.running || !soldier.alive || !soldier.ready || SceneId != ScenePlayerSelect)
        continue;
      Act(soldier, win ? ChooseWin(soldier) : ChooseLose(soldier));
    }
    if (Bot.running && SceneId == ScenePlayerSelect) EndTurn();
    if (SceneId == SceneGameOver || SceneId == SceneGameClear) WaitWhile(SceneId);
  }
  if (!opponent.empty()) {
    std::printf(
        "%s",
        FormatRecordingHeader(KELVARAN_VERSION, seed, Language::Japanese, {}, opponent).c_str());
  }
  std::printf("# kelvaran-autoplay --seed %u --style %s%s%s: %ld frames, ended in scene %d\n", seed,
              win ? "win" : "lose", opponent.empty() ? "" : " --opponent ", opponent.c_str(),
              Bot.frames, static_cast<int>(SceneId));
  for (const Run& run : Bot.script) {
    std::printf("%d", run.frames);
    if (run.keys.empty()) std::printf(" -");
    for (int key : run.keys) std::printf(" %s", RecordKeyName(key).c_str());
    std::printf("\n");
  }
  EndGame();
  return 0;
}
