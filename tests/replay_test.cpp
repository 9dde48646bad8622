#include <gtest/gtest.h>

#include "tests/trace.h"
#include "testsupport/game_dir.h"

namespace {

TEST(KeyScript, ParsesRunsOfHeldKeys) {
  std::string error;
  auto runs =
      ParseKeyScript("# title\n3 -\n\n2 Z Up   # confirm\n1 Escape X Down Left Right\n", error);
  ASSERT_TRUE(runs) << error;
  ASSERT_EQ(runs->size(), 3u);
  EXPECT_EQ((*runs)[0].frames, 3);
  EXPECT_TRUE((*runs)[0].keys.empty());
  EXPECT_EQ((*runs)[1].keys, (std::vector<int>{0x2C, 0xC8}));
  EXPECT_EQ((*runs)[2].keys, (std::vector<int>{0x01, 0x2D, 0xD0, 0xCB, 0xCD}));
}

TEST(KeyScript, RefusesBadLinesNamingThem) {
  struct Case {
    const char* text;
    const char* error;
  };
  for (Case c :
       {Case{"1 -\nZ 3\n", "line 2: bad frame count 'Z'"},
        Case{"-1 Z\n", "line 1: bad frame count '-1'"},
        Case{"2x Z\n", "line 1: bad frame count '2x'"},
        Case{"99999999999 Z\n", "line 1: bad frame count '99999999999'"},
        Case{"1 Q\n", "line 1: unknown key 'Q'"}, Case{"1 z\n", "line 1: unknown key 'z'"}}) {
    std::string error;
    EXPECT_FALSE(ParseKeyScript(c.text, error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

TEST(ReplayTrace, NamesImagesByFileAndCellAndQuotesTexts) {
  GameDir dir;
  Trace trace = RunTrace("1 Z Up");
  EXPECT_TRUE(Contains(trace.startUp, "KitLoadImageSheet image/attack.png 5 5 1 50 50"));
  EXPECT_TRUE(Contains(trace.startUp, "KitSetFontFace \"ＭＳ 明朝\" -1"));
  EXPECT_TRUE(Contains(trace.Frame(1), "KitReadKeyboard Z Up"));
  EXPECT_TRUE(Contains(trace.shutDown, "KitDeleteImage image/magic.png#4"));
}

TEST(ReplayTrace, SameSeedAndKeysGiveTheSameTrace) {
  GameDir dir;
  std::ostringstream first, second;
  RunReplay(5, Script("3 -\n1 Z\n20 Right\n"), &first);
  RunReplay(5, Script("3 -\n1 Z\n20 Right\n"), &second);
  // Compared whole; printing two traces on failure would drown the report.
  EXPECT_TRUE(first.str() == second.str());
  EXPECT_NE(first.str().find("frame 24 scene 0"), std::string::npos);
}

}  // namespace
