// SPDX-License-Identifier: GPL-3.0-or-later
// The tactics aids on the recording kit, frame by frame: the danger zone
// up and down with C and following the field, the strike forecast, the
// banners' turn number, the end-of-turn hint, the hurried enemy phase, and
// the recording that names them. Off, they make no call.
#include "shell/aids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "map/cursor.h"
#include "map/danger_overlay.h"
#include "map/reach.h"
#include "shell/battle_turn.h"
#include "shell/recording.h"
#include "shell/recording_file.h"
#include "tests/recordings.h"
#include "tests/trace.h"
#include "testsupport/language.h"
#include "testsupport/queued_keys.h"
#include "testsupport/session.h"
#include "tools/replay/replay.h"
#include "turn/danger_zone.h"
#include "turn/enemy_phase.h"
#include "turn/player_phase.h"
#include "turn/strike.h"

namespace {

using Lines = std::vector<std::string>;
using Square = std::pair<int, int>;

struct AidsTest : ::testing::Test {
  void TearDown() override { UseNoAids(); }
};

Lines Matching(const Lines& frame, const std::string& part) {
  Lines kept;
  for (const std::string& line : frame) {
    if (line.find(part) != std::string::npos) kept.push_back(line);
  }
  return kept;
}

// The squares the frame tinted as in danger, by the view.
std::set<Square> Tinted(const Lines& frame) {
  std::set<Square> squares;
  for (const std::string& line : Matching(frame, "danger_filter.png")) {
    int x = 0;
    int y = 0;
    if (std::sscanf(line.c_str(), "KitDrawImage %d %d", &x, &y) == 2) {
      squares.insert({x / SquareSize + Map.viewColumn, y / SquareSize + Map.viewRow});
    }
  }
  return squares;
}

std::set<Square> VisibleDanger() {
  std::vector<std::uint8_t> danger;
  ComputeDangerZone(danger);
  std::set<Square> squares;
  for (int column = std::max(0, Map.viewColumn); column < std::min(Map.width, Map.viewColumn + 20);
       ++column) {
    for (int row = std::max(0, Map.viewRow); row < std::min(Map.height, Map.viewRow + 15); ++row) {
      if (danger[ReachIndex(column, row)] != 0) squares.insert({column, row});
    }
  }
  return squares;
}

TEST_F(AidsTest, CPutsTheDangerZoneUpAndDownWhereThePlayerLooksOverTheField) {
  UseAids(AidChoices{});
  Session s;
  s.StartInPlayerPhase();
  s.Run(1, {});
  EXPECT_TRUE(Tinted(s.frame).empty()) << "off until C";
  s.Run(1, {KitKeyC});
  EXPECT_EQ(Tinted(s.frame), VisibleDanger());
  EXPECT_FALSE(Tinted(s.frame).empty());
  // Drawn with the battlefield: after the map, before any unit.
  auto map = std::find_if(s.frame.begin(), s.frame.end(),
                          [](const std::string& l) { return l.find("map02.png") != l.npos; });
  auto tint = std::find_if(s.frame.begin(), s.frame.end(),
                           [](const std::string& l) { return l.find("danger_") != l.npos; });
  auto unit = std::find_if(s.frame.begin(), s.frame.end(),
                           [](const std::string& l) { return l.find("$Actor") != l.npos; });
  EXPECT_TRUE(map < tint && tint < unit);
  // Held, it switches once.
  s.Run(3, {KitKeyC});
  EXPECT_FALSE(Tinted(s.frame).empty());
  // Soldier 1's menu, then its blue reach: still up, under the blue.
  MoveCursorTo(s, PlayerRoster[0].column, PlayerRoster[0].row);
  s.Tap(KeyZ);
  ASSERT_EQ(SceneId, SceneUnitMenu);
  EXPECT_FALSE(Tinted(s.frame).empty());
  s.Tap(KeyZ);
  ASSERT_EQ(SceneId, SceneMoveTarget);
  s.Run(1, {});
  Lines tints = Matching(s.frame, "filter.png");
  ASSERT_FALSE(tints.empty());
  EXPECT_NE(tints.front().find("danger_"), std::string::npos) << "the danger zone lies under";
  EXPECT_NE(tints.back().find("blue_"), std::string::npos);
  s.Run(1, {KitKeyC});
  s.Run(1, {});
  EXPECT_TRUE(Tinted(s.frame).empty());
}

TEST_F(AidsTest, TheDangerZoneFollowsEveryMoveAndLeavesTheScenesReachAlone) {
  UseAids(AidChoices{.dangerZone = true});
  Session s;
  s.StartInPlayerPhase();
  s.Run(1, {});
  std::set<Square> before = Tinted(s.frame);
  EXPECT_EQ(before, VisibleDanger());
  // Soldier 1 walks; the enemies' ways change with it, and the blue
  // reach being walked is the one the scene searched.
  MoveCursorTo(s, PlayerRoster[0].column, PlayerRoster[0].row);
  s.Tap(KeyZ);
  s.Tap(KeyZ);
  ASSERT_EQ(SceneId, SceneMoveTarget);
  std::string routes;
  for (const auto& cells : Map.columns) {
    for (const MapCell& cell : cells) routes += cell.moveRoute + ";";
  }
  s.Run(1, {});
  std::string after;
  for (const auto& cells : Map.columns) {
    for (const MapCell& cell : cells) after += cell.moveRoute + ";";
  }
  EXPECT_EQ(after, routes);
  s.Tap(KeyRight);
  s.Tap(KeyRight);
  s.Tap(KeyZ);
  s.RunUntilSceneLeaves(ScenePlayerWalk);
  s.Tap(KeyX);
  s.Tap(KeyX);
  s.Run(1, {});
  EXPECT_EQ(Tinted(s.frame), VisibleDanger());
}

TEST_F(AidsTest, OffTheyMakeNoCallAndCDoesNothing) {
  UseNoAids();
  Session s;
  s.StartInPlayerPhase();
  s.Run(2, {KitKeyC});
  s.Run(1, {});
  EXPECT_TRUE(Matching(s.frame, "danger").empty());
}

// Soldier 1 on (11, 9) aims at enemy 1 on (12, 9).
void AimAtEnemy(Session& s) {
  KeepOnly({0}, {0});
  PutOnSquare(PlayerRoster[0], 11, 9);
  PutOnSquare(EnemyRoster[0], 12, 9);
  MoveCursorTo(s, 11, 9);
  s.Tap(KeyZ);
  s.Tap(KeyDown);
  s.Tap(KeyZ);
  ASSERT_EQ(SceneId, SceneAttackTarget);
}

TEST_F(AidsTest, TheForecastShowsWhatTheStrikeWouldDoOverTheEnemyAimedAt) {
  LanguageForTest english(Language::English);
  UseAids(AidChoices{});
  Session s;
  s.StartInPlayerPhase();
  AimAtEnemy(s);
  s.Run(1, {});
  EXPECT_TRUE(Matching(s.frame, "forecast.png").empty()) << "the cursor is on the soldier";
  s.Tap(KeyRight);
  s.Run(1, {});
  StrikeForecast forecast = ForecastStrike(PlayerRoster[0], EnemyRoster[0]);
  ASSERT_EQ(Matching(s.frame, "forecast.png").size(), 1u);
  Lines texts = Matching(s.frame, "KitDrawTextF");
  auto says = [&](const std::string& text) {
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& l) { return l.find(text) != l.npos; });
  };
  EXPECT_TRUE(says("\"Hit " + std::to_string(forecast.damage) + " → HP " +
                   std::to_string(forecast.hpAfterHit) + "\""));
  EXPECT_TRUE(says("\"Critical " + std::to_string(forecast.criticalDamage) + " → HP " +
                   std::to_string(forecast.hpAfterCritical) + "\""));
  EXPECT_TRUE(says("\"Crit 20%  Miss 8%\""));
  EXPECT_EQ(says("Can fell"), forecast.canFell);
  // Drawn after the scene's own drawing, over it, last before the flip.
  ASSERT_GE(s.frame.size(), 2u);
  EXPECT_EQ(s.frame.back(), "KitFlip");
  EXPECT_NE(s.frame[s.frame.size() - 2].find("KitDrawTextF"), std::string::npos);
  // In Japanese as it is drawn.
  TextLanguage = Language::Japanese;
  s.Run(1, {});
  texts = Matching(s.frame, "KitDrawTextF");
  EXPECT_TRUE(says("\"命中 " + std::to_string(forecast.damage) + " → HP " +
                   std::to_string(forecast.hpAfterHit) + "\""));
  EXPECT_TRUE(says("\"会心20%  ミス8%\""));
  EXPECT_FALSE(says("Crit"));
  // Switched off, none.
  UseAids(AidChoices{.strikeForecast = false});
  s.Run(1, {});
  EXPECT_TRUE(Matching(s.frame, "forecast.png").empty());
}

TEST_F(AidsTest, TheBannersShowTheTurnAtTheirOpacity) {
  LanguageForTest english(Language::English);
  UseAids(AidChoices{});
  Session s;
  s.StartInPlayerPhase();
  ASSERT_EQ(BattleTurn, 1);
  // The system menu on an empty square, then "ターン終了".
  MoveCursorTo(s, 0, 0);
  s.Tap(KeyZ);
  ASSERT_EQ(SceneId, SceneSystemMenu);
  s.Run(1, {KeyZ});
  ASSERT_EQ(SceneId, SceneEnemyBanner);
  for (int t = 0; t < 45; ++t) {
    s.Run(1, {});
    Lines turn = Matching(s.frame, "\"Turn 1\"");
    ASSERT_EQ(turn.size(), 1u) << t;
    auto at = std::find(s.frame.begin(), s.frame.end(), turn.front());
    ASSERT_NE(at, s.frame.begin());
    EXPECT_EQ(*(at - 1), "KitSetBlend 1 " + std::to_string(BannerOpacity(t))) << t;
  }
  s.RunUntilSceneLeaves(SceneEnemyFocus, 100000);
  while (SceneId != ScenePlayerBanner && s.running) s.Run(1, {});
  s.Run(1, {});
  EXPECT_EQ(Matching(s.frame, "\"Turn 2\"").size(), 1u);
}

TEST_F(AidsTest, TheHintSaysHowToEndATurnOnceAllHaveActedUntilTheMenuOpens) {
  LanguageForTest english(Language::English);
  UseAids(AidChoices{});
  Session s;
  s.StartInPlayerPhase();
  const std::string hint = "To end the turn";
  s.Run(1, {});
  EXPECT_TRUE(Matching(s.frame, hint).empty());
  for (Unit& soldier : PlayerRoster) soldier.ready = 0;
  s.Run(1, {});
  EXPECT_EQ(Matching(s.frame, hint).size(), 1u);
  MoveCursorTo(s, 0, 0);
  s.Tap(KeyZ);
  ASSERT_EQ(SceneId, SceneSystemMenu);
  s.Tap(KeyX);
  ASSERT_EQ(SceneId, ScenePlayerSelect);
  s.Run(1, {});
  EXPECT_TRUE(Matching(s.frame, hint).empty()) << "gone once the menu opened";
}

// Hurried, the enemy phase plays every frame, and shows one in four; the
// player's phase is never hurried.
TEST_F(AidsTest, TabAndTheEnemySpeedRunEveryFrameAndShowFewer) {
  struct Case {
    int speed;
    bool tab;
    int perFlip;
  };
  GameDir dir;
  for (Case c : {Case{1, false, 1}, Case{2, false, 2}, Case{1, true, 4}, Case{4, false, 4}}) {
    UseAids(AidChoices{.enemySpeed = c.speed});
    RecordReset();
    // Title, then the system menu on an empty square, "ターン終了", and the
    // enemies' phase with Tab held or not.
    RecordQueueKeys(1, {KeyZ});
    RecordQueueKeys(1, {});
    for (int i = 0; i < 7; ++i) {
      RecordQueueKeys(1, {KeyUp});
      RecordQueueKeys(1, {});
    }
    RecordQueueKeys(1, {KeyZ});
    RecordQueueKeys(1, {});
    RecordQueueKeys(1, {KeyZ});
    RecordQueueKeys(400, c.tab ? std::vector<int>{KitKeyTab} : std::vector<int>{});
    RunGame(1, std::nullopt);
    Lines log = RecordTakeLog();
    // Frames between two flips, within the enemies' phase (the banner's
    // picture drawn).
    int frames = 0;
    bool banner = false;
    std::vector<int> perFlip;
    for (const std::string& line : log) {
      if (line == "KitClearScreen") ++frames;
      if (line.find("enemy_turn.png") != line.npos) banner = true;
      if (line == "KitFlip") {
        if (banner) perFlip.push_back(frames);
        frames = 0;
        banner = false;
      }
    }
    ASSERT_GT(perFlip.size(), 5u);
    EXPECT_EQ(perFlip[2], c.perFlip) << c.speed << " " << c.tab;
    int played = std::count(log.begin(), log.end(), std::string("KitClearScreen"));
    EXPECT_EQ(played, 1 + 1 + 14 + 3 + 400) << "every queued frame played";
  }
}

TEST_F(AidsTest, ARecordingNamesItsAidsAndIsWatchedWithThem) {
  AidChoices choices;
  choices.dangerZone = true;
  choices.turnHint = false;
  EXPECT_EQ(AidsHeaderWords(choices), "danger_zone strike_forecast turn_number enemy_intent");
  AidChoices read;
  ASSERT_TRUE(ReadAidsHeaderWords("danger_zone strike_forecast turn_number", read));
  EXPECT_TRUE(read.dangerZone && read.strikeForecast && read.turnNumber && !read.turnHint &&
              !read.enemyIntent);
  EXPECT_EQ(
      AidsHeaderWords(AidChoices{
          .strikeForecast = false, .turnNumber = false, .turnHint = false, .enemyIntent = false}),
      "none");
  ASSERT_TRUE(ReadAidsHeaderWords("none", read));
  EXPECT_FALSE(read.dangerZone || read.strikeForecast || read.turnNumber || read.turnHint ||
               read.enemyIntent);
  EXPECT_FALSE(ReadAidsHeaderWords("strike_forecast x-ray", read));
  EXPECT_EQ(FormatRecordingHeader("1.0.0", 3, Language::Japanese, "danger_zone"),
            "# kelvaran recording\n# version 1.0.0\n# seed 3\n# aids danger_zone\n# language ja\n");
  // A recording's header read back.
  GameDir dir;
  dir.WriteFile(
      "a.kvr",
      FormatRecordingHeader("1.0.0", 3, Language::English, "danger_zone turn_hint") + "4 -\n");
  RecordingToPlay recording;
  std::string error;
  ASSERT_TRUE(OpenRecording("a.kvr", "1.0.0", true, recording, error)) << error;
  EXPECT_EQ(recording.header.aids, "danger_zone turn_hint");
  EXPECT_EQ(recording.header.language, Language::English);
  dir.WriteFile("b.kvr", FormatRecordingHeader("1.0.0", 3) + "4 -\n");
  ASSERT_TRUE(OpenRecording("b.kvr", "1.0.0", true, recording, error)) << error;
  EXPECT_FALSE(recording.header.aids.has_value());
}

// Played with aids on, a game's own recording names them, so that
// watching it or going on with it draws what the player saw.
TEST_F(AidsTest, AGameRecordedWithAidsOnNamesThemInItsHeader) {
  GameDir dir;
  UseAids(AidChoices{.dangerZone = true});
  const std::string words = AidsHeaderWords(*Aids);
  ASSERT_EQ(words.rfind("danger_zone ", 0), 0u) << words;
  RecordReset();
  QueueKeyScript("2 -\n1 Z\n5 -\n1 Right\n1 -\n1 Escape\n");
  RunGame(7, StartIn(dir.root / "recordings", 7, words));
  Lines played = RecordTakeLog();
  ASSERT_FALSE(Matching(played, "danger_filter.png").empty()) << "the zone was drawn";
  UseNoAids();
  RecordingToPlay recording;
  std::string error;
  ASSERT_TRUE(OpenRecording(RecordingPath().string(), Version, true, recording, error)) << error;
  EXPECT_EQ(recording.header.aids, words);
  // Replayed as the header says, the zone is drawn in the same frames.
  UseAidsOfRecording(recording.header.aids, RecordingPath().string());
  std::ostringstream trace;
  RunReplay(recording.header.seed, recording.stream, &trace, true);
  Lines replayed;
  std::istringstream lines(trace.str());
  for (std::string line; std::getline(lines, line);) replayed.push_back(line);
  Lines tintedAgain = Matching(replayed, "danger_filter.png");
  Lines tinted = Matching(played, "danger_filter.png");
  // Compared whole; printing both on failure would drown the report.
  EXPECT_TRUE(tintedAgain == tinted)
      << tintedAgain.size() << " tint calls replayed, " << tinted.size() << " played";
}

}  // namespace
