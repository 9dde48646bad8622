// SPDX-License-Identifier: GPL-3.0-or-later
#include "turn/pack.h"

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

#include "map/reach.h"
#include "turn/soldier_threat.h"
#include "turn/tactician.h"

namespace {

using PlannedHp = std::array<int, PlayerCount>;

// An enemy yet to act in this phase, and the strikes its reach offers.
struct LaterEnemy {
  const Unit* enemy;
  std::vector<StrikeOption> options;
};

struct Plan {
  PlannedHp hp{};
  // The squares planned to be ended on, which no other enemy can take.
  std::vector<std::size_t> taken;
};

SoldierSet Standing(const PlannedHp& hp) {
  SoldierSet standing = 0;
  for (int index = 0; index < PlayerCount; ++index) {
    if (hp[static_cast<std::size_t>(index)] > 0) standing |= SoldierBit(index);
  }
  return standing;
}

void PlanStrike(const Unit& enemy, const StrikeOption& option, Plan& plan) {
  plan.hp[static_cast<std::size_t>(option.soldier)] -=
      HitDamage(enemy, PlayerRoster[option.soldier]);
  plan.taken.push_back(ReachIndex(option.column, option.row));
}

// What the enemies after the acting one add to the plan, each taking its
// best strike on what the strikes before it leave.
int ScoreOfTheRest(const std::vector<LaterEnemy>& later, Plan plan,
                   const std::vector<SoldierSet>& threat) {
  int sum = 0;
  for (const LaterEnemy& next : later) {
    SoldierSet standing = Standing(plan.hp);
    const StrikeOption* best = nullptr;
    int bestScore = INT_MIN;
    for (const StrikeOption& option : next.options) {
      int hp = plan.hp[static_cast<std::size_t>(option.soldier)];
      if (hp <= 0 || std::ranges::find(plan.taken, ReachIndex(option.column, option.row)) !=
                         plan.taken.end()) {
        continue;
      }
      int score = OptionScore(*next.enemy, option, hp, standing, threat);
      if (score > bestScore) {
        bestScore = score;
        best = &option;
      }
    }
    if (best == nullptr) continue;
    sum += bestScore;
    PlanStrike(*next.enemy, *best, plan);
  }
  return sum;
}

// Every living, ready enemy but the acting one, in the order they act.
std::vector<LaterEnemy> LaterEnemies(const Unit& acting) {
  std::vector<LaterEnemy> later;
  std::vector<std::uint8_t> reach;
  for (const Unit& enemy : EnemyRoster) {
    if (!enemy.alive || !enemy.ready || &enemy == &acting) continue;
    ReachWithoutMarking(enemy.move, enemy.column, enemy.row, enemy.side, reach);
    LaterEnemy next{&enemy, {}};
    ListStrikeOptions(reach, next.options);
    if (!next.options.empty()) later.push_back(std::move(next));
  }
  return later;
}

}  // namespace

EnemyChoice PackChoice(const Unit& enemy) {
  std::vector<std::uint8_t> reach;
  MarkedMoveReach(reach);
  std::vector<StrikeOption> options;
  ListStrikeOptions(reach, options);
  if (options.empty()) return AdvanceChoice(enemy, reach);
  std::vector<SoldierSet> threat;
  ComputeSoldierThreat(threat);
  Plan now;
  for (int index = 0; index < PlayerCount; ++index) {
    const Unit& soldier = PlayerRoster[index];
    now.hp[static_cast<std::size_t>(index)] = soldier.alive ? soldier.hp : 0;
  }
  // The acting enemy's best strike on each soldier, as Tactician rates it.
  std::array<const StrikeOption*, PlayerCount> bestOn{};
  std::array<int, PlayerCount> scoreOn{};
  SoldierSet standing = Standing(now.hp);
  for (const StrikeOption& option : options) {
    auto soldier = static_cast<std::size_t>(option.soldier);
    int score = OptionScore(enemy, option, now.hp[soldier], standing, threat);
    if (bestOn[soldier] == nullptr || score > scoreOn[soldier]) {
      bestOn[soldier] = &option;
      scoreOn[soldier] = score;
    }
  }
  // Tried in reading order, so that of plans alike the first is kept.
  std::vector<const StrikeOption*> tried;
  for (const StrikeOption* option : bestOn) {
    if (option != nullptr) tried.push_back(option);
  }
  std::ranges::sort(tried, std::less<>{});
  std::vector<LaterEnemy> later = LaterEnemies(enemy);
  const StrikeOption* chosen = nullptr;
  int bestTotal = INT_MIN;
  for (const StrikeOption* option : tried) {
    Plan plan = now;
    PlanStrike(enemy, *option, plan);
    int total = scoreOn[static_cast<std::size_t>(option->soldier)] +
                ScoreOfTheRest(later, std::move(plan), threat);
    if (total > bestTotal) {
      bestTotal = total;
      chosen = option;
    }
  }
  const Unit& foe = PlayerRoster[chosen->soldier];
  return {chosen->column, chosen->row, foe.column, foe.row};
}
