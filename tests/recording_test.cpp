// SPDX-License-Identifier: GPL-3.0-or-later
// Recording a game: where the files go, which old ones are removed, how
// the keys are written while the game runs, what a bad recording is told,
// and that a recording plays back exactly the game it recorded.
#include "shell/recording.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_record.h"
#include "shell/frame_loop.h"
#include "shell/key_script.h"
#include "shell/recording_file.h"
#include "shell/recording_folder.h"
#include "shell/unfinished_battle.h"
#include "shell/xdg_folders.h"
#include "tests/every_kit_call.h"
#include "tests/files.h"
#include "tests/recordings.h"
#include "tests/trace.h"
#include "testsupport/game_dir.h"
#include "testsupport/language.h"
#include "testsupport/queued_keys.h"
#include "tools/replay/replay.h"

namespace fs = std::filesystem;

namespace {

// 50 frames a second keeps the fake clock's arithmetic exact.
constexpr std::int64_t FakeFrame = RecordingWriteNanoseconds / 50;

// The keys of a frame as a line of a key script names them: "Z Up", or "-".
struct Snapshot {
  std::uint8_t keys[256] = {};
  explicit Snapshot(const std::vector<int>& held = {}) {
    for (int key : held) keys[key] = 1;
  }
};

// Every frame a recording plays, as the key names held in it.
std::vector<std::string> FrameKeys(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  KeyScriptReader reader;
  reader.in = &in;
  reader.dropCutLine = true;
  std::vector<std::string> frames;
  KeyScriptRun run;
  while (ReadKeyScriptRun(reader, run)) {
    std::string keys = FormatKeyScriptRun(KeyScriptRun{1, run.keys}).substr(2);
    frames.insert(frames.end(), static_cast<std::size_t>(run.frames), keys);
  }
  EXPECT_EQ(reader.error, "") << path;
  return frames;
}

// The kit calls of a replay of the recording at path, without the runner's
// own lines.
std::vector<std::string> ReplayCalls(const fs::path& path) {
  std::vector<std::string> calls = ReplayRecording(path, Version);
  EXPECT_FALSE(calls.empty()) << path;
  return calls;
}

TEST(KitTrace, TheRecordingKitLogsEveryCallAsTheWindowsTraceDoes) {
  GameDir dir;
  RecordReset();
  MakeEveryKindOfKitCall();
  EXPECT_EQ(RecordTakeLog(), EveryKindOfKitCallLines);
}

TEST(RecordingFolder, FollowsXdgDataHomeThenTheHome) {
  struct Case {
    const char* xdgDataHome;
    const char* home;
    const char* folder;
  };
  for (const Case& c : {
           Case{"/data", "/home/ann", "/data/kelvaran/recordings"},
           Case{nullptr, "/home/ann", "/home/ann/.local/share/kelvaran/recordings"},
           Case{"", "/home/ann", "/home/ann/.local/share/kelvaran/recordings"},
           // The base directory rules: a relative path is to be ignored.
           Case{"data", "/home/ann", "/home/ann/.local/share/kelvaran/recordings"},
           Case{nullptr, nullptr, ""},
           Case{nullptr, "", ""},
           Case{"data", "ann", ""},
       }) {
    EXPECT_EQ(KelvaranFolder(XdgHome::Data, c.xdgDataHome, c.home, RecordingsFolderName),
              fs::path(c.folder))
        << (c.xdgDataHome ? c.xdgDataHome : "(unset)") << " " << (c.home ? c.home : "(unset)");
  }
}

TEST(RecordingFolder, NamesAFileByItsStartSecond) {
  std::tm started{};
  started.tm_year = 2026 - 1900;
  started.tm_mon = 11;
  started.tm_mday = 13;
  started.tm_hour = 14;
  started.tm_min = 30;
  started.tm_sec = 5;
  EXPECT_EQ(RecordingFileName(started, 1), "2026-12-13T14-30-05.kvr");
  EXPECT_EQ(RecordingFileName(started, 2), "2026-12-13T14-30-05-2.kvr");
  EXPECT_EQ(RecordingFileName(started, 11), "2026-12-13T14-30-05-11.kvr");
}

// Files as found, with when they were written in seconds.
std::vector<RecordingOnDisk> Found(const std::vector<std::pair<std::string, int>>& files) {
  std::vector<RecordingOnDisk> found;
  for (const auto& [name, second] : files) {
    found.push_back({name, std::int64_t{second} * 1'000'000'000});
  }
  return found;
}

TEST(RecordingFolder, RemovesAllButTheNewestWrittenAndNeverOtherFiles) {
  std::vector<RecordingOnDisk> found = Found({
      {"2026-12-13T14-30-06.kvr", 60},
      {"2026-12-13T14-30-05-10.kvr", 50},
      {"2026-12-13T14-30-05.kvr", 30},
      {"2026-12-13T14-30-05-2.kvr", 40},
      {"2025-01-01T00-00-00.kvr", 10},
      // Named for a later year, written before the others.
      {"2027-01-01T00-00-00.kvr", 5},
      {"notes.txt", 1},
      {"2026-12-13T14-30-05.kvr.bak", 1},
      {"2026-12-13T14-30-05.KVR", 1},
      {"2026-12-13 14-30-05.kvr", 1},
      {"2026-12-13T14-30-05-01.kvr", 1},
      {"2026-12-13T14-30-05-1.kvr", 1},
      {"2026-12-13T14-30-05-.kvr", 1},
      {"x2026-12-13T14-30-05.kvr", 1},
      {"2026-12-13T14-30-5.kvr", 1},
  });
  struct Case {
    std::vector<std::string> spared;
    std::size_t kept;
    std::vector<std::string> removed;
  };
  const Case cases[] = {
      // The run's own file stays whatever its name or time.
      {{"2025-01-01T00-00-00.kvr"}, 4, {"2026-12-13T14-30-05.kvr", "2027-01-01T00-00-00.kvr"}},
      {{"2026-12-13T14-30-06.kvr"}, 50, {}},
      {{"2027-01-01T00-00-00.kvr"},
       1,
       {"2026-12-13T14-30-06.kvr", "2026-12-13T14-30-05-10.kvr", "2026-12-13T14-30-05-2.kvr",
        "2026-12-13T14-30-05.kvr", "2025-01-01T00-00-00.kvr"}},
      // The battle offered to go on stays too, and counts as kept.
      {{"2026-12-13T14-30-06.kvr", "2025-01-01T00-00-00.kvr"},
       3,
       {"2026-12-13T14-30-05-2.kvr", "2026-12-13T14-30-05.kvr", "2027-01-01T00-00-00.kvr"}},
      {{"2026-12-13T14-30-06.kvr", "2025-01-01T00-00-00.kvr"},
       1,
       {"2026-12-13T14-30-05-10.kvr", "2026-12-13T14-30-05-2.kvr", "2026-12-13T14-30-05.kvr",
        "2027-01-01T00-00-00.kvr"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RecordingsToRemove(found, c.spared, c.kept), c.removed)
        << c.spared.front() << " kept " << c.kept;
  }
}

// Files named for a far-off date, as copied from another machine, never
// push out the recordings this machine has just made.
TEST(RecordingFolder, FilesNamedForTheFutureNeverPushOutNewOnes) {
  GameDir dir;
  fs::path folder = dir.root / "recordings";
  fs::create_directories(folder);
  for (int second = 0; second < 55; ++second) {
    char name[32];
    std::snprintf(name, sizeof name, "2099-01-01T00-00-%02d.kvr", second);
    std::ofstream(folder / name) << "# kelvaran recording\n";
  }
  std::vector<fs::path> made;
  for (int run = 0; run < 3; ++run) {
    ASSERT_TRUE(StartRecording(StartIn(folder)));
    made.push_back(RecordingPath());
    StopRecording(false);
  }
  for (const fs::path& path : made) EXPECT_TRUE(fs::exists(path)) << path;
}

// A header that cannot be written (a full disk) leaves no empty file to
// count toward those kept or to be refused when watched.
TEST(RecordingFolder, AHeaderThatCannotBeWrittenLeavesNoFile) {
  GameDir dir;
  fs::path folder = dir.root / "recordings";
  fs::create_directories(folder);
  // A file size limit of nothing fails every write as a full disk would.
  struct rlimit before {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  struct rlimit none = before;
  none.rlim_cur = 0;
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
  // Standard error goes to a pipe, which the limit leaves alone.
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  int savedError = dup(2);
  dup2(pipeEnds[1], 2);
  bool started = StartRecording(StartIn(folder));
  dup2(savedError, 2);
  close(savedError);
  close(pipeEnds[1]);
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, oldHandler);
  std::string warned;
  char buffer[512];
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
    warned.append(buffer, static_cast<std::size_t>(got));
  }
  close(pipeEnds[0]);
  EXPECT_FALSE(started);
  EXPECT_NE(warned.find("cannot write the recording"), std::string::npos) << warned;
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST(RecordingFolder, AStartKeepsTheNewestFiftyOnDisk) {
  GameDir dir;
  fs::path folder = dir.root / "recordings";
  fs::create_directories(folder / "2025-01-01T00-00-00.kvr");
  for (int minute = 0; minute < 60; ++minute) {
    char name[32];
    std::snprintf(name, sizeof name, "2026-01-01T00-%02d-00.kvr", minute);
    std::ofstream(folder / name) << "# kelvaran recording\n";
  }
  std::ofstream(folder / "notes.txt") << "mine\n";
  ASSERT_TRUE(StartRecording(StartIn(folder)));
  StopRecording(false);

  std::vector<std::string> recordings;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && name.ends_with(".kvr")) recordings.push_back(name);
  }
  std::sort(recordings.begin(), recordings.end());
  ASSERT_EQ(recordings.size(), RecordingsKept);
  EXPECT_TRUE(std::find(recordings.begin(), recordings.end(),
                        RecordingPath().filename().string()) != recordings.end());
  EXPECT_FALSE(fs::exists(folder / "2026-01-01T00-10-00.kvr"));
  EXPECT_TRUE(fs::exists(folder / "2026-01-01T00-11-00.kvr"));
  EXPECT_TRUE(fs::exists(folder / "notes.txt"));
  EXPECT_TRUE(fs::is_directory(folder / "2025-01-01T00-00-00.kvr"));
}

TEST(RecordingFolder, RunsStartedInOneSecondGetFilesOfTheirOwn) {
  GameDir dir;
  RecordingStart start = StartIn(dir.root / "recordings");
  ASSERT_TRUE(StartRecording(start));
  fs::path first = RecordingPath();
  StopRecording(false);
  ASSERT_TRUE(StartRecording(start));
  StopRecording(false);
  EXPECT_EQ(RecordingPath().parent_path(), first.parent_path());
  EXPECT_EQ(RecordingPath().filename().string(),
            first.stem().string() + "-2" + first.extension().string());
  EXPECT_EQ(ReadFile(first), FormatRecordingHeader(Version, 7));
}

TEST(Recorder, WritesWholeLinesAtLeastOnceASecond) {
  GameDir dir;
  ASSERT_TRUE(StartRecordingAt(StartIn(dir.root / "recordings"), 0));
  fs::path path = RecordingPath();
  std::string written = FormatRecordingHeader(Version, 7);
  // The header goes out at once.
  EXPECT_EQ(ReadFile(path), written);
  Snapshot none;
  Snapshot z({KitKeyZ});
  std::int64_t frame = 0;
  auto play = [&](int frames, const Snapshot& keys) {
    for (int i = 0; i < frames; ++i)
      RecordFrameInputAt(keys.keys, KitPointer{}, ++frame * FakeFrame);
  };
  play(30, none);
  play(10, z);
  play(9, none);
  EXPECT_EQ(ReadFile(path), written) << "written before a second passed";
  // A second after the start: the run still going is written as far as it got.
  play(1, none);
  written += "30 -\n10 Z\n10 -\n";
  EXPECT_EQ(ReadFile(path), written);
  play(49, none);
  EXPECT_EQ(ReadFile(path), written);
  play(1, none);
  written += "50 -\n";
  EXPECT_EQ(ReadFile(path), written);
  play(3, z);
  StopRecording(false);
  written += "3 Z\n";
  EXPECT_EQ(ReadFile(path), written);
  // Stopped, nothing more is written.
  play(70, none);
  EXPECT_EQ(ReadFile(path), written);
}

TEST(Recorder, NamesOnlyTheKeysTheGameReads) {
  GameDir dir;
  ASSERT_TRUE(StartRecordingAt(StartIn(dir.root / "recordings"), 0));
  // Shift and the space bar change nothing in a game.
  Snapshot withOthers({KitKeyUp, 0x2A, KitKeyZ, 0x39});
  Snapshot gameKeys({KitKeyZ, KitKeyUp});
  RecordFrameInputAt(withOthers.keys, KitPointer{}, 1);
  RecordFrameInputAt(gameKeys.keys, KitPointer{}, 2);
  Snapshot escape({KitKeyEscape, KitKeyX, KitKeyDown, KitKeyLeft, KitKeyRight});
  RecordFrameInputAt(escape.keys, KitPointer{}, 3);
  StopRecording(true);
  EXPECT_EQ(ReadFile(RecordingPath()), FormatRecordingHeader(Version, 7) +
                                           "2 Z Up\n1 X Down Left Right Escape\n"
                                           "1 -  # the frame in which the game ended\n");
}

TEST(Recorder, PlaysBackEveryFrameAsRecordedHoweverItsRunsWereSplit) {
  GameDir dir;
  ASSERT_TRUE(StartRecordingAt(StartIn(dir.root / "recordings"), 0));
  const std::vector<int> keyChoices[] = {{}, {KitKeyZ}, {KitKeyRight}, {KitKeyUp, KitKeyX}};
  std::vector<std::string> expected;
  unsigned state = 12345;
  std::int64_t now = 0;
  for (int frame = 0; frame < 5000; ++frame) {
    // Runs of a few frames to a few seconds, and a clock that stalls and jumps.
    state = state * 1103515245u + 12345u;
    const std::vector<int>& keys = keyChoices[(state >> 16) % 4 == 0 ? (state >> 20) % 4 : 0];
    now += static_cast<std::int64_t>((state >> 8) % 7) * FakeFrame;
    Snapshot held(keys);
    RecordFrameInputAt(held.keys, KitPointer{}, now);
    expected.push_back(FormatKeyScriptRun(KeyScriptRun{1, keys}).substr(2));
  }
  StopRecording(false);
  EXPECT_EQ(FrameKeys(RecordingPath()), expected);
}

// Run in a child process, as nobody when run as root, who could write
// anywhere. The status is StartRecording's; said is its standard error.
bool StartAsSomeoneElse(const RecordingStart& start, std::string& said) {
  fs::path saidPath = start.folder.parent_path() / "said.txt";
  pid_t child = ::fork();
  if (child == 0) {
    int file = ::open(saidPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0 || ::dup2(file, STDERR_FILENO) < 0) ::_exit(3);
    constexpr uid_t Nobody = 65534;
    if (::geteuid() == 0 && (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)) ::_exit(4);
    ::_exit(StartRecording(start) ? 0 : 1);
  }
  int status = -1;
  ::waitpid(child, &status, 0);
  said = ReadFile(saidPath);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_LT(WEXITSTATUS(status), 2) << said;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(Recorder, AFolderThatCannotBeWrittenGetsOneWarningAndTheGamePlays) {
  GameDir dir;
  dir.WriteFile("a_file", "not a folder\n");
  const std::string warning = "kelvaran: warning: cannot record this game: ";
  struct Case {
    fs::path folder;
    std::string said;
  };
  for (const Case& c : {
           Case{dir.root / "a_file" / "recordings",
                (dir.root / "a_file" / "recordings").string() + ": Not a directory"},
           Case{{}, "no folder to keep it in (neither XDG_DATA_HOME nor HOME names a folder)"},
       }) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(StartRecording(StartIn(c.folder)));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), warning + c.said + "\n");
  }
  // A folder the player may not write in.
  fs::path locked = dir.root / "locked" / "recordings";
  fs::create_directories(locked);
  fs::permissions(dir.root / "locked", fs::perms::owner_all | fs::perms::group_read |
                                           fs::perms::group_exec | fs::perms::others_read |
                                           fs::perms::others_exec);
  fs::permissions(dir.root, fs::perms::others_exec, fs::perm_options::add);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                              fs::perms::others_exec);
  std::string said;
  EXPECT_FALSE(StartAsSomeoneElse(StartIn(locked), said));
  EXPECT_EQ(said.rfind(warning + (locked / "").string(), 0), 0u) << said;
  EXPECT_NE(said.find(".kvr: Permission denied\n"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_TRUE(fs::is_empty(locked));

  // The game itself plays on, unrecorded.
  RecordReset();
  QueueKeyScript("2 -\n1 Z\n5 Right\n1 Escape\n1 -\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunGame(7, StartIn(dir.root / "a_file" / "recordings")), 0);
  said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said.rfind(warning, 0), 0u) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  std::vector<std::string> calls = RecordTakeLog();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "KitFlip"), 1 + 9);
  EXPECT_EQ(calls.back(), "KitEnd");
}

TEST(RecordedGame, ReplaysToTheCallsOfTheRunItRecorded) {
  struct Case {
    const char* ending;
    const char* keys;
    bool endLine;
  };
  for (const Case& c : {
           // Escape seen in a frame ends the loop in the next, which the
           // recording keeps.
           Case{"the quit key", "2 -\n1 Z\n5 -\n3 Right\n1 Up\n1 Escape\n4 -\n", true},
           // The window closed: no frame after the last one read.
           Case{"the window", "2 -\n1 Z\n5 -\n3 Right Down\n", false},
           // The system menu's quit entry, on an empty square.
           Case{"the quit entry", "1 Z\n1 -\n1 Z\n1 -\n1 Down\n1 -\n1 Z\n9 -\n", true},
           // By the mouse: a click leaves the title, another opens soldier
           // 1's menu, the pointer leaves the picture, a right click closes
           // the menu and a held button stays held.
           Case{"the mouse",
                "1 Pointer 320 240 MouseLeft\n1 -\n1 Pointer 140 100 MouseLeft\n1 -\n"
                "3 Pointer 700 100\n2 Pointer 150 110 MouseRight\n1 -\n4 Pointer 20 20\n"
                "3 MouseLeft\n1 Escape\n2 -\n",
                true},
       }) {
    GameDir dir;
    RecordReset();
    QueueKeyScript(c.keys);
    RunGame(7, StartIn(dir.root / "recordings", 99));
    std::vector<std::string> run = RecordTakeLog();
    std::string text = ReadFile(RecordingPath());
    EXPECT_EQ(text.find("# the frame in which the game ended") != std::string::npos, c.endLine)
        << c.ending << "\n"
        << text;
    if (std::string(c.ending) == "the mouse") {
      // Each run names its buttons, and places the pointer only where it moved.
      EXPECT_NE(text.find("\n1 MouseLeft Pointer 140 100\n1 -\n3 Pointer 700 100\n"),
                std::string::npos)
          << text;
      EXPECT_NE(text.find("\n3 MouseLeft\n"), std::string::npos) << text;
    }
    std::vector<std::string> replay = ReplayCalls(RecordingPath());
    EXPECT_GT(run.size(), 100u) << c.ending;
    // Compared whole; printing two traces on failure would drown the report.
    EXPECT_TRUE(replay == run) << c.ending << ": " << replay.size() << " calls replayed, "
                               << run.size() << " made";
  }
}

// A game's kit calls, folded into FNV-1a 64 as the whole-battle records are.
struct CallDigest {
  long frames = 0;
  std::uint64_t value = 0xcbf29ce484222325ull;
};

void Fold(CallDigest& digest) {
  for (const std::string& line : RecordTakeLog()) {
    for (unsigned char c : line + "\n") digest.value = (digest.value ^ c) * 0x100000001b3ull;
  }
}

// Played frame by frame from script as the replay runner plays it.
CallDigest PlayForDigest(std::istream& script, unsigned seed, bool recording) {
  KeyScriptReader reader;
  reader.in = &script;
  reader.dropCutLine = recording;
  RecordReset();
  CallDigest digest;
  bool running = StartGame(seed);
  Fold(digest);
  while (running) {
    TopUpRecordKeys(reader);
    running = RunFrame();
    ++digest.frames;
    Fold(digest);
  }
  EndGame();
  Fold(digest);
  return digest;
}

TEST(RecordedGame, AWholeBattleRecordedPlaysBackCallForCall) {
  struct Case {
    const char* script;
    long leastFrames;
  };
  // A battle by the keys, and a turn given by the mouse alone.
  for (Case c : {Case{"battle_win.keys", 10000}, Case{"mouse_turn.keys", 1000}}) {
    GameDir dir;
    fs::path folder = dir.root / "recordings";
    fs::current_path(KELVARAN_DATA_DIR);
    // Played as in the window, recorded as it goes.
    RecordReset();
    RecordSetLogging(false);
    QueueKeyScript(ReadFile(Scripts / c.script));
    RunGame(1, StartIn(folder, 1));
    std::ifstream script(Scripts / c.script);
    CallDigest fromScript = PlayForDigest(script, 1, false);
    RecordingToPlay recording;
    std::string error;
    ASSERT_TRUE(OpenRecording(RecordingPath().string(), Version, true, recording, error)) << error;
    CallDigest fromRecording = PlayForDigest(recording.stream, recording.header.seed, true);
    EXPECT_EQ(fromRecording.frames, fromScript.frames) << c.script;
    EXPECT_EQ(fromRecording.value, fromScript.value) << c.script;
    EXPECT_GT(fromScript.frames, c.leastFrames) << c.script;
  }
}

TEST(RecordingFile, ACutLinePlaysUpToTheLastWholeLine) {
  GameDir dir;
  const std::string header = FormatRecordingHeader(Version, 7);
  const std::string whole = header + "3 -\n1 Z\n12 Right\n4 -\n";
  struct Case {
    std::string text;
    int framesPlayed;
    const char* warning;
  };
  std::vector<Case> cases = {
      {whole, 20, nullptr},
      {whole.substr(0, whole.size() - 4), 16, nullptr},
      {header + "3 -\n1 Z\n12 Ri", 4,
       "cut.kvr: line 7 was cut short, as by a crash; it plays up to line 6"},
      // A count alone reads as a run of its own, but it is half a line.
      {header + "3 -\n1 Z\n1", 4,
       "cut.kvr: line 7 was cut short, as by a crash; it plays up to line 6"},
      {header + "3 -\n1 Z\n12 Right ", 4,
       "cut.kvr: line 7 was cut short, as by a crash; it plays up to line 6"},
      {header + "3", 0, "cut.kvr: line 5 was cut short, as by a crash; it plays up to line 4"},
      {header + "3 -\n1 Z\n5 Pointer 3", 4,
       "cut.kvr: line 7 was cut short, as by a crash; it plays up to line 6"},
      {header + "3 -\n1 Z\n5 Pointer 3 ", 4,
       "cut.kvr: line 7 was cut short, as by a crash; it plays up to line 6"},
  };
  // Cut anywhere in the last line.
  for (std::size_t keep = whole.size() - 4; keep < whole.size(); ++keep) {
    if (whole[keep - 1] == '\n') continue;
    cases.push_back({whole.substr(0, keep), 16,
                     "cut.kvr: line 8 was cut short, as by a crash; it plays up to line 7"});
  }
  for (const Case& c : cases) {
    dir.WriteFile("cut.kvr", c.text);
    RecordingToPlay recording;
    std::string error;
    ASSERT_TRUE(OpenRecording("cut.kvr", Version, true, recording, error)) << error;
    EXPECT_EQ(recording.warnings,
              c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{})
        << c.text;
    std::ostringstream trace;
    RunReplay(recording.header.seed, recording.stream, &trace, true);
    // The frame after the last one played finds the window closed.
    EXPECT_NE(trace.str().find("\nframe " + std::to_string(c.framesPlayed + 1) + " scene "),
              std::string::npos)
        << c.text;
    EXPECT_EQ(trace.str().find("\nframe " + std::to_string(c.framesPlayed + 2) + " scene "),
              std::string::npos)
        << c.text;
  }
}

TEST(RecordingFile, RefusesABadFileNamingItAndTheLine) {
  GameDir dir;
  const std::string header = FormatRecordingHeader(Version, 7);
  const std::string notRecording =
      "bad.kvr: line 1: not a kelvaran recording (its first line is not '# kelvaran recording')";
  struct Case {
    const char* text;
    std::string error;
  };
  const Case cases[] = {
      {"", notRecording},
      {"1 Z\n2 -\n", notRecording},
      {"\x7f"
       "ELF\x02\x01\x01\n1 Z\n",
       notRecording},
      {" # kelvaran recording\n# version 1.0.0\n# seed 7\n", notRecording},
      {"# kelvaran recording\n# version 1.0.0\n3 -\n",
       "bad.kvr: line 3: the header ends without a seed"},
      {"# kelvaran recording\n# seed 7\n3 -\n",
       "bad.kvr: line 3: the header ends without a version"},
      {"# kelvaran recording\n# made by hand\n3 -\n",
       "bad.kvr: line 3: the header ends without a seed or a version"},
      {"# kelvaran recording\n# version 1.0.0\n# seed -5\n3 -\n",
       "bad.kvr: line 3: bad seed '-5' (a whole number from 0 to 4294967295)"},
      {"# kelvaran recording\n# version 1.0.0\n# seed 4294967296\n",
       "bad.kvr: line 3: bad seed '4294967296' (a whole number from 0 to 4294967295)"},
      {"# kelvaran recording\n# seed\n# version 1.0.0\n",
       "bad.kvr: line 2: bad seed '' (a whole number from 0 to 4294967295)"},
      {"# kelvaran recording\n# version 1.0.0\n# seed 7\n3 -\n1 Enter\n",
       "bad.kvr: line 5: unknown key 'Enter'"},
      {"# kelvaran recording\n# version 1.0.0\n# seed 7\n3 -\nx Z\n",
       "bad.kvr: line 5: bad frame count 'x'"},
      // A bad line is refused even when a cut line follows it.
      {"# kelvaran recording\n# version 1.0.0\n# seed 7\n1 Enter\n2 Ri",
       "bad.kvr: line 4: unknown key 'Enter'"},
      {"# kelvaran recording\n# version 1.0.0\n# seed 7\n5 Pointer 3\n7 Z",
       "bad.kvr: line 4: Pointer needs X and Y"},
  };
  for (const Case& c : cases) {
    dir.WriteFile("bad.kvr", c.text);
    RecordingToPlay recording;
    std::string error;
    EXPECT_FALSE(OpenRecording("bad.kvr", Version, true, recording, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
  fs::create_directory(dir.root / "folder.kvr");
  for (const auto& [path, error] : {std::pair{"none.kvr", "none.kvr: no such file"},
                                    std::pair{"folder.kvr", "folder.kvr: a folder, not a file"},
                                    std::pair{"/dev/null", "/dev/null: not a regular file"},
                                    std::pair{"/dev/zero", "/dev/zero: not a regular file"}}) {
    RecordingToPlay recording;
    std::string said;
    EXPECT_FALSE(OpenRecording(path, Version, true, recording, said));
    EXPECT_EQ(said, error);
  }
}

// A line is quoted whole, a NUL in it too; the printer shows the NUL
// safely (messages_test).
TEST(RecordingFile, ANulInALineIsQuotedWithTheWholeWord) {
  GameDir dir;
  const std::string header = FormatRecordingHeader(Version, 7);
  const std::string nul(1, '\0');
  // The line after the header, and the one after that.
  const auto line = [&](int after) {
    return "bad.kvr: line " +
           std::to_string(std::count(header.begin(), header.end(), '\n') + after) + ": ";
  };
  const std::pair<std::string, std::string> cases[] = {
      {header + "3 -\n1 Ri" + nul + "ght\n", line(2) + "unknown key 'Ri" + nul + "ght'"},
      {header + "1" + nul + " Z\n", line(1) + "bad frame count '1" + nul + "'"},
      {header + "1 Pointer 3" + nul + " 4\n", line(1) + "bad pointer position '3" + nul + "'"},
  };
  for (const auto& [text, error] : cases) {
    dir.WriteFile("bad.kvr", text);
    RecordingToPlay recording;
    std::string said;
    EXPECT_FALSE(OpenRecording("bad.kvr", Version, true, recording, said));
    EXPECT_EQ(said, error);
  }
}

// Editors that put a byte-order mark at a file's start do not make a
// recording, or a key script, unplayable; nor does a battle in one stop
// being offered to go on.
TEST(RecordingFile, AByteOrderMarkAtTheStartIsPassedOver) {
  GameDir dir;
  const std::string mark = "\xEF\xBB\xBF";
  dir.WriteFile("marked.kvr", mark + FormatRecordingHeader(Version, 9) + "3 -\n# turn 2\n1 Z\n");
  RecordingToPlay recording;
  std::string error;
  ASSERT_TRUE(OpenRecording("marked.kvr", Version, true, recording, error)) << error;
  EXPECT_TRUE(recording.header.present);
  EXPECT_EQ(recording.header.seed, 9u);
  EXPECT_TRUE(recording.warnings.empty());
  EXPECT_EQ(FrameKeys("marked.kvr"), (std::vector<std::string>{"-", "-", "-", "Z"}));
  RecordingSummary summary = SummariseRecording(dir.root / "marked.kvr");
  EXPECT_TRUE(summary.ours);
  EXPECT_EQ(summary.problem, "");
  EXPECT_EQ(summary.turn, 2);
  EXPECT_EQ(summary.frames, 4);
  for (const std::string& script :
       {mark + "2 -\n1 Z\n", mark + " 2 -\n1 Z\n", mark + "# a\n2 -\n1 Z\n"}) {
    dir.WriteFile("marked.keys", script);
    ASSERT_TRUE(OpenRecording("marked.keys", Version, false, recording, error)) << error;
    EXPECT_EQ(FrameKeys("marked.keys"), (std::vector<std::string>{"-", "-", "Z"}));
  }
  // Only at the very start: anywhere else it is no key.
  dir.WriteFile("late.keys", "1 -\n" + mark + "1 Z\n");
  EXPECT_FALSE(OpenRecording("late.keys", Version, false, recording, error));
  EXPECT_EQ(error, "late.keys: line 2: bad frame count '" + mark + "1'");
}

TEST(RecordingFile, PlaysAnotherVersionsRecordingAfterAWarning) {
  GameDir dir;
  dir.WriteFile("old.kvr",
                "# kelvaran recording\r\n# version 0.9.0\r\n# seed 4294967295\r\n"
                "# a note\r\n3 -\r\n1 Z\r\n");
  RecordingToPlay recording;
  std::string error;
  ASSERT_TRUE(OpenRecording("old.kvr", Version, true, recording, error)) << error;
  EXPECT_EQ(recording.header.seed, 4294967295u);
  EXPECT_EQ(recording.header.version, "0.9.0");
  EXPECT_EQ(recording.warnings,
            std::vector<std::string>{
                "old.kvr was recorded by kelvaran 0.9.0, this is 1.0.0: it may play differently"});
  EXPECT_EQ(FrameKeys("old.kvr"), (std::vector<std::string>{"-", "-", "-", "Z"}));
  // Without a header, the runner's key scripts still play when no seed is asked of them.
  dir.WriteFile("plain.keys", "2 -\n1 Z");
  ASSERT_TRUE(OpenRecording("plain.keys", Version, false, recording, error)) << error;
  EXPECT_FALSE(recording.header.present);
  EXPECT_TRUE(recording.warnings.empty());
}

// The header names the language the game was drawn in. One that names none
// was made before the game had another, in Japanese; one that names a
// language the game lacks plays in Japanese after a warning.
TEST(RecordingFile, TheHeaderNamesTheLanguageItWasDrawnIn) {
  GameDir dir;
  EXPECT_EQ(FormatRecordingHeader(Version, 7, Language::English),
            "# kelvaran recording\n# version 1.0.0\n# seed 7\n# language en\n");
  EXPECT_EQ(FormatRecordingHeader(Version, 7),
            "# kelvaran recording\n# version 1.0.0\n# seed 7\n# language ja\n");
  const std::string start = "# kelvaran recording\n# version 1.0.0\n# seed 7\n";
  struct Case {
    std::string text;
    Language language;
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      {start + "# language en\n3 -\n", Language::English, {}},
      {start + "# language ja\n3 -\n", Language::Japanese, {}},
      {start + "3 -\n", Language::Japanese, {}},
      {"# kelvaran recording\n# language en\n# seed 7\n# version 1.0.0\n3 -\n",
       Language::English,
       {}},
      {start + "# language fr\n3 -\n",
       Language::Japanese,
       {"lang.kvr: line 4: unknown language 'fr' (ja or en); it is shown in Japanese"}},
      {start + "# language\n3 -\n",
       Language::Japanese,
       {"lang.kvr: line 4: unknown language '' (ja or en); it is shown in Japanese"}},
  };
  for (const Case& c : cases) {
    dir.WriteFile("lang.kvr", c.text);
    RecordingToPlay recording;
    std::string error;
    ASSERT_TRUE(OpenRecording("lang.kvr", Version, true, recording, error)) << error;
    EXPECT_EQ(recording.header.language, c.language) << c.text;
    EXPECT_EQ(recording.warnings, c.warnings) << c.text;
  }
}

TEST(RecordingFile, NamingALanguageKeepsEveryOtherLine) {
  const std::string start = "# kelvaran recording\n# version 1.0.0\n# seed 7\n";
  struct Case {
    std::string text;
    std::string named;
  };
  const Case cases[] = {
      {start + "# language ja\n3 -\n# turn 1\n", start + "# language en\n3 -\n# turn 1\n"},
      {start + "3 -\n", start + "# language en\n3 -\n"},
      {start + "# a note\n3 -\n", start + "# language en\n# a note\n3 -\n"},
      {start, start + "# language en\n"},
      // A note after the frames is no header line.
      {start + "3 -\n# language ja\n", start + "# language en\n3 -\n# language ja\n"},
      {"3 -\n1 Z\n", "3 -\n1 Z\n"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithRecordingLanguage(c.text, Language::English), c.named) << c.text;
  }
}

// A game played in English is recorded as such, and its replay, drawn in
// the language the header names, makes the very calls the game made.
TEST(RecordedGame, AGameInEnglishReplaysInEnglish) {
  GameDir dir;
  std::vector<std::string> run;
  {
    LanguageForTest english(Language::English);
    RecordReset();
    QueueKeyScript("2 -\n1 Z\n5 -\n1 Right\n1 -\n1 Right\n1 -\n1 Down\n1 -\n1 Z\n5 -\n1 Escape\n");
    RecordingStart start = StartIn(dir.root / "recordings", 99);
    start.language = Language::English;
    RunGame(7, start);
    run = RecordTakeLog();
  }
  RecordingToPlay recording;
  std::string error;
  ASSERT_TRUE(OpenRecording(RecordingPath().string(), Version, true, recording, error)) << error;
  ASSERT_EQ(recording.header.language, Language::English);
  recording.stream.close();
  LanguageForTest shown(recording.header.language);
  std::vector<std::string> replay = ReplayCalls(RecordingPath());
  EXPECT_NE(std::find(run.begin(), run.end(), "KitDrawTextF 170 160 \"Attack\" 255,255,255"),
            run.end());
  EXPECT_TRUE(replay == run) << replay.size() << " calls replayed, " << run.size() << " made";
}

}  // namespace
