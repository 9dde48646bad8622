// SPDX-License-Identifier: GPL-3.0-or-later
// The thin layers beside the designed scenes, run around each frame's
// scene: they follow what the scene did and may add to what the frame
// draws, but never change a scene's rules.
#pragma once

#include "core/frame_input.h"
#include "core/scene.h"

// Their start values, as a battle starts, once it has loaded.
void ResetBesideScenes();
// Their pictures, after the game's own, and their release before it.
void LoadBesideScenes();
void ReleaseBesideScenes();
// Before the scene runs, with the frame's input.
void BeforeScene(const FrameInput& input);
// After the scene ran; before is the scene the frame started in.
void AfterScene(Scene before, const FrameInput& input);
