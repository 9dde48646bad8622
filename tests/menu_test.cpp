// SPDX-License-Identifier: GPL-3.0-or-later
#include "turn/menu.h"

#include <gtest/gtest.h>

#include "core/data_files.h"
#include "core/input.h"
#include "core/pictures.h"
#include "map/battle_map.h"
#include "platform/kit_record.h"
#include "shell/aids.h"
#include "tests/trace.h"
#include "testsupport/game_dir.h"
#include "testsupport/session.h"
#include "units/unit.h"

namespace {

using Lines = std::vector<std::string>;

// Each test starts with an empty record, a reset menu and reset key counters, a 40 by 30 map, the
// menu pictures loaded, and white text.
struct MenuFixture : testing::Test {
  GameDir dir;
  void SetUp() override {
    RecordReset();
    ResetMenu();
    ResetKeyHoldCounters();
    Map = BattleMap{};
    Map.width = 40;
    Map.height = 30;
    MenuImage = KitLoadImage("image/menu.png");
    MenuCursorImages[0] = KitLoadImage("image/menu_cursor01.png");
    MenuCursorImages[1] = KitLoadImage("image/menu_cursor02.png");
    TextColour = 0xFFFFFF;
    // Taking the log throws away the loads above, so a test's log holds only its own calls.
    RecordTakeLog();
  }
  // Holds the given keys for one frame and updates the menu.
  void Frame(const std::vector<int>& keys) {
    // Holds one entry per key code; a key is down for the frame when its entry is 1.
    std::uint8_t snapshot[256] = {};
    for (int key : keys) snapshot[key] = 1;
    UpdateKeyHoldCounters(snapshot);
    UpdateMenuCursor();
  }
};

TEST_F(MenuFixture, UnitMenuOpensBesideTheSoldierOrUpAndLeftOfIt) {
  struct Case {
    int viewColumn, viewRow, column, row;
    int cornerX, cornerY;
  };
  const Case cases[] = {
      {5, 5, 14, 12, 320, 256},  // offsets 9, 7: one square right of and below
      {5, 5, 15, 13, 192, 192},  // offsets 10, 8: four left and two above
      {0, 0, 19, 14, 480, 384},  // the view's far corner
      {0, 0, 0, 0, 32, 32},
  };
  // The corner is counted in 32-pixel squares from the soldier's place in the view. The offsets 9,
  // 7 give (9+1)*32 = 320 and (7+1)*32 = 256; the offsets 10, 8 give (10-4)*32 = 192 and (8-2)*32
  // = 192.
  for (const Case& c : cases) {
    Map.viewColumn = c.viewColumn;
    Map.viewRow = c.viewRow;
    BuildUnitMenu(c.column, c.row, false);
    DrawUnitMenu();
    Lines images = Only(RecordTakeLog(), {"KitDrawImage"});
    // Three panels and then the highlight, so the first three are the panels.
    ASSERT_EQ(images.size(), 4u);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(images[i], "KitDrawImage " + std::to_string(c.cornerX) + " " +
                               std::to_string(c.cornerY + 30 * i) + " image/menu.png")
          << c.column << "," << c.row;
    }
  }
}

TEST_F(MenuFixture, EachPanelIsBlendedThenLabelledInOrder) {
  Map.viewColumn = 5;
  Map.viewRow = 5;
  BuildUnitMenu(14, 12, false);
  DrawUnitMenu();
  Lines expected;
  const char* labels[] = {"移動", "攻撃", "待機"};
  // For each panel, blending is turned on at 200, the panel drawn, blending turned off, and the
  // label drawn 10 right and 2 down. The highlight comes last, over entry 0.
  for (int i = 0; i < 3; ++i) {
    expected.push_back("KitSetBlend 1 200");
    expected.push_back("KitDrawImage 320 " + std::to_string(256 + 30 * i) + " image/menu.png");
    expected.push_back("KitSetBlend 0 0");
    expected.push_back("KitDrawTextF 330 " + std::to_string(258 + 30 * i) + " \"" + labels[i] +
                       "\" 255,255,255");
  }
  expected.push_back("KitDrawImage 320 256 image/menu_cursor01.png");
  EXPECT_EQ(RecordTakeLog(), expected);
}

TEST_F(MenuFixture, SystemMenuStandsAtItsFixedPlace) {
  Map.viewColumn = 3;
  BuildSystemMenu();
  // The menu stands at 250, 200 whatever viewColumn is. One Down frame moves the highlight to the
  // second entry, at 250, 230.
  Frame({KeyDown});
  DrawSystemMenu();
  EXPECT_EQ(RecordTakeLog(),
            (Lines{"KitSetBlend 1 200", "KitDrawImage 250 200 image/menu.png", "KitSetBlend 0 0",
                   "KitDrawTextF 250 200 \"ターン終了\" 255,255,255", "KitSetBlend 1 200",
                   "KitDrawImage 250 230 image/menu.png", "KitSetBlend 0 0",
                   "KitDrawTextF 250 230 \"ゲーム終了\" 255,255,255",
                   "KitDrawImage 250 230 image/menu_cursor01.png"}));
  EXPECT_EQ(SelectedMenuLabel(), "ゲーム終了");
}

// Inset, the labels stand clear of their panels' frame as the unit menu's
// do; the panels, the highlight and where the pointer finds an entry stay
// put.
TEST_F(MenuFixture, SystemMenuLabelsInsetStandAsTheUnitMenusDo) {
  SystemMenuLabelsInset = true;
  BuildSystemMenu();
  DrawSystemMenu();
  // The flag is shared with every other test, so it is cleared as soon as the menu is drawn and
  // before any check can end the test.
  SystemMenuLabelsInset = false;
  EXPECT_EQ(RecordTakeLog(),
            (Lines{"KitSetBlend 1 200", "KitDrawImage 250 200 image/menu.png", "KitSetBlend 0 0",
                   "KitDrawTextF 260 203 \"ターン終了\" 255,255,255", "KitSetBlend 1 200",
                   "KitDrawImage 250 230 image/menu.png", "KitSetBlend 0 0",
                   "KitDrawTextF 260 233 \"ゲーム終了\" 255,255,255",
                   "KitDrawImage 250 200 image/menu_cursor01.png"}));
  EXPECT_EQ(SystemMenuEntryAt(250, 200), 0);
  EXPECT_EQ(SystemMenuEntryAt(250, 230), 1);
}

// The designed game, played without aids, draws its system menu as it
// always has; a game with aids, as every game the player starts has, insets
// its labels.
TEST(SystemMenuLabels, AreInsetInEveryGameButTheDesignedOne) {
  for (bool designed : {true, false}) {
    SCOPED_TRACE(designed ? "designed" : "with aids");
    if (designed) {
      UseNoAids();
    } else {
      // Aids with every choice off still make a game with aids, and that game insets.
      UseAids(AidChoices{.strikeForecast = false, .turnNumber = false, .turnHint = false});
    }
    Session s;
    s.StartInPlayerPhase();
    // The cursor is put on a square with no soldier, so Z opens the system menu and not a unit
    // menu.
    MoveCursorTo(s, 0, 0);
    ASSERT_EQ(PlayerAt(0, 0), nullptr);
    s.Tap(KeyZ);
    ASSERT_EQ(SceneId, SceneSystemMenu);
    s.Run(1, {});
    Lines labels = Only(s.frame, {"KitDrawTextF"});
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].rfind(designed ? "KitDrawTextF 250 200 " : "KitDrawTextF 260 203 ", 0), 0u)
        << labels[0];
    EXPECT_EQ(labels[1].rfind(designed ? "KitDrawTextF 250 230 " : "KitDrawTextF 260 233 ", 0), 0u)
        << labels[1];
  }
  // Starting a game with aids leaves the inset flag set, so the aids and the flag are put back for
  // the tests that follow.
  UseNoAids();
  SystemMenuLabelsInset = false;
}

// The boxes the pointer is judged by are where the panels are drawn: the
// picture's width across, one pitch down.
TEST_F(MenuFixture, EntryBoxesHoldThePanelsAsDrawn) {
  struct Case {
    int viewColumn, viewRow, column, row;
    bool system;
  };
  const Case cases[] = {
      {5, 5, 14, 12, false}, {5, 5, 15, 13, false}, {0, 0, 19, 14, false},
      {0, 0, 0, 0, false},   {3, 2, 0, 0, true},
  };
  for (const Case& c : cases) {
    Map.viewColumn = c.viewColumn;
    Map.viewRow = c.viewRow;
    if (c.system) {
      BuildSystemMenu();
      DrawSystemMenu();
    } else {
      BuildUnitMenu(c.column, c.row, false);
      DrawUnitMenu();
    }
    auto entryAt = [&](int x, int y) {
      return c.system ? SystemMenuEntryAt(x, y) : UnitMenuEntryAt(x, y);
    };
    Lines panels = Only(RecordTakeLog(), {"KitDrawImage"});
    // One picture per entry, with the highlight drawn after them.
    ASSERT_EQ(static_cast<int>(panels.size()), Menu.count + 1);
    for (int i = 0; i < Menu.count; ++i) {
      MenuEntryBox box = c.system ? SystemMenuEntryBox(i) : UnitMenuEntryBox(i);
      EXPECT_EQ(panels[i], "KitDrawImage " + std::to_string(box.x) + " " + std::to_string(box.y) +
                               " image/menu.png");
      EXPECT_EQ(box.width, MenuPointerWidth);
      EXPECT_EQ(box.height, 30);
      EXPECT_EQ(entryAt(box.x, box.y), i);
      // A box holds x to x + width - 1 and y to y + 29.
      EXPECT_EQ(entryAt(box.x + MenuPointerWidth - 1, box.y + 29), i);
      EXPECT_EQ(entryAt(box.x - 1, box.y), -1);
      // As when the panel was this wide, so recordings play as they did.
      EXPECT_EQ(entryAt(box.x + MenuPointerWidth, box.y + 29), -1);
    }
    MenuEntryBox first = c.system ? SystemMenuEntryBox(0) : UnitMenuEntryBox(0);
    EXPECT_EQ(entryAt(first.x, first.y - 1), -1);
    // The point one pitch below the last panel already belongs to no entry.
    EXPECT_EQ(entryAt(first.x, first.y + 30 * Menu.count), -1);
  }
  // A released menu has no entries to point at.
  ReleaseMenu();
  // This point lies inside where the first system panel stood.
  EXPECT_EQ(SystemMenuEntryAt(260, 210), -1);
}

TEST_F(MenuFixture, HighlightStopsAtBothEndsAndUpWins) {
  BuildUnitMenu(3, 3, false);
  // At index 0, Up stays put. With Up and Down held together, Up wins and the index does not move.
  Frame({KeyUp});
  EXPECT_EQ(Menu.index, 0);
  // A frame with no key between presses, so the next press counts as a new one.
  Frame({});
  Frame({KeyUp, KeyDown});
  EXPECT_EQ(Menu.index, 0);
  // Down held from index 0: 1 at once, 2 on held frame 31, then it stays.
  Frame({});
  std::vector<int> indexByFrame;
  for (int frame = 1; frame <= 45; ++frame) {
    Frame({KeyDown});
    indexByFrame.push_back(Menu.index);
  }
  EXPECT_EQ(indexByFrame[0], 1);
  EXPECT_EQ(indexByFrame[29], 1);
  EXPECT_EQ(indexByFrame[30], 2);
  EXPECT_EQ(indexByFrame[44], 2);
  EXPECT_EQ(SelectedMenuLabel(), "待機");
}

TEST_F(MenuFixture, HighlightBlinksEverySixteenUpdatesAcrossMenus) {
  BuildSystemMenu();
  std::vector<std::string> frames;
  for (int update = 1; update <= 40; ++update) {
    // The second menu is built at update 20, and the blink goes on without a break, so building a
    // menu does not restart the count.
    if (update == 20) BuildUnitMenu(3, 3, true);
    Frame({});
    DrawSystemMenu();
    // The last picture drawn each update is the highlight, in whichever of its two frames is
    // showing.
    frames.push_back(Only(RecordTakeLog(), {"KitDrawImage"}).back());
  }
  for (int update = 1; update <= 40; ++update) {
    // 0.0625 per update: frame 1 from the 16th update to the 31st.
    bool lit = update >= 16 && update < 32;
    EXPECT_NE(frames[update - 1].find(lit ? "menu_cursor02" : "menu_cursor01"), std::string::npos)
        << update;
  }
}

TEST_F(MenuFixture, AfterAWalkTheMenuHasTwoEntriesAndReleaseEmptiesIt) {
  BuildUnitMenu(3, 3, true);
  // After a walk the first entry is gone, so the highlight starts on Attack.
  EXPECT_EQ(Menu.count, 2);
  EXPECT_EQ(SelectedMenuLabel(), "攻撃");
  ReleaseMenu();
  EXPECT_EQ(SelectedMenuLabel(), "");
  // A released menu has nothing to draw, whether drawn as the unit menu or as the system menu.
  DrawUnitMenu();
  DrawSystemMenu();
  EXPECT_TRUE(RecordTakeLog().empty());
}

}  // namespace
