// The frame's drawing as a display list. The game draws the whole screen
// every frame, and on an idle field most frames draw exactly what the one
// before drew; such a frame is neither drawn nor presented again.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/kit_sdl.h"

namespace {

// Draws in a frame of the game is about a hundred; room for that from
// the start, and the lists keep whatever they grew to.
constexpr std::size_t ExpectedDraws = 256;
// Set to "off" to draw and present every frame, as a reference.
constexpr const char* DisplayListSwitch = "KELVARAN_DISPLAY_LIST";

struct DisplayLists {
  bool on = true;
  std::vector<KitSdlDraw> drawing;
  std::vector<KitSdlDraw> shown;
  // Draws of this frame already on the back buffer.
  std::size_t replayed = 0;
};

DisplayLists lists;

SDL_Rect ToSdlRect(const KitSdlRect& rect) { return {rect.x, rect.y, rect.w, rect.h}; }

void Replay(const KitSdlDraw& draw) {
  SDL_Renderer* renderer = KitSdlRenderer();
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
}

void KitSdlAddDraw(const KitSdlDraw& draw) { lists.drawing.push_back(draw); }

void KitSdlReplayDrawing() {
  for (; lists.replayed < lists.drawing.size(); ++lists.replayed) {
    Replay(lists.drawing[lists.replayed]);
  }
}

bool KitSdlEndFrameDrawing(bool redraw) {
  bool same = lists.on && !redraw && lists.drawing == lists.shown && PictureIsWhole(lists.drawing);
  if (!same || lists.replayed > 0) {
    KitSdlReplayDrawing();
  }
  lists.drawing.swap(lists.shown);
  lists.drawing.clear();
  lists.replayed = 0;
  return !same;
}

void KitSdlStopDisplayList() { lists = DisplayLists{}; }
