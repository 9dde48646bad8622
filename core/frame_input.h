// SPDX-License-Identifier: GPL-3.0-or-later
// One frame's input, the only road into the game: the keys as the kit
// reported them (its own keys kept back, game pads folded in) and the
// pointer. It is what a recording holds, frame by frame.
#pragma once

#include <array>
#include <cstdint>

#include "platform/kit.h"

struct FrameInput {
  // By PC set-1 scan code: 1 while held.
  std::array<std::uint8_t, 256> keys{};
  KitPointer pointer;
};
