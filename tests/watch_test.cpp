// SPDX-License-Identifier: GPL-3.0-or-later
// Watching a recording on the recording kit: the recording's keys play the
// game, while the kit's keyboard is the viewer's, read once a shown frame.
#include "shell/watch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/kit_record.h"
#include "shell/recording_file.h"
#include "shell/sound.h"
#include "tests/recordings.h"
#include "tests/trace.h"
#include "testsupport/game_dir.h"
#include "testsupport/language.h"

namespace {

using Lines = std::vector<std::string>;
using ViewerKeys = std::vector<std::pair<long long, std::vector<int>>>;

const std::string Header = FormatRecordingHeader(Version, 5);
// 23 frames: the title left, the cursor walked right.
const std::string Walk = Header + "2 -\n1 Z\n5 -\n10 Right\n5 -\n";
constexpr int WalkFrames = 23;

// What a shown frame did: the game frames it ran, and its calls up to and
// including its flip.
struct Shown {
  int gameFrames = 0;
  Lines calls;
};

struct Watched {
  std::vector<Shown> shown;
  // The calls after the last flip: the end of the showing and shut-down.
  Lines after;
};

// Watches the recording text while the viewer holds these keys, one entry
// a run of shown frames; the window closes once they are used up.
// Every kit call made, start-up included.
Lines WatchLog(const std::string& recordingText, const ViewerKeys& viewer) {
  GameDir dir;
  dir.WriteFile("watched.kvr", recordingText);
  RecordingToPlay recording;
  std::string error;
  EXPECT_TRUE(OpenRecording("watched.kvr", Version, true, recording, error)) << error;
  RecordReset();
  for (const auto& [frames, keys] : viewer) RecordQueueKeys(frames, keys);
  EXPECT_EQ(WatchRecording(recording.header.seed, recording.stream), 0);
  return RecordTakeLog();
}

Watched Watch(const std::string& recordingText, const ViewerKeys& viewer) {
  Lines log = WatchLog(recordingText, viewer);
  Watched watched;
  // Start-up ends with its own flip.
  auto line = std::find(log.begin(), log.end(), "KitFlip");
  if (line == log.end()) {
    ADD_FAILURE() << "start-up never flipped";
    return {};
  }
  Shown frame;
  for (++line; line != log.end(); ++line) {
    frame.calls.push_back(*line);
    frame.gameFrames += *line == "KitClearScreen" ? 1 : 0;
    if (*line == "KitFlip") {
      watched.shown.push_back(frame);
      frame = Shown{};
    }
  }
  watched.after = frame.calls;
  return watched;
}

std::vector<int> GameFramesPerShown(const Watched& watched) {
  std::vector<int> counts;
  for (const Shown& frame : watched.shown) counts.push_back(frame.gameFrames);
  return counts;
}

// n copies of count, then the rest.
std::vector<int> Repeat(int count, int n, std::vector<int> rest = {}) {
  std::vector<int> counts(static_cast<std::size_t>(n), count);
  counts.insert(counts.end(), rest.begin(), rest.end());
  return counts;
}

TEST(Watch, PlaysAFrameAShownFrameThenHoldsTheLastUntilTheWindowCloses) {
  Watched watched = Watch(Walk, {{30, {}}});
  EXPECT_EQ(GameFramesPerShown(watched), Repeat(1, WalkFrames, Repeat(0, 30 - WalkFrames)));
  // The game's keys come from the recording; the one keyboard read of a
  // shown frame is the viewer's.
  for (const Shown& frame : watched.shown) {
    EXPECT_EQ(std::count(frame.calls.begin(), frame.calls.end(), "KitReadKeyboard"), 1);
  }
  ASSERT_GE(watched.shown.size(), static_cast<std::size_t>(WalkFrames));
  EXPECT_TRUE(
      Contains(watched.shown[WalkFrames - 1].calls, "KitDrawImage -160 -160 image/map02.png"));
  // Held, a frame draws nothing, and the kit shows the last one again.
  EXPECT_EQ(watched.shown.back().calls,
            (Lines{"KitProcessMessages", "KitReadKeyboard", "KitFlip"}));
  ASSERT_FALSE(watched.after.empty());
  EXPECT_EQ(watched.after.front(), "KitProcessMessages");
  EXPECT_EQ(watched.after.back(), "KitEnd");
}

TEST(Watch, TheSpaceBarPausesAndResumes) {
  const int Space = WatchPauseKey;
  Watched watched = Watch(Walk, {{3, {}}, {4, {Space}}, {5, {}}, {1, {Space}}, {20, {}}});
  // Seen in shown frame 4 and held for four, the press pauses once; the
  // next press, in shown frame 13, resumes from shown frame 14.
  std::vector<int> expected = Repeat(1, 4, Repeat(0, 9, Repeat(1, WalkFrames - 4)));
  expected.resize(watched.shown.size(), 0);
  EXPECT_EQ(GameFramesPerShown(watched), expected);
  EXPECT_EQ(watched.shown.size(), 33u);
  ASSERT_GE(watched.shown.size(), 6u);
  EXPECT_EQ(watched.shown[5].calls,
            (Lines{"KitProcessMessages", "KitReadKeyboard 0x39", "KitFlip"}));
}

// A replay says so: in the window's caption, and in a corner of the
// screen drawn by the kit over the game's frame, which tells a pause and
// the hurry too; all in the language the game is drawn in.
TEST(Watch, SaysItIsAReplayAndHowItIsShown) {
  const int Space = WatchPauseKey;
  const int Tab = WatchFastKey;
  struct Case {
    Language language;
    Lines told;
  };
  const Case cases[] = {
      {Language::Japanese,
       {"KitSetWindowTitle \"Kelvaran\"", "KitSetWindowTitle \"Kelvaran — リプレイ\"",
        "KitSetOverlay \"リプレイ\"", "KitSetOverlay \"リプレイ：一時停止\"",
        "KitSetOverlay \"リプレイ\"", "KitSetOverlay \"リプレイ ×4\"",
        "KitSetOverlay \"リプレイ\""}},
      {Language::English,
       {"KitSetWindowTitle \"Kelvaran\"", "KitSetWindowTitle \"Kelvaran — replay\"",
        "KitSetOverlay \"Replay\"", "KitSetOverlay \"Replay: paused\"", "KitSetOverlay \"Replay\"",
        "KitSetOverlay \"Replay ×4\"", "KitSetOverlay \"Replay\""}},
  };
  for (const Case& c : cases) {
    LanguageForTest language(c.language);
    Lines told;
    for (const std::string& line :
         WatchLog(Walk, {{2, {}}, {1, {Space}}, {3, {}}, {1, {Space}}, {2, {Tab}}, {3, {}}})) {
      if (line.rfind("KitSetOverlay", 0) == 0 || line.rfind("KitSetWindowTitle", 0) == 0) {
        told.push_back(line);
      }
    }
    EXPECT_EQ(told, c.told);
  }
}

TEST(Watch, HoldingTabRunsFourGameFramesAShownFrame) {
  const int Tab = WatchFastKey;
  Watched watched = Watch(Walk, {{2, {}}, {3, {Tab}}, {20, {}}});
  // Each shown frame goes by the keys read in the one before.
  EXPECT_EQ(GameFramesPerShown(watched), Repeat(1, 3, Repeat(4, 3, Repeat(1, 8, Repeat(0, 11)))));
  // Four frames of drawing, then one flip.
  ASSERT_GE(watched.shown.size(), 4u);
  const Lines& fast = watched.shown[3].calls;
  EXPECT_EQ(std::count(fast.begin(), fast.end(), "KitProcessMessages"), 4);
  EXPECT_EQ(std::count(fast.begin(), fast.end(), "KitFlip"), 1);
}

TEST(Watch, EscapeEndsTheShowingAtOnce) {
  Watched watched = Watch(Walk, {{5, {}}, {1, {KitKeyEscape}}, {10, {}}});
  EXPECT_EQ(GameFramesPerShown(watched), Repeat(1, 5));
  // The sixth frame's game frame ran; Escape read, it is not shown.
  ASSERT_FALSE(watched.after.empty());
  auto escape = std::find(watched.after.begin(), watched.after.end(), "KitReadKeyboard Escape");
  ASSERT_NE(escape, watched.after.end());
  EXPECT_EQ(std::count(watched.after.begin(), watched.after.end(), "KitClearScreen"), 1);
  EXPECT_EQ(std::find(escape, watched.after.end(), "KitFlip"), watched.after.end());
  EXPECT_EQ(std::find(escape, watched.after.end(), "KitProcessMessages"), watched.after.end());
  EXPECT_EQ(watched.after.back(), "KitEnd");
  EXPECT_TRUE(RecordKeysQueued());
}

TEST(Watch, AGameThatEndedItselfStaysOnItsLastFrame) {
  // The recorded player quit: the game ended the frame after Escape.
  Watched watched = Watch(
      Header + "2 -\n1 Z\n3 -\n1 Escape\n1 -  # the frame in which the game ended\n", {{20, {}}});
  EXPECT_EQ(GameFramesPerShown(watched), Repeat(1, 7, Repeat(0, 13)));
  ASSERT_FALSE(watched.after.empty());
  EXPECT_EQ(watched.after.back(), "KitEnd");
}

// The calls of the game itself: no pumping, keyboard, mouse, flips or
// the watch's own caption and label, which differ between watching and
// replaying.
Lines GameCalls(const Lines& calls) {
  Lines kept;
  for (const std::string& line : calls) {
    if (line != "KitProcessMessages" && line != "KitFlip" &&
        line.rfind("KitReadKeyboard", 0) != 0 && line.rfind("KitReadPointer", 0) != 0 &&
        line.rfind("KitSetOverlay", 0) != 0 && line.rfind("KitSetWindowTitle", 0) != 0) {
      kept.push_back(line);
    }
  }
  return kept;
}

TEST(Watch, PausedAndHurriedPlaysTheSameGameAsAReplay) {
  const std::string battle = Header +
                             "2 -\n1 Z\n3 -\n1 Right\n1 -\n1 Right\n1 -\n1 Z\n2 -\n1 Z\n1 -\n"
                             "1 Right\n1 -\n1 Z\n40 -\n1 Down\n1 -\n1 Down\n1 -\n1 Z\n1 -\n"
                             "1 Up\n1 -\n1 Z\n400 -\n";
  Watched watched = Watch(battle, {{10, {}},
                                   {30, {WatchFastKey}},
                                   {1, {WatchPauseKey}},
                                   {10, {}},
                                   {1, {WatchPauseKey}},
                                   {200, {WatchFastKey}},
                                   {100, {}}});
  Lines watchedCalls;
  for (const Shown& frame : watched.shown) {
    watchedCalls.insert(watchedCalls.end(), frame.calls.begin(), frame.calls.end());
  }
  GameDir dir;
  Trace replay = RunTrace(battle, 5);
  Lines replayCalls;
  for (const Lines& frame : replay.frames) {
    replayCalls.insert(replayCalls.end(), frame.begin(), frame.end());
  }
  int gameFrames = 0;
  for (const Shown& frame : watched.shown) gameFrames += frame.gameFrames;
  EXPECT_EQ(gameFrames, 467);
  EXPECT_TRUE(GameCalls(watchedCalls) == GameCalls(replayCalls));
}

// Sound while watching: a hurried shown frame plays each cue of its game
// frames once, and the music holds while paused.
TEST(Watch, HurriedFramesPlayEachCueOnceAndAPauseHoldsTheMusic) {
  const std::string steps =
      Header + "2 -\n1 Z\n3 -\n1 Right\n1 -\n1 Right\n1 -\n1 Right\n1 -\n" + "1 Right\n1 -\n20 -\n";
  const std::string cursor = "KitPlaySound sound/cursor.wav";
  UseSound(true);
  // At one game frame a shown frame, each step is heard.
  Watched plain = Watch(steps, {{40, {}}});
  int heard = 0;
  for (const Shown& frame : plain.shown) {
    heard += static_cast<int>(std::count(frame.calls.begin(), frame.calls.end(), cursor));
  }
  EXPECT_EQ(heard, 4);
  // Hurried from the third shown frame: two steps in each of the fourth and
  // fifth, heard once each.
  Watched hurried = Watch(steps, {{1, {}}, {10, {WatchFastKey}}, {30, {}}});
  std::vector<int> expected = Repeat(1, 2, Repeat(4, 8));
  expected.resize(hurried.shown.size(), 0);
  EXPECT_EQ(GameFramesPerShown(hurried), expected);
  ASSERT_GE(hurried.shown.size(), 5u);
  for (std::size_t n = 0; n < hurried.shown.size(); ++n) {
    const Lines& calls = hurried.shown[n].calls;
    for (const std::string& line : Only(calls, {"KitPlaySound "})) {
      EXPECT_EQ(std::count(calls.begin(), calls.end(), line), 1)
          << line << " in shown frame " << n + 1;
    }
  }
  EXPECT_EQ(std::count(hurried.shown[3].calls.begin(), hurried.shown[3].calls.end(), cursor), 1);
  EXPECT_EQ(std::count(hurried.shown[4].calls.begin(), hurried.shown[4].calls.end(), cursor), 1);
  // Paused from the fourth shown frame to the ninth: the music holds, once,
  // and goes on, once.
  Watched paused =
      Watch(steps, {{3, {}}, {1, {WatchPauseKey}}, {4, {}}, {1, {WatchPauseKey}}, {10, {}}});
  std::vector<std::pair<std::size_t, std::string>> music;
  for (std::size_t n = 0; n < paused.shown.size(); ++n) {
    for (const std::string& line : Only(paused.shown[n].calls, {"KitPauseMusic"})) {
      music.emplace_back(n + 1, line);
    }
  }
  EXPECT_EQ(music, (std::vector<std::pair<std::size_t, std::string>>{{4, "KitPauseMusic 1"},
                                                                     {9, "KitPauseMusic 0"}}));
  UseSound(false);
}

}  // namespace
