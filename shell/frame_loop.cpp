// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/frame_loop.h"

#include <cstdlib>
#include <ctime>

#include "core/input.h"
#include "core/scene.h"
#include "map/cursor.h"
#include "platform/kit.h"
#include "shell/aids.h"
#include "shell/assets.h"
#include "shell/beside_scenes.h"
#include "shell/continuing.h"
#include "shell/input_source.h"
#include "shell/kit_news.h"
#include "shell/pointer.h"
#include "shell/recording.h"
#include "shell/scenes.h"
#include "shell/sound.h"
#include "turn/enemy_phase.h"
#include "turn/menu.h"
#include "turn/player_phase.h"
#include "turn/strike.h"
#include "turn/strike_display.h"

namespace {

// The battle's start: every record at its start value, everything loaded.
// False when the map or a roster was refused.
bool StartBattle(std::optional<unsigned> seed) {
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
  if (!LoadAssets()) return false;
  // The layers beside the scenes follow the battle from its start as
  // loaded: its units, its map cursor.
  ResetBesideScenes();
  LoadBesideScenes();
  std::srand(seed ? *seed : static_cast<unsigned>(std::time(nullptr)));
  return true;
}

// The kit was started and not yet ended: a battle refused before its
// window opened leaves nothing to shut down.
bool KitStarted = false;

}  // namespace

bool StartGame(std::optional<unsigned> seed) {
  // Read before the window opens, so that a refused map opens none.
  if (!ReadBattleFiles()) return false;
  KitSetLogOutput(0);
  KitSetWindowTitle("Kelvaran");
  ChangeWindowMode(1);
  KitInit();
  KitStarted = true;
  KitSetDrawTargetBack(KitBackBuffer);
  if (!StartBattle(seed)) return false;
  // Once for the run: a battle started again keeps them.
  LoadSounds();
  return KitFlip() == 0;
}

bool RestartBattle(unsigned seed) {
  ReleaseBesideScenes();
  ReleaseAssets();
  return StartBattle(seed);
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
  TakeKitNews();
  if (KitProcessMessages() != 0) return FrameOutcome::KitEnded;
  if (KitClearScreen() != 0) return FrameOutcome::KitEnded;
  if (GameIsEnding()) return FrameOutcome::GameEnded;
  FrameInput input;
  TakeFrameInput(input);
  // What the kit reported is recorded, before the pointer adds its presses.
  RecordFrameInput(input.keys.data(), input.pointer);
  // The pointer's presses join the keys before they are counted.
  ApplyPointer(input.pointer, SceneId, input.keys.data());
  UpdateKeyHoldCounters(input.keys.data());
  BeforeScene(input);
  Scene before = SceneId;
  DispatchScene(SceneId);
  AfterScene(before, input);
  return FrameOutcome::Played;
}

bool ShowFrame() {
  PlayFrameCues();
  return KitFlip() == 0;
}

bool RunFrame() { return PlayFrame() == FrameOutcome::Played && ShowFrame(); }

void EndGame() {
  UseKitInput();
  if (!KitStarted) return;
  KitStarted = false;
  ReleaseBesideScenes();
  ReleaseAssets();
  KitDeleteAllSounds(0);
  KitDeleteAllImages(0);
  KitEnd();
}

int RunGame(unsigned seed, const std::optional<RecordingStart>& recording, bool continueNow) {
  FrameOutcome outcome = FrameOutcome::KitEnded;
  if (StartGame(seed)) {
    // Only a game that opened its window is recorded; one going on with
    // an earlier battle records into that battle's file.
    outcome = FrameOutcome::Played;
    if (continueNow) {
      outcome = ContinueBattle();
    } else if (recording) {
      StartRecording(*recording);
    }
    while (outcome != FrameOutcome::KitEnded) {
      outcome = PlayFrame();
      // Hurried, every frame is still played, and only the last shown.
      for (int more = FramesPerShownFrame() - 1; more > 0 && outcome == FrameOutcome::Played;
           --more) {
        outcome = PlayFrame();
      }
      if (outcome != FrameOutcome::Played || !ShowFrame()) break;
      if (ContinueAsked()) outcome = ContinueBattle();
    }
  }
  StopRecording(outcome == FrameOutcome::GameEnded);
  EndGame();
  return 0;
}
