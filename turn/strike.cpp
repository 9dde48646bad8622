#include "turn/strike.h"

#include <cstdlib>

StrikeOutcomeRecord StrikeOutcome;

void ResolveStrike(const Unit& attacker, Unit& defender) {
  StrikeOutcome.critical = std::rand() % 10 < 2;
  std::int32_t base = attacker.atk - defender.def;
  if (StrikeOutcome.critical) {
    // A critical never misses, and draws no second value.
    StrikeOutcome.damage = static_cast<std::int32_t>(base * 1.5);
  } else {
    bool miss = std::rand() % 10 == 0;
    StrikeOutcome.damage = miss ? 0 : base;
  }
  if (StrikeOutcome.damage >= 1) defender.hp -= StrikeOutcome.damage;
  StrikeOutcome.fell = defender.hp <= 0;
  StrikeOutcome.effectKind = attacker.strikeKind;
}
