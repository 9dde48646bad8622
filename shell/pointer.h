// SPDX-License-Identifier: GPL-3.0-or-later
// The mouse, a second way to give the keys' orders. Before the scene runs,
// the pointer puts the cursor or a menu's highlight where it points and
// adds confirm, cancel and arrow presses to the frame's keyboard snapshot,
// so the repeat rule and the input latch treat them as keys.
#pragma once

#include <cstdint>

#include "core/scene.h"
#include "platform/kit.h"

// Forgets the last frame's pointer and keys, as at start-up.
void ResetPointer();
// Call once a frame with the scene about to run, after the keyboard has
// been read into snapshot and before the hold counters take it.
void ApplyPointer(const KitPointer& pointer, Scene scene, std::uint8_t snapshot[256]);
