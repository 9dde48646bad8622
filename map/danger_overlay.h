// SPDX-License-Identifier: GPL-3.0-or-later
// The squares the enemies threaten, as an aid shows them: a third tint,
// drawn with the battlefield, under the reach overlays and the units.
// Shown only when the aid puts it up; the designed game never does.
#pragma once

#include <cstdint>
#include <vector>

struct DangerOverlayRecord {
  bool shown = false;
  // The tint's picture; loaded only when the aids are.
  int image = -1;
  // One entry a square, at ReachIndex: 1 in danger.
  std::vector<std::uint8_t> squares;
};

extern DangerOverlayRecord DangerOverlay;

// Of 255: as strong as the reach overlays, which are drawn over it, for
// the tint to stand apart from the ground without red or green cones.
constexpr int DangerOpacity = 150;

// The visible squares in danger, tinted; nothing unless shown.
void DrawDangerOverlay();
