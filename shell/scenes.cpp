// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/scenes.h"

#include "core/input.h"
#include "core/pictures.h"
#include "core/scene.h"
#include "platform/kit.h"

// Each ending screen stays this many frames, then the program ends.
constexpr std::int32_t EndingFrames = 50;

void Title(Scene& sceneId) {
  KitDrawImage(0, 0, TitleImage, 1);
  if (KeyHeld(KeyConfirm)) {
    InputLatch = 1;
    sceneId = ScenePlayerSelect;
  }
}

static void EndingScreen(int image) {
  ++SceneTimer;
  KitDrawImage(200, 200, image, 1);
  if (SceneTimer == EndingFrames) QuitRequested = true;
}

void GameOver() { EndingScreen(GameOverImage); }
void GameClear() { EndingScreen(GameClearImage); }
