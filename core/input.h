// SPDX-License-Identifier: GPL-3.0-or-later
// Key hold counters and the two input rules every interactive scene uses.
#pragma once

#include <cstdint>

#include "platform/kit.h"

constexpr int KeyEscape = KitKeyEscape;
constexpr int KeyZ = KitKeyZ;
constexpr int KeyX = KitKeyX;
constexpr int KeyUp = KitKeyUp;
constexpr int KeyDown = KitKeyDown;
constexpr int KeyLeft = KitKeyLeft;
constexpr int KeyRight = KitKeyRight;
constexpr int KeyConfirm = KeyZ;
constexpr int KeyCancel = KeyX;

// Frames each key has been held without a break, up to and including this one.
extern std::int32_t KeyHoldCounters[256];
// 0 free, 1 latched: confirm and cancel act only while free.
extern std::int32_t InputLatch;

void ResetKeyHoldCounters();
void UpdateKeyHoldCounters(const std::uint8_t snapshot[256]);

// A direction key acts on its 1st held frame, then on 31, 36, 41, ...
bool KeyRepeatFires(int scanCode);
bool KeyHeld(int scanCode);

// Frees the latch once confirm and cancel are both up.
void ReleaseInputLatchWhenKeysUp();
