// SPDX-License-Identifier: GPL-3.0-or-later
#include "turn/enemy_score.h"

#include <algorithm>
#include <bit>

#include "turn/strike.h"

namespace {

constexpr std::size_t Index(ScoreTerm term) { return static_cast<std::size_t>(term); }

// The table is indexed by its terms, in their order.
constexpr bool InOrder() {
  for (std::size_t i = 0; i < ScoreTermCount; ++i) {
    if (Index(ScoreWeights[i].term) != i) return false;
  }
  return true;
}
// Score pairs weight i with term i, so a table out of ScoreTerm's order stops the build.
static_assert(InOrder(), "ScoreWeights lists each term once, in ScoreTerm's order");

// What an outcome takes from hp: nothing below 1, never more than there is.
int Taken(int damage, int hp) { return std::clamp(damage, 0, std::max(hp, 0)); }

}  // namespace

int HitDamage(const Unit& enemy, const Unit& soldier) {
  // A negative damage counts as 0.
  return std::max(StrikeDamage(enemy, soldier, false), 0);
}

ScoreTerms StrikeTerms(const Unit& enemy, int soldier, int hp, SoldierSet threatening) {
  const Unit& struck = PlayerRoster[soldier];
  StrikeForecast forecast = ForecastStrike(enemy, struck);
  // The hit odds are what the critical and miss odds leave: with 20 and 8, 72.
  int hitPercent = 100 - forecast.criticalPercent - forecast.missPercent;
  bool sureKill = hp > 0 && forecast.damage >= hp;
  // A soldier this strike fells is not counted as a threat.
  if (sureKill) threatening &= static_cast<SoldierSet>(~SoldierBit(soldier));
  ScoreTerms terms{};
  terms[Index(ScoreTerm::SureKill)] = sureKill ? 1 : 0;
  // Example: damage 6, critical 18, hp 10 gives 72*6 + 20*10 = 632, which is 6.32 HP.
  terms[Index(ScoreTerm::ExpectedDamage)] =
      hitPercent * Taken(forecast.damage, hp) +
      forecast.criticalPercent * Taken(forecast.criticalDamage, hp);
  terms[Index(ScoreTerm::MissingHp)] = std::max(struck.hpMax - hp, 0);
  terms[Index(ScoreTerm::Threat)] = std::popcount(static_cast<unsigned>(threatening));
  return terms;
}

int Score(const ScoreTerms& terms) {
  int sum = 0;
  // Example: sure kill, 632 expected, 5 missing and 2 threatening gives 10000+632+5-100 = 10537.
  for (std::size_t i = 0; i < ScoreTermCount; ++i) sum += ScoreWeights[i].weight * terms[i];
  return sum;
}
