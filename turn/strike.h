// One unit striking one unit of the other side.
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

// Rolls critical then miss from std::rand and lowers the defender's hp.
void ResolveStrike(const Unit& attacker, Unit& defender);
