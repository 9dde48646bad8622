#include "shell/frame_loop.h"

#include <cstdlib>
#include <ctime>

#include "core/input.h"
#include "core/scene.h"
#include "map/cursor.h"
#include "platform/kit.h"
#include "shell/assets.h"
#include "shell/pointer.h"
#include "shell/recording.h"
#include "shell/scenes.h"
#include "shell/sound.h"
#include "shell/watch.h"
#include "turn/enemy_phase.h"
#include "turn/menu.h"
#include "turn/player_phase.h"
#include "turn/strike.h"
#include "turn/strike_display.h"

bool StartGame(std::optional<unsigned> seed) {
  KitSetLogOutput(0);
  KitSetWindowTitle("Kelvaran");
  ChangeWindowMode(1);
  KitInit();
  KitSetDrawTargetBack(KitBackBuffer);
  ResetSceneState();
  // Start values of the rest of the program-wide state, so a second run in
  // one process (the tests) starts like a fresh one.
  ResetKeyHoldCounters();
  ResetPointer();
  ResetMenu();
  ResetTurnState();
  ResetEnemyPhase();
  StrikeOutcome = StrikeOutcomeRecord{};
  Cursor = MapCursor{};
  LoadAssets();
  LoadSounds();
  std::srand(seed ? *seed : static_cast<unsigned>(std::time(nullptr)));
  return KitFlip() == 0;
}

static void DispatchScene(Scene& sceneId) {
  switch (sceneId) {
    case ScenePlayerSelect: PlayerSelect(sceneId); break;
    case SceneMoveTarget: MoveTarget(sceneId); break;
    case ScenePlayerWalk: PlayerWalk(sceneId); break;
    case SceneUnitMenu: UnitMenu(sceneId); break;
    case SceneAttackTarget: AttackTarget(sceneId); break;
    case ScenePlayerStrike: PlayerStrike(sceneId); break;
    case SceneSystemMenu: SystemMenu(sceneId, QuitRequested); break;
    case SceneEnemyBanner: EnemyBanner(sceneId); break;
    case SceneEnemyFocus: EnemyFocus(sceneId); break;
    case SceneEnemyDecide: EnemyDecide(sceneId); break;
    case SceneEnemyWalk: EnemyWalk(sceneId); break;
    case SceneEnemyStrike: EnemyStrike(sceneId); break;
    case ScenePlayerBanner: PlayerBanner(sceneId); break;
    case SceneEnemyReachView: EnemyReachView(sceneId); break;
    case SceneGameOver: GameOver(); break;
    case SceneGameClear: GameClear(); break;
    case SceneTitle: Title(sceneId); break;
    // 6 is not a scene: the frame stays black.
    default: break;
  }
}

// The counter left by the previous frame: a press shown in frame N ends
// the loop in frame N+1.
bool GameIsEnding() { return KeyHoldCounters[KeyEscape] != 0 || QuitRequested; }

FrameOutcome PlayFrame() {
  if (KitProcessMessages() != 0) return FrameOutcome::KitEnded;
  if (KitClearScreen() != 0) return FrameOutcome::KitEnded;
  if (GameIsEnding()) return FrameOutcome::GameEnded;
  std::uint8_t snapshot[256] = {};
  KitPointer pointer;
  // A recording being watched stands in for the keyboard and the mouse.
  if (!TakeWatchedInput(snapshot, pointer)) {
    KitReadKeyboard(snapshot);
    KitReadPointer(&pointer);
  }
  // What the kit reported is recorded, before the pointer adds its presses.
  RecordFrameInput(snapshot, pointer);
  // The pointer's presses join the keys before they are counted.
  ApplyPointer(pointer, SceneId, snapshot);
  UpdateKeyHoldCounters(snapshot);
  DispatchScene(SceneId);
  // Sound: what the scene changed chooses the frame's cues.
  NoteFrameCues();
  return FrameOutcome::Played;
}

// Sound: a frame's cues play as it is shown.
static bool ShowFrame() {
  PlayFrameCues();
  return KitFlip() == 0;
}

bool RunFrame() { return PlayFrame() == FrameOutcome::Played && ShowFrame(); }

void EndGame() {
  ReleaseAssets();
  KitDeleteAllSounds(0);
  KitDeleteAllImages(0);
  KitEnd();
}

int RunGame(unsigned seed, const std::optional<RecordingStart>& recording) {
  FrameOutcome outcome = FrameOutcome::KitEnded;
  if (StartGame(seed)) {
    // Only a game that opened its window is recorded.
    if (recording) StartRecording(*recording);
    do {
      outcome = PlayFrame();
    } while (outcome == FrameOutcome::Played && ShowFrame());
  }
  StopRecording(outcome == FrameOutcome::GameEnded);
  EndGame();
  return 0;
}
