// SPDX-License-Identifier: GPL-3.0-or-later
// The 20 x 15 window onto the grid and the rules that move it.
#pragma once

constexpr int ViewColumns = 20;
constexpr int ViewRows = 15;

void ClampViewColumn();
void ClampViewRow();
void ShiftView(int dColumn, int dRow);
// One square per axis toward the focus box; false when neither axis moved.
bool StepViewToward(int column, int row);
void JumpViewTo(int column, int row);

// The square drawn under a point of the screen: the view's squares stand
// at ((column - viewColumn) x 32, (row - viewRow) x 32). Off the screen,
// or on no square of the map, found is false.
struct ScreenSquare {
  bool found = false;
  int column = 0;
  int row = 0;
  // Its place in the window, 0..19 and 0..14.
  int screenColumn = 0;
  int screenRow = 0;
};
ScreenSquare SquareUnderPoint(int x, int y);
