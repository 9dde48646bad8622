// SPDX-License-Identifier: GPL-3.0-or-later
// The display list (kit_sdl_display_list.cpp): every draw of a frame by
// value, replayed onto the back buffer only when the frame differs from
// the one shown.
#pragma once

#include <cstdint>
#include <vector>

struct SDL_Texture;

enum class KitSdlDrawKind : std::uint8_t { Clear, Image, Text };
struct KitSdlRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const KitSdlRect&) const = default;
};
struct KitSdlDraw {
  KitSdlDrawKind kind = KitSdlDrawKind::Clear;
  bool blended = false;
  bool mirrored = false;
  std::uint8_t opacity = 255;
  // Image handle or text picture number; neither is ever given out twice.
  std::int64_t picture = 0;
  SDL_Texture* texture = nullptr;
  KitSdlRect source;
  KitSdlRect target;
  bool operator==(const KitSdlDraw&) const = default;
};
void KitSdlStartDisplayList();
void KitSdlAddDraw(const KitSdlDraw& draw);
// Forgets the frame's draws unseen, as for a window no one can see.
void KitSdlDropFrameDrawing();
// Puts the draws not yet replayed on the back buffer: before it is read,
// and before a texture they use goes.
void KitSdlReplayDrawing();
// Ends the frame's list and brings the back buffer up to it, telling how
// the frame differs from the one shown: not at all, only inside the
// rectangles of KitSdlChangedParts, or as a whole. A redraw is whole.
enum class KitSdlFrameChange { Unchanged, InParts, Whole };
KitSdlFrameChange KitSdlEndFrameDrawing(bool redraw);
const std::vector<KitSdlRect>& KitSdlChangedParts();
void KitSdlStopDisplayList();
std::uint64_t KitSdlDrawsMade();
