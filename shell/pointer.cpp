// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/pointer.h"

#include <algorithm>
#include <array>

#include "core/input.h"
#include "map/battle_map.h"
#include "map/cursor.h"
#include "map/view.h"
#include "turn/menu.h"

namespace {

// What the pointer does in a scene.
enum class PointerRole {
  // Points at squares: the cursor follows it, the window's edge scrolls.
  Cursor,
  UnitMenu,
  SystemMenu,
  // A left click is confirm, wherever it lands.
  Press,
};

struct SceneRole {
  Scene scene;
  PointerRole role;
};
// Every scene not listed is a Press scene.
constexpr SceneRole SceneRoles[] = {
    {ScenePlayerSelect, PointerRole::Cursor},   {SceneMoveTarget, PointerRole::Cursor},
    {SceneAttackTarget, PointerRole::Cursor},   {SceneUnitMenu, PointerRole::UnitMenu},
    {SceneSystemMenu, PointerRole::SystemMenu},
};

// The window's outermost ring: a square on it is the arrow toward its edge,
// as long as the view can still scroll that way.
struct EdgeArrow {
  int key;
  int ScreenSquare::*place;
  int edge;
  int step;
  std::int32_t BattleMap::*view;
  std::int32_t BattleMap::*size;
  int viewSize;
};
// In the order the cursor tests its keys.
constexpr EdgeArrow EdgeArrows[] = {
    {KeyUp, &ScreenSquare::screenRow, 0, -1, &BattleMap::viewRow, &BattleMap::height, ViewRows},
    {KeyDown, &ScreenSquare::screenRow, ViewRows - 1, 1, &BattleMap::viewRow, &BattleMap::height,
     ViewRows},
    {KeyLeft, &ScreenSquare::screenColumn, 0, -1, &BattleMap::viewColumn, &BattleMap::width,
     ViewColumns},
    {KeyRight, &ScreenSquare::screenColumn, ViewColumns - 1, 1, &BattleMap::viewColumn,
     &BattleMap::width, ViewColumns},
};

struct PointerMemory {
  KitPointer last;
  // The keyboard's own keys of the last frame, to see a key go down.
  std::array<std::uint8_t, 256> lastKeys{};
  // Buttons pressed over the picture and not yet let go; a press made off
  // it is no click, even once the pointer comes back.
  std::uint8_t armed = 0;
  // Moved or pressed since the last key went down. Only then does a pointer
  // resting on the window's edge scroll, so it never fights the keys.
  bool inUse = false;
};

PointerMemory Memory;

PointerRole RoleOf(Scene scene) {
  for (const SceneRole& entry : SceneRoles) {
    if (entry.scene == scene) return entry.role;
  }
  return PointerRole::Press;
}

bool Moved(const KitPointer& now, const KitPointer& last) {
  return now.x != last.x || now.y != last.y || now.inside != last.inside;
}

// Only the game's own keys count: they are all a recording keeps, and a
// watched or replayed game must scroll as the live one did.
bool KeyWentDown(const std::uint8_t snapshot[256]) {
  for (const KitKeyName& key : KitKeyNames) {
    if (snapshot[key.code] != 0 && Memory.lastKeys[key.code] == 0) return true;
  }
  return false;
}

bool ViewCanScroll(const EdgeArrow& arrow) {
  std::int32_t view = Map.*arrow.view;
  return arrow.step < 0 ? view > 0 : view < Map.*arrow.size - arrow.viewSize;
}

void PointAtSquare(const KitPointer& pointer, bool placeCursor, std::uint8_t held,
                   std::uint8_t snapshot[256]) {
  ScreenSquare square = SquareUnderPoint(pointer.x, pointer.y);
  if (!square.found) return;
  if (placeCursor) PlaceCursor(square.column, square.row);
  if ((held & KitPointerLeft) != 0) {
    snapshot[KeyConfirm] = 1;
    return;
  }
  // A click acts on the square clicked, never on one the view slid under it.
  if (pointer.buttons != 0 || !Memory.inUse) return;
  for (const EdgeArrow& arrow : EdgeArrows) {
    if (square.*arrow.place == arrow.edge && ViewCanScroll(arrow)) snapshot[arrow.key] = 1;
  }
}

void PointAtMenu(const KitPointer& pointer, bool systemMenu, bool moveHighlight, std::uint8_t held,
                 std::uint8_t snapshot[256]) {
  int entry =
      systemMenu ? SystemMenuEntryAt(pointer.x, pointer.y) : UnitMenuEntryAt(pointer.x, pointer.y);
  if (entry < 0) return;
  if (moveHighlight) Menu.index = entry;
  if ((held & KitPointerLeft) != 0) snapshot[KeyConfirm] = 1;
}

}  // namespace

void ResetPointer() { Memory = PointerMemory{}; }

void ApplyPointer(const KitPointer& pointer, Scene scene, std::uint8_t snapshot[256]) {
  std::uint8_t pressed = pointer.buttons & static_cast<std::uint8_t>(~Memory.last.buttons);
  // A button dragged off the picture is let go: coming back held, it is no
  // new press.
  Memory.armed = pointer.inside ? (Memory.armed & pointer.buttons) | pressed : 0;
  std::uint8_t held = Memory.armed;
  bool clicked = (pressed & held & KitPointerLeft) != 0;
  bool moved = Moved(pointer, Memory.last);
  if (pointer.inside && (moved || (pressed & held) != 0)) Memory.inUse = true;
  if (KeyWentDown(snapshot)) Memory.inUse = false;
  std::copy(snapshot, snapshot + 256, Memory.lastKeys.begin());
  Memory.last = pointer;
  if (!pointer.inside) return;

  switch (RoleOf(scene)) {
    case PointerRole::Cursor: PointAtSquare(pointer, moved || clicked, held, snapshot); break;
    case PointerRole::UnitMenu:
      PointAtMenu(pointer, false, moved || clicked, held, snapshot);
      break;
    case PointerRole::SystemMenu:
      PointAtMenu(pointer, true, moved || clicked, held, snapshot);
      break;
    case PointerRole::Press:
      if ((held & KitPointerLeft) != 0) snapshot[KeyConfirm] = 1;
      break;
  }
  if ((held & KitPointerRight) != 0) snapshot[KeyCancel] = 1;
}
