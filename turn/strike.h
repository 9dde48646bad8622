// SPDX-License-Identifier: GPL-3.0-or-later
// One unit striking one unit of the other side, and what a strike would
// do before it is rolled.
#pragma once

#include <cstdint>

#include "units/unit.h"

struct StrikeOutcomeRecord {
  std::uint8_t fell = 0;
  std::uint8_t critical = 0;
  // 0 for a miss; only 1 or more is taken from hp.
  std::int32_t damage = 0;
  std::int32_t effectKind = 0;
};

extern StrikeOutcomeRecord StrikeOutcome;

// Each roll takes the next value of std::rand modulo this: a value below
// CriticalRolls is a critical; otherwise a second value below MissRolls is
// a miss.
constexpr int StrikeRollSides = 10;
constexpr int CriticalRolls = 2;
constexpr int MissRolls = 1;

// The damage of a strike that is no miss: attack minus defence, one and a
// half times for a critical, truncated toward zero.
std::int32_t StrikeDamage(const Unit& attacker, const Unit& defender, bool critical);

// Rolls critical then miss from std::rand and lowers the defender's hp.
void ResolveStrike(const Unit& attacker, Unit& defender);

// What a strike would do, from the same rules, without rolling.
struct StrikeForecast {
  std::int32_t damage = 0;
  std::int32_t criticalDamage = 0;
  // In hundredths: how often a strike is critical, and how often it misses.
  int criticalPercent = 0;
  int missPercent = 0;
  std::int32_t hpAfterHit = 0;
  std::int32_t hpAfterCritical = 0;
  // A critical, or even a plain hit, would fell the defender.
  bool canFell = false;
};
StrikeForecast ForecastStrike(const Unit& attacker, const Unit& defender);
