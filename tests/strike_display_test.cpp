// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "tests/trace.h"
#include "testsupport/session.h"
#include "turn/player_phase.h"
#include "turn/strike.h"

namespace {

using Lines = std::vector<std::string>;

// Shows a strike on the enemy at view offset (dc, dr) and returns each
// frame's effect and text draws.
std::vector<Lines> ShowStrike(Session& s, Scene scene, int dc, int dr,
                              StrikeOutcomeRecord outcome) {
  // The struck unit is the first enemy on a player strike and the first soldier otherwise; its
  // view offset sets where the draws land, 31 pixels a square, so (10, 2) draws at 310 62 and (4,
  // 3) at 124 93.
  Unit& struck = scene == ScenePlayerStrike ? EnemyRoster[0] : PlayerRoster[0];
  PutOnSquare(struck, Map.viewColumn + dc, Map.viewRow + dr);
  if (scene == ScenePlayerStrike) {
    SelectedEnemy = &struck;
  } else {
    SelectedSoldier = &struck;
  }
  // Writing the outcome, scene and timer straight in skips any roll, so the display shows exactly
  // the outcome passed in, from its first frame.
  StrikeOutcome = outcome;
  SceneId = scene;
  SceneTimer = 0;
  std::vector<Lines> frames;
  // Thirty frames cover the strike display; after them the first test finds the scene already back
  // at ScenePlayerSelect.
  for (int t = 0; t < 30; ++t) {
    s.Run(1, {});
    Lines kept;
    // Only effect images, found by file name, and text draws are kept, in the order the frame drew
    // them.
    for (const std::string& line : s.frame) {
      bool effect = line.find("attack.png") != std::string::npos ||
                    line.find("magic.png") != std::string::npos;
      // rfind at position 0 is a prefix test: only lines that begin with KitDrawTextF pass.
      if (effect || line.rfind("KitDrawTextF", 0) == 0) kept.push_back(line);
    }
    frames.push_back(kept);
  }
  return frames;
}

TEST(StrikeDisplay, EffectCellsSixFramesEachAtA31PixelPitch) {
  Session s;
  s.StartInPlayerPhase();
  // The braces are read as fell, critical, damage and effect kind, as the critical text and
  // falling cases below bear out.
  auto frames = ShowStrike(s, ScenePlayerStrike, 10, 2, {0, 0, 10, StrikeWeapon});
  for (int t = 0; t < 30; ++t) {
    ASSERT_FALSE(frames[t].empty());
    // The cell is t / 6, so frames 0 to 5 show cell 0 and frames 24 to 29 cell 4.
    EXPECT_EQ(frames[t][0], "KitDrawImage 310 62 image/attack.png#" + std::to_string(t / 6)) << t;
  }
  EXPECT_EQ(SceneId, ScenePlayerSelect);
}

TEST(StrikeDisplay, NumberBobsAndCriticalStandsAboveIt) {
  Session s;
  s.StartInPlayerPhase();
  auto frames = ShowStrike(s, ScenePlayerStrike, 4, 3, {0, 1, 15, StrikeMagic});
  // The number's y bobs between 91 and 94 around the effect's 93, while the critical text stays
  // fixed at 81, 12 pixels above it.
  const int expected[30] = {93, 93, 94, 94, 94, 94, 94, 94, 93, 93, 92, 91, 91, 91, 91,
                            91, 91, 91, 92, 93, 93, 94, 94, 94, 94, 94, 94, 93, 93, 92};
  for (int t = 0; t < 30; ++t) {
    ASSERT_EQ(frames[t].size(), 3u) << t;
    EXPECT_EQ(frames[t][0], "KitDrawImage 124 93 image/magic.png#" + std::to_string(t / 6));
    EXPECT_EQ(frames[t][1],
              "KitDrawTextF 124 " + std::to_string(expected[t]) + " \"15\" 255,255,255");
    EXPECT_EQ(frames[t][2], "KitDrawTextF 124 81 \"Critical!!\" 255,50,50");
  }
}

TEST(StrikeDisplay, OnTheTopRowTheNumberTruncatesTowardZero) {
  Session s;
  s.StartInPlayerPhase();
  auto frames = ShowStrike(s, ScenePlayerStrike, 4, 0, {0, 0, 10, StrikeWeapon});
  std::vector<int> ys;
  for (const Lines& frame : frames) {
    const std::string& text = frame.at(1);
    // KitDrawTextF plus its space is 13 characters, so the first space from index 13 ends the x
    // figure and stoi reads the y after it.
    ys.push_back(std::stoi(text.substr(text.find(' ', 13) + 1)));
  }
  for (int y : ys) EXPECT_TRUE(y >= -1 && y <= 1);
  EXPECT_EQ(ys[10], 0);
  EXPECT_EQ(ys[12], -1);
}

TEST(StrikeDisplay, MissTextsAndNoCritical) {
  struct Case {
    Scene scene;
    const char* text;
  };
  // A player's strike misses with "Miss!!", an enemy's with "Miss"; either is drawn at the
  // effect's own position on the first frame.
  for (Case c : {Case{ScenePlayerStrike, "Miss!!"}, Case{SceneEnemyStrike, "Miss"}}) {
    Session s;
    s.StartInPlayerPhase();
    auto frames = ShowStrike(s, c.scene, 2, 2, {0, 0, 0, StrikeWeapon});
    EXPECT_EQ(frames[0], (Lines{"KitDrawImage 62 62 image/attack.png#0",
                                std::string("KitDrawTextF 62 62 \"") + c.text + "\" 255,255,255"}));
  }
}

TEST(StrikeDisplay, ASoldierFallingWhileOthersLiveHandsOnToTheNextEnemy) {
  Session s;
  s.StartInPlayerPhase();
  // With enemy 0's action ended, the fall should hand the turn on to enemy 1 and not end the
  // phase.
  EndUnitAction(EnemyRoster[0]);
  ShowStrike(s, SceneEnemyStrike, 3, 3, {1, 0, 60, StrikeWeapon});
  EXPECT_FALSE(PlayerRoster[0].alive);
  EXPECT_EQ(SceneId, SceneEnemyFocus);
  EXPECT_EQ(SelectedEnemy, &EnemyRoster[1]);
}

TEST(StrikeDisplay, TheLastSoldierFallingLosesTheBattle) {
  Session s;
  s.StartInPlayerPhase();
  KeepOnly({0}, {0, 1});
  ShowStrike(s, SceneEnemyStrike, 3, 3, {1, 0, 60, StrikeWeapon});
  EXPECT_EQ(SceneId, SceneGameOver);
  EXPECT_EQ(SceneTimer, 0);
  int shown = 0;
  while (s.Run(1, {})) ++shown;
  EXPECT_EQ(shown, 50);
}

TEST(StrikeDisplay, NoEnemyLeftToActEndsThePhase) {
  Session s;
  s.StartInPlayerPhase();
  // With no enemy left to act, the phase ends and every enemy is made ready again.
  for (Unit& enemy : EnemyRoster) EndUnitAction(enemy);
  ShowStrike(s, SceneEnemyStrike, 3, 3, {0, 0, 5, StrikeMagic});
  EXPECT_EQ(SceneId, ScenePlayerBanner);
  for (const Unit& enemy : EnemyRoster) EXPECT_TRUE(enemy.ready);
}

}  // namespace
