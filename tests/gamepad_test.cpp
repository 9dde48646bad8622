// SPDX-License-Identifier: GPL-3.0-or-later
// Game pads on the real SDL2 kit (dummy video driver), made of SDL's
// virtual joysticks: what each button and the stick read as, pads plugged
// in and pulled out mid-game, several pads with the keyboard, and focus.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_sdl.h"
#include "tests/virtual_pad.h"

namespace {

using Keys = std::vector<int>;

// Pumps, then reads the keys as the game does once a frame.
Keys Read() {
  EXPECT_EQ(KitProcessMessages(), 0);
  std::uint8_t keys[256];
  EXPECT_EQ(KitReadKeyboard(keys), 0);
  Keys held;
  for (int code = 0; code < 256; ++code) {
    if (keys[code] != 0) held.push_back(code);
  }
  return held;
}

void PushEvent(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }

void PushFocus(bool gained) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.windowID = SDL_GetWindowID(KitSdlWindow());
  event.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
  PushEvent(event);
}

class GamepadTest : public ::testing::Test {
 protected:
  VirtualPad pad;
  VirtualPad second;

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_EQ(KitInit(), 0) << SDL_GetError();
    pad.Attach();
  }

  void TearDown() override {
    pad.Detach();
    second.Detach();
    KitEnd();
  }
};

TEST_F(GamepadTest, ButtonsReadAsTheGamesKeysByTheirPlaces) {
  struct Case {
    SDL_GameControllerButton button;
    Keys keys;
  };
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_UP, {KitKeyUp}},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {KitKeyDown}},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {KitKeyLeft}},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {KitKeyRight}},
      // South confirms, east cancels.
      {SDL_CONTROLLER_BUTTON_A, {KitKeyZ}},
      {SDL_CONTROLLER_BUTTON_B, {KitKeyX}},
      // North is C, which goes on with a battle left unfinished; west is
      // C too, the danger zone's switch in battle.
      {SDL_CONTROLLER_BUTTON_Y, {KitKeyC}},
      {SDL_CONTROLLER_BUTTON_X, {KitKeyC}},
      // The right shoulder is Tab, which hurries the enemies' phase.
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, {KitKeyTab}},
      // Nothing else is the game's; nothing quits.
      {SDL_CONTROLLER_BUTTON_BACK, {}},
      {SDL_CONTROLLER_BUTTON_GUIDE, {}},
      {SDL_CONTROLLER_BUTTON_START, {}},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {}},
      {SDL_CONTROLLER_BUTTON_RIGHTSTICK, {}},
  };
  for (const Case& c : cases) {
    pad.Button(c.button, true);
    // Held, the key stays down frame after frame.
    EXPECT_EQ(Read(), c.keys) << c.button;
    EXPECT_EQ(Read(), c.keys) << c.button;
    pad.Button(c.button, false);
    EXPECT_EQ(Read(), Keys{}) << c.button;
  }
}

TEST_F(GamepadTest, StickHasADeadZoneAndHoldsSteady) {
  struct Step {
    SDL_GameControllerAxis axis;
    int value;
    Keys keys;
  };
  const Step steps[] = {
      {SDL_CONTROLLER_AXIS_LEFTX, 8000, {}},
      {SDL_CONTROLLER_AXIS_LEFTX, 16000, {}},
      {SDL_CONTROLLER_AXIS_LEFTX, 17000, {KitKeyRight}},
      // Easing back a little does not let go: no flicker at the line.
      {SDL_CONTROLLER_AXIS_LEFTX, 14000, {KitKeyRight}},
      {SDL_CONTROLLER_AXIS_LEFTX, 12000, {}},
      {SDL_CONTROLLER_AXIS_LEFTX, 15000, {}},
      {SDL_CONTROLLER_AXIS_LEFTX, -32768, {KitKeyLeft}},
      {SDL_CONTROLLER_AXIS_LEFTY, -20000, {KitKeyUp, KitKeyLeft}},
      {SDL_CONTROLLER_AXIS_LEFTX, 0, {KitKeyUp}},
      {SDL_CONTROLLER_AXIS_LEFTY, 32767, {KitKeyDown}},
      // The right stick and the triggers are not the game's.
      {SDL_CONTROLLER_AXIS_LEFTY, 0, {}},
      {SDL_CONTROLLER_AXIS_RIGHTX, 32767, {}},
      {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, {}},
  };
  for (const Step& step : steps) {
    pad.Axis(step.axis, step.value);
    EXPECT_EQ(Read(), step.keys) << step.axis << " at " << step.value;
  }
}

// A press that begins and ends between two reads is seen once, as a key's
// is; one from a pad the kit does not hold is not.
TEST_F(GamepadTest, QuickTapCountsOnce) {
  EXPECT_EQ(Read(), Keys{});
  SDL_Event tap{};
  tap.type = SDL_CONTROLLERBUTTONDOWN;
  tap.cbutton.which = pad.id;
  tap.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  PushEvent(tap);
  EXPECT_EQ(Read(), Keys{KitKeyZ});
  EXPECT_EQ(Read(), Keys{});
  tap.cbutton.which = pad.id + 100;
  PushEvent(tap);
  EXPECT_EQ(Read(), Keys{});
}

TEST_F(GamepadTest, PluggedInMidGameItWorksAtOnce) {
  second.Attach();
  second.Button(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_EQ(Read(), Keys{KitKeyZ});
  second.Button(SDL_CONTROLLER_BUTTON_A, false);
  EXPECT_EQ(Read(), Keys{});
}

TEST_F(GamepadTest, PulledOutItLetsGoOfWhatItHeld) {
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
  EXPECT_EQ(Read(), (Keys{KitKeyRight, KitKeyDown}));
  pad.Detach();
  EXPECT_EQ(Read(), Keys{});
  EXPECT_EQ(Read(), Keys{});
  // Plugged in again, it plays again.
  pad.Attach();
  pad.Button(SDL_CONTROLLER_BUTTON_B, true);
  EXPECT_EQ(Read(), Keys{KitKeyX});
}

TEST_F(GamepadTest, PadsAndKeyboardAddUpAsOneKeyboard) {
  second.Attach();
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  second.Button(SDL_CONTROLLER_BUTTON_A, true);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.state = SDL_PRESSED;
  key.key.keysym.scancode = SDL_SCANCODE_X;
  PushEvent(key);
  EXPECT_EQ(Read(), (Keys{KitKeyZ, KitKeyX, KitKeyRight}));
  // Right held on both pads: letting go on one leaves it held.
  second.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
  EXPECT_EQ(Read(), (Keys{KitKeyZ, KitKeyRight}));
  second.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
  EXPECT_EQ(Read(), (Keys{KitKeyZ}));
}

// Focus lost, a held arrow counts as let go, and stays so after focus
// returns until it is let go and pressed again; so does a button pressed
// while the window had no focus.
TEST_F(GamepadTest, FocusLostLetsGoOfAHeldArrow) {
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  EXPECT_EQ(Read(), Keys{KitKeyRight});
  PushFocus(false);
  EXPECT_EQ(Read(), Keys{});
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_EQ(Read(), Keys{});
  PushFocus(true);
  EXPECT_EQ(Read(), Keys{});
  EXPECT_EQ(Read(), Keys{});
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
  EXPECT_EQ(Read(), Keys{});
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  EXPECT_EQ(Read(), Keys{KitKeyRight});
  pad.Button(SDL_CONTROLLER_BUTTON_A, false);
  EXPECT_EQ(Read(), Keys{KitKeyRight});
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_EQ(Read(), (Keys{KitKeyZ, KitKeyRight}));
  // Lost and regained between two reads, a held key is still let go.
  PushFocus(false);
  PushFocus(true);
  EXPECT_EQ(Read(), Keys{});
}

}  // namespace
