#include "shell/frame_loop.h"

#include <cstdlib>
#include <ctime>

#include "platform/kit.h"
#include "shell/assets.h"
#include "shell/input.h"
#include "shell/scenes.h"

std::int32_t SceneId = SceneTitle;
bool QuitRequested = false;
std::int32_t SceneTimer = 0;

bool StartGame(std::optional<unsigned> seed) {
  KitSetLogOutput(0);
  KitSetWindowTitle("Kelvaran");
  ChangeWindowMode(1);
  KitInit();
  KitSetDrawTargetBack(KitBackBuffer);
  SceneId = SceneTitle;
  QuitRequested = false;
  SceneTimer = 0;
  ResetKeyHoldCounters();
  LoadAssets();
  std::srand(seed ? *seed : static_cast<unsigned>(std::time(nullptr)));
  return KitFlip() == 0;
}

static void DispatchScene(std::int32_t& sceneId) {
  switch (sceneId) {
    case SceneTitle: Title(sceneId); break;
    case SceneGameOver: GameOver(); break;
    case SceneGameClear: GameClear(); break;
    // The battle scenes join as they are built.
    default: break;
  }
}

bool RunFrame() {
  if (KitProcessMessages() != 0) return false;
  if (KitClearScreen() != 0) return false;
  // The counter left by the previous frame: a press shown in frame N ends
  // the loop here in frame N+1.
  if (KeyHoldCounters[KeyEscape] != 0) return false;
  if (QuitRequested) return false;
  std::uint8_t snapshot[256] = {};
  KitReadKeyboard(snapshot);
  UpdateKeyHoldCounters(snapshot);
  DispatchScene(SceneId);
  return KitFlip() == 0;
}

void EndGame() {
  ReleaseAssets();
  KitDeleteAllSounds(0);
  KitDeleteAllImages(0);
  KitEnd();
}

int RunGame() {
  if (StartGame(std::nullopt)) {
    while (RunFrame()) {
    }
  }
  EndGame();
  return 0;
}
