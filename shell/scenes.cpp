#include "shell/scenes.h"

#include "platform/kit.h"
#include "shell/assets.h"
#include "shell/frame_loop.h"
#include "shell/input.h"

// Each ending screen stays this many frames, then the program ends.
constexpr std::int32_t EndingFrames = 50;

void Title(std::int32_t& sceneId) {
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
