// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/kit.h"
#include "tests/trace.h"
#include "testsupport/game_dir.h"

namespace {

// Every run of a script, as a reader hands them out; error names a bad line.
std::vector<KeyScriptRun> ReadRuns(const std::string& text, std::string& error) {
  // The reader only borrows the stream through its pointer, so the stream must outlive every call
  // to ReadKeyScriptRun; here both end with this function.
  std::istringstream in(text);
  KeyScriptReader reader;
  reader.in = &in;
  std::vector<KeyScriptRun> runs;
  KeyScriptRun run;
  while (ReadKeyScriptRun(reader, run)) runs.push_back(run);
  // Read after the loop ends, because a false return stands both for the end of the text and for a
  // bad line; the tests expect an empty error in the first case.
  error = reader.error;
  return runs;
}

TEST(KeyScript, ReadsRunsOfHeldKeys) {
  std::string error;
  std::vector<KeyScriptRun> runs = ReadRuns(
      "# title\n3 -\n\n2 Z Up   # confirm\n0 Z\n1 Escape X Down Left Right\r\n4 Z Z -#x\n"
      "10000000 Right",
      error);
  ASSERT_EQ(error, "");
  // Eight script lines give five runs: the title comment, the blank line and the run of 0 frames
  // give none.
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0].frames, 3);
  EXPECT_TRUE(runs[0].keys.empty());
  // Keys are checked as codes: Z is 0x2C and Up 0xC8, and the comment after the spaces adds
  // nothing.
  EXPECT_EQ(runs[1].keys, (std::vector<int>{0x2C, 0xC8}));
  // A run of no frames is skipped like a blank line.
  EXPECT_EQ(runs[2].keys, (std::vector<int>{0x01, 0x2D, 0xD0, 0xCB, 0xCD}));
  EXPECT_EQ(runs[3].frames, 4);
  // Z written twice is held once, and the '-' just before '#x' adds no key.
  EXPECT_EQ(runs[3].keys, std::vector<int>{0x2C});
  // The last line needs no line end.
  EXPECT_EQ(runs[4].frames, 10'000'000);
}

TEST(KeyScript, RefusesBadLinesNamingThem) {
  struct Case {
    std::string text;
    const char* error;
  };
  // "1 QQQ…", made in place: GCC 12, optimising, misjudges the sum of the
  // two strings (a false -Warray-bounds).
  std::string longLine(1'000'002, 'Q');
  // Overwriting the first two Q in place leaves a line of 1,000,002 characters whose key word is
  // 1,000,000 Q long.
  longLine.replace(0, 2, "1 ");
  for (const Case& c : {
           Case{"1 -\nZ 3\n", "line 2: bad frame count 'Z'"},
           Case{"-1 Z\n", "line 1: bad frame count '-1'"},
           Case{"+1 Z\n", "line 1: bad frame count '+1'"},
           Case{"2x Z\n", "line 1: bad frame count '2x'"},
           Case{"10000001 Z\n", "line 1: bad frame count '10000001'"},
           Case{"99999999999999999999 Z\n", "line 1: bad frame count '99999999999999999999'"},
           Case{"# a\n\n1 Q\n", "line 3: unknown key 'Q'"},
           Case{"1 z\n", "line 1: unknown key 'z'"},
           Case{"1 Z\n1 Up,Down\n", "line 2: unknown key 'Up,Down'"},
           // A word is cut short, so a line of any length costs the same.
           Case{longLine, "line 1: unknown key 'QQQQQQQQQQQQQQQQQQQQQQQQ...'"},
       }) {
    std::string error;
    ReadRuns(c.text, error);
    EXPECT_EQ(error, c.error) << c.text.substr(0, 40);
  }
}

TEST(KeyScript, ReadsThePointerAndTheMouseButtons) {
  std::string error;
  std::vector<KeyScriptRun> runs = ReadRuns(
      "3 Pointer 120 88 MouseLeft Z\n1 MouseRight MouseRight\n2 Pointer -5 10000# off\n"
      "1 MouseLeft Pointer 0 -10000 MouseRight\n",
      error);
  ASSERT_EQ(error, "");
  ASSERT_EQ(runs.size(), 4u);
  // Pointer takes the next two words as X and Y wherever it stands on the line, here before
  // MouseLeft and Z.
  EXPECT_TRUE(runs[0].pointerPlaced);
  EXPECT_EQ(runs[0].pointerX, 120);
  EXPECT_EQ(runs[0].pointerY, 88);
  EXPECT_EQ(runs[0].buttons, KitPointerLeft);
  EXPECT_EQ(runs[0].keys, std::vector<int>{0x2C});
  // A line without a position leaves the pointer where it was.
  EXPECT_FALSE(runs[1].pointerPlaced);
  EXPECT_EQ(runs[1].buttons, KitPointerRight);
  // A comment may touch the last number, as in 10000#, and each coordinate may run from -10000 to
  // 10000, as the refusals below show.
  EXPECT_EQ(runs[2].pointerX, -5);
  EXPECT_EQ(runs[2].pointerY, 10000);
  EXPECT_EQ(runs[2].buttons, 0);
  EXPECT_EQ(runs[3].pointerY, -10000);
  // Buttons are bits, so MouseLeft and MouseRight on one line OR together, while MouseRight twice
  // in runs[1] counts once.
  EXPECT_EQ(runs[3].buttons, KitPointerLeft | KitPointerRight);
}

TEST(KeyScript, RefusesABadPointerNamingTheLine) {
  struct Case {
    std::string text;
    const char* error;
  };
  for (const Case& c : {
           Case{"1 Pointer\n", "line 1: Pointer needs X and Y"},
           Case{"1 -\n1 Pointer 5 # y\n", "line 2: Pointer needs X and Y"},
           Case{"1 Pointer 5 y\n", "line 1: bad pointer position 'y'"},
           Case{"1 Pointer 10001 0\n", "line 1: bad pointer position '10001'"},
           Case{"1 Pointer 0 -10001\n", "line 1: bad pointer position '-10001'"},
           Case{"1 Pointer --1 0\n", "line 1: bad pointer position '--1'"},
           Case{"1 Pointer - 0\n", "line 1: bad pointer position '-'"},
           Case{"1 Pointer 1.5 0\n", "line 1: bad pointer position '1.5'"},
           Case{"1 Pointer 1 2 Pointer 3 4\n", "line 1: a second Pointer"},
           Case{"1 mouseleft\n", "line 1: unknown key 'mouseleft'"},
           Case{"Pointer 1 2\n", "line 1: bad frame count 'Pointer'"},
       }) {
    std::string error;
    ReadRuns(c.text, error);
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(KeyScript, HandsOutTheRunsBeforeABadLineThenStops) {
  std::istringstream in("2 Z\n1 Q\n3 X\n");
  KeyScriptReader reader;
  reader.in = &in;
  KeyScriptRun run;
  ASSERT_TRUE(ReadKeyScriptRun(reader, run));
  EXPECT_EQ(run.frames, 2);
  // The bad second line ends reading after the good first run. Each later call fails again with
  // the same error, so the third line is never handed out.
  EXPECT_FALSE(ReadKeyScriptRun(reader, run));
  EXPECT_EQ(reader.error, "line 2: unknown key 'Q'");
  EXPECT_FALSE(ReadKeyScriptRun(reader, run));
  EXPECT_EQ(reader.error, "line 2: unknown key 'Q'");
}

TEST(KeyScript, CheckingLeavesTheStreamAtItsStart) {
  std::istringstream in("5 Up\n# end\n");
  std::string error = "stale";
  // Checking reads the whole script, clears the stale error on success and rewinds, so the same
  // stream can then be read from its first run.
  ASSERT_TRUE(CheckKeyScript(in, error));
  EXPECT_EQ(error, "");
  KeyScriptReader reader;
  reader.in = &in;
  KeyScriptRun run;
  ASSERT_TRUE(ReadKeyScriptRun(reader, run));
  EXPECT_EQ(run.frames, 5);
  EXPECT_EQ(run.keys, std::vector<int>{0xC8});

  std::istringstream bad("1 Z\n7\n1 Escape Enter\n");
  EXPECT_FALSE(CheckKeyScript(bad, error));
  EXPECT_EQ(error, "line 3: unknown key 'Enter'");
  EXPECT_EQ(bad.tellg(), 0);
}

TEST(ReplayTrace, NamesImagesByFileAndCellAndQuotesTexts) {
  GameDir dir;
  Trace trace = RunTrace("1 Z Up");
  // Images are named by their file. A deleted image is named by file and cell joined with '#', and
  // text arguments such as the font face are quoted.
  EXPECT_TRUE(Contains(trace.startUp, "KitLoadImageSheet image/attack.png 5 5 1 50 50"));
  EXPECT_TRUE(Contains(trace.startUp, "KitSetFontFace \"ＭＳ 明朝\" -1"));
  EXPECT_TRUE(Contains(trace.Frame(1), "KitReadKeyboard Z Up"));
  EXPECT_TRUE(Contains(trace.shutDown, "KitDeleteImage image/magic.png#4"));
}

TEST(ReplayTrace, ShowsThePointerOfEveryFrame) {
  GameDir dir;
  Trace trace = RunTrace(
      "1 -\n1 Pointer 120 88 MouseLeft\n1 MouseRight\n1 Pointer 700 5 MouseLeft MouseRight\n"
      "1 Pointer 639 479\n1 Pointer -1 0\n");
  // These traces say off when X lies outside 0 to 639 or Y outside 0 to 479, and before any
  // Pointer line the position reads -1 -1. Buttons are not carried over: frame 3 shows R alone.
  const char* expected[] = {
      "KitReadPointer -1 -1 off",     "KitReadPointer 120 88 L", "KitReadPointer 120 88 R",
      "KitReadPointer 700 5 off L R", "KitReadPointer 639 479",  "KitReadPointer -1 0 off",
  };
  // Only the calls whose names start with KitRead are kept, so each frame must read exactly the
  // keyboard and then the pointer.
  for (int frame = 1; frame <= 6; ++frame) {
    // Right after the keyboard, as the frame loop reads them.
    EXPECT_EQ(Only(trace.Frame(frame), {"KitRead"}),
              (std::vector<std::string>{"KitReadKeyboard", expected[frame - 1]}))
        << frame;
  }
}

TEST(ReplayTrace, SameSeedAndKeysGiveTheSameTrace) {
  GameDir dir;
  std::ostringstream first, second;
  std::istringstream keys = Script("3 -\n1 Z\n20 Right\n");
  RunReplay(5, keys, &first);
  // The script stream is made anew because the first replay read the old one to its end.
  keys = Script("3 -\n1 Z\n20 Right\n");
  RunReplay(5, keys, &second);
  // Compared whole; printing two traces on failure would drown the report.
  EXPECT_TRUE(first.str() == second.str());
  // 3 + 1 + 20 frames reach frame 24, which shows that the replay ran the whole script.
  EXPECT_NE(first.str().find("frame 24 scene 0"), std::string::npos);
}

}  // namespace
