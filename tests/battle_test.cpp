// SPDX-License-Identifier: GPL-3.0-or-later
// Whole battles, and a turn by the mouse, replayed from checked-in key
// scripts on the shipped map. Any change that alters a battle, its rules or
// what it draws shows up here.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/kit_record.h"
#include "shell/frame_loop.h"
#include "shell/opponent_choice.h"
#include "shell/recording_file.h"
#include "tests/battle_turns.h"
#include "tests/files.h"
#include "tests/trace.h"
#include "testsupport/invariants.h"
#include "testsupport/session.h"
#include "tools/replay/replay.h"

namespace {

struct Battle {
  std::string script;
  unsigned seed;
  Scene ending;
};

constexpr std::uint64_t DigestStart = 0xcbf29ce484222325ull;

struct Result {
  long frames = 0;
  Scene lastScene = SceneTitle;
  std::uint64_t digest = DigestStart;
  // Of every call but the pointer's reads: what the battle drew and did
  // before the game read the mouse, so it must not change for key scripts.
  std::uint64_t withoutPointer = DigestStart;
  std::string broken;
  std::vector<std::string> turns;
};

void Mix(std::uint64_t& digest, const std::string& line) {
  for (unsigned char c : line + "\n") {
    digest ^= c;
    digest *= 0x100000001b3ull;
  }
}

void MixAll(Result& result, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    Mix(result.digest, line);
    if (line.rfind("KitReadPointer ", 0) != 0) Mix(result.withoutPointer, line);
  }
}

std::string Hex(std::uint64_t digest) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest));
  return text;
}

// Runs the script frame by frame, as the replay runner does, against the
// opponent a recording's header names, checking the field's rules after
// every frame, folding every kit call into a digest and noting the field
// when each player phase begins.
Result Play(const Battle& battle) {
  Result result;
  RecordingToPlay script;
  std::string error;
  if (!OpenRecording((Scripts / battle.script).string(), "", false, script, error)) {
    result.broken = error;
    return result;
  }
  UseOpponentOfRecording(script.header.opponent, battle.script);
  KeyScriptReader reader;
  reader.in = &script.stream;
  reader.dropCutLine = script.header.present;
  RecordReset();
  bool running = StartGame(battle.seed);
  MixAll(result, RecordTakeLog());
  int turn = 0;
  while (running) {
    result.lastScene = SceneId;
    TopUpRecordKeys(reader);
    running = RunFrame();
    ++result.frames;
    MixAll(result, RecordTakeLog());
    if (PlayerPhaseBegins(result.lastScene, SceneId)) {
      result.turns.push_back(FieldLine("turn " + std::to_string(++turn)));
    }
    if (result.broken.empty()) {
      std::string broken = BrokenInvariant();
      if (!broken.empty()) result.broken = "frame " + std::to_string(result.frames) + ": " + broken;
    }
  }
  result.turns.push_back(FieldLine(EndLabel(result.lastScene)));
  EndGame();
  MixAll(result, RecordTakeLog());
  UseDesignedOpponent();
  return result;
}

struct Record {
  long frames = 0;
  std::string digest;
  std::string withoutPointer;
};

// "script frames digest digest-without-pointer" per line, in
// tests/scripts/battles.expected.
bool Expected(const std::string& script, Record& record) {
  std::istringstream lines(ReadFile(Scripts / "battles.expected"));
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string name;
    if (line.rfind('#', 0) == 0 ||
        !(words >> name >> record.frames >> record.digest >> record.withoutPointer)) {
      continue;
    }
    if (name == script) return true;
  }
  return false;
}

std::string CatalogueName(const std::string& script) {
  return std::filesystem::path(script).replace_extension(".turns").string();
}

std::vector<std::string> ReadCatalogue(const std::filesystem::path& path) {
  std::istringstream text(ReadFile(path));
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(text, line)) {
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  }
  return lines;
}

// Written beside the script, through a temporary file, so a failed write
// never leaves half a catalogue.
void RecordCatalogue(const Battle& battle, const std::vector<std::string>& turns) {
  std::filesystem::path path = Scripts / CatalogueName(battle.script);
  std::filesystem::path temporary = path;
  temporary += ".new";
  {
    std::ofstream out(temporary, std::ios::binary);
    out << "# " << battle.script << ", seed " << battle.seed
        << ": every unit when each player phase begins, then at the end (tests/battle_turns.h)\n";
    for (const std::string& line : turns) out << line << '\n';
    out.flush();
    ASSERT_TRUE(out) << "cannot write " << temporary;
  }
  std::filesystem::rename(temporary, path);
  std::printf("recorded %s\n", path.c_str());
}

// Plays the battle from the build's data folder and compares it with the record.
void CheckBattle(const Battle& battle) {
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(KELVARAN_DATA_DIR);
  Result result = Play(battle);
  std::filesystem::current_path(previous);
  EXPECT_EQ(result.broken, "");
  EXPECT_EQ(result.lastScene, battle.ending);
  Record expected;
  ASSERT_TRUE(Expected(battle.script, expected)) << battle.script;
  EXPECT_EQ(result.frames, expected.frames);
  EXPECT_EQ(Hex(result.digest), expected.digest)
      << "The battle no longer plays as recorded. If the change is meant, record it again "
         "with kelvaran-autoplay and put this line in tests/scripts/battles.expected:\n"
      << battle.script << " " << result.frames << " " << Hex(result.digest) << " "
      << Hex(result.withoutPointer);
  // Played by the keys alone, the battle must draw what it drew before the
  // game read the mouse: the same calls once the pointer's reads are left out.
  EXPECT_EQ(Hex(result.withoutPointer), expected.withoutPointer)
      << "Keyboard play no longer draws what it did.";

  const char* record = std::getenv("KELVARAN_RECORD_TURNS");
  if (record != nullptr && *record != '\0') {
    RecordCatalogue(battle, result.turns);
    return;
  }
  const char* howToRecord =
      "record the catalogue again from the build folder with\n"
      "  KELVARAN_RECORD_TURNS=1 ./kelvaran_tests --gtest_filter='WholeBattle.*'\n"
      "and review the diff of tests/scripts/*.turns.";
  std::string name = CatalogueName(battle.script);
  ASSERT_TRUE(std::filesystem::is_regular_file(Scripts / name))
      << "tests/scripts/" << name << " is missing; " << howToRecord;
  std::string difference = CatalogueDifference(ReadCatalogue(Scripts / name), result.turns);
  EXPECT_EQ(difference, "") << name << " no longer matches the battle: " << difference
                            << ".\nIf the change is meant, " << howToRecord;
}

TEST(TurnCatalogue, NamesTheFirstTurnAndUnitThatDiffer) {
  const std::vector<std::string> recorded = {
      "turn 1 | P1 9,8 55/55 | E1 16,12 45/45",
      "turn 2 | P1 10,8 55/55 | E1 16,12 30/45",
      "end won | P1 10,8 55/55 | E1 fallen",
  };
  struct Case {
    std::vector<std::string> played;
    const char* difference;
  };
  for (const Case& c : {
           Case{recorded, ""},
           Case{{recorded[0], "turn 2 | P1 10,8 55/55 | E1 16,12 20/45", recorded[2]},
                "turn 2, E1: recorded 'E1 16,12 30/45', played 'E1 16,12 20/45'"},
           Case{{"turn 1 | P1 9,9 55/55 | E1 16,12 45/45", recorded[1], "end won | P1 fallen"},
                "turn 1, P1: recorded 'P1 9,8 55/55', played 'P1 9,9 55/55'"},
           Case{{recorded[0], "turn 2 | P1 10,8 55/55", recorded[2]},
                "turn 2, E1: recorded 'E1 16,12 30/45', played 'nothing'"},
           Case{{recorded[0], "end lost | P1 fallen | E1 16,12 45/45"},
                "the record has 'turn 2' where the battle has 'end lost'"},
           Case{{recorded[0], recorded[1]},
                "the battle is over, but the record goes on with 'end won'"},
           Case{{recorded[0], recorded[1], recorded[2], "turn 3 | P1 fallen | E1 fallen"},
                "the record is over, but the battle goes on with 'turn 3'"},
       }) {
    EXPECT_EQ(CatalogueDifference(recorded, c.played), c.difference);
  }
}

TEST(TurnCatalogue, ListsEveryUnitInRosterOrder) {
  Session session;
  session.Start();
  PutOnSquare(PlayerRoster[1], 3, 4);
  PlayerRoster[1].hp = 7;
  TakeOffField(EnemyRoster[12]);
  std::vector<std::string> fields = SplitCatalogueLine(FieldLine("turn 5"));
  ASSERT_EQ(fields.size(), 1u + PlayerCount + EnemyCount);
  EXPECT_EQ(fields[0], "turn 5");
  EXPECT_EQ(fields[2], "P2 3,4 7/" + std::to_string(PlayerRoster[1].hpMax));
  EXPECT_EQ(fields[1 + PlayerCount].rfind("E1 ", 0), 0u);
  EXPECT_EQ(fields.back(), "E13 fallen");
}

// Each run of frames in one scene: the scene and its first frame (from 1).
std::vector<std::pair<int, int>> SceneRuns(const Trace& trace) {
  std::vector<std::pair<int, int>> runs;
  for (std::size_t i = 0; i < trace.scenes.size(); ++i) {
    if (runs.empty() || runs.back().first != trace.scenes[i]) {
      runs.emplace_back(trace.scenes[i], static_cast<int>(i) + 1);
    }
  }
  return runs;
}

// The mouse alone plays a turn on the shipped field: select, move, wait,
// end the turn, each by a click, drawn as the keys would have it drawn.
TEST(MouseBattle, OneTurnGivenByClicksAlone) {
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(KELVARAN_DATA_DIR);
  Trace trace = RunTrace(ReadFile(Scripts / "mouse_turn.keys"));
  std::filesystem::current_path(previous);

  std::vector<std::pair<int, int>> runs = SceneRuns(trace);
  ASSERT_GE(runs.size(), 11u);
  const std::vector<int> playerPhase = {SceneTitle,        ScenePlayerSelect, SceneUnitMenu,
                                        SceneMoveTarget,   ScenePlayerWalk,   SceneUnitMenu,
                                        ScenePlayerSelect, SceneSystemMenu,   SceneEnemyBanner};
  for (std::size_t i = 0; i < playerPhase.size(); ++i) EXPECT_EQ(runs[i].first, playerPhase[i]);
  EXPECT_EQ(runs[runs.size() - 2].first, ScenePlayerBanner);
  EXPECT_EQ(runs.back().first, ScenePlayerSelect);
  // Not a key was pressed; the last frame is the window closing.
  for (std::size_t frame = 1; frame < trace.frames.size(); ++frame) {
    ASSERT_EQ(Only(trace.Frame(static_cast<int>(frame)), {"KitReadKeyboard"}),
              std::vector<std::string>{"KitReadKeyboard"})
        << frame;
  }

  const std::vector<std::string>& menu = trace.Frame(runs[2].second);
  EXPECT_TRUE(Contains(menu, "KitDrawImage 160 128 image/menu.png"));
  EXPECT_TRUE(Contains(menu, "KitDrawTextF 170 130 \"移動\" 255,255,255"));
  // After the walk soldier 1 stands on (11, 8), its menu beside it.
  const std::vector<std::string>& afterWalk = trace.Frame(runs[5].second);
  EXPECT_TRUE(Contains(afterWalk, "KitDrawImage 192 96 image/$Actor19.png#1"));
  EXPECT_TRUE(Contains(afterWalk, "KitDrawTextF 234 130 \"攻撃\" 255,255,255"));
  EXPECT_TRUE(Contains(afterWalk, "KitDrawTextF 234 160 \"待機\" 255,255,255"));
  // It waited: marked done until the turn ends.
  EXPECT_TRUE(Contains(trace.Frame(runs[6].second), "KitDrawText 212 106 \"E\" 255,255,255 0,0,0"));
  EXPECT_TRUE(Contains(trace.Frame(runs[7].second), "KitDrawImage 250 200 image/menu.png"));
  EXPECT_EQ(Only(trace.Frame(runs.back().second), {"KitDrawText "}).size(), 0u);
}

TEST(WholeBattle, CarefulPlayBeatsAllThirteenEnemies) {
  CheckBattle({"battle_win.keys", 1, SceneGameClear});
}

// Enemies strike only soldiers they can reach, so this one marches in.
TEST(WholeBattle, CarelessAdvanceLosesEverySoldier) {
  CheckBattle({"battle_lose.keys", 1, SceneGameOver});
}

// The autoplayer against the thinking opponents, recorded with the same
// seed: it beats Tactician's enemies, and Pack's beat it.
TEST(WholeBattle, AgainstTacticianTheAutoplayerWins) {
  CheckBattle({"battle_tactician.kvr", 1, SceneGameClear});
}

TEST(WholeBattle, AgainstPackTheAutoplayerLoses) {
  CheckBattle({"battle_pack.kvr", 1, SceneGameOver});
}

}  // namespace
