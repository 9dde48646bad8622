#include "turn/menu.h"

#include "core/input.h"
#include "core/pictures.h"
#include "map/battle_map.h"
#include "platform/kit.h"

CommandMenu Menu;

// Entries stand this many pixels apart whatever the panel's height.
constexpr int MenuPitch = 30;
constexpr int MenuPanelOpacity = 200;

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

void DrawUnitMenu() {
  if (Menu.labels.empty()) return;
  int vc = Map.viewColumn;
  int vr = Map.viewRow;
  for (int i = 0; i < Menu.count; ++i) {
    KitSetBlend(KitBlendAlpha, MenuPanelOpacity);
    KitDrawImage((Menu.anchorColumn - vc + 1) * SquareSize,
                 (Menu.anchorRow - vr + 1) * SquareSize + MenuPitch * i, MenuImage, 1);
    KitSetBlend(KitBlendNone, 0);
    KitDrawTextF((Menu.anchorColumn - vc) * SquareSize + 42,
                 (Menu.anchorRow - vr) * SquareSize + 34 + MenuPitch * i, TextColour, "%s",
                 Menu.labels[i].c_str());
  }
  KitDrawImage((Menu.cursorColumn - vc + 1) * SquareSize,
               (Menu.cursorRow - vr + 1) * SquareSize + MenuPitch * Menu.index,
               MenuCursorImages[HighlightFrame()], 1);
}

void DrawSystemMenu() {
  if (Menu.labels.empty()) return;
  for (int i = 0; i < Menu.count; ++i) {
    KitSetBlend(KitBlendAlpha, MenuPanelOpacity);
    KitDrawImage(250, 200 + MenuPitch * i, MenuImage, 1);
    KitSetBlend(KitBlendNone, 0);
    KitDrawTextF(250, 200 + MenuPitch * i, TextColour, "%s", Menu.labels[i].c_str());
  }
  KitDrawImage(250, 200 + MenuPitch * Menu.index, MenuCursorImages[HighlightFrame()], 1);
}

std::string SelectedMenuLabel() {
  if (Menu.index < 0 || Menu.index >= static_cast<int>(Menu.labels.size())) return {};
  return Menu.labels[Menu.index];
}

void ReleaseMenu() {
  Menu.labels.clear();
  Menu.labels.shrink_to_fit();
}
