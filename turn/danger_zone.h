// SPDX-License-Identifier: GPL-3.0-or-later
// The squares some living enemy could strike in its next phase, by the
// enemies' own rule: every square of its movement reach, and the four
// beside each, where a soldier would be struck. Worked out apart from the
// cells' marks, so the reach a scene shows, and its routes, stay as they
// are.
#pragma once

#include <cstdint>
#include <vector>

// One entry a square of the map, at ReachIndex: 1 in danger.
void ComputeDangerZone(std::vector<std::uint8_t>& danger);
