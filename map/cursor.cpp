// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/cursor.h"

#include <algorithm>

#include "core/data_files.h"
#include "core/input.h"
#include "map/battle_map.h"
#include "map/reach.h"
#include "map/view.h"
#include "platform/kit.h"

MapCursor Cursor;

namespace {

// One arrow key: the cursor axis it moves, the view axis that follows, and
// the direction along them.
struct CursorMove {
  int key;
  int step;
  std::int32_t MapCursor::*position;
  std::int32_t BattleMap::*view;
  std::int32_t BattleMap::*size;
  int viewSize;
};
// In the order the keys are tested.
constexpr CursorMove Moves[] = {
    {KeyUp, -1, &MapCursor::row, &BattleMap::viewRow, &BattleMap::height, ViewRows},
    {KeyDown, 1, &MapCursor::row, &BattleMap::viewRow, &BattleMap::height, ViewRows},
    {KeyLeft, -1, &MapCursor::column, &BattleMap::viewColumn, &BattleMap::width, ViewColumns},
    {KeyRight, 1, &MapCursor::column, &BattleMap::viewColumn, &BattleMap::width, ViewColumns},
};

std::int32_t HeldWithin(std::int32_t value, std::int32_t size) {
  return std::max(0, std::min(value, size - 1));
}

void HoldCursorOnMap() {
  Cursor.column = HeldWithin(Cursor.column, Map.width);
  Cursor.row = HeldWithin(Cursor.row, Map.height);
}

void MoveCursor(const CursorMove& move) {
  std::int32_t position = Cursor.*move.position;
  std::int32_t mapEdge = move.step < 0 ? 0 : Map.*move.size - 1;
  if (position == mapEdge) return;
  std::int32_t view = Map.*move.view;
  // The window's square on this side: the cursor moves alone until it gets
  // there, then the window is pushed along with it.
  std::int32_t windowEdge = move.step < 0 ? view : view + move.viewSize - 1;
  bool shortOfEdge = move.step < 0 ? position > windowEdge : position < windowEdge;
  if (shortOfEdge) {
    Cursor.*move.position = position + move.step;
    return;
  }
  Cursor.*move.position = windowEdge + move.step;
  Map.*move.view = view + move.step;
  ClampViewColumn();
  ClampViewRow();
}

}  // namespace

void LoadCursorImages() {
  Cursor.images[0] = KitLoadImage(CursorPictures[0]);
  Cursor.images[1] = KitLoadImage(CursorPictures[1]);
}

void ReleaseCursorImages() {
  KitDeleteImage(Cursor.images[0]);
  KitDeleteImage(Cursor.images[1]);
}

void UpdateCursor() {
  Cursor.blink += 0.0625;
  // Guards against a cursor or view set from outside; in play both already
  // hold, and these change nothing.
  ClampViewColumn();
  ClampViewRow();
  HoldCursorOnMap();
  // The first key that fires decides the frame, even when its move is blocked.
  for (const CursorMove& move : Moves) {
    if (!KeyRepeatFires(move.key)) continue;
    MoveCursor(move);
    break;
  }
  HoldCursorOnMap();
}

void DrawCursor() {
  // Whole part, wide so that a long session can't overflow it.
  std::int64_t whole = static_cast<std::int64_t>(Cursor.blink);
  int image = Cursor.images[whole % 2 != 0 ? 1 : 0];
  KitDrawImage((Cursor.column - Map.viewColumn) * SquareSize,
               (Cursor.row - Map.viewRow) * SquareSize, image, 1);
}

void PlaceCursor(std::int32_t column, std::int32_t row) {
  Cursor.column = column;
  Cursor.row = row;
  // Callers pass squares on the map; this only guards against those that don't.
  HoldCursorOnMap();
}

void DrawReachOverlay(std::int32_t kind) {
  constexpr std::uint8_t MapCell::*ReachFlags[2] = {&MapCell::inMoveReach, &MapCell::inAttackReach};
  if (kind != ReachMove && kind != ReachAttack) return;
  // Only the visible squares: those further on would land off the screen.
  const int firstColumn = std::max(Map.viewColumn, 0);
  const int endColumn = std::min(Map.width, Map.viewColumn + ViewColumns);
  const int firstRow = std::max(Map.viewRow, 0);
  const int endRow = std::min(Map.height, Map.viewRow + ViewRows);
  KitSetBlend(KitBlendAlpha, 150);
  for (int column = firstColumn; column < endColumn; ++column) {
    for (int row = firstRow; row < endRow; ++row) {
      if (CellAt(column, row).*ReachFlags[kind] == 0) continue;
      KitDrawImage((column - Map.viewColumn) * SquareSize, (row - Map.viewRow) * SquareSize,
                   Map.reachFilters[kind], 1);
    }
  }
  KitSetBlend(KitBlendNone, 0);
}
