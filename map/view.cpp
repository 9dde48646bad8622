// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/view.h"

#include <cstdint>

#include "map/battle_map.h"

namespace {

// One axis of the window: its place, the grid's size along it, and the focus
// box as offsets from the window's first square.
struct ViewAxis {
  std::int32_t BattleMap::*view;
  std::int32_t BattleMap::*size;
  int viewSize;
  int focusLow;
  int focusHigh;
};
constexpr ViewAxis ColumnAxis = {&BattleMap::viewColumn, &BattleMap::width, ViewColumns, 8, 12};
constexpr ViewAxis RowAxis = {&BattleMap::viewRow, &BattleMap::height, ViewRows, 6, 10};

// Wide arithmetic so that far-off squares or shifts can't overflow. The lower
// bound is tested first, so a grid smaller than the window ends negative.
void SetClamped(const ViewAxis& axis, std::int64_t value) {
  std::int64_t high = std::int64_t{Map.*axis.size} - axis.viewSize;
  if (value < 0) {
    value = 0;
  } else if (value > high) {
    value = high;
  }
  Map.*axis.view = static_cast<std::int32_t>(value);
}

// True when the axis stepped and the clamp kept the step.
bool StepAxis(const ViewAxis& axis, std::int64_t target) {
  std::int64_t old = Map.*axis.view;
  std::int64_t wanted = old;
  if (target > old + axis.focusHigh) {
    wanted = old + 1;
  } else if (target < old + axis.focusLow) {
    wanted = old - 1;
  } else {
    return false;
  }
  SetClamped(axis, wanted);
  return Map.*axis.view == wanted;
}

void JumpAxis(const ViewAxis& axis, std::int64_t target) {
  std::int64_t view = Map.*axis.view;
  if (target > view + axis.focusHigh) {
    SetClamped(axis, target - axis.focusHigh);
  } else if (target < view + axis.focusLow) {
    SetClamped(axis, target - axis.focusLow);
  }
}

}  // namespace

void ClampViewColumn() { SetClamped(ColumnAxis, Map.viewColumn); }
void ClampViewRow() { SetClamped(RowAxis, Map.viewRow); }

void ShiftView(int dColumn, int dRow) {
  SetClamped(ColumnAxis, std::int64_t{Map.viewColumn} + dColumn);
  SetClamped(RowAxis, std::int64_t{Map.viewRow} + dRow);
}

bool StepViewToward(int column, int row) {
  // Both axes step in the same call.
  bool columnMoved = StepAxis(ColumnAxis, column);
  bool rowMoved = StepAxis(RowAxis, row);
  return columnMoved || rowMoved;
}

void JumpViewTo(int column, int row) {
  JumpAxis(ColumnAxis, column);
  JumpAxis(RowAxis, row);
}

ScreenSquare SquareUnderPoint(int x, int y) {
  ScreenSquare square;
  if (x < 0 || y < 0 || x >= ViewColumns * SquareSize || y >= ViewRows * SquareSize) return square;
  square.screenColumn = x / SquareSize;
  square.screenRow = y / SquareSize;
  square.column = Map.viewColumn + square.screenColumn;
  square.row = Map.viewRow + square.screenRow;
  square.found = OnMap(square.column, square.row);
  return square;
}
