// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing the opponent, on the recording kit: the title's line and its
// keys, the settings file, a recording's header; a game recorded against
// each opponent replays call for call; an enemy's intent
// drawn as the view comes to it.
#include "shell/opponent_choice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "map/reach.h"
#include "shell/aids.h"
#include "shell/recording.h"
#include "shell/recording_file.h"
#include "shell/settings_file.h"
#include "shell/unfinished_battle.h"
#include "tests/battle_turns.h"
#include "tests/files.h"
#include "tests/trace.h"
#include "testsupport/queued_keys.h"
#include "testsupport/session.h"
#include "tools/replay/replay.h"
#include "turn/enemy_choice.h"
#include "turn/enemy_phase.h"
#include "turn/player_phase.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

constexpr const char* OpponentRecordingVersion = "1.0.0";

struct OpponentChoiceTest : ::testing::Test {
  void TearDown() override {
    UseDesignedOpponent();
    UseNoAids();
  }
};

// The title's opponent line the frame drew, or "" for none.
std::string TitleLine(const Lines& frame) {
  for (const std::string& call : frame) {
    if (call.rfind("KitDrawTextF 150 186 ", 0) == 0) return call;
  }
  return "";
}

std::string ShownTitleLine(const char* text) {
  return std::string("KitDrawTextF 150 186 \"") + text + "\" 255,255,255";
}

TEST_F(OpponentChoiceTest, TheTitlesLineNamesItAndUpAndDownChangeIt) {
  Session s;
  UseOpponentOfRecording(std::string("tactician"), "test");
  s.Start();
  s.Run(1, {});
  EXPECT_EQ(TitleLine(s.frame), ShownTitleLine("敵: 策士（↑↓）"));
  struct Step {
    int key;
    Opponent after;
    const char* line;
  };
  for (const Step& step : {Step{KeyDown, OpponentPack, "敵: 群狼（↑↓）"},
                           Step{KeyDown, OpponentClassic, "敵: 古式（↑↓）"},
                           Step{KeyUp, OpponentPack, "敵: 群狼（↑↓）"},
                           Step{KeyUp, OpponentTactician, "敵: 策士（↑↓）"}}) {
    s.Run(1, {step.key});
    EXPECT_EQ(OpponentInPlay, step.after);
    EXPECT_EQ(TitleLine(s.frame), ShownTitleLine(step.line));
    s.Run(1, {});
  }
  // Held, a key repeats as a menu's does: once, then from its 31st frame.
  s.Run(35, {KeyDown});
  EXPECT_EQ(OpponentInPlay, OpponentClassic);
  s.Run(1, {});
  // The line leaves with the title; the battle is against the last chosen.
  s.Run(1, {KeyZ});
  s.Run(1, {});
  EXPECT_EQ(SceneId, ScenePlayerSelect);
  EXPECT_EQ(TitleLine(s.frame), "");
  s.Run(1, {KeyDown});
  EXPECT_EQ(OpponentInPlay, OpponentClassic);
}

TEST_F(OpponentChoiceTest, TheDesignedGameHasNoLineAndItsKeysChangeNothing) {
  for (const std::optional<std::string>& header :
       {std::optional<std::string>{}, std::optional<std::string>{"wolves"}}) {
    Session s;
    testing::internal::CaptureStderr();
    UseOpponentOfRecording(header, "old.kvr");
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, header ? "kelvaran: warning: old.kvr: unknown opponent 'wolves'; it plays "
                             "against classic\n"
                           : "");
    EXPECT_EQ(OpponentHeaderWord(), "");
    s.Start();
    s.Run(1, {KeyDown});
    EXPECT_EQ(TitleLine(s.frame), "");
    EXPECT_EQ(OpponentInPlay, OpponentClassic);
  }
}

TEST_F(OpponentChoiceTest, ThePlayersChoiceComesFromTheSettingsAndIsKeptThere) {
  GameDir dir;
  fs::path settings = dir.root / "settings.ini";
  struct Case {
    const char* file;
    const char* commandLine;
    Opponent chosen;
    // After Down on the title; "" for the file left as it was.
    const char* kept;
  };
  for (const Case& c : {
           Case{"", "", OpponentClassic, "opponent=tactician"},
           Case{"opponent=battle\n", "", OpponentClassic, "opponent=tactician"},
           Case{"opponent=pack\n", "", OpponentPack, "opponent=classic"},
           // The command line chooses for this run alone.
           Case{"opponent=pack\n", "tactician", OpponentTactician, ""},
           Case{"", "battle", OpponentClassic, ""},
       }) {
    std::ofstream(settings) << c.file;
    testing::internal::CaptureStderr();
    LoadSettingsFile(settings.string());
    UseOpponentOfPlayer(c.commandLine);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(OpponentInPlay, c.chosen) << c.file << c.commandLine;
    EXPECT_EQ(OpponentHeaderWord(), OpponentWord(c.chosen));
    Session s;
    s.Start();
    s.Run(1, {KeyDown});
    std::string kept = ReadFile(settings);
    if (*c.kept == '\0') {
      EXPECT_EQ(kept, c.file) << c.commandLine;
    } else {
      EXPECT_NE(kept.find(std::string("\n") + c.kept + "\n"), std::string::npos) << kept;
    }
    // The header names the opponent the run began with.
    EXPECT_EQ(OpponentHeaderWord(), OpponentWord(c.chosen));
  }
  testing::internal::CaptureStderr();
  LoadSettingsFile("");
  testing::internal::GetCapturedStderr();
}

// Two enemy phases from the title: the turn ended on an empty square, then
// again on the square above soldier 1, where the cursor is put.
constexpr const char* TwoPhases =
    "1 Z\n1 -\n1 Z\n1 -\n1 Z\n700 -\n1 Up\n1 -\n1 Z\n1 -\n1 Z\n900 -\n1 Escape\n2 -\n";

TEST_F(OpponentChoiceTest, AGameAgainstEachReplaysCallForCall) {
  std::vector<Lines> runs;
  for (Opponent opponent : {OpponentClassic, OpponentTactician, OpponentPack}) {
    GameDir dir;
    UseAids(AidChoices{});
    UseOpponentOfRecording(std::string(OpponentWord(opponent)), "test");
    RecordingStart start{
        dir.root / "recordings", OpponentRecordingVersion, 3, std::time(nullptr), {}};
    start.aids = AidsHeaderWords(*Aids);
    start.opponent = OpponentHeaderWord();
    RecordReset();
    QueueKeyScript(TwoPhases);
    RunGame(3, start);
    Lines run = RecordTakeLog();
    std::string text = ReadFile(RecordingPath());
    EXPECT_NE(text.find(std::string("\n# opponent ") + OpponentWord(opponent) + "\n"),
              std::string::npos)
        << text;
    // Both enemy phases were played.
    EXPECT_NE(text.find("# turn 3"), std::string::npos) << text;
    int struck = 0;
    for (const Unit& soldier : PlayerRoster) struck += soldier.hp < soldier.hpMax;
    // The enemies came and struck.
    EXPECT_GT(struck, 0) << OpponentWord(opponent);
    // The battle played a second time, from its recording, is the same.
    Lines replay = ReplayRecording(RecordingPath(), OpponentRecordingVersion);
    EXPECT_TRUE(replay == run) << OpponentWord(opponent) << ": " << replay.size()
                               << " calls replayed, " << run.size() << " made";
    runs.push_back(run);
  }
  // The three are told apart in the same two turns.
  EXPECT_NE(runs[0], runs[1]);
  EXPECT_NE(runs[1], runs[2]);
}

TEST_F(OpponentChoiceTest, AChangeOnTheTitleIsNotedAndReplaysAsPlayed) {
  GameDir dir;
  UseOpponentOfRecording(std::string("classic"), "test");
  RecordingStart start{
      dir.root / "recordings", OpponentRecordingVersion, 3, std::time(nullptr), {}};
  start.opponent = OpponentHeaderWord();
  RecordReset();
  QueueKeyScript(std::string("1 Up\n1 -\n") + TwoPhases);
  RunGame(3, start);
  Lines run = RecordTakeLog();
  EXPECT_EQ(OpponentInPlay, OpponentPack);
  std::string text = ReadFile(RecordingPath());
  EXPECT_NE(text.find("# opponent classic\n"), std::string::npos) << text;
  EXPECT_NE(text.find("# turn 1\n# opponent pack\n"), std::string::npos) << text;
  // Played again, the title's keys take it to Pack as they did.
  EXPECT_TRUE(ReplayRecording(RecordingPath(), OpponentRecordingVersion) == run);
}

// A battle against Pack, left in its second enemy phase, goes on against
// Pack whatever the new run chose: as it went on unbroken.
TEST_F(OpponentChoiceTest, GoingOnWithABattleTakesTheOpponentOfItsRecording) {
  GameDir dir;
  fs::path folder = dir.root / "recordings";
  const std::string untilLeft = "1 Z\n1 -\n1 Z\n1 -\n1 Z\n700 -\n1 Up\n1 -\n1 Z\n1 -\n1 Z\n300 -\n";
  const std::string onward = "200 -\n";
  // Unbroken, for what the battle should come to.
  UseOpponentOfRecording(std::string("pack"), "test");
  RecordReset();
  RecordSetLogging(false);
  QueueKeyScript(untilLeft + onward);
  RunGame(3, std::nullopt);
  std::string unbroken = FieldLine("after");
  // Left when the keys ran out, as a closed window leaves it.
  RecordingStart start{folder, OpponentRecordingVersion, 3, std::time(nullptr), {}};
  start.opponent = OpponentHeaderWord();
  RecordReset();
  QueueKeyScript(untilLeft);
  RunGame(3, start);
  ASSERT_NE(FieldLine("after"), unbroken);
  // A new run, its player's choice Classic, goes on with it at once.
  UseOpponentOfRecording(std::string("classic"), "test");
  std::string why;
  FindUnfinishedBattle(folder, OpponentRecordingVersion, why);
  ASSERT_TRUE(Unfinished.offered) << why;
  RecordReset();
  QueueKeyScript(onward);
  RunGame(4, RecordingStart{folder, OpponentRecordingVersion, 4, std::time(nullptr), {}}, true);
  EXPECT_EQ(OpponentInPlay, OpponentPack);
  EXPECT_EQ(FieldLine("after"), unbroken);
}

// The calls of the intent: its dots and the mark over the soldier struck.
Lines IntentCalls(const Lines& frame) {
  Lines calls;
  for (const std::string& call : frame) {
    if (call.find("image/intent_") != std::string::npos) calls.push_back(call);
  }
  return calls;
}

TEST_F(OpponentChoiceTest, AnEnemysIntentShowsWhomItWillStrike) {
  struct Case {
    Opponent opponent;
    bool aid;
    bool shown;
  };
  for (const Case& c :
       {Case{OpponentTactician, true, true}, Case{OpponentPack, true, true},
        Case{OpponentClassic, true, false}, Case{OpponentTactician, false, false}}) {
    Session s;
    UseAids(AidChoices{.enemyIntent = c.aid});
    s.StartInPlayerPhase(SeedFor(Roll::Hit));
    KeepOnly({0, 3}, {0});
    PutOnSquare(Soldier(1), 10, 8);
    PutOnSquare(Soldier(4), 10, 12);
    PutOnSquare(Enemy(1), 10, 10);
    OpponentInPlay = c.opponent;
    SelectedEnemy = &Enemy(1);
    ComputeReach(Enemy(1).move, 10, 10, ReachMove, SideEnemy);
    SceneId = SceneEnemyFocus;
    FocusTimer = 0;
    // Each focus frame's intent, and the view it drew the field from.
    std::vector<std::pair<Lines, std::pair<int, int>>> focused;
    while (SceneId == SceneEnemyFocus) {
      std::pair<int, int> view{Map.viewColumn, Map.viewRow};
      s.Run(1, {});
      focused.emplace_back(IntentCalls(s.frame), view);
    }
    ASSERT_GT(focused.size(), 5u) << "the view glides to the enemy";
    // The frame that decides draws none; the intent was the decision.
    s.Run(1, {});
    EXPECT_EQ(IntentCalls(s.frame), Lines{});
    ASSERT_EQ(SceneId, SceneEnemyWalk);
    for (const auto& [frame, view] : focused) {
      if (!c.shown) {
        EXPECT_EQ(frame, Lines{}) << OpponentWord(c.opponent);
        continue;
      }
      // The mage below, not the swordsman first in reading order: three
      // dots down from the enemy's square to the mark over soldier 4.
      int x = (10 - view.first) * 32;
      ASSERT_EQ(frame.size(), 4u) << OpponentWord(c.opponent);
      EXPECT_EQ(frame[0], "KitDrawImage " + std::to_string(x + 12) + " " +
                              std::to_string((10 - view.second) * 32 + 33) +
                              " image/intent_dot.png");
      EXPECT_EQ(frame[3], "KitDrawImage " + std::to_string(x) + " " +
                              std::to_string((12 - view.second) * 32) + " image/intent_mark.png");
    }
    EXPECT_EQ(SelectedSoldier, c.opponent == OpponentClassic ? &Soldier(1) : &Soldier(4));
  }
}

}  // namespace
