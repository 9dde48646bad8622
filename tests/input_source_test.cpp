// SPDX-License-Identifier: GPL-3.0-or-later
// The one road into the game: each frame's input taken from the run's
// source, the kit, a recording or a record held, and consumed by the frame.
#include "shell/input_source.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/input.h"
#include "core/scene.h"
#include "map/cursor.h"
#include "platform/kit_record.h"
#include "shell/frame_loop.h"
#include "testsupport/game_dir.h"

namespace {

std::vector<int> HeldKeys(const FrameInput& input) {
  std::vector<int> held;
  for (int code = 0; code < 256; ++code) {
    if (input.keys[static_cast<std::size_t>(code)] != 0) held.push_back(code);
  }
  return held;
}

struct Taken {
  std::vector<int> keys;
  int x;
  int y;
  bool inside;
  int buttons;
  bool operator==(const Taken&) const = default;
};

std::vector<Taken> TakeFrames(int count) {
  std::vector<Taken> taken;
  for (int i = 0; i < count; ++i) {
    FrameInput input;
    TakeFrameInput(input);
    taken.push_back({HeldKeys(input), input.pointer.x, input.pointer.y, input.pointer.inside,
                     input.pointer.buttons});
  }
  return taken;
}

TEST(InputSource, ARecordingGivesItsRunsFrameByFrameAndKeepsThePointerWherePut) {
  std::istringstream script("2 Z Pointer 10 20\n1 Right MouseLeft\n1 - Pointer -1 -1\n");
  UseRecordedInput(script, false);
  EXPECT_EQ(TakeFrames(4), (std::vector<Taken>{
                               {{KeyZ}, 10, 20, true, 0},
                               {{KeyZ}, 10, 20, true, 0},
                               {{KeyRight}, 10, 20, true, KitPointerLeft},
                               {{}, -1, -1, false, 0},
                           }));
  EXPECT_FALSE(FrameInputLeft());
  // Run out, it gives nothing and leaves the pointer as it last was.
  EXPECT_EQ(TakeFrames(1), (std::vector<Taken>{{{}, -1, -1, false, 0}}));
  UseKitInput();
}

TEST(InputSource, ARecordingRunsOutOnlyAfterItsLastFrame) {
  std::istringstream script("# a comment\n\n3 Up\n");
  UseRecordedInput(script, false);
  for (int frame = 0; frame < 3; ++frame) {
    ASSERT_TRUE(FrameInputLeft()) << frame;
    TakeFrames(1);
  }
  EXPECT_FALSE(FrameInputLeft());
  UseKitInput();
}

TEST(InputSource, ACutLastLineOfARecordingIsLeftOut) {
  std::istringstream script("2 Z\n1 Ri");
  UseRecordedInput(script, true);
  EXPECT_EQ(TakeFrames(2).back().keys, std::vector<int>{KeyZ});
  EXPECT_FALSE(FrameInputLeft());
  UseKitInput();
}

TEST(InputSource, AHeldRecordIsGivenEveryFrame) {
  FrameInput held;
  held.keys[KeyX] = 1;
  held.pointer = KitPointer{5, 6, true, KitPointerRight};
  UseHeldInput(held);
  EXPECT_TRUE(FrameInputLeft());
  EXPECT_EQ(TakeFrames(3), std::vector<Taken>(3, Taken{{KeyX}, 5, 6, true, KitPointerRight}));
  UseKitInput();
}

TEST(InputSource, TheKitIsReadForKeysThenPointer) {
  RecordReset();
  RecordQueueKeys(1, {KeyUp}, RecordPointerRun{true, 30, 40, 0});
  UseKitInput();
  EXPECT_EQ(TakeFrames(1), (std::vector<Taken>{{{KeyUp}, 30, 40, true, 0}}));
  EXPECT_EQ(RecordTakeLog(),
            (std::vector<std::string>{"KitReadKeyboard Up", "KitReadPointer 30 40"}));
}

// The frame plays what its source gives, and never reads the kit's keys
// while a recording is the source.
TEST(InputSource, TheFramePlaysTheRecordingNotTheKitsKeyboard) {
  GameDir dir;
  RecordReset();
  std::istringstream script("1 Z\n1 -\n1 Right\n");
  UseRecordedInput(script, false);
  ASSERT_TRUE(StartGame(1u));
  // The kit's own keyboard would quit at once.
  RecordQueueKeys(10, {KeyEscape});
  int column = Cursor.column;
  for (int frame = 0; frame < 3; ++frame) ASSERT_TRUE(RunFrame());
  EXPECT_EQ(SceneId, ScenePlayerSelect);
  EXPECT_EQ(Cursor.column, column + 1);
  for (const std::string& line : RecordTakeLog()) {
    EXPECT_NE(line.rfind("KitReadKeyboard", 0), 0u) << line;
  }
  EndGame();
  EXPECT_EQ(FrameSource.from, InputFrom::Kit) << "a run leaves the kit as the source";
}

}  // namespace
