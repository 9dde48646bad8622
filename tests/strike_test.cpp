// SPDX-License-Identifier: GPL-3.0-or-later
#include "turn/strike.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "testsupport/session.h"

namespace {

// Builds a living unit at full health with the given figures and strike kind.
Unit Fighter(int atk, int def, int hp, int strikeKind = StrikeWeapon) {
  Unit unit;
  unit.atk = atk;
  unit.def = def;
  unit.hp = unit.hpMax = hp;
  unit.strikeKind = strikeKind;
  unit.alive = 1;
  return unit;
}

TEST(StrikeRoll, DamageForHitsAndCriticals) {
  struct Case {
    int atk, def;
    int hit, critical;
  };
  // A hit does atk minus def and a critical half as much again, truncated toward zero: 19 - 9
  // gives 10 and 15, and 6 - 9 gives -3 and -4, since -4.5 truncates to -4.
  const Case cases[] = {
      {19, 9, 10, 15},  // soldier 1 on a mercenary
      {17, 11, 6, 9},   // a mage on a reinforced mercenary
      {15, 3, 12, 18},  // a reinforced mercenary on a mage
      {18, 11, 7, 10},  // base 7: 10.5 truncated
      {6, 9, -3, -4},   // truncated toward zero
      {9, 9, 0, 0},
  };
  for (const Case& c : cases) {
    for (bool critical : {false, true}) {
      // Reseeding before each strike makes SeedFor's chosen outcome come up on this strike.
      std::srand(SeedFor(critical ? Roll::Critical : Roll::Hit));
      Unit attacker = Fighter(c.atk, 0, 10);
      // Forty health is more than any case's damage, so nobody falls.
      Unit defender = Fighter(0, c.def, 40);
      ResolveStrike(attacker, defender);
      int damage = critical ? c.critical : c.hit;
      EXPECT_EQ(StrikeOutcome.damage, damage) << c.atk << " vs " << c.def;
      EXPECT_EQ(StrikeOutcome.critical, critical);
      // Only damage of 1 or more is taken.
      EXPECT_EQ(defender.hp, damage >= 1 ? 40 - damage : 40);
      EXPECT_FALSE(StrikeOutcome.fell);
    }
  }
}

TEST(StrikeRoll, AMissTakesNothingAndIsNeverCritical) {
  std::srand(SeedFor(Roll::Miss));
  Unit attacker = Fighter(30, 0, 10);
  Unit defender = Fighter(0, 1, 5);
  ResolveStrike(attacker, defender);
  EXPECT_EQ(StrikeOutcome.damage, 0);
  EXPECT_FALSE(StrikeOutcome.critical);
  EXPECT_EQ(defender.hp, 5);
  EXPECT_FALSE(StrikeOutcome.fell);
}

TEST(StrikeRoll, HpMayGoBelowZeroAndTheUnitFalls) {
  std::srand(SeedFor(Roll::Hit));
  Unit attacker = Fighter(19, 0, 10);
  Unit defender = Fighter(0, 9, 5);
  ResolveStrike(attacker, defender);
  // Health is not held at zero: 10 damage on 5 leaves -5.
  EXPECT_EQ(defender.hp, -5);
  EXPECT_TRUE(StrikeOutcome.fell);
}

TEST(StrikeRoll, ACriticalDrawsOneValueAndAHitTwo) {
  for (bool critical : {true, false}) {
    unsigned seed = SeedFor(critical ? Roll::Critical : Roll::Hit);
    std::srand(seed);
    // The first three draws of the seed are noted; after the strike, the next draw shows how many
    // the strike took.
    std::rand();
    int second = std::rand();
    int third = std::rand();
    std::srand(seed);
    Unit attacker = Fighter(19, 0, 10);
    Unit defender = Fighter(0, 9, 45);
    ResolveStrike(attacker, defender);
    EXPECT_EQ(std::rand(), critical ? second : third) << (critical ? "critical" : "hit");
  }
}

TEST(StrikeRoll, EffectFollowsTheAttackersKind) {
  for (int kind : {StrikeWeapon, StrikeMagic}) {
    Unit attacker = Fighter(19, 0, 10, kind);
    // No seed is set here, so the effect kind must follow the attacker whatever the roll gives.
    Unit defender = Fighter(0, 9, 45);
    ResolveStrike(attacker, defender);
    EXPECT_EQ(StrikeOutcome.effectKind, kind);
  }
}

}  // namespace
