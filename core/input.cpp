// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/input.h"

std::int32_t KeyHoldCounters[256];
std::int32_t InputLatch = 0;

// A counter that climbs past this is pulled back by a multiple of 5, which
// keeps it above 30 and keeps its remainder, so the repeat rule sees the
// same thing and the signed counter never overflows.
constexpr std::int32_t CounterCeiling = 2'000'000'000;
constexpr std::int32_t CounterPullBack = 1'000'000'000;

void ResetKeyHoldCounters() {
  for (std::int32_t& counter : KeyHoldCounters) counter = 0;
}

void UpdateKeyHoldCounters(const std::uint8_t snapshot[256]) {
  for (int k = 0; k < 256; ++k) {
    if (snapshot[k] == 0) {
      KeyHoldCounters[k] = 0;
      continue;
    }
    if (KeyHoldCounters[k] >= CounterCeiling) KeyHoldCounters[k] -= CounterPullBack;
    ++KeyHoldCounters[k];
  }
}

bool KeyRepeatFires(int scanCode) {
  std::int32_t held = KeyHoldCounters[scanCode & 0xFF];
  return held == 1 || (held >= 30 && held % 5 == 1);
}

bool KeyHeld(int scanCode) { return KeyHoldCounters[scanCode & 0xFF] > 0; }

void ReleaseInputLatchWhenKeysUp() {
  if (InputLatch == 1 && KeyHoldCounters[KeyConfirm] <= 0 && KeyHoldCounters[KeyCancel] <= 0) {
    InputLatch = 0;
  }
}
