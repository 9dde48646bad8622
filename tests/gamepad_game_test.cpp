// SPDX-License-Identifier: GPL-3.0-or-later
// The game played on a game pad, on the real SDL2 kit (dummy video driver)
// with SDL's virtual joystick: the pad's presses reach the game's key
// counters, and a whole recorded battle played on the pad alone ends
// exactly as it does on the keyboard.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/input.h"
#include "core/scene.h"
#include "platform/kit_sdl.h"
#include "shell/frame_loop.h"
#include "shell/key_script.h"
#include "shell/kit_news.h"
#include "tests/battle_turns.h"
#include "tests/files.h"
#include "tests/virtual_pad.h"
#include "testsupport/game_dir.h"

namespace {

struct PadKey {
  int key;
  SDL_GameControllerButton button;
};

// Every key a player needs; Escape has no button, as nothing on a pad quits.
constexpr PadKey PadKeys[] = {
    {KeyZ, SDL_CONTROLLER_BUTTON_A},
    {KeyX, SDL_CONTROLLER_BUTTON_B},
    {KeyUp, SDL_CONTROLLER_BUTTON_DPAD_UP},
    {KeyDown, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {KeyLeft, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
    {KeyRight, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
};

TEST(GameOnAPad, PressHoldAndReleaseReachTheKeyCounters) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  GameDir dir;
  KitSdlSetPacing(false);
  // The stand-in pictures are no pictures, and the kit says so for each.
  testing::internal::CaptureStderr();
  ASSERT_TRUE(StartGame(1u));
  TakeKitNews();
  testing::internal::GetCapturedStderr();
  VirtualPad pad;
  pad.Attach();
  for (const PadKey& mapped : PadKeys) {
    pad.Button(mapped.button, true);
    for (int frame = 1; frame <= 3; ++frame) {
      ASSERT_TRUE(RunFrame());
      EXPECT_EQ(KeyHoldCounters[mapped.key], frame) << mapped.button;
    }
    pad.Button(mapped.button, false);
    ASSERT_TRUE(RunFrame());
    EXPECT_EQ(KeyHoldCounters[mapped.key], 0) << mapped.button;
  }
  // Z on the pad left the title.
  EXPECT_NE(SceneId, SceneTitle);
  // The stick held right counts as Right held, frame after frame.
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 30000);
  for (int frame = 1; frame <= 40; ++frame) ASSERT_TRUE(RunFrame());
  EXPECT_EQ(KeyHoldCounters[KeyRight], 40);
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  ASSERT_TRUE(RunFrame());
  EXPECT_EQ(KeyHoldCounters[KeyRight], 0);
  pad.Detach();
  EndGame();
}

std::vector<std::string> CatalogueLines(const std::filesystem::path& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  }
  return lines;
}

// The recorded battle, its keys held on the pad instead: the same frames,
// the same turns, the same ending.
TEST(GameOnAPad, AWholeBattlePlaysOnThePadAlone) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  std::ifstream script(Scripts / "battle_win.keys");
  std::string error = "cannot be read";
  ASSERT_TRUE(script && CheckKeyScript(script, error)) << error;
  std::vector<std::string> recorded = CatalogueLines(Scripts / "battle_win.turns");
  ASSERT_FALSE(recorded.empty());
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(KELVARAN_DATA_DIR);
  KitSdlSetPacing(false);
  bool running = StartGame(1u);
  VirtualPad pad;
  pad.Attach();
  KeyScriptReader reader;
  reader.in = &script;
  KeyScriptRun run;
  std::vector<std::string> turns;
  Scene lastScene = SceneTitle;
  while (running) {
    if (run.frames == 0) {
      if (!ReadKeyScriptRun(reader, run)) break;
      for (int key : run.keys) {
        ASSERT_TRUE(std::any_of(std::begin(PadKeys), std::end(PadKeys),
                                [key](const PadKey& mapped) { return mapped.key == key; }))
            << "line " << reader.line << ": key " << key << " has no button";
      }
      for (const PadKey& mapped : PadKeys) {
        pad.Button(mapped.button,
                   std::find(run.keys.begin(), run.keys.end(), mapped.key) != run.keys.end());
      }
    }
    --run.frames;
    lastScene = SceneId;
    running = RunFrame();
    if (PlayerPhaseBegins(lastScene, SceneId)) {
      turns.push_back(FieldLine("turn " + std::to_string(turns.size() + 1)));
    }
  }
  turns.push_back(FieldLine(EndLabel(lastScene)));
  pad.Detach();
  EndGame();
  std::filesystem::current_path(previous);
  EXPECT_EQ(turns, recorded);
  EXPECT_EQ(turns.back().rfind("end won", 0), 0u);
}

}  // namespace
