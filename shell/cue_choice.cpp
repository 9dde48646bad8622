// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/cue_choice.h"

#include <algorithm>
#include <iterator>

#include "map/cursor.h"
#include "turn/menu.h"
#include "turn/player_phase.h"
#include "turn/strike.h"
#include "units/unit.h"

namespace {

// A second look a change of scene may need before it is heard.
enum class Test {
  None,
  // Cancel in the menu after a walk walked the soldier back.
  WalkTakenBack,
  // The soldier waited, and is done for the turn.
  SoldierDone,
  Critical,
  Missed,
};

// The first row that fits a change of scene, and whose test holds, gives
// its cue; a change no row fits is silent.
struct SceneChangeCue {
  Scene from;
  Scene to;
  Cue cue;
  Test test = Test::None;
};

constexpr SceneChangeCue SceneChangeCues[] = {
    {SceneTitle, ScenePlayerSelect, Cue::Confirm},
    {ScenePlayerSelect, SceneUnitMenu, Cue::Confirm},
    {ScenePlayerSelect, SceneEnemyReachView, Cue::Confirm},
    {ScenePlayerSelect, SceneSystemMenu, Cue::Confirm},
    {SceneMoveTarget, ScenePlayerWalk, Cue::Confirm},
    {SceneMoveTarget, SceneUnitMenu, Cue::Cancel},
    {SceneUnitMenu, SceneMoveTarget, Cue::Cancel, Test::WalkTakenBack},
    {SceneUnitMenu, SceneMoveTarget, Cue::Confirm},
    {SceneUnitMenu, SceneAttackTarget, Cue::Confirm},
    {SceneUnitMenu, ScenePlayerSelect, Cue::Confirm, Test::SoldierDone},
    {SceneUnitMenu, ScenePlayerSelect, Cue::Cancel},
    {SceneAttackTarget, SceneUnitMenu, Cue::Cancel},
    // A strike ordered is heard as its outcome.
    {SceneAttackTarget, ScenePlayerStrike, Cue::Critical, Test::Critical},
    {SceneAttackTarget, ScenePlayerStrike, Cue::Miss, Test::Missed},
    {SceneAttackTarget, ScenePlayerStrike, Cue::Hit},
    {SceneEnemyWalk, SceneEnemyStrike, Cue::Critical, Test::Critical},
    {SceneEnemyWalk, SceneEnemyStrike, Cue::Miss, Test::Missed},
    {SceneEnemyWalk, SceneEnemyStrike, Cue::Hit},
    // Ending the turn is heard as the enemies' banner.
    {SceneSystemMenu, SceneEnemyBanner, Cue::EnemyTurn},
    {SceneSystemMenu, ScenePlayerSelect, Cue::Cancel},
    {SceneEnemyReachView, ScenePlayerSelect, Cue::Cancel},
    {SceneEnemyDecide, ScenePlayerBanner, Cue::PlayerTurn},
    {SceneEnemyStrike, ScenePlayerBanner, Cue::PlayerTurn},
    // The last enemy only advanced.
    {SceneEnemyWalk, ScenePlayerBanner, Cue::PlayerTurn},
    {ScenePlayerStrike, SceneGameClear, Cue::Victory},
    {SceneEnemyStrike, SceneGameOver, Cue::Defeat},
};

// Scenes in which the arrow keys move the map cursor, and those in which
// they move a menu's highlight.
constexpr Scene CursorScenes[] = {ScenePlayerSelect, SceneMoveTarget, SceneAttackTarget};
constexpr Scene MenuScenes[] = {SceneUnitMenu, SceneSystemMenu};

bool Holds(Test test, const SoundFacts& before, const SoundFacts& after) {
  switch (test) {
    case Test::None: return true;
    case Test::WalkTakenBack: return before.menuReturn == SceneMoveTarget;
    case Test::SoldierDone: return after.readySoldiers < before.readySoldiers;
    case Test::Critical: return after.critical;
    case Test::Missed: return !after.critical && after.damage == 0;
  }
  return false;
}

template <std::size_t N>
bool OneOf(Scene scene, const Scene (&scenes)[N]) {
  return std::find(std::begin(scenes), std::end(scenes), scene) != std::end(scenes);
}

int CountAlive(const Unit* roster, int count, bool readyOnly) {
  return static_cast<int>(std::count_if(roster, roster + count, [&](const Unit& unit) {
    return unit.alive != 0 && (!readyOnly || unit.ready != 0);
  }));
}

}  // namespace

SoundFacts ReadSoundFacts() {
  SoundFacts facts;
  facts.scene = SceneId;
  facts.cursorColumn = Cursor.column;
  facts.cursorRow = Cursor.row;
  facts.menuIndex = Menu.index;
  facts.menuReturn = MenuReturnScene;
  facts.readySoldiers = CountAlive(PlayerRoster, PlayerCount, true);
  facts.aliveUnits =
      CountAlive(PlayerRoster, PlayerCount, false) + CountAlive(EnemyRoster, EnemyCount, false);
  if (SelectedSoldier != nullptr) {
    facts.soldierColumn = SelectedSoldier->column;
    facts.soldierRow = SelectedSoldier->row;
  }
  if (SelectedEnemy != nullptr) {
    facts.enemyColumn = SelectedEnemy->column;
    facts.enemyRow = SelectedEnemy->row;
  }
  facts.critical = StrikeOutcome.critical != 0;
  facts.damage = StrikeOutcome.damage;
  return facts;
}

Cues ChooseCues(const SoundFacts& before, const SoundFacts& after) {
  Cues cues;
  // The scene that ran this frame is the one the frame before left.
  Scene ran = before.scene;
  bool stayed = ran == after.scene;
  if (!stayed) {
    for (const SceneChangeCue& change : SceneChangeCues) {
      if (change.from == ran && change.to == after.scene && Holds(change.test, before, after)) {
        cues.set(static_cast<std::size_t>(change.cue));
        break;
      }
    }
  }
  if (stayed && OneOf(ran, CursorScenes) &&
      (before.cursorColumn != after.cursorColumn || before.cursorRow != after.cursorRow)) {
    cues.set(static_cast<std::size_t>(Cue::CursorStep));
  }
  if (stayed && OneOf(ran, MenuScenes) && before.menuIndex != after.menuIndex) {
    cues.set(static_cast<std::size_t>(Cue::MenuMove));
  }
  // A walk's last step is taken in the frame that leaves the walk.
  if (ran == ScenePlayerWalk &&
      (before.soldierColumn != after.soldierColumn || before.soldierRow != after.soldierRow)) {
    cues.set(static_cast<std::size_t>(Cue::Step));
  }
  if (ran == SceneEnemyWalk &&
      (before.enemyColumn != after.enemyColumn || before.enemyRow != after.enemyRow)) {
    cues.set(static_cast<std::size_t>(Cue::EnemyStep));
  }
  // The last unit of a side falls to its ending's jingle alone.
  bool ending = cues.test(static_cast<std::size_t>(Cue::Victory)) ||
                cues.test(static_cast<std::size_t>(Cue::Defeat));
  if (after.aliveUnits < before.aliveUnits && !ending) {
    cues.set(static_cast<std::size_t>(Cue::Fall));
  }
  return cues;
}

Music MusicFor(Scene scene) {
  switch (scene) {
    case SceneTitle: return Music::Title;
    case SceneGameOver:
    case SceneGameClear: return Music::None;
    default: return Music::Battle;
  }
}
