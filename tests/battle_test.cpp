// Whole battles replayed from checked-in key scripts on the shipped map.
// Any change that alters a battle, its rules or what it draws shows up here.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/kit_record.h"
#include "shell/frame_loop.h"
#include "testsupport/invariants.h"
#include "tools/replay/replay.h"

namespace {

struct Battle {
  const char* script;
  unsigned seed;
  std::int32_t ending;
};

struct Result {
  long frames = 0;
  std::int32_t lastScene = -1;
  std::uint64_t digest = 0xcbf29ce484222325ull;
  std::string broken;
};

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void Mix(std::uint64_t& digest, const std::string& line) {
  for (unsigned char c : line + "\n") {
    digest ^= c;
    digest *= 0x100000001b3ull;
  }
}

// Runs the script frame by frame, as the replay runner does, checking the
// field's rules after every frame and folding every kit call into a digest.
Result Play(const Battle& battle) {
  std::string error;
  auto runs =
      ParseKeyScript(ReadText(std::filesystem::path(KELVARAN_SCRIPTS) / battle.script), error);
  Result result;
  if (!runs) {
    result.broken = error;
    return result;
  }
  RecordReset();
  for (const KeyScriptRun& run : *runs) RecordQueueKeys(run.frames, run.keys);
  bool running = StartGame(battle.seed);
  for (const std::string& line : RecordTakeLog()) Mix(result.digest, line);
  while (running) {
    result.lastScene = SceneId;
    running = RunFrame();
    ++result.frames;
    for (const std::string& line : RecordTakeLog()) Mix(result.digest, line);
    if (result.broken.empty()) {
      std::string broken = BrokenInvariant();
      if (!broken.empty()) result.broken = "frame " + std::to_string(result.frames) + ": " + broken;
    }
  }
  EndGame();
  for (const std::string& line : RecordTakeLog()) Mix(result.digest, line);
  return result;
}

// "script frames digest" per line, in tests/scripts/battles.expected.
bool Expected(const std::string& script, long& frames, std::string& digest) {
  std::istringstream lines(ReadText(std::filesystem::path(KELVARAN_SCRIPTS) / "battles.expected"));
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string name;
    if (line.rfind('#', 0) == 0 || !(words >> name >> frames >> digest)) continue;
    if (name == script) return true;
  }
  return false;
}

// Plays the battle from the build's data folder and compares it with the record.
void CheckBattle(const Battle& battle) {
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(KELVARAN_DATA_DIR);
  Result result = Play(battle);
  std::filesystem::current_path(previous);
  EXPECT_EQ(result.broken, "");
  EXPECT_EQ(result.lastScene, battle.ending);
  char digest[17];
  std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(result.digest));
  long expectedFrames = 0;
  std::string expectedDigest;
  ASSERT_TRUE(Expected(battle.script, expectedFrames, expectedDigest)) << battle.script;
  EXPECT_EQ(result.frames, expectedFrames);
  EXPECT_EQ(digest, expectedDigest)
      << "The battle no longer plays as recorded. If the change is meant, record it again "
         "with kelvaran-autoplay and put this line in tests/scripts/battles.expected:\n"
      << battle.script << " " << result.frames << " " << digest;
}

TEST(WholeBattle, CarefulPlayBeatsAllThirteenEnemies) {
  CheckBattle({"battle_win.keys", 1, SceneGameClear});
}

// Enemies strike only soldiers they can reach, so this one marches in.
TEST(WholeBattle, CarelessAdvanceLosesEverySoldier) {
  CheckBattle({"battle_lose.keys", 1, SceneGameOver});
}

}  // namespace
