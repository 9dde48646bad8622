// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard for the SDL2 kit: SDL scancodes (physical key positions) read
// as PC set-1 scan codes, the numbering the game's key tables use, with
// the game pads' keys added. The keys that switch between a window and
// full screen are the kit's own, and a window that loses focus lets go of
// every key.
#include "platform/kit_sdl_keys.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

#include "platform/kit.h"
#include "platform/kit_sdl.h"
#include "platform/kit_sdl_gamepad.h"
#include "platform/kit_sdl_trace.h"

namespace {

struct KeyCode {
  SDL_Scancode scancode;
  std::uint8_t set1;
};

constexpr KeyCode KeyCodes[] = {
    {SDL_SCANCODE_ESCAPE, 0x01},
    {SDL_SCANCODE_1, 0x02},
    {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05},
    {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07},
    {SDL_SCANCODE_7, 0x08},
    {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A},
    {SDL_SCANCODE_0, 0x0B},
    {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D},
    {SDL_SCANCODE_BACKSPACE, 0x0E},
    {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10},
    {SDL_SCANCODE_W, 0x11},
    {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_T, 0x14},
    {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16},
    {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_RETURN, 0x1C},
    {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_A, 0x1E},
    {SDL_SCANCODE_S, 0x1F},
    {SDL_SCANCODE_D, 0x20},
    {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22},
    {SDL_SCANCODE_H, 0x23},
    {SDL_SCANCODE_J, 0x24},
    {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26},
    {SDL_SCANCODE_SEMICOLON, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29},
    {SDL_SCANCODE_LSHIFT, 0x2A},
    {SDL_SCANCODE_BACKSLASH, 0x2B},
    // The ISO key beside Enter sends the same code as backslash.
    {SDL_SCANCODE_NONUSHASH, 0x2B},
    {SDL_SCANCODE_Z, 0x2C},
    {SDL_SCANCODE_X, 0x2D},
    {SDL_SCANCODE_C, 0x2E},
    {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30},
    {SDL_SCANCODE_N, 0x31},
    {SDL_SCANCODE_M, 0x32},
    {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34},
    {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_RSHIFT, 0x36},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37},
    {SDL_SCANCODE_LALT, 0x38},
    {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x3A},
    {SDL_SCANCODE_F1, 0x3B},
    {SDL_SCANCODE_F2, 0x3C},
    {SDL_SCANCODE_F3, 0x3D},
    {SDL_SCANCODE_F4, 0x3E},
    {SDL_SCANCODE_F5, 0x3F},
    {SDL_SCANCODE_F6, 0x40},
    {SDL_SCANCODE_F7, 0x41},
    {SDL_SCANCODE_F8, 0x42},
    {SDL_SCANCODE_F9, 0x43},
    {SDL_SCANCODE_F10, 0x44},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
    {SDL_SCANCODE_SCROLLLOCK, 0x46},
    {SDL_SCANCODE_KP_7, 0x47},
    {SDL_SCANCODE_KP_8, 0x48},
    {SDL_SCANCODE_KP_9, 0x49},
    {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_4, 0x4B},
    {SDL_SCANCODE_KP_5, 0x4C},
    {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_PLUS, 0x4E},
    {SDL_SCANCODE_KP_1, 0x4F},
    {SDL_SCANCODE_KP_2, 0x50},
    {SDL_SCANCODE_KP_3, 0x51},
    {SDL_SCANCODE_KP_0, 0x52},
    {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
    {SDL_SCANCODE_F11, 0x57},
    {SDL_SCANCODE_F12, 0x58},
    {SDL_SCANCODE_F13, 0x64},
    {SDL_SCANCODE_F14, 0x65},
    {SDL_SCANCODE_F15, 0x66},
    // Japanese keys: kana, ro, yen, henkan, muhenkan.
    {SDL_SCANCODE_INTERNATIONAL2, 0x70},
    {SDL_SCANCODE_INTERNATIONAL1, 0x73},
    {SDL_SCANCODE_INTERNATIONAL4, 0x79},
    {SDL_SCANCODE_INTERNATIONAL5, 0x7B},
    {SDL_SCANCODE_INTERNATIONAL3, 0x7D},
    {SDL_SCANCODE_KP_EQUALS, 0x8D},
    {SDL_SCANCODE_AUDIOPREV, 0x90},
    {SDL_SCANCODE_AUDIONEXT, 0x99},
    {SDL_SCANCODE_KP_ENTER, 0x9C},
    {SDL_SCANCODE_RCTRL, 0x9D},
    {SDL_SCANCODE_MUTE, 0xA0},
    {SDL_SCANCODE_CALCULATOR, 0xA1},
    {SDL_SCANCODE_AUDIOPLAY, 0xA2},
    {SDL_SCANCODE_AUDIOSTOP, 0xA4},
    {SDL_SCANCODE_VOLUMEDOWN, 0xAE},
    {SDL_SCANCODE_VOLUMEUP, 0xB0},
    {SDL_SCANCODE_AC_HOME, 0xB2},
    {SDL_SCANCODE_KP_COMMA, 0xB3},
    {SDL_SCANCODE_KP_DIVIDE, 0xB5},
    {SDL_SCANCODE_PRINTSCREEN, 0xB7},
    {SDL_SCANCODE_RALT, 0xB8},
    {SDL_SCANCODE_PAUSE, 0xC5},
    {SDL_SCANCODE_HOME, 0xC7},
    {SDL_SCANCODE_UP, 0xC8},
    {SDL_SCANCODE_PAGEUP, 0xC9},
    {SDL_SCANCODE_LEFT, 0xCB},
    {SDL_SCANCODE_RIGHT, 0xCD},
    {SDL_SCANCODE_END, 0xCF},
    {SDL_SCANCODE_DOWN, 0xD0},
    {SDL_SCANCODE_PAGEDOWN, 0xD1},
    {SDL_SCANCODE_INSERT, 0xD2},
    {SDL_SCANCODE_DELETE, 0xD3},
    {SDL_SCANCODE_LGUI, 0xDB},
    {SDL_SCANCODE_RGUI, 0xDC},
    {SDL_SCANCODE_APPLICATION, 0xDD},
    {SDL_SCANCODE_POWER, 0xDE},
    {SDL_SCANCODE_SLEEP, 0xDF},
    {SDL_SCANCODE_AC_SEARCH, 0xE5},
};

constexpr std::array<std::uint8_t, SDL_NUM_SCANCODES> BuildSet1Table() {
  std::array<std::uint8_t, SDL_NUM_SCANCODES> table{};
  for (const KeyCode& key : KeyCodes) {
    table[key.scancode] = key.set1;
  }
  return table;
}

constexpr std::array<std::uint8_t, SDL_NUM_SCANCODES> Set1ByScancode = BuildSet1Table();

// The keys every desktop game switches full screen with.
struct ModeKey {
  SDL_Scancode scancode;
  bool withAlt;
};

constexpr ModeKey ModeKeys[] = {
    {SDL_SCANCODE_F11, false},
    {SDL_SCANCODE_RETURN, true},
    {SDL_SCANCODE_KP_ENTER, true},
};

// A press and release that both land between two reads would otherwise
// never be seen, so presses are held until the next read.
std::array<bool, SDL_NUM_SCANCODES> pressedSinceRead{};
// Keys that switched the mode, hidden from the game until let go.
std::array<bool, SDL_NUM_SCANCODES> switchedMode{};

struct Focus {
  bool focused = true;
  // Keys (set-1 codes) that count as up until the game sees them up.
  std::array<bool, 256> heldBack{};
};

Focus focus;

struct StandInState {
  bool on = false;
  std::array<std::uint8_t, SDL_NUM_SCANCODES> held{};
};

StandInState standIn;

bool IsModeKey(const SDL_KeyboardEvent& key) {
  bool alt = (key.keysym.mod & KMOD_ALT) != 0;
  return std::any_of(std::begin(ModeKeys), std::end(ModeKeys), [&](const ModeKey& mode) {
    return mode.scancode == key.keysym.scancode && (alt || !mode.withAlt);
  });
}

// Out of focus, nothing is held; a key held when focus went, or pressed
// meanwhile, counts once it is seen up and pressed again. Out of focus SDL
// already counts every key as up, so only a read with the focus back can
// see a key up: until then every key stays held back.
void HoldBack(std::uint8_t keys[256]) {
  for (std::size_t code = 0; code < 256; ++code) {
    if (!focus.focused) {
      keys[code] = 0;
    } else if (keys[code] == 0) {
      focus.heldBack[code] = false;
    } else if (focus.heldBack[code]) {
      keys[code] = 0;
    }
  }
}

}  // namespace

void KitSdlStandInKeyboardState(const std::uint8_t* state, int count) {
  standIn = StandInState{};
  if (state != nullptr) {
    standIn.on = true;
    std::copy(state, state + std::clamp(count, 0, static_cast<int>(SDL_NUM_SCANCODES)),
              standIn.held.begin());
  }
}

int KitSdlSet1Code(int sdlScancode) {
  if (sdlScancode < 0 || sdlScancode >= SDL_NUM_SCANCODES) {
    return 0;
  }
  return Set1ByScancode[static_cast<std::size_t>(sdlScancode)];
}

void KitSdlHandleKeyEvent(const SDL_KeyboardEvent& key) {
  int scancode = key.keysym.scancode;
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) {
    return;
  }
  std::size_t index = static_cast<std::size_t>(scancode);
  if (key.type == SDL_KEYUP) {
    switchedMode[index] = false;
  } else if (IsModeKey(key)) {
    switchedMode[index] = true;
    // Held down, a key repeats; the mode switches once a press.
    if (key.repeat == 0) {
      KitSdlToggleFullscreen();
    }
  } else if (!switchedMode[index]) {
    pressedSinceRead[index] = true;
  }
}

void KitSdlNoteFocus(bool focused) {
  if (!focused) {
    focus.heldBack.fill(true);
    pressedSinceRead.fill(false);
    KitSdlForgetGamepadPresses();
    KitSdlReleasePointerButtons();
  }
  focus.focused = focused;
}

void KitSdlResetKeys() {
  pressedSinceRead.fill(false);
  switchedMode.fill(false);
  focus = Focus{};
  standIn = StandInState{};
}

namespace {

int ReadKeys(std::uint8_t keys[256]) {
  if (keys == nullptr) {
    return -1;
  }
  std::fill(keys, keys + 256, std::uint8_t{0});
  if (KitSdlRenderer() == nullptr) {
    return -1;
  }
  int count = static_cast<int>(SDL_NUM_SCANCODES);
  const std::uint8_t* held = standIn.on ? standIn.held.data() : SDL_GetKeyboardState(&count);
  count = std::min(count, static_cast<int>(SDL_NUM_SCANCODES));
  for (int scancode = 0; scancode < count; ++scancode) {
    std::size_t index = static_cast<std::size_t>(scancode);
    int code = Set1ByScancode[index];
    if (code != 0 && !switchedMode[index] && (held[scancode] != 0 || pressedSinceRead[index])) {
      keys[code] = 1;
    }
  }
  pressedSinceRead.fill(false);
  KitSdlReadGamepads(keys);
  HoldBack(keys);
  return 0;
}

}  // namespace

int KitReadKeyboard(std::uint8_t keys[256]) {
  int result = ReadKeys(keys);
  if (KitSdlTracing() && keys != nullptr) KitSdlTrace(KitTraceReadKeyboard(keys));
  return result;
}
