// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scene.h"

Scene SceneId = SceneTitle;
bool QuitRequested = false;
std::int32_t SceneTimer = 0;

// Restores the start values above, so a restarted game opens on the title.
void ResetSceneState() {
  SceneId = SceneTitle;
  QuitRequested = false;
  SceneTimer = 0;
}
