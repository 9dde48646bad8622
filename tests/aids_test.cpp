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
#include "map/view.h"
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
#include "units/unit_draw.h"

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
  ASSERT_FALSE(forecast.canFell);
  EXPECT_FALSE(says("fells it"));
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

// A strike that fells leaves no HP below 0 on the panel, and the panel says
// plainly whether a hit fells the enemy or only a critical does.
TEST_F(AidsTest, TheForecastShowsNoHpBelowZeroAndSaysWhatFells) {
  struct Case {
    int hp;
    const char* afterHit;
    const char* afterCritical;
    const char* fells;
    const char* fellsInJapanese;
  };
  UseAids(AidChoices{});
  Session s;
  s.StartInPlayerPhase();
  AimAtEnemy(s);
  s.Tap(KeyRight);
  // Soldier 1 strikes enemy 1 for 10, or 15 on a critical.
  ASSERT_EQ(ForecastStrike(PlayerRoster[0], EnemyRoster[0]).damage, 10);
  for (const Case& c : {Case{45, "HP 35", "HP 30", nullptr, nullptr},
                        Case{12, "HP 2", "HP 0", "A critical fells it", "会心なら撃破"},
                        Case{15, "HP 5", "HP 0", "A critical fells it", "会心なら撃破"},
                        Case{10, "HP 0", "HP 0", "A hit fells it", "命中で撃破"},
                        Case{1, "HP 0", "HP 0", "A hit fells it", "命中で撃破"}}) {
    SCOPED_TRACE(c.hp);
    EnemyRoster[0].hp = c.hp;
    for (Language language : {Language::English, Language::Japanese}) {
      LanguageForTest chosen(language);
      s.Run(1, {});
      std::string texts;
      for (const std::string& line : Matching(s.frame, "KitDrawTextF")) texts += line + "\n";
      EXPECT_EQ(texts.find("HP -"), std::string::npos) << texts;
      EXPECT_NE(texts.find("→ " + std::string(c.afterHit) + "\""), std::string::npos) << texts;
      std::string critical = language == Language::English ? "Critical 15 → " : "会心 15 → ";
      EXPECT_NE(texts.find(critical + c.afterCritical + "\""), std::string::npos) << texts;
      const char* fells = language == Language::English ? c.fells : c.fellsInJapanese;
      if (fells == nullptr) {
        EXPECT_EQ(texts.find("fells it"), std::string::npos) << texts;
        EXPECT_EQ(texts.find("撃破"), std::string::npos) << texts;
      } else {
        EXPECT_NE(texts.find("\"" + std::string(fells) + "\""), std::string::npos) << texts;
      }
    }
  }
  // What the rules leave in the record is the forecast's own, below 0.
  EXPECT_EQ(ForecastStrike(PlayerRoster[0], EnemyRoster[0]).hpAfterHit, -9);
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

struct Box {
  int x, y, width, height;
  bool Meets(const Box& other) const {
    return x < other.x + other.width && other.x < x + width && y < other.y + other.height &&
           other.y < y + height;
  }
};

// The pictures a frame drew over the battlefield: units, the cursor and
// the status panels, each as big as it is drawn.
std::vector<Box> DrawnOverTheField(const Lines& frame) {
  std::vector<Box> boxes;
  for (const std::string& line : Matching(frame, "KitDrawImage ")) {
    int x = 0;
    int y = 0;
    char name[200] = {};
    if (std::sscanf(line.c_str(), "KitDrawImage %d %d %199s", &x, &y, name) != 3) continue;
    std::string picture = name;
    if (picture == MapPicture || picture.find("filter") != std::string::npos) continue;
    bool panel = picture == PlayerFramePicture || picture == EnemyFramePicture;
    boxes.push_back({x, y, panel ? 200 : SquareSize, panel ? StatusPanelHeight : SquareSize});
  }
  return boxes;
}

// Once every soldier has acted, the hint stands where nothing else is
// drawn: out of the status panel's way, wherever the cursor puts it, and
// off the rows units stand in, the view's top and foot included.
TEST_F(AidsTest, TheHintStandsWhereNothingElseIsDrawn) {
  UseAids(AidChoices{});
  Session s;
  s.StartInPlayerPhase();
  const int left = Map.viewColumn;
  const int top = Map.viewRow;
  KeepOnly({0, 1}, {0});
  // On the view's top row, in its lower half, and on its foot.
  PutOnSquare(Soldier(1), left + 3, top);
  PutOnSquare(Soldier(2), left + 5, top + 10);
  PutOnSquare(Enemy(1), left + 12, top + ViewRows - 1);
  for (Unit& soldier : PlayerRoster) soldier.ready = 0;
  struct Case {
    const char* where;
    int column, row;
  };
  for (const Case& c : {Case{"on the soldier on the top row", left + 3, top},
                        Case{"on the soldier in the lower half", left + 5, top + 10},
                        Case{"on the enemy on the foot", left + 12, top + ViewRows - 1},
                        Case{"on an empty square high up", left + 1, top + 1},
                        Case{"on an empty square low down", left, top + ViewRows - 2}}) {
    MoveCursorTo(s, c.column, c.row);
    ASSERT_EQ(Map.viewRow, top) << c.where << ": the view stays";
    for (Language language : {Language::English, Language::Japanese}) {
      SCOPED_TRACE(std::string(c.where) + (language == Language::English ? ", English" : ""));
      LanguageForTest chosen(language);
      s.Run(1, {});
      Lines hint =
          Matching(s.frame, ShownText("ターンを終えるには: 空いたマスで Z、そして ターン終了"));
      ASSERT_EQ(hint.size(), 1u);
      int x = 0;
      int y = 0;
      ASSERT_EQ(std::sscanf(hint[0].c_str(), "KitDrawTextF %d %d", &x, &y), 2);
      // The line may run across the screen; its glyphs keep within a row
      // of squares.
      Box line{0, y - y % SquareSize, KitScreenWidth, SquareSize};
      ASSERT_EQ(y % SquareSize, 4);
      std::vector<Box> drawn = DrawnOverTheField(s.frame);
      ASSERT_GE(drawn.size(), 4u) << "three units and the cursor";
      for (const Box& box : drawn) {
        EXPECT_FALSE(line.Meets(box))
            << "the hint at y " << y << " meets a picture at (" << box.x << ", " << box.y << ")";
      }
      // Away from the panel: in the other half of the screen.
      EXPECT_NE(y < KitScreenHeight / 2, StatusPanelTop() < KitScreenHeight / 2) << y;
    }
  }
  // A unit in every row: the hint still shows once, clear of the panel.
  for (int i = 0; i < EnemyCount; ++i) PutOnSquare(EnemyRoster[i], left + 14, top + 1 + i);
  MoveCursorTo(s, left + 5, top + 10);
  s.Run(1, {});
  Lines hint = Matching(s.frame, "To end the turn");
  ASSERT_EQ(hint.size(), 0u) << "drawn in Japanese";
  hint = Matching(s.frame, "ターンを終えるには");
  ASSERT_EQ(hint.size(), 1u);
  int x = 0;
  int y = 0;
  ASSERT_EQ(std::sscanf(hint[0].c_str(), "KitDrawTextF %d %d", &x, &y), 2);
  Box panel{0, StatusPanelTop(), KitScreenWidth, StatusPanelHeight};
  EXPECT_FALSE(panel.Meets(Box{0, y - 4, KitScreenWidth, SquareSize})) << y;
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
