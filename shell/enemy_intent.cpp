// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/enemy_intent.h"

#include <cmath>

#include "core/data_files.h"
#include "map/battle_map.h"
#include "platform/kit.h"
#include "shell/aids.h"
#include "turn/enemy_choice.h"
#include "turn/player_phase.h"

namespace {

struct Intent {
  // The enemy the choice was asked for, while the view is on it.
  const Unit* enemy = nullptr;
  EnemyChoice choice;
};

Intent Shown;
int DotImage = -1;
int MarkImage = -1;

// Pixels between the dots' centres.
constexpr int DotSpacing = 10;

// The centre of a square on the screen, seen from a view's first square.
int Centre(int square, int viewSquare) {
  return (square - viewSquare) * SquareSize + SquareSize / 2;
}

void DrawIntent(const Unit& enemy, int foeColumn, int foeRow, int viewColumn, int viewRow) {
  const int fromX = Centre(enemy.column, viewColumn);
  const int fromY = Centre(enemy.row, viewRow);
  const int toX = Centre(foeColumn, viewColumn);
  const int toY = Centre(foeRow, viewRow);
  const double length = std::hypot(toX - fromX, toY - fromY);
  // From the enemy's edge to the soldier's mark, over neither sprite's middle.
  const int dots = static_cast<int>((length - SquareSize) / DotSpacing);
  for (int i = 1; i <= dots; ++i) {
    double along = (SquareSize / 2.0 + i * DotSpacing - DotSpacing / 2.0) / length;
    int x = fromX + static_cast<int>(std::lround((toX - fromX) * along));
    int y = fromY + static_cast<int>(std::lround((toY - fromY) * along));
    KitDrawImage(x - IntentDotSize / 2, y - IntentDotSize / 2, DotImage, 1);
  }
  KitDrawImage(toX - SquareSize / 2, toY - SquareSize / 2, MarkImage, 1);
}

}  // namespace

void LoadIntentPictures() {
  if (!Aids) return;
  DotImage = KitLoadImage(IntentDotPicture);
  MarkImage = KitLoadImage(IntentMarkPicture);
}

void ReleaseIntentPictures() {
  if (DotImage >= 0) KitDeleteImage(DotImage);
  if (MarkImage >= 0) KitDeleteImage(MarkImage);
  DotImage = -1;
  MarkImage = -1;
}

void ResetEnemyIntent() { Shown = Intent{}; }

void DrawEnemyIntent(Scene before, int viewColumn, int viewRow) {
  if (before != SceneEnemyFocus || SelectedEnemy == nullptr) {
    Shown.enemy = nullptr;
    return;
  }
  if (!Aids || !Aids->enemyIntent || OpponentInPlay == OpponentClassic) return;
  // Asked once as the view comes to the enemy: nothing it reads changes
  // until the enemy's turn asks the same.
  if (Shown.enemy != SelectedEnemy) Shown = {SelectedEnemy, ChooseEnemyAction(*SelectedEnemy)};
  if (Shown.choice.targetColumn == -1 || Shown.choice.foeColumn == -1) return;
  DrawIntent(*SelectedEnemy, Shown.choice.foeColumn, Shown.choice.foeRow, viewColumn, viewRow);
}
