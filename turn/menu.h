// SPDX-License-Identifier: GPL-3.0-or-later
// The command menus: a short list of labels with a blinking highlight.
#pragma once

#include <string>
#include <vector>

// Menu choices are recognised by their label text, byte for byte.
constexpr const char* LabelMove = "移動";
constexpr const char* LabelAttack = "攻撃";
constexpr const char* LabelWait = "待機";
constexpr const char* LabelEndTurn = "ターン終了";
constexpr const char* LabelQuit = "ゲーム終了";

struct CommandMenu {
  // Empty once released; nothing reads or draws it then.
  std::vector<std::string> labels;
  int count = 0;
  int index = 0;
  int anchorColumn = 0;
  int anchorRow = 0;
  int cursorColumn = 0;
  int cursorRow = 0;
  // Carried over from menu to menu, never reset.
  double blinkTimer = 0.0;
  double blinkStep = 0.0625;
};

extern CommandMenu Menu;

// Entries stand this many pixels apart whatever the panel's height.
constexpr int MenuPitch = 30;

// Where an entry stands on the screen: its panel's top-left corner, and the
// box in which the pointer is over it, MenuPointerWidth wide and one pitch
// tall.
struct MenuEntryBox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};
// The unit menu's boxes follow the view, as its drawing does.
MenuEntryBox UnitMenuEntryBox(int entry);
MenuEntryBox SystemMenuEntryBox(int entry);
// The entry of the held menu whose box holds the point, or -1.
int UnitMenuEntryAt(int x, int y);
int SystemMenuEntryAt(int x, int y);

// The system menu's labels stand inset in their panels, clear of the frame
// as the unit menu's are. Off, as in the designed game, they stand at each
// panel's corner, on its frame; the shell turns it on in every other game.
extern bool SystemMenuLabelsInset;

void ResetMenu();
void BuildUnitMenu(int column, int row, bool hasMoved);
void BuildSystemMenu();
void UpdateMenuCursor();
void DrawUnitMenu();
void DrawSystemMenu();
std::string SelectedMenuLabel();
void ReleaseMenu();
