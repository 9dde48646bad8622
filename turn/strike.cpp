// SPDX-License-Identifier: GPL-3.0-or-later
#include "turn/strike.h"

#include <cstdlib>

StrikeOutcomeRecord StrikeOutcome;

namespace {

// The defender's hp after damage, of which only 1 or more is taken.
std::int32_t HpAfter(const Unit& defender, std::int32_t damage) {
  // Damage of 0 or less leaves hp as it was, so a defence at or above the attack never heals.
  return damage >= 1 ? defender.hp - damage : defender.hp;
}

}  // namespace

std::int32_t StrikeDamage(const Unit& attacker, const Unit& defender, bool critical) {
  std::int32_t base = attacker.atk - defender.def;
  // For example, atk 20 against def 9 gives 11. A critical gives 16, since 16.5 is truncated. A
  // negative base stays negative here.
  return critical ? static_cast<std::int32_t>(base * 1.5) : base;
}

void ResolveStrike(const Unit& attacker, Unit& defender) {
  // With 10 sides and 2 critical rolls, rand() % 10 values 0 and 1 are criticals.
  StrikeOutcome.critical = std::rand() % StrikeRollSides < CriticalRolls;
  // A critical never misses, and draws no second value.
  bool miss = !StrikeOutcome.critical && std::rand() % StrikeRollSides < MissRolls;
  StrikeOutcome.damage = miss ? 0 : StrikeDamage(attacker, defender, StrikeOutcome.critical);
  defender.hp = HpAfter(defender, StrikeOutcome.damage);
  // A defender at 0 hp or below counts as fallen.
  StrikeOutcome.fell = defender.hp <= 0;
  StrikeOutcome.effectKind = attacker.strikeKind;
}

StrikeForecast ForecastStrike(const Unit& attacker, const Unit& defender) {
  StrikeForecast forecast;
  forecast.damage = StrikeDamage(attacker, defender, false);
  forecast.criticalDamage = StrikeDamage(attacker, defender, true);
  // With the constants above, the critical chance is 100 * 2 / 10 = 20. The miss chance is 80 * 1
  // / 10 = 8, because a miss is only rolled when there was no critical.
  forecast.criticalPercent = 100 * CriticalRolls / StrikeRollSides;
  forecast.missPercent = (100 - forecast.criticalPercent) * MissRolls / StrikeRollSides;
  forecast.hpAfterHit = HpAfter(defender, forecast.damage);
  forecast.hpAfterCritical = HpAfter(defender, forecast.criticalDamage);
  forecast.canFell = forecast.hpAfterHit <= 0 || forecast.hpAfterCritical <= 0;
  return forecast;
}
