// SPDX-License-Identifier: GPL-3.0-or-later
#include "turn/menu.h"

#include "core/data_files.h"
#include "core/input.h"
#include "core/pictures.h"
#include "core/texts.h"
#include "map/battle_map.h"
#include "platform/kit.h"

CommandMenu Menu;

constexpr int MenuPanelOpacity = 200;
// The system menu's fixed place on the screen.
constexpr int SystemMenuX = 250;
constexpr int SystemMenuY = 200;
// A unit menu label's place in its panel, from the panel's corner.
constexpr int MenuLabelLeft = 10;
constexpr int MenuLabelTop = 2;
// A system menu label's, inset: as far in from the frame as the unit
// menu's, and a pixel lower, so that ゲーム's marks clear its top.
constexpr int SystemMenuLabelLeft = 10;
constexpr int SystemMenuLabelTop = 3;

bool SystemMenuLabelsInset = false;

void ResetMenu() { Menu = CommandMenu{}; }

static void HoldLabels(std::vector<std::string> labels) {
  Menu.labels = std::move(labels);
  Menu.count = static_cast<int>(Menu.labels.size());
  Menu.index = 0;
}

void BuildUnitMenu(int column, int row, bool hasMoved) {
  if (hasMoved) {
    HoldLabels({LabelAttack, LabelWait});
  } else {
    HoldLabels({LabelMove, LabelAttack, LabelWait});
  }
  // Beside a soldier in the right half or the lower part of the view the
  // menu opens up and to the left, so it stays on the screen.
  Menu.anchorColumn = column - Map.viewColumn > 9 ? column - 5 : column;
  Menu.anchorRow = row - Map.viewRow > 7 ? row - 3 : row;
  Menu.cursorColumn = Menu.anchorColumn;
  Menu.cursorRow = Menu.anchorRow;
}

void BuildSystemMenu() { HoldLabels({LabelEndTurn, LabelQuit}); }

void UpdateMenuCursor() {
  Menu.blinkTimer += Menu.blinkStep;
  if (KeyRepeatFires(KeyUp)) {
    if (Menu.index != 0) --Menu.index;
  } else if (KeyRepeatFires(KeyDown)) {
    if (Menu.index < Menu.count - 1) ++Menu.index;
  }
}

static int HighlightFrame() { return static_cast<long long>(Menu.blinkTimer) % 2; }

// The unit menu's entries start one square right of and one below the
// square that places them, under the current view.
static MenuEntryBox EntryBoxBeside(int column, int row, int entry) {
  return {(column - Map.viewColumn + 1) * SquareSize,
          (row - Map.viewRow + 1) * SquareSize + MenuPitch * entry, MenuPointerWidth, MenuPitch};
}

MenuEntryBox UnitMenuEntryBox(int entry) {
  return EntryBoxBeside(Menu.anchorColumn, Menu.anchorRow, entry);
}

MenuEntryBox SystemMenuEntryBox(int entry) {
  return {SystemMenuX, SystemMenuY + MenuPitch * entry, MenuPointerWidth, MenuPitch};
}

static int EntryAt(bool systemMenu, int x, int y) {
  for (int i = 0; i < static_cast<int>(Menu.labels.size()); ++i) {
    MenuEntryBox box = systemMenu ? SystemMenuEntryBox(i) : UnitMenuEntryBox(i);
    if (x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height) return i;
  }
  return -1;
}

int UnitMenuEntryAt(int x, int y) { return EntryAt(false, x, y); }
int SystemMenuEntryAt(int x, int y) { return EntryAt(true, x, y); }

void DrawUnitMenu() {
  if (Menu.labels.empty()) return;
  for (int i = 0; i < Menu.count; ++i) {
    MenuEntryBox box = UnitMenuEntryBox(i);
    KitSetBlend(KitBlendAlpha, MenuPanelOpacity);
    KitDrawImage(box.x, box.y, MenuImage, 1);
    KitSetBlend(KitBlendNone, 0);
    // The label is drawn in the chosen language, and stays Japanese for
    // the scenes.
    KitDrawTextF(box.x + MenuLabelLeft, box.y + MenuLabelTop, TextColour, "%s",
                 TextIn(TextLanguage, Menu.labels[i].c_str()));
  }
  MenuEntryBox lit = EntryBoxBeside(Menu.cursorColumn, Menu.cursorRow, Menu.index);
  KitDrawImage(lit.x, lit.y, MenuCursorImages[HighlightFrame()], 1);
}

void DrawSystemMenu() {
  if (Menu.labels.empty()) return;
  for (int i = 0; i < Menu.count; ++i) {
    MenuEntryBox box = SystemMenuEntryBox(i);
    KitSetBlend(KitBlendAlpha, MenuPanelOpacity);
    KitDrawImage(box.x, box.y, MenuImage, 1);
    KitSetBlend(KitBlendNone, 0);
    int left = SystemMenuLabelsInset ? SystemMenuLabelLeft : 0;
    int top = SystemMenuLabelsInset ? SystemMenuLabelTop : 0;
    KitDrawTextF(box.x + left, box.y + top, TextColour, "%s",
                 TextIn(TextLanguage, Menu.labels[i].c_str()));
  }
  MenuEntryBox lit = SystemMenuEntryBox(Menu.index);
  KitDrawImage(lit.x, lit.y, MenuCursorImages[HighlightFrame()], 1);
}

std::string SelectedMenuLabel() {
  if (Menu.index < 0 || Menu.index >= static_cast<int>(Menu.labels.size())) return {};
  return Menu.labels[Menu.index];
}

void ReleaseMenu() {
  Menu.labels.clear();
  Menu.labels.shrink_to_fit();
}
