// SPDX-License-Identifier: GPL-3.0-or-later
// Game pads for the SDL2 kit, through SDL's game controller mappings. A
// pad reads as the keys it stands for, so the game's own key rules (the
// repeat of a held arrow, the latch of Z and X) apply to it unchanged;
// several pads and the keyboard add up as if they were one keyboard.
#include "platform/kit_sdl_gamepad.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_sdl.h"
#include "platform/kit_sdl_news.h"

namespace {

struct PadButton {
  SDL_GameControllerButton button;
  int key;
};

// By the buttons' places, whatever their labels say: the south one
// confirms and the east one cancels on every pad. Nothing quits.
constexpr PadButton PadButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, KitKeyUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KitKeyDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KitKeyLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KitKeyRight},
    {SDL_CONTROLLER_BUTTON_A, KitKeyZ},
    {SDL_CONTROLLER_BUTTON_B, KitKeyX},
    // North and west are both C: north goes on with a battle left
    // unfinished, west shows the enemies' reach, where a thumb rests in
    // battle.
    {SDL_CONTROLLER_BUTTON_Y, KitKeyC},
    {SDL_CONTROLLER_BUTTON_X, KitKeyC},
    // Held, the right shoulder hurries the enemies' phase, as Tab does.
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, KitKeyTab},
};

struct StickDirection {
  SDL_GameControllerAxis axis;
  int sign;
  int key;
};

constexpr StickDirection StickDirections[] = {
    {SDL_CONTROLLER_AXIS_LEFTY, -1, KitKeyUp},
    {SDL_CONTROLLER_AXIS_LEFTY, 1, KitKeyDown},
    {SDL_CONTROLLER_AXIS_LEFTX, -1, KitKeyLeft},
    {SDL_CONTROLLER_AXIS_LEFTX, 1, KitKeyRight},
};

// Pushed half-way (of 32767), the stick holds its direction; it lets go
// below two fifths. The gap keeps a stick resting near the line from
// flickering, which would restart the arrow's repeat each time.
constexpr int StickPress = 16384;
constexpr int StickRelease = 13107;

struct Pad {
  SDL_GameController* controller = nullptr;
  SDL_JoystickID id = -1;
  std::array<bool, std::size(StickDirections)> stickHeld{};
};

struct Pads {
  std::vector<Pad> open;
  // Keys pressed on a pad since the last read: a tap that begins and ends
  // between two reads still counts once.
  std::array<bool, 256> pressed{};
};

Pads pads;

std::vector<Pad>::iterator FindPad(SDL_JoystickID id) {
  return std::find_if(pads.open.begin(), pads.open.end(),
                      [id](const Pad& pad) { return pad.id == id; });
}

void OpenPad(int deviceIndex) {
  if (SDL_IsGameController(deviceIndex) == SDL_FALSE ||
      FindPad(SDL_JoystickGetDeviceInstanceID(deviceIndex)) != pads.open.end()) {
    return;
  }
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (controller == nullptr) {
    const char* name = SDL_GameControllerNameForIndex(deviceIndex);
    KitSdlWarn(std::string("cannot use the game pad ") + (name != nullptr ? name : "") + ": " +
               SDL_GetError());
    return;
  }
  Pad pad;
  pad.controller = controller;
  pad.id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  pads.open.push_back(pad);
}

// What the pad held goes with it: it is never read again.
void ClosePad(SDL_JoystickID id) {
  auto pad = FindPad(id);
  if (pad != pads.open.end()) {
    SDL_GameControllerClose(pad->controller);
    pads.open.erase(pad);
  }
}

void NotePress(SDL_JoystickID id, int button) {
  if (FindPad(id) == pads.open.end()) {
    return;
  }
  for (const PadButton& mapped : PadButtons) {
    if (mapped.button == button) {
      pads.pressed[static_cast<std::size_t>(mapped.key)] = true;
    }
  }
}

}  // namespace

void KitSdlStartGamepads() {
  SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
  // The kit itself lets go of the pads' buttons when the window loses
  // focus, as it does of the keys; SDL's own rule would drop the release
  // of a button let go meanwhile.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    KitSdlWarn(std::string("game pads cannot be used: ") + SDL_GetError());
    return;
  }
  for (int device = 0; device < SDL_NumJoysticks(); ++device) {
    OpenPad(device);
  }
}

void KitSdlHandleGamepadEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: OpenPad(event.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: ClosePad(event.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN: NotePress(event.cbutton.which, event.cbutton.button); break;
    default: break;
  }
}

void KitSdlReadGamepads(std::uint8_t keys[256]) {
  for (Pad& pad : pads.open) {
    for (const PadButton& mapped : PadButtons) {
      if (SDL_GameControllerGetButton(pad.controller, mapped.button) != 0) {
        keys[mapped.key] = 1;
      }
    }
    for (std::size_t i = 0; i < std::size(StickDirections); ++i) {
      const StickDirection& direction = StickDirections[i];
      int push = SDL_GameControllerGetAxis(pad.controller, direction.axis) * direction.sign;
      pad.stickHeld[i] = push >= (pad.stickHeld[i] ? StickRelease : StickPress);
      if (pad.stickHeld[i]) {
        keys[direction.key] = 1;
      }
    }
  }
  for (std::size_t code = 0; code < pads.pressed.size(); ++code) {
    if (pads.pressed[code]) {
      keys[code] = 1;
    }
  }
  pads.pressed.fill(false);
}

bool KitSdlGamepadsOpen() { return !pads.open.empty(); }

void KitSdlForgetGamepadPresses() { pads.pressed.fill(false); }

void KitSdlStopGamepads() {
  for (const Pad& pad : pads.open) {
    SDL_GameControllerClose(pad.controller);
  }
  pads = Pads{};
}
