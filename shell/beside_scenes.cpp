#include "shell/beside_scenes.h"

#include "shell/battle_turn.h"
#include "shell/continuing.h"
#include "shell/sound.h"

void ResetBesideScenes() {
  ResetBattleTurn();
  ResetContinuing();
  FollowSoundFromHere();
}

void AfterScene(Scene before, const FrameInput& input) {
  FollowBattleTurn(before, SceneId);
  OfferToContinue(before, input);
  NoteFrameCues();
}
