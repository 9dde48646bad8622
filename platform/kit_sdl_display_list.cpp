// SPDX-License-Identifier: GPL-3.0-or-later
// The frame's drawing as a display list. The game draws the whole screen
// every frame, and on an idle field most frames draw exactly what the one
// before drew; such a frame is neither drawn nor presented again. Most
// others change a few squares (the cursor, the units' steps), and only
// those are drawn again.
#include "platform/kit_sdl_display_list.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/kit_sdl.h"

namespace {

// A frame of the game makes about a hundred draws; room for that from
// the start, and the lists keep whatever they grew to.
constexpr std::size_t ExpectedDraws = 256;
// Set to "off" to draw and present every frame, as a reference.
constexpr const char* DisplayListSwitch = "KELVARAN_DISPLAY_LIST";
// Beyond this many changed rectangles, or this share of the screen, one
// whole redraw costs less than drawing each rectangle on its own.
constexpr std::size_t MostParts = 32;
constexpr int MostPartsArea = KitScreenWidth * KitScreenHeight / 3;

struct DisplayLists {
  bool on = true;
  std::vector<KitSdlDraw> drawing;
  std::vector<KitSdlDraw> shown;
  // Draws of this frame already on the back buffer.
  std::size_t replayed = 0;
  // Where the last frame ended differs from the one before it.
  std::vector<KitSdlRect> parts;
  // Draws made on the back buffer since the program started.
  std::uint64_t made = 0;
};

DisplayLists lists;

SDL_Rect ToSdlRect(const KitSdlRect& rect) { return {rect.x, rect.y, rect.w, rect.h}; }

void Replay(const KitSdlDraw& draw) {
  SDL_Renderer* renderer = KitSdlRenderer();
  ++lists.made;
  if (draw.kind == KitSdlDrawKind::Clear) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    return;
  }
  SDL_SetTextureBlendMode(draw.texture, draw.blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetTextureAlphaMod(draw.texture, draw.opacity);
  SDL_Rect source = ToSdlRect(draw.source);
  SDL_Rect target = ToSdlRect(draw.target);
  if (draw.mirrored) {
    SDL_RenderCopyEx(renderer, draw.texture, &source, &target, 0, nullptr, SDL_FLIP_HORIZONTAL);
  } else {
    SDL_RenderCopy(renderer, draw.texture, &source, &target);
  }
}

KitSdlRect OnScreen(const KitSdlRect& rect) {
  int left = std::max(rect.x, 0);
  int top = std::max(rect.y, 0);
  int right = std::min(rect.x + rect.w, KitScreenWidth);
  int bottom = std::min(rect.y + rect.h, KitScreenHeight);
  return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

bool Overlap(const KitSdlRect& a, const KitSdlRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

void AddPart(const KitSdlRect& target) {
  KitSdlRect part = OnScreen(target);
  if (part.w > 0 && part.h > 0 &&
      std::find(lists.parts.begin(), lists.parts.end(), part) == lists.parts.end()) {
    lists.parts.push_back(part);
  }
}

// A draw that changed spoils where it is now and where it was; draws
// that stayed the same spoil nothing. False when the frame is better
// drawn whole: other draws, a clear that moved, too many parts.
bool FindChangedParts() {
  lists.parts.clear();
  if (lists.drawing.size() != lists.shown.size()) {
    return false;
  }
  for (std::size_t i = 0; i < lists.drawing.size(); ++i) {
    const KitSdlDraw& now = lists.drawing[i];
    const KitSdlDraw& before = lists.shown[i];
    if (now == before) {
      continue;
    }
    if (now.kind == KitSdlDrawKind::Clear || before.kind == KitSdlDrawKind::Clear) {
      return false;
    }
    AddPart(now.target);
    AddPart(before.target);
    if (lists.parts.size() > MostParts) {
      return false;
    }
  }
  int area = 0;
  for (const KitSdlRect& part : lists.parts) {
    area += part.w * part.h;
  }
  return area <= MostPartsArea;
}

// Inside the part the whole frame is drawn again, in order: a clear
// blackens just the part, and only draws that reach into it are made.
void ReplayPart(const KitSdlRect& part) {
  SDL_Renderer* renderer = KitSdlRenderer();
  SDL_Rect clip = ToSdlRect(part);
  SDL_RenderSetClipRect(renderer, &clip);
  for (const KitSdlDraw& draw : lists.drawing) {
    if (draw.kind == KitSdlDrawKind::Clear) {
      ++lists.made;
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
      SDL_RenderFillRect(renderer, &clip);
    } else if (Overlap(draw.target, part)) {
      Replay(draw);
    }
  }
  SDL_RenderSetClipRect(renderer, nullptr);
}

// After a clear nothing drawn before shows, so the same list gives the
// same picture whatever the back buffer held.
bool PictureIsWhole(const std::vector<KitSdlDraw>& list) {
  return std::any_of(list.begin(), list.end(),
                     [](const KitSdlDraw& draw) { return draw.kind == KitSdlDrawKind::Clear; });
}

}  // namespace

void KitSdlStartDisplayList() {
  const char* setting = std::getenv(DisplayListSwitch);
  lists.on = setting == nullptr || std::strcmp(setting, "off") != 0;
  lists.drawing.reserve(ExpectedDraws);
  lists.shown.reserve(ExpectedDraws);
  lists.parts.reserve(MostParts + 2);
}

void KitSdlAddDraw(const KitSdlDraw& draw) { lists.drawing.push_back(draw); }

void KitSdlReplayDrawing() {
  for (; lists.replayed < lists.drawing.size(); ++lists.replayed) {
    Replay(lists.drawing[lists.replayed]);
  }
}

KitSdlFrameChange KitSdlEndFrameDrawing(bool redraw) {
  // A frame that draws nothing at all (a paused replay) shows the last one
  // again: the back buffer still holds it, and the list stays to compare.
  if (lists.drawing.empty()) {
    return redraw || !lists.on ? KitSdlFrameChange::Whole : KitSdlFrameChange::Unchanged;
  }
  bool comparable = lists.on && !redraw && PictureIsWhole(lists.drawing);
  KitSdlFrameChange change = KitSdlFrameChange::Whole;
  if (comparable && lists.drawing == lists.shown) {
    change = KitSdlFrameChange::Unchanged;
    // Part of the frame went onto the back buffer early; the rest follows
    // so that it holds the frame shown.
    if (lists.replayed > 0) {
      KitSdlReplayDrawing();
    }
  } else if (comparable && lists.replayed == 0 && FindChangedParts()) {
    change = KitSdlFrameChange::InParts;
    for (const KitSdlRect& part : lists.parts) {
      ReplayPart(part);
    }
  } else {
    KitSdlReplayDrawing();
  }
  lists.drawing.swap(lists.shown);
  lists.drawing.clear();
  lists.replayed = 0;
  return change;
}

// Nothing of it is shown, so the back buffer no longer holds the frame
// the last list describes either; the next frame is drawn whole.
void KitSdlDropFrameDrawing() {
  lists.drawing.clear();
  lists.shown.clear();
  lists.replayed = 0;
}

const std::vector<KitSdlRect>& KitSdlChangedParts() { return lists.parts; }

void KitSdlStopDisplayList() {
  std::uint64_t made = lists.made;
  lists = DisplayLists{};
  lists.made = made;
}

std::uint64_t KitSdlDrawsMade() { return lists.made; }
