// SPDX-License-Identifier: GPL-3.0-or-later
#include "units/unit_draw.h"

#include "core/pictures.h"
#include "core/texts.h"
#include "map/battle_map.h"
#include "map/cursor.h"

// Frame counter for the selection arrow, kept in 0..47 and advanced only while ShowSelectedPanel
// draws a panel; divided by 6 it gives steps 0..7, so the arrow's left edge runs 240, 260, ... 380
// and then jumps back.
std::int32_t ArrowTimer = 0;

namespace {

// The walk swings between these, so the whole part runs 1, 2, 1, 0, 1, ...
constexpr double AnimationPhaseTop = 2.8125;
// Starting from 1.0 and climbing by 1/16, the phase reaches the top after 29 ticks; falling back
// to the bottom then takes 43 ticks.
constexpr double AnimationPhaseBottom = 0.125;

// A constant rather than KitColour, which is itself a logged kit call.
constexpr KitColourValue EdgeBlack = 0x000000;

// Gauge sizes are in pixels; a full hp bar is 78 wide.
constexpr int GaugeFullWidth = 78;
constexpr int GaugeHeight = 16;

// Cursor screen rows down to this one put the panel at the bottom.
constexpr int PanelLowestTopRow = 7;
// Screen tops of the panel: 360 when the cursor is in the upper rows, 0 otherwise.
constexpr int PanelTopLow = 360;
constexpr int PanelTopHigh = 0;
constexpr int EnemyPanelLeft = 420;

constexpr int ArrowLeft = 240;
constexpr int ArrowStride = 20;
constexpr int ArrowFramesPerStep = 6;
constexpr int ArrowCycle = 48;

// Held within the sheet, so a phase gone astray cannot index past it.
int WalkCell(const Unit& unit) {
  // Written as a negated test so that NaN falls to cell 0 along with negative phases.
  if (!(unit.animPhase >= 0.0)) return 0;
  if (unit.animPhase >= 11.0) return 11;
  return static_cast<int>(unit.animPhase);
}

template <std::size_t Count>
void TickRoster(Unit (&roster)[Count]) {
  for (Unit& unit : roster) {
    // Dead units keep their phase. Living units with a zero step do not move, as after
    // EndUnitAction or before the first Ready call.
    if (!unit.alive) continue;
    unit.animPhase += unit.animStep;
    // The step flips only once the phase has passed a bound, so the phase can overshoot by up to
    // one step, which the truncation in WalkCell absorbs.
    if (unit.animPhase >= AnimationPhaseTop) unit.animStep = -AnimationStep;
    if (unit.animPhase <= AnimationPhaseBottom) unit.animStep = AnimationStep;
  }
}

template <std::size_t Count>
void DrawRoster(const Unit (&roster)[Count]) {
  for (const Unit& unit : roster) {
    if (!unit.alive) continue;
    int x = (unit.column - Map.viewColumn) * SquareSize;
    int y = (unit.row - Map.viewRow) * SquareSize;
    KitDrawImage(x, y, unit.mapCells[WalkCell(unit)], 1);
    // Units that are not ready get the "E" done mark.
    if (!unit.ready) KitDrawText(x + 20, y + 10, "E", TextColour, EdgeBlack);
  }
}

template <std::size_t Count>
void ReadyRoster(Unit (&roster)[Count]) {
  for (Unit& unit : roster) {
    if (!unit.alive) continue;
    // The walk resumes from the current phase rather than restarting it.
    unit.animStep = AnimationStep;
    unit.ready = 1;
  }
}

// 64-bit, as hp times the width could pass the 32-bit range.
int GaugeWidth(std::int32_t hp, std::int32_t hpMax) {
  if (hpMax <= 0) return 0;
  // For example, hp 30 of 120 gives 2340 / 120 = 19 pixels after truncation. Negative hp gives 0,
  // and hp above hpMax gives 78.
  long long width = static_cast<long long>(hp) * GaugeFullWidth / hpMax;
  if (width < 0) return 0;
  if (width > GaugeFullWidth) return GaugeFullWidth;
  return static_cast<int>(width);
}

template <std::size_t Count>
void ShowPanelsAtCursor(const Unit (&roster)[Count], int frameImage, int left,
                        const int gaugeCells[4]) {
  // The top is worked out once, so units sharing the cursor's square are drawn in the same place,
  // and later roster entries cover earlier ones.
  int top = StatusPanelTop();
  for (const Unit& unit : roster) {
    if (unit.alive && unit.column == Cursor.column && unit.row == Cursor.row) {
      DrawStatusPanel(frameImage, top, left, unit, TextColour, gaugeCells);
    }
  }
}

}  // namespace

int StatusPanelTop() {
  // For example, cursor row 12 with viewRow 3 is screen row 9, which is above 7, so the panel goes
  // to the top (0).
  return Cursor.row - Map.viewRow <= PanelLowestTopRow ? PanelTopLow : PanelTopHigh;
}

void TickPlayerAnimation() { TickRoster(PlayerRoster); }
void TickEnemyAnimation() { TickRoster(EnemyRoster); }
void DrawPlayers() { DrawRoster(PlayerRoster); }
void DrawEnemies() { DrawRoster(EnemyRoster); }

void DrawStatusPanel(int frameImage, int top, int left, const Unit& unit, KitColourValue colour,
                     const int gaugeCells[4]) {
  KitDrawImage(left + 10, top, frameImage, 1);
  KitDrawTextF(left + 40, top + 10, colour, "%s", TextIn(TextLanguage, unit.name));
  KitDrawImage(left + 90, top + 42, gaugeCells[0], 1);
  // The empty gauge (cell 0) is drawn first and then cell 1 is cropped over it to the hp width.
  KitDrawImagePart(left + 90, top + 42, 0, 0, GaugeWidth(unit.hp, unit.hpMax), GaugeHeight,
                   gaugeCells[1], 1, 0);
  KitDrawTextF(left + 60, top + 35, colour, "HP %d/%d", unit.hp, unit.hpMax);
  KitDrawTextF(left + 60, top + 60, colour, "ATK %d", unit.atk);
  KitDrawTextF(left + 60, top + 80, colour, "DEF %d", unit.def);
  KitDrawImage(left + 150, top + 63, unit.panelCells[WalkCell(unit)], 1);
}

void ShowPlayerPanelAtCursor() {
  ShowPanelsAtCursor(PlayerRoster, PlayerFrameImage, 0, PlayerGaugeCells);
}

void ShowEnemyPanelAtCursor() {
  ShowPanelsAtCursor(EnemyRoster, EnemyFrameImage, EnemyPanelLeft, EnemyGaugeCells);
}

void ShowSelectedPanel(const Unit* soldier) {
  // The arrow points at the panel, so without one it neither shows nor moves.
  if (soldier == nullptr || !soldier->alive) return;
  int top = StatusPanelTop();
  DrawStatusPanel(PlayerFrameImage, top, 0, *soldier, TextColour, PlayerGaugeCells);
  KitDrawImage(ArrowLeft + ArrowStride * (ArrowTimer / ArrowFramesPerStep), top + 50, ArrowImage,
               1);
  // The counter advances one step per frame that draws the panel and wraps at 48.
  ++ArrowTimer;
  if (ArrowTimer >= ArrowCycle) ArrowTimer = 0;
}

void ReadyPlayers() { ReadyRoster(PlayerRoster); }
void ReadyEnemies() { ReadyRoster(EnemyRoster); }
