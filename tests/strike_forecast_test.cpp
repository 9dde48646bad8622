// SPDX-License-Identifier: GPL-3.0-or-later
// The strike forecast: every figure from the rules ResolveStrike rolls by,
// checked against the rolls themselves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "testsupport/session.h"
#include "turn/strike.h"

namespace {

// The first unit of each kind in a roster.
std::vector<const Unit*> OnePerKind(const Unit* roster, int count) {
  std::vector<const Unit*> kinds;
  for (int i = 0; i < count; ++i) {
    bool seen = false;
    for (const Unit* unit : kinds) seen = seen || std::string(unit->name) == roster[i].name;
    if (!seen) kinds.push_back(&roster[i]);
  }
  return kinds;
}

// For every soldier kind against every enemy kind, 100,000 rolled strikes
// land where the forecast says, as often as it says.
TEST(StrikeForecast, MatchesOneHundredThousandRolledStrikesForEveryPairing) {
  Session s;
  s.Start();
  std::vector<const Unit*> soldiers = OnePerKind(PlayerRoster, PlayerCount);
  std::vector<const Unit*> enemies = OnePerKind(EnemyRoster, EnemyCount);
  ASSERT_EQ(soldiers.size(), 2u);
  ASSERT_EQ(enemies.size(), 4u);
  constexpr int Strikes = 100'000;
  unsigned seed = 1;
  for (const Unit* soldier : soldiers) {
    for (const Unit* enemy : enemies) {
      SCOPED_TRACE(std::string(soldier->name) + " on " + enemy->name);
      StrikeForecast forecast = ForecastStrike(*soldier, *enemy);
      std::srand(seed++);
      int criticals = 0;
      int misses = 0;
      for (int strike = 0; strike < Strikes; ++strike) {
        Unit struck = *enemy;
        ResolveStrike(*soldier, struck);
        if (StrikeOutcome.critical) {
          ++criticals;
          ASSERT_EQ(StrikeOutcome.damage, forecast.criticalDamage);
          ASSERT_EQ(struck.hp, forecast.hpAfterCritical);
        } else if (StrikeOutcome.damage == 0) {
          ++misses;
          ASSERT_EQ(struck.hp, enemy->hp);
        } else {
          ASSERT_EQ(StrikeOutcome.damage, forecast.damage);
          ASSERT_EQ(struck.hp, forecast.hpAfterHit);
        }
      }
      // Four standard deviations and more either way.
      EXPECT_NEAR(100.0 * criticals / Strikes, forecast.criticalPercent, 0.6);
      EXPECT_NEAR(100.0 * misses / Strikes, forecast.missPercent, 0.4);
      EXPECT_EQ(forecast.criticalPercent, 20);
      EXPECT_EQ(forecast.missPercent, 8);
    }
  }
}

// The mark that a strike can fell: by a plain hit, by a critical only, or
// not at all; damage of 0 or less takes nothing.
TEST(StrikeForecast, SaysWhenAStrikeCanFell) {
  struct Case {
    int atk, def, hp;
    int hpAfterHit, hpAfterCritical;
    bool canFell;
  };
  const Case cases[] = {
      {19, 9, 10, 0, -5, true},  // a hit fells
      {19, 9, 15, 5, 0, true},   // only a critical
      {19, 9, 16, 6, 1, false},  // neither
      {9, 9, 1, 1, 1, false},    // no damage at all
      {6, 9, 1, 1, 1, false},    // less than none
  };
  for (const Case& c : cases) {
    Unit attacker;
    attacker.atk = c.atk;
    Unit defender;
    defender.def = c.def;
    defender.hp = c.hp;
    StrikeForecast forecast = ForecastStrike(attacker, defender);
    EXPECT_EQ(forecast.hpAfterHit, c.hpAfterHit) << c.atk << " " << c.def << " " << c.hp;
    EXPECT_EQ(forecast.hpAfterCritical, c.hpAfterCritical);
    EXPECT_EQ(forecast.canFell, c.canFell);
  }
}

}  // namespace
