#include "shell/beside_scenes.h"

#include "shell/battle_turn.h"
#include "shell/continuing.h"

void ResetBesideScenes() {
  ResetBattleTurn();
  ResetContinuing();
}

void AfterScene(Scene before, const FrameInput& input) {
  FollowBattleTurn(before, SceneId);
  OfferToContinue(before, input);
}
