// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/beside_scenes.h"

#include "map/battle_map.h"
#include "map/cursor.h"
#include "shell/aids.h"
#include "shell/battle_turn.h"
#include "shell/continuing.h"
#include "shell/enemy_intent.h"
#include "shell/opponent_choice.h"
#include "shell/sound.h"
#include "turn/menu.h"

namespace {

// The frame as its scene found it: what the scene drew.
struct FrameStart {
  int timer = 0;
  int cursorColumn = 0;
  int cursorRow = 0;
  int viewColumn = 0;
  int viewRow = 0;
};

FrameStart Start;

}  // namespace

void ResetBesideScenes() {
  ResetBattleTurn();
  ResetContinuing();
  FollowSoundFromHere();
  ResetAids();
  ResetEnemyIntent();
}

void LoadBesideScenes() {
  LoadAidPictures();
  LoadIntentPictures();
}

void ReleaseBesideScenes() {
  ReleaseAidPictures();
  ReleaseIntentPictures();
}

void BeforeScene(const FrameInput& input) {
  Start = {SceneTimer, Cursor.column, Cursor.row, Map.viewColumn, Map.viewRow};
  AidsBeforeScene(input);
  // The designed game, the one played without aids, keeps its system menu
  // as it drew it; every other game insets the labels as the unit menu's.
  SystemMenuLabelsInset = Aids.has_value();
}

void AfterScene(Scene before, const FrameInput& input) {
  FollowBattleTurn(before, SceneId);
  AidsAfterScene(before, Start.timer, Start.cursorColumn, Start.cursorRow);
  DrawEnemyIntent(before, Start.viewColumn, Start.viewRow);
  OpponentBesideTitle(before);
  OfferToContinue(before, input);
  NoteFrameCues();
}
