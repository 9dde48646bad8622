// SPDX-License-Identifier: GPL-3.0-or-later
// The game's sound on the recording kit, frame by frame: which cue plays in
// which frame, and the music of each scene. Played through the keys, as a
// player would, with the sound turned on as the game's entry turns it on.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "core/data_files.h"
#include "map/cursor.h"
#include "map/reach.h"
#include "shell/opponent_choice.h"
#include "shell/sound.h"
#include "tests/trace.h"
#include "testsupport/session.h"
#include "turn/enemy_choice.h"
#include "turn/player_phase.h"

namespace {

using Lines = std::vector<std::string>;

class SoundCues : public testing::Test {
 protected:
  void SetUp() override { UseSound(true); }
  void TearDown() override {
    UseSound(false);
    UseDesignedOpponent();
  }
};

// The calls of a frame that are heard.
Lines Heard(const Lines& calls) {
  return Only(calls, {"KitPlaySound ", "KitPlayMusic ", "KitStopMusic", "KitPauseMusic "});
}

std::string Effect(const char* file) { return std::string("KitPlaySound ") + file; }
std::string Music(const char* file) { return std::string("KitPlayMusic ") + file; }

// A frame with the key held, and what it made heard.
Lines Press(Session& s, int key) {
  s.Run(1, {key});
  Lines heard = Heard(s.frame);
  s.Run(1, {});
  EXPECT_EQ(Heard(s.frame), Lines{}) << "the frame after the key";
  return heard;
}

// The field rearranged by hand changes what the next frame finds; that
// frame is let go by unheard.
void Settle(Session& s) { s.Run(1, {}); }

// Soldier 1 on (11, 9) ordered through its menu to strike enemy 1 on (12, 9);
// what the ordering frame made heard.
Lines StrikeHeard(Session& s) {
  PutOnSquare(Soldier(1), 11, 9);
  PutOnSquare(Enemy(1), 12, 9);
  Settle(s);
  MoveCursorTo(s, 11, 9);
  EXPECT_EQ(Press(s, KeyZ), Lines{Effect(ConfirmSound)});
  EXPECT_EQ(Press(s, KeyDown), Lines{Effect(MenuSound)});
  EXPECT_EQ(Press(s, KeyZ), Lines{Effect(ConfirmSound)});
  EXPECT_EQ(SceneId, SceneAttackTarget);
  EXPECT_EQ(Press(s, KeyRight), Lines{Effect(CursorSound)});
  s.Run(1, {KeyZ});
  EXPECT_EQ(SceneId, ScenePlayerStrike);
  return Heard(s.frame);
}

// Every sound heard from now until the scene is left or the limit is reached.
Lines HeardUntilSceneIs(Session& s, Scene scene, int limit = 2000) {
  Lines heard;
  for (int i = 0; i < limit && s.running && SceneId != scene; ++i) {
    s.Run(1, {});
    Lines frame = Heard(s.frame);
    heard.insert(heard.end(), frame.begin(), frame.end());
  }
  return heard;
}

TEST_F(SoundCues, StartUpLoadsEverySoundAndTheTitlePlaysItsTheme) {
  GameDir dir;
  Trace trace = RunTrace("3 -\n1 Escape\n1 -");
  Lines loads;
  for (const char* sound : AllSounds) loads.push_back(std::string("KitLoadSound ") + sound);
  EXPECT_EQ(Only(trace.startUp, {"KitLoadSound "}), loads);
  // Each at its level in the mix, the music too.
  for (const CueSound& sound : CueSounds) {
    EXPECT_TRUE(Contains(trace.startUp, "KitSetSoundVolume " + std::string(sound.file) + " " +
                                            std::to_string(sound.level)))
        << sound.file;
  }
  for (const MusicSound& sound : MusicSounds) {
    EXPECT_TRUE(Contains(trace.startUp, "KitSetSoundVolume " + std::string(sound.file) + " " +
                                            std::to_string(sound.level)))
        << sound.file;
  }
  EXPECT_EQ(Heard(trace.startUp), Lines{});
  ASSERT_EQ(trace.frames.size(), 5u);
  EXPECT_EQ(Heard(trace.Frame(1)), Lines{Music(TitleMusic)});
  for (int frame = 2; frame <= 5; ++frame) EXPECT_EQ(Heard(trace.Frame(frame)), Lines{}) << frame;
  EXPECT_TRUE(Contains(trace.shutDown, "KitDeleteAllSounds 0"));
}

TEST(Sound, TheDesignedGameHasNone) {
  GameDir dir;
  UseSound(false);
  Trace trace = RunTrace("1 -\n1 Z\n3 -\n1 Right\n1 -");
  EXPECT_EQ(Only(trace.startUp, {"KitLoadSound", "KitSetSoundVolume"}), Lines{});
  for (const Lines& frame : trace.frames) EXPECT_EQ(Heard(frame), Lines{});
}

TEST_F(SoundCues, KitDeleteAllSoundsReleasesEveryOneLoaded) {
  Session s;
  s.Start();
  EXPECT_EQ(RecordLiveSounds(), static_cast<int>(std::size(AllSounds)));
  s.End();
  EXPECT_EQ(RecordLiveSounds(), 0);
}

TEST_F(SoundCues, LeavingTheTitleConfirmsAndStartsTheBattleMusic) {
  GameDir dir;
  Trace trace = RunTrace("1 -\n1 Z\n2 -");
  ASSERT_EQ(trace.frames.size(), 5u);
  EXPECT_EQ(trace.scenes[2], ScenePlayerSelect);
  // The music changes first, so nothing of the theme plays over the confirm.
  EXPECT_EQ(Heard(trace.Frame(2)), (Lines{Music(BattleMusic), Effect(ConfirmSound)}));
  EXPECT_EQ(Heard(trace.Frame(3)), Lines{});
}

TEST_F(SoundCues, TheCursorStepsAsTheRepeatRuleMovesIt) {
  Session s;
  s.StartInPlayerPhase();
  std::vector<int> stepped;
  for (int frame = 1; frame <= 40; ++frame) {
    s.Run(1, {KeyRight});
    if (Heard(s.frame) == Lines{Effect(CursorSound)}) stepped.push_back(frame);
  }
  EXPECT_EQ(stepped, (std::vector<int>{1, 31, 36}));
  s.Run(1, {});
  // At the field's edge the key moves nothing, and nothing is heard.
  MoveCursorTo(s, 0, 7);
  EXPECT_EQ(Press(s, KeyLeft), Lines{});
  EXPECT_EQ(Cursor.column, 0);
  EXPECT_EQ(Press(s, KeyRight), Lines{Effect(CursorSound)});
}

TEST_F(SoundCues, MenusConfirmMoveAndCancel) {
  Session s;
  s.StartInPlayerPhase();
  // Soldier 1's menu: the highlight stops at the top without a sound.
  MoveCursorTo(s, 9, 8);
  EXPECT_EQ(Press(s, KeyZ), Lines{Effect(ConfirmSound)});
  ASSERT_EQ(SceneId, SceneUnitMenu);
  EXPECT_EQ(Press(s, KeyDown), Lines{Effect(MenuSound)});
  EXPECT_EQ(Press(s, KeyUp), Lines{Effect(MenuSound)});
  EXPECT_EQ(Press(s, KeyUp), Lines{});
  EXPECT_EQ(Press(s, KeyX), Lines{Effect(CancelSound)});
  ASSERT_EQ(SceneId, ScenePlayerSelect);
  // The system menu on an empty square.
  MoveCursorTo(s, 7, 7);
  EXPECT_EQ(Press(s, KeyZ), Lines{Effect(ConfirmSound)});
  ASSERT_EQ(SceneId, SceneSystemMenu);
  EXPECT_EQ(Press(s, KeyDown), Lines{Effect(MenuSound)});
  EXPECT_EQ(Press(s, KeyX), Lines{Effect(CancelSound)});
  // An enemy's reach, shown and closed.
  MoveCursorTo(s, 16, 12);
  EXPECT_EQ(Press(s, KeyZ), Lines{Effect(ConfirmSound)});
  ASSERT_EQ(SceneId, SceneEnemyReachView);
  EXPECT_EQ(Press(s, KeyX), Lines{Effect(CancelSound)});
  EXPECT_EQ(SceneId, ScenePlayerSelect);
}

TEST_F(SoundCues, AWalkStepsEachSquareIsTakenBackAndTheSoldierWaits) {
  Session s;
  s.StartInPlayerPhase();
  MoveCursorTo(s, 9, 8);
  EXPECT_EQ(Press(s, KeyZ), Lines{Effect(ConfirmSound)});
  EXPECT_EQ(Press(s, KeyZ), Lines{Effect(ConfirmSound)});
  ASSERT_EQ(SceneId, SceneMoveTarget);
  EXPECT_EQ(Press(s, KeyRight), Lines{Effect(CursorSound)});
  EXPECT_EQ(Press(s, KeyRight), Lines{Effect(CursorSound)});
  ASSERT_EQ(MoveRouteAt(11, 8), "22");
  s.Run(1, {KeyZ});
  EXPECT_EQ(Heard(s.frame), Lines{Effect(ConfirmSound)});
  ASSERT_EQ(SceneId, ScenePlayerWalk);
  // A step every third frame, the last in the frame that opens the menu.
  std::vector<int> stepped;
  for (int frame = 1; frame <= 6; ++frame) {
    s.Run(1, {});
    Lines heard = Heard(s.frame);
    if (!heard.empty()) {
      EXPECT_EQ(heard, Lines{Effect(StepSound)}) << frame;
      stepped.push_back(frame);
    }
  }
  EXPECT_EQ(stepped, (std::vector<int>{3, 6}));
  ASSERT_EQ(SceneId, SceneUnitMenu);
  s.Run(1, {});
  // Cancel takes the walk back; the soldier jumps home, no step is heard.
  EXPECT_EQ(Press(s, KeyX), Lines{Effect(CancelSound)});
  ASSERT_EQ(SceneId, SceneMoveTarget);
  EXPECT_EQ(Soldier(1).column, 9);
  EXPECT_EQ(Press(s, KeyX), Lines{Effect(CancelSound)});
  ASSERT_EQ(SceneId, SceneUnitMenu);
  EXPECT_EQ(Press(s, KeyDown), Lines{Effect(MenuSound)});
  EXPECT_EQ(Press(s, KeyDown), Lines{Effect(MenuSound)});
  // Waiting leaves the menu as cancel does, but is heard as a confirm.
  EXPECT_EQ(Press(s, KeyZ), Lines{Effect(ConfirmSound)});
  EXPECT_EQ(SceneId, ScenePlayerSelect);
  EXPECT_FALSE(Soldier(1).ready);
}

TEST_F(SoundCues, AStrikeIsHeardAsItsOutcome) {
  struct Case {
    Roll roll;
    const char* sound;
  };
  for (Case c : {Case{Roll::Critical, CriticalSound}, Case{Roll::Hit, HitSound},
                 Case{Roll::Miss, MissSound}}) {
    Session s;
    s.StartInPlayerPhase(SeedFor(c.roll));
    EXPECT_EQ(StrikeHeard(s), Lines{Effect(c.sound)}) << c.sound;
    // Shown for 30 frames without another sound; nobody falls.
    EXPECT_EQ(HeardUntilSceneIs(s, ScenePlayerSelect), Lines{}) << c.sound;
  }
}

TEST_F(SoundCues, AUnitFallsAndTheLastOneEndsTheMusicWithTheJingle) {
  {
    Session s;
    s.StartInPlayerPhase(SeedFor(Roll::Hit));
    KeepOnly({0}, {0, 1});
    Enemy(1).hp = 1;
    EXPECT_EQ(StrikeHeard(s), Lines{Effect(HitSound)});
    EXPECT_EQ(HeardUntilSceneIs(s, ScenePlayerSelect), Lines{Effect(FallSound)});
  }
  {
    Session s;
    s.StartInPlayerPhase(SeedFor(Roll::Hit));
    KeepOnly({0}, {0});
    Enemy(1).hp = 1;
    EXPECT_EQ(StrikeHeard(s), Lines{Effect(HitSound)});
    EXPECT_EQ(HeardUntilSceneIs(s, SceneGameClear), (Lines{"KitStopMusic", Effect(VictorySound)}));
    // The ending is silent to its last frame.
    EXPECT_EQ(HeardUntilSceneIs(s, SceneTitle), Lines{});
    EXPECT_FALSE(s.running);
  }
}

TEST_F(SoundCues, TheEnemyPhaseHasItsBannersStepsAndStrikes) {
  Session s;
  s.StartInPlayerPhase(SeedFor(Roll::Hit));
  KeepOnly({0}, {0});
  PutOnSquare(Soldier(1), 11, 10);
  PutOnSquare(Enemy(1), 14, 10);
  Settle(s);
  // Ending the turn is heard as the enemies' banner, not as a confirm.
  MoveCursorTo(s, 7, 7);
  EXPECT_EQ(Press(s, KeyZ), Lines{Effect(ConfirmSound)});
  s.Run(1, {KeyZ});
  EXPECT_EQ(Heard(s.frame), Lines{Effect(EnemyTurnSound)});
  ASSERT_EQ(SceneId, SceneEnemyBanner);
  EXPECT_EQ(HeardUntilSceneIs(s, SceneEnemyWalk), Lines{});
  std::size_t steps = MoveRouteAt(Map.targetColumn, Map.targetRow).size();
  ASSERT_GT(steps, 0u);
  Lines expected(steps, Effect(EnemyStepSound));
  expected.push_back(Effect(HitSound));
  EXPECT_EQ(HeardUntilSceneIs(s, SceneEnemyStrike), expected);
  EXPECT_EQ(HeardUntilSceneIs(s, ScenePlayerSelect), Lines{Effect(PlayerTurnSound)});
}

// Against Tactician, an enemy with nobody in reach advances: its steps are
// heard, no strike, and the player's banner when it was the last to act.
TEST_F(SoundCues, AnAdvanceIsHeardStepByStepAndTheLastHandsTheTurnBack) {
  Session s;
  s.StartInPlayerPhase();
  OpponentInPlay = OpponentTactician;
  KeepOnly({0}, {0});
  PutOnSquare(Soldier(1), 5, 10);
  PutOnSquare(Enemy(1), 14, 10);
  Settle(s);
  MoveCursorTo(s, 7, 7);
  Press(s, KeyZ);
  s.Run(1, {KeyZ});
  ASSERT_EQ(SceneId, SceneEnemyBanner);
  EXPECT_EQ(HeardUntilSceneIs(s, SceneEnemyWalk), Lines{});
  std::size_t steps = MoveRouteAt(Map.targetColumn, Map.targetRow).size();
  ASSERT_EQ(steps, static_cast<std::size_t>(Enemy(1).move));
  Lines expected(steps, Effect(EnemyStepSound));
  expected.push_back(Effect(PlayerTurnSound));
  EXPECT_EQ(HeardUntilSceneIs(s, ScenePlayerSelect), expected);
  EXPECT_EQ(Soldier(1).hp, Soldier(1).hpMax);
}

TEST_F(SoundCues, TheLastSoldierFallingEndsTheMusicWithTheDefeat) {
  Session s;
  s.StartInPlayerPhase(SeedFor(Roll::Hit));
  KeepOnly({0}, {0});
  // Above the soldier, the enemy strikes from where it stands.
  PutOnSquare(Soldier(1), 11, 10);
  PutOnSquare(Enemy(1), 11, 9);
  Soldier(1).hp = 1;
  Settle(s);
  MoveCursorTo(s, 7, 7);
  Press(s, KeyZ);
  s.Run(1, {KeyZ});
  ASSERT_EQ(SceneId, SceneEnemyBanner);
  EXPECT_EQ(HeardUntilSceneIs(s, SceneGameOver),
            (Lines{Effect(HitSound), "KitStopMusic", Effect(DefeatSound)}));
}

}  // namespace
