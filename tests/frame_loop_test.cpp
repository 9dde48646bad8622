// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/frame_loop.h"

#include <gtest/gtest.h>

#include "core/input.h"
#include "core/scene.h"
#include "map/battle_map.h"
#include "platform/kit_record.h"
#include "shell/assets.h"
#include "tests/trace.h"
#include "testsupport/game_dir.h"

namespace {

using Lines = std::vector<std::string>;

// Five fixed kit set-up lines come first, then the map picture as the first load, and start-up
// ends with a single flip.
TEST(StartUp, OpensTheKitThenLoadsThenFlipsOnce) {
  GameDir dir;
  Trace trace = RunTrace("1 -");
  const Lines& s = trace.startUp;
  ASSERT_GE(s.size(), 6u);
  EXPECT_EQ(Lines(s.begin(), s.begin() + 5),
            (Lines{"KitSetLogOutput 0", "KitSetWindowTitle \"Kelvaran\"", "ChangeWindowMode 1",
                   "KitInit", "KitSetDrawTargetBack -2"}));
  EXPECT_EQ(s[5], "KitLoadImage image/map02.png");
  EXPECT_EQ(s.back(), "KitFlip");
}

// Two runs with the same seed leave std::rand at the same point, so the game seeds it from the
// value given.
TEST(StartUp, SeedReproducesTheRandomSequence) {
  GameDir dir;
  RunTrace("1 -", 42);
  int first = std::rand();
  RunTrace("1 -", 42);
  EXPECT_EQ(std::rand(), first);
}

// In a script line, the number is a count of frames and the word is the key held, with "-" meaning
// no key.
TEST(FrameSteps, RunInOrderWithTheTitleScene) {
  GameDir dir;
  Trace trace = RunTrace("2 -");
  ASSERT_GE(trace.frames.size(), 2u);
  EXPECT_EQ(trace.scenes[0], SceneTitle);
  // The pointer is read right after the keys; never placed, it is off the screen.
  EXPECT_EQ(trace.Frame(1),
            (Lines{"KitProcessMessages", "KitClearScreen", "KitReadKeyboard",
                   "KitReadPointer -1 -1 off", "KitDrawImage 0 0 image/title.png", "KitFlip"}));
}

// The script is one free frame, one frame with Escape, then five more. The loop stops after the
// third frame, so the rest of the script is never used.
TEST(FrameSteps, QuitKeyEndsTheLoopOnTheFollowingFrame) {
  GameDir dir;
  Trace trace = RunTrace("1 -\n1 Escape\n5 -");
  // Frame 2 sees Escape and is still drawn and shown in full.
  ASSERT_EQ(trace.frames.size(), 3u);
  EXPECT_EQ(trace.Frame(2).back(), "KitFlip");
  EXPECT_TRUE(Contains(trace.Frame(2), "KitDrawImage 0 0 image/title.png"));
  // Frame 3 ends before the keyboard is read again.
  EXPECT_EQ(trace.Frame(3), (Lines{"KitProcessMessages", "KitClearScreen"}));
  EXPECT_EQ(trace.shutDown.back(), "KitEnd");
  EXPECT_EQ(trace.status, 0);
}

// Three scripted frames produce four, and the fourth gets only as far as processing messages.
TEST(FrameSteps, ClosedWindowStillShutsDownInFull) {
  GameDir dir;
  // The script running out is the window being closed.
  Trace trace = RunTrace("3 -");
  ASSERT_EQ(trace.frames.size(), 4u);
  EXPECT_EQ(trace.Frame(4), Lines{"KitProcessMessages"});
  EXPECT_EQ(Only(trace.shutDown, {"KitDeleteAll", "KitEnd"}),
            (Lines{"KitDeleteAllSounds 0", "KitDeleteAllImages 0", "KitEnd"}));
}

// trace.scenes[n] is the scene after frame n. Z held on frame 3 moves scenes[3] to player select,
// while scenes[2] is still the title.
TEST(TitleScene, ConfirmLeavesForThePlayerPhaseAndLatches) {
  GameDir dir;
  Trace trace = RunTrace("2 -\n1 Z");
  ASSERT_GE(trace.scenes.size(), 4u);
  EXPECT_EQ(trace.scenes[2], SceneTitle);
  EXPECT_EQ(trace.scenes[3], ScenePlayerSelect);
  EXPECT_EQ(InputLatch, 1);
}

TEST(TitleScene, ConfirmHeldFromTheStartLeavesInTheFirstFrame) {
  GameDir dir;
  Trace trace = RunTrace("3 Z");
  EXPECT_EQ(trace.scenes[1], ScenePlayerSelect);
}

// The failed load leaves the handle at -1, which is drawn as it stands while the scene logic
// carries on.
TEST(TitleScene, MissingPictureLeavesTheScreenBlackAndConfirmStillWorks) {
  GameDir dir;
  dir.Remove("image/title.png");
  Trace trace = RunTrace("1 Z\n1 -");
  EXPECT_TRUE(Contains(trace.startUp, "KitLoadImage image/title.png failed"));
  EXPECT_TRUE(Contains(trace.Frame(1), "KitDrawImage 0 0 -1"));
  EXPECT_EQ(trace.scenes[1], ScenePlayerSelect);
}

// Runs the loop by hand from an ending screen; returns frames until it ended.
int FramesUntilEnd(Scene scene, const std::vector<int>& keys, Lines& firstFrame) {
  // The log is cleared and the keys are queued for 100 frames before the game starts. Taking the
  // log right after the scene is forced throws away the start-up lines, so firstFrame holds only
  // frame 1.
  RecordReset();
  RecordQueueKeys(100, keys);
  StartGame(7u);
  SceneId = scene;
  SceneTimer = 0;
  RecordTakeLog();
  int frames = 0;
  // The count stops at the first frame for which RunFrame returns false.
  while (RunFrame()) {
    ++frames;
    if (frames == 1) firstFrame = RecordTakeLog();
  }
  EndGame();
  return frames;
}

// Each ending screen lasts 50 frames and sets QuitRequested, whether no keys or Z, X and Up are
// held.
TEST(EndingScreens, ShowFiftyFramesWhateverKeysAreHeld) {
  GameDir dir;
  struct Case {
    Scene scene;
    const char* image;
  };
  for (Case c :
       {Case{SceneGameOver, "image/game_over.png"}, Case{SceneGameClear, "image/game_clear.png"}}) {
    for (const std::vector<int>& keys : {std::vector<int>{}, std::vector<int>{KeyZ, KeyX, KeyUp}}) {
      Lines first;
      EXPECT_EQ(FramesUntilEnd(c.scene, keys, first), 50) << c.image;
      EXPECT_EQ(Only(first, {"KitDrawImage"}),
                Lines{std::string("KitDrawImage 200 200 ") + c.image});
      EXPECT_TRUE(QuitRequested);
    }
  }
}

// The map and its two filters are deleted first. The menu pictures go before the banners, and the
// banners go in the listed order.
TEST(ShutDown, ReleasesInOrderThenEndsTheKit) {
  GameDir dir;
  Trace trace = RunTrace("1 -");
  Lines expected = {"KitDeleteImage image/map02.png", "KitDeleteImage image/blue_filter.png",
                    "KitDeleteImage image/red_filter.png"};
  Lines rest = {"KitDeleteImage image/menu.png", "KitDeleteImage image/menu_cursor01.png",
                "KitDeleteImage image/menu_cursor02.png"};
  Lines banners = {"KitDeleteImage image/player_turn.png", "KitDeleteImage image/enemy_turn.png",
                   "KitDeleteImage image/game_over.png", "KitDeleteImage image/game_clear.png",
                   "KitDeleteImage image/title.png"};
  Lines deletes = Only(trace.shutDown, {"KitDeleteImage"});
  ASSERT_GE(deletes.size(), 3u);
  EXPECT_EQ(Lines(deletes.begin(), deletes.begin() + 3), expected);
  auto find = [&](const std::string& line) {
    return std::find(deletes.begin(), deletes.end(), line) - deletes.begin();
  };
  EXPECT_LT(find(rest[2]), find(banners[0]));
  for (std::size_t i = 1; i < banners.size(); ++i)
    EXPECT_LT(find(banners[i - 1]), find(banners[i]));
  // The last ten image deletes alternate between the attack and magic cells, for indexes 0 through
  // 4.
  Lines effects(deletes.end() - 10, deletes.end());
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(effects[2 * i], "KitDeleteImage image/attack.png#" + std::to_string(i));
    EXPECT_EQ(effects[2 * i + 1], "KitDeleteImage image/magic.png#" + std::to_string(i));
  }
  EXPECT_EQ(Lines(trace.shutDown.end() - 3, trace.shutDown.end()),
            (Lines{"KitDeleteAllSounds 0", "KitDeleteAllImages 0", "KitEnd"}));
  // No image handle is left alive after the kit ends.
  EXPECT_EQ(RecordLiveImages(), 0);
}

// A map that will not do is refused before the kit is asked for anything,
// so no window flashes open; the refusal goes up to the entry.
TEST(StartUp, ARefusedMapEndsTheGameBeforeTheKitStarts) {
  // An empty text stands for a file that was removed rather than rewritten.
  const std::pair<std::string, std::string> cases[] = {
      {"", "txt/map02.txt: no such file"},
      {"25,24\n", "txt/map02.txt:2: no row line"},
      {"25,24\n1,0\n", "txt/map02.txt:2: movement cost 0 in column 2 is below 1"},
  };
  for (const auto& [text, refusal] : cases) {
    GameDir dir;
    if (text.empty()) {
      dir.Remove("txt/map02.txt");
    } else {
      dir.WriteFile("txt/map02.txt", text);
    }
    // A refusal leaves even the start-up log empty, so no kit call was made at all.
    Trace trace = RunTrace("5 -");
    EXPECT_TRUE(trace.frames.empty()) << refusal;
    EXPECT_EQ(trace.startUp, Lines{}) << refusal;
    EXPECT_EQ(trace.shutDown, Lines{}) << refusal;
    EXPECT_EQ(LoadRefusal, refusal);
  }
}

// The battle begun again is built from the map read before the window
// opened, whatever has become of the file since.
TEST(StartUp, ABattleBegunAgainKeepsTheMapItWasCheckedOn) {
  // The battle is started from the good map. The file is then rewritten with a single row whose
  // cost is 0 before the restart.
  GameDir dir;
  // A replay before this one, in the same process, left its window closed.
  RecordReset();
  ASSERT_TRUE(StartGame(7u));
  dir.WriteFile("txt/map02.txt", "25,24\n0\n");
  EXPECT_TRUE(RestartBattle(7u));
  EXPECT_EQ(LoadRefusal, "");
  EXPECT_EQ(Map.width, 25);
  EXPECT_EQ(CellAt(0, 0).cost, 1);
  EndGame();
}

}  // namespace
