// Key hold counters and the two input rules every interactive scene uses.
#pragma once

#include <cstdint>

enum ScanCode : int {
  KeyEscape = 0x01,
  KeyZ = 0x2C,
  KeyX = 0x2D,
  KeyUp = 0xC8,
  KeyDown = 0xD0,
  KeyLeft = 0xCB,
  KeyRight = 0xCD,
};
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
