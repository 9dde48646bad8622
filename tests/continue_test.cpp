// SPDX-License-Identifier: GPL-3.0-or-later
// Going on with a battle left unfinished, on the recording kit: its
// recording played again unseen, the frame it stopped on drawn as the
// replay runner draws it, the battle then going on exactly as if never
// left, and its recording going on in the same file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/data_files.h"
#include "core/scene.h"
#include "platform/kit_record.h"
#include "shell/frame_loop.h"
#include "shell/key_script.h"
#include "shell/recording.h"
#include "shell/recording_file.h"
#include "shell/sound.h"
#include "shell/unfinished_battle.h"
#include "tests/files.h"
#include "tests/recordings.h"
#include "testsupport/language.h"
#include "testsupport/queued_keys.h"
#include "tools/replay/replay.h"

namespace fs = std::filesystem;

namespace {

constexpr unsigned Seed = 1;

// The winning battle's script, as runs of one frame each, so any frame can
// be cut at.
std::vector<KeyScriptRun> FramesOf(const std::string& text) {
  std::istringstream in(text);
  KeyScriptReader reader;
  reader.in = &in;
  std::vector<KeyScriptRun> frames;
  KeyScriptRun run;
  while (ReadKeyScriptRun(reader, run)) {
    long long count = run.frames;
    run.frames = 1;
    for (long long i = 0; i < count; ++i) {
      frames.push_back(run);
      // A placed pointer stays put; the next frames need not place it.
      run.pointerPlaced = false;
    }
  }
  return frames;
}

std::string ScriptOf(const std::vector<KeyScriptRun>& frames, std::size_t from, std::size_t to) {
  std::string text;
  for (std::size_t i = from; i < to && i < frames.size(); ++i) {
    text += FormatKeyScriptRun(frames[i]) + "\n";
  }
  return text;
}

// Every frame's calls of a replay runner's trace, frame 1 first, without
// start-up and shut-down: a frame's calls follow its "frame" line. Reads
// of the keys and the mouse are dropped: they tell where the input came
// from, not what was drawn.
std::vector<std::vector<std::string>> FramesOfTrace(const std::string& trace) {
  std::vector<std::vector<std::string>> frames;
  std::istringstream lines(trace);
  bool inFrame = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("frame ", 0) == 0) {
      frames.emplace_back();
      inFrame = true;
    } else if (line == "end") {
      inFrame = false;
    } else if (inFrame && line.rfind("KitRead", 0) != 0) {
      frames.back().push_back(line);
    }
  }
  return frames;
}

std::string Replay(const fs::path& path) {
  RecordingToPlay recording;
  std::string error;
  EXPECT_TRUE(OpenRecording(path.string(), Version, true, recording, error)) << error;
  std::ostringstream trace;
  RunReplay(recording.header.seed, recording.stream, &trace, true);
  return trace.str();
}

// The calls of each frame drawn after going on: from the frame it stopped
// on, which follows the unseen ones, each up to its flip; the reads
// dropped as above.
std::vector<std::vector<std::string>> FramesOfLog(const std::vector<std::string>& log) {
  std::vector<std::vector<std::string>> frames;
  std::vector<std::string> calls;
  bool unseen = true;
  for (const std::string& line : log) {
    if (unseen) {
      unseen = line != "KitSetUnseen 0";
    } else if (line.rfind("KitRead", 0) != 0) {
      calls.push_back(line);
      if (line == "KitFlip") {
        frames.push_back(calls);
        calls.clear();
      }
    }
  }
  return frames;
}

// The first call in which two frames differ; empty when they do not.
std::string Difference(const std::vector<std::string>& got,
                       const std::vector<std::string>& wanted) {
  for (std::size_t i = 0; i < got.size() || i < wanted.size(); ++i) {
    std::string a = i < got.size() ? got[i] : "(nothing)";
    std::string b = i < wanted.size() ? wanted[i] : "(nothing)";
    if (a != b) return "call " + std::to_string(i + 1) + ": " + a + " where " + b + " was wanted";
  }
  return {};
}

struct ContinueTest : ::testing::Test {
  fs::path previous = fs::current_path();
  fs::path folder = fs::temp_directory_path() / ("kelvaran-continue-" + std::to_string(::getpid()));
  std::vector<KeyScriptRun> battle = FramesOf(ReadFile(Scripts / "battle_win.keys"));

  void SetUp() override {
    fs::remove_all(folder);
    fs::current_path(KELVARAN_DATA_DIR);
  }
  void TearDown() override {
    fs::current_path(previous);
    fs::remove_all(folder);
  }
  RecordingStart Start(unsigned seed = Seed) { return StartIn(folder, seed); }
  // The battle played live up to frame quitAt, then quit as ending says.
  fs::path PlayAndQuit(std::size_t quitAt, const std::string& ending) {
    RecordReset();
    RecordSetLogging(false);
    QueueKeyScript(ScriptOf(battle, 0, quitAt) + ending);
    RunGame(Seed, Start());
    return RecordingPath();
  }
  // A new run going on at once, as --continue; its frames after the
  // recorded ones come from script.
  std::vector<std::string> Continue(const std::string& script, unsigned seed = 77) {
    std::string why;
    FindUnfinishedBattle(folder, Version, why);
    EXPECT_TRUE(Unfinished.offered) << why;
    RecordReset();
    QueueKeyScript(script);
    RunGame(seed, Start(seed), true);
    return RecordTakeLog();
  }
  // The first frame with the scene, counted from 1, as the replay plays.
  std::size_t FirstFrameIn(Scene scene, std::size_t after = 0) {
    RecordReset();
    RecordSetLogging(false);
    QueueKeyScript(ScriptOf(battle, 0, battle.size()));
    StartGame(Seed);
    std::size_t frame = 0;
    std::size_t found = 0;
    while (RunFrame()) {
      ++frame;
      if (frame > after && SceneId == scene) {
        found = frame;
        break;
      }
    }
    EndGame();
    return found;
  }
};

// The last frame before the quit is drawn again first, as the replay runner
// draws it; then the battle goes on to the very end as it went unbroken,
// and its one recording replays whole from the start.
TEST_F(ContinueTest, GoesOnExactlyFromWhereverTheBattleWasLeft) {
  std::string whole = Replay([&] {
    RecordReset();
    RecordSetLogging(false);
    QueueKeyScript(ScriptOf(battle, 0, battle.size()));
    RunGame(Seed, Start());
    return RecordingPath();
  }());
  std::vector<std::vector<std::string>> unbroken = FramesOfTrace(whole);
  // The script's last frame is the one in which the game ended its loop.
  ASSERT_EQ(unbroken.size(), battle.size());
  struct Case {
    const char* where;
    std::size_t frame;
    const char* ending;
    // Frames played on after it; to the battle's end when 0.
    std::size_t further;
  };
  const Case cases[] = {
      {"mid-walk", FirstFrameIn(ScenePlayerWalk) + 2, "1 Escape\n4 -\n", 600},
      {"mid-menu", FirstFrameIn(SceneUnitMenu, 200), "1 Escape\n4 -\n", 600},
      {"in the enemy phase", FirstFrameIn(SceneEnemyWalk) + 1, "1 Escape\n4 -\n", 600},
      {"on a strike display", FirstFrameIn(ScenePlayerStrike) + 10, "1 Escape\n4 -\n", 600},
      // The window closed, or the game was killed: nothing after the frame.
      {"killed", FirstFrameIn(SceneEnemyStrike) + 3, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    ASSERT_GT(c.frame, 2u);
    std::size_t last = c.further == 0 ? battle.size() : c.frame + c.further;
    fs::remove_all(folder);
    fs::path path = PlayAndQuit(c.frame, c.ending);
    std::vector<std::string> log = Continue(ScriptOf(battle, c.frame, last));
    std::vector<std::vector<std::string>> continued = FramesOfLog(log);
    // The frame it stopped on and every frame after; at the battle's end,
    // the last ended the loop before it drew.
    ASSERT_EQ(continued.size(), last - c.frame + (c.further == 0 ? 0 : 1));
    EXPECT_EQ(Difference(continued[0], unbroken[c.frame - 1]), "")
        << "the frame it stopped on, frame " << c.frame;
    for (std::size_t i = 1; i < continued.size(); ++i) {
      ASSERT_EQ(Difference(continued[i], unbroken[c.frame - 1 + i]), "") << "frame " << c.frame + i;
    }
    if (c.further == 0) {
      EXPECT_EQ(SceneId, SceneGameClear);
    }
    // One battle, one recording: it replays from its start to the same end.
    EXPECT_EQ(RecordingPath(), path);
    std::vector<std::vector<std::string>> replayed = FramesOfTrace(Replay(path));
    ASSERT_GE(replayed.size(), last);
    replayed.resize(last);
    EXPECT_TRUE(std::equal(replayed.begin(), replayed.end(), unbroken.begin()));
  }
}

std::int64_t ChangeTime(const fs::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return 0;
  return std::int64_t{status.st_ctim.tv_sec} * 1'000'000'000 + status.st_ctim.tv_nsec;
}

// Writes the file so that it was written after the one before: the clock
// files are stamped with moves in ticks, so it is written again until it
// has moved on.
void WriteAfter(const fs::path& path, const std::string& text, const fs::path& before) {
  do {
    std::ofstream(path, std::ios::binary) << text;
  } while (!before.empty() && ChangeTime(path) <= ChangeTime(before));
}

// Which recording is offered: the newest written whose battle began, and
// only when it can go on.
TEST_F(ContinueTest, OnlyTheNewestBegunBattleIsOfferedAndOnlyWhenItCanGoOn) {
  const std::string header = FormatRecordingHeader(Version, 5);
  const std::string begun = header + "1 Z\n# turn 1\n40 -\n# turn 2\n3 Right\n";
  struct Case {
    const char* what;
    // Oldest written first.
    std::vector<std::string> files;
    bool offered;
    int turn;
    long long frames;
    const char* why;
  };
  const Case cases[] = {
      {"none", {}, false, 0, 0, ""},
      {"begun", {begun}, true, 2, 44, ""},
      {"never left the title", {header + "30 -\n"}, false, 0, 0, ""},
      {"won",
       {begun + "# end victory\n1 -  # the frame in which the game ended\n"},
       false,
       0,
       0,
       ""},
      {"quit with Escape",
       {begun + "1 Escape\n1 -  # the frame in which the game ended\n"},
       true,
       2,
       44,
       ""},
      {"Escape, then the window closed", {begun + "1 Escape\n"}, true, 2, 44, ""},
      {"cut short by a crash", {begun + "7 Ri"}, true, 2, 44, ""},
      {"another version",
       {FormatRecordingHeader("0.9.0", 5) + "1 Z\n# turn 1\n4 -\n"},
       false,
       0,
       0,
       "was recorded by kelvaran 0.9.0, this is 1.0.0"},
      {"damaged", {begun + "2 Enter\n4 -\n"}, false, 0, 0, "unknown key 'Enter'"},
      // The newest begun battle decides, whatever came before it.
      {"a newer title-only run", {begun, header + "9 -\n"}, true, 2, 44, ""},
      {"a newer battle won", {begun, begun + "# end defeat\n"}, false, 0, 0, ""},
      {"not ours, newer", {begun, "1 Z\n# turn 1\n4 -\n"}, true, 2, 44, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::vector<fs::path> paths;
    for (std::size_t i = 0; i < c.files.size(); ++i) {
      char name[32];
      // Names that sort the other way round from when they were written.
      std::snprintf(name, sizeof name, "2026-01-01T00-00-%02zu.kvr", 50 - i);
      paths.push_back(folder / name);
      WriteAfter(paths.back(), c.files[i], i > 0 ? paths[i - 1] : fs::path());
    }
    std::string why;
    FindUnfinishedBattle(folder, Version, why);
    EXPECT_EQ(Unfinished.offered, c.offered);
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
    EXPECT_EQ(why.empty(), std::string(c.why).empty()) << why;
    if (c.offered) {
      EXPECT_EQ(Unfinished.path, paths.front());
      EXPECT_EQ(Unfinished.seed, 5u);
      EXPECT_EQ(Unfinished.turn, c.turn);
      EXPECT_EQ(Unfinished.frames, c.frames);
    }
  }
}

// A recording trimmed to the frames played again: its header and notes
// kept, a run cut where the frames end, a line cut short dropped, and the
// language the battle goes on in named; one that needs nothing cut or
// named is left as it is.
TEST_F(ContinueTest, TrimmingKeepsTheFramesPlayedAgainAndTheirNotes) {
  fs::create_directories(folder);
  fs::path path = folder / "2026-01-01T00-00-00.kvr";
  const std::string header = FormatRecordingHeader(Version, 5);
  const std::string english = FormatRecordingHeader(Version, 5, Language::English);
  // As recordings were made before they named a language.
  const std::string unnamed =
      std::string(RecordingMark) + "\n# version " + Version + "\n# seed 5\n";
  struct Case {
    std::string text;
    long long frames;
    std::string trimmed;
    Language language = Language::Japanese;
  };
  const Case cases[] = {
      {header + "1 Z\n# turn 1\n10 Right Pointer 3 4\n2 -\n", 6,
       header + "1 Z\n# turn 1\n5 Right Pointer 3 4\n"},
      {header + "1 Z\n# turn 1\n4 -\n1 Escape\n1 -  # the frame in which the game ended\n", 5,
       header + "1 Z\n# turn 1\n4 -\n"},
      {header + "1 Z\n# turn 2\n4 -\n3 Ri", 5, header + "1 Z\n# turn 2\n4 -\n"},
      {header + "1 Z\n4 -\n# turn 2\n", 5, header + "1 Z\n4 -\n# turn 2\n"},
      {header + "1 Z\n# turn 1\n4 -\n", 5, english + "1 Z\n# turn 1\n4 -\n", Language::English},
      {english + "1 Z\n# turn 1\n4 -\n", 5, header + "1 Z\n# turn 1\n4 -\n"},
      {unnamed + "# for people\n1 Z\n# turn 1\n6 -\n", 5,
       unnamed + "# language en\n# for people\n1 Z\n# turn 1\n4 -\n", Language::English},
  };
  for (const Case& c : cases) {
    std::ofstream(path, std::ios::binary) << c.text;
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    std::string problem;
    EXPECT_TRUE(TrimRecording(path, c.frames, c.language, problem)) << problem;
    EXPECT_EQ(ReadFile(path), c.trimmed);
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
        << "no temporary file left behind";
  }
}

// Three frames on the title, then C, which no key script names.
void QueueTitleThenC() {
  RecordQueueKeys(3, {});
  RecordQueueKeys(1, {KitKeyC});
  RecordQueueKeys(5, {});
}

// On the title the offer is a line of text, and C takes it: the run's own
// recording, which holds only the title, goes, and the battle goes on in
// its own file. Without an offer the title draws what it always drew.
TEST_F(ContinueTest, TheTitleOffersTheBattleAndCTakesIt) {
  std::size_t quitAt = FirstFrameIn(SceneUnitMenu, 200);
  fs::path path = PlayAndQuit(quitAt, "1 Escape\n4 -\n");
  std::string why;
  FindUnfinishedBattle(folder, Version, why);
  ASSERT_TRUE(Unfinished.offered) << why;
  RecordReset();
  QueueTitleThenC();
  RunGame(77, Start(77));
  std::vector<std::string> log = RecordTakeLog();
  std::string offer = "KitDrawTextF 150 380 \"C: 前回の戦いを続ける（ターン 1）\" 255,255,255";
  EXPECT_EQ(std::count(log.begin(), log.end(), offer), 4) << "every title frame, and no other";
  std::vector<std::vector<std::string>> continued = FramesOfLog(log);
  ASSERT_FALSE(continued.empty());
  std::vector<std::vector<std::string>> unbroken = FramesOfTrace(Replay(path));
  EXPECT_EQ(Difference(continued[0], unbroken[quitAt - 1]), "");
  EXPECT_EQ(RecordingPath(), path);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
      << "the title-only recording of the run that went on is removed";

  // Nothing to offer: the title's frames are the designed ones.
  fs::remove_all(folder);
  FindUnfinishedBattle(folder, Version, why);
  EXPECT_FALSE(Unfinished.offered);
  RecordReset();
  QueueTitleThenC();
  RunGame(77, Start(77));
  log = RecordTakeLog();
  EXPECT_EQ(std::count_if(
                log.begin(), log.end(),
                [](const std::string& line) { return line.starts_with("KitDrawTextF 150 380 "); }),
            0);
  EXPECT_EQ(SceneId, SceneTitle);
}

// A battle begun in Japanese goes on in the language of the run that takes
// it up, offered in that language, and its recording then names it: the
// rest of the battle is as it would have been, in English words.
TEST_F(ContinueTest, TheBattleGoesOnInTheLanguageOfTheRunThatTakesItUp) {
  std::size_t quitAt = FirstFrameIn(SceneUnitMenu, 200);
  fs::path path = PlayAndQuit(quitAt, "1 Escape\n4 -\n");
  std::string why;
  FindUnfinishedBattle(folder, Version, why);
  ASSERT_TRUE(Unfinished.offered) << why;
  LanguageForTest english(Language::English);
  RecordReset();
  QueueTitleThenC();
  RecordingStart start = Start(77);
  start.language = Language::English;
  RunGame(77, start);
  std::vector<std::string> log = RecordTakeLog();
  std::string offer = "KitDrawTextF 150 380 \"C: continue the last battle (turn 1)\" 255,255,255";
  EXPECT_EQ(std::count(log.begin(), log.end(), offer), 4);
  std::vector<std::vector<std::string>> continued = FramesOfLog(log);
  ASSERT_FALSE(continued.empty());
  // The soldier's menu it stopped on, in English.
  std::string menu;
  for (const std::string& line : continued[0]) {
    if (line.starts_with("KitDrawTextF")) menu += line + "\n";
  }
  EXPECT_NE(menu.find("\"Move\""), std::string::npos) << menu;
  EXPECT_NE(menu.find("\"Attack\""), std::string::npos) << menu;
  RecordingToPlay recording;
  ASSERT_TRUE(OpenRecording(path.string(), Version, true, recording, why)) << why;
  EXPECT_EQ(recording.header.language, Language::English);
}

// The game's sound on, as the game's entry turns it on, for one test.
struct SoundOn {
  SoundOn() { UseSound(true); }
  ~SoundOn() { UseSound(false); }
  SoundOn(const SoundOn&) = delete;
  SoundOn& operator=(const SoundOn&) = delete;
};

bool IsSoundCall(const std::string& line) {
  for (const char* call : {"KitPlaySound ", "KitPlayMusic ", "KitStopMusic", "KitPauseMusic "}) {
    if (line.rfind(call, 0) == 0) return true;
  }
  return false;
}

// The sound calls of a log before the frames played unseen, and among them.
struct SoundCalls {
  std::vector<std::string> before;
  std::vector<std::string> unseen;
};

SoundCalls SoundCallsUpToGoingOn(const std::vector<std::string>& log) {
  SoundCalls calls;
  std::vector<std::string>* into = &calls.before;
  for (const std::string& line : log) {
    if (line == "KitSetUnseen 1") into = &calls.unseen;
    if (line == "KitSetUnseen 0") break;
    if (IsSoundCall(line)) into->push_back(line);
  }
  return calls;
}

// With sound on, nothing is heard of the frames played again unseen, nor is
// the music started over for each of them: the battle's music starts once,
// with the frame it stopped on, and every frame after is heard as it was in
// the battle unbroken. From the title, its theme gives way to the battle's.
TEST_F(ContinueTest, NothingIsHeardOfTheFramesPlayedUnseen) {
  std::size_t quitAt = FirstFrameIn(ScenePlayerWalk) + 2;
  std::size_t last = quitAt + 300;
  ASSERT_LT(last, battle.size());
  SoundOn sound;
  std::vector<std::vector<std::string>> unbroken = FramesOfTrace(Replay([&] {
    RecordReset();
    RecordSetLogging(false);
    QueueKeyScript(ScriptOf(battle, 0, battle.size()));
    RunGame(Seed, Start());
    return RecordingPath();
  }()));
  ASSERT_GE(unbroken.size(), last);
  const std::string battleMusic = std::string("KitPlayMusic ") + BattleMusic;
  const std::string titleMusic = std::string("KitPlayMusic ") + TitleMusic;
  for (bool fromTitle : {false, true}) {
    SCOPED_TRACE(fromTitle ? "C on the title" : "--continue");
    fs::remove_all(folder);
    PlayAndQuit(quitAt, "1 Escape\n4 -\n");
    std::vector<std::string> log;
    if (fromTitle) {
      std::string why;
      FindUnfinishedBattle(folder, Version, why);
      ASSERT_TRUE(Unfinished.offered) << why;
      RecordReset();
      RecordQueueKeys(3, {});
      RecordQueueKeys(1, {KitKeyC});
      QueueKeyScript(ScriptOf(battle, quitAt, last));
      RunGame(77, Start(77));
      log = RecordTakeLog();
    } else {
      log = Continue(ScriptOf(battle, quitAt, last));
    }
    SoundCalls calls = SoundCallsUpToGoingOn(log);
    EXPECT_EQ(calls.before,
              fromTitle ? std::vector<std::string>{titleMusic} : std::vector<std::string>{});
    EXPECT_EQ(calls.unseen, std::vector<std::string>{});
    std::vector<std::vector<std::string>> continued = FramesOfLog(log);
    ASSERT_EQ(continued.size(), last - quitAt + 1);
    // The frame it stopped on starts the battle's music before it is shown,
    // and is otherwise heard as it was.
    std::vector<std::string> shown = continued[0];
    EXPECT_EQ(std::count(shown.begin(), shown.end(), battleMusic), 1);
    std::erase(shown, battleMusic);
    EXPECT_EQ(Difference(shown, unbroken[quitAt - 1]), "") << "the frame it stopped on";
    for (std::size_t i = 1; i < continued.size(); ++i) {
      ASSERT_EQ(Difference(continued[i], unbroken[quitAt - 1 + i]), "") << "frame " << quitAt + i;
    }
    // Its steps are heard, and no other music.
    std::size_t steps = 0;
    std::size_t music = 0;
    for (const auto& frame : continued) {
      steps += static_cast<std::size_t>(
          std::count(frame.begin(), frame.end(), std::string("KitPlaySound ") + StepSound));
      music +=
          static_cast<std::size_t>(std::count_if(frame.begin(), frame.end(), [](const auto& line) {
            return line.rfind("KitPlayMusic", 0) == 0 || line.rfind("KitStopMusic", 0) == 0;
          }));
    }
    EXPECT_GT(steps, 0u);
    EXPECT_EQ(music, 1u);
  }
}

}  // namespace
