// SPDX-License-Identifier: GPL-3.0-or-later
// The mouse for the SDL2 kit: window positions read through the scale and
// the black bars as points of the 640 x 480 picture, two buttons, and the
// system pointer shown only while the mouse is in use.
#include "platform/kit_sdl_pointer.h"

#include <SDL2/SDL.h>

#include <cstdint>

#include "platform/kit.h"
#include "platform/kit_sdl.h"
#include "platform/kit_sdl_trace.h"

namespace {

// Wall time, not frames: how long a still pointer stays on show.
constexpr std::uint64_t PointerShowMs = 3000;

struct PointerState {
  bool inWindow = false;
  // In window coordinates, which are not pixels on a high-density display.
  int windowX = 0;
  int windowY = 0;
  std::uint8_t held = 0;
  // A click that both lands and lifts between two reads would otherwise
  // never be seen, so presses are held until the next read.
  std::uint8_t pressedSinceRead = 0;
  // Where the last frame was shown, in the window's pixels; empty before
  // the first flip.
  SDL_Rect shown{0, 0, 0, 0};
  KitSdlPointerUse use;
  // SDL shows the system pointer until told otherwise.
  bool systemPointerShown = true;
};

PointerState pointer;

std::uint8_t ButtonBit(std::uint8_t sdlButton) {
  if (sdlButton == SDL_BUTTON_LEFT) return KitPointerLeft;
  if (sdlButton == SDL_BUTTON_RIGHT) return KitPointerRight;
  return 0;
}

void NoteUse() {
  pointer.use.used = true;
  pointer.use.lastUseMs = SDL_GetTicks64();
  pointer.use.keySinceUse = false;
}

// Rounds toward minus infinity, so a point just left of the picture is -1.
int FloorDivide(long long value, long long by) {
  long long quotient = value / by;
  if ((value % by != 0) && ((value < 0) != (by < 0))) --quotient;
  return static_cast<int>(quotient);
}

// A window position as a point of the picture, through the high-density
// factor and the rectangle the picture was last shown in.
void ToScreen(KitPointer& out) {
  SDL_Window* window = KitSdlWindow();
  int pointsWide = 0;
  int pointsHigh = 0;
  int pixelsWide = 0;
  int pixelsHigh = 0;
  if (window != nullptr) {
    SDL_GetWindowSize(window, &pointsWide, &pointsHigh);
    SDL_GetWindowSizeInPixels(window, &pixelsWide, &pixelsHigh);
  }
  if (pointsWide <= 0 || pointsHigh <= 0 || pointer.shown.w <= 0 || pointer.shown.h <= 0) {
    return;
  }
  long long pixelX = FloorDivide(static_cast<long long>(pointer.windowX) * pixelsWide, pointsWide);
  long long pixelY = FloorDivide(static_cast<long long>(pointer.windowY) * pixelsHigh, pointsHigh);
  // Through the window pixel's centre, which the picture's pixel most of
  // it shows holds at any scale.
  out.x = FloorDivide((2 * (pixelX - pointer.shown.x) + 1) * KitScreenWidth, 2LL * pointer.shown.w);
  out.y =
      FloorDivide((2 * (pixelY - pointer.shown.y) + 1) * KitScreenHeight, 2LL * pointer.shown.h);
  out.inside = pointer.inWindow && out.x >= 0 && out.y >= 0 && out.x < KitScreenWidth &&
               out.y < KitScreenHeight;
}

void ShowSystemPointer(bool shown) {
  if (shown == pointer.systemPointerShown) return;
  pointer.systemPointerShown = shown;
  SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace

bool KitSdlPointerShown(const KitSdlPointerUse& use, std::uint64_t nowMs) {
  return use.used && !use.keySinceUse && nowMs - use.lastUseMs < PointerShowMs;
}

void KitSdlNotePointerEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      pointer.inWindow = true;
      pointer.windowX = event.motion.x;
      pointer.windowY = event.motion.y;
      NoteUse();
      break;
    case SDL_MOUSEBUTTONDOWN:
      pointer.held |= ButtonBit(event.button.button);
      pointer.pressedSinceRead |= ButtonBit(event.button.button);
      pointer.windowX = event.button.x;
      pointer.windowY = event.button.y;
      NoteUse();
      break;
    case SDL_MOUSEBUTTONUP:
      pointer.held &= static_cast<std::uint8_t>(~ButtonBit(event.button.button));
      pointer.windowX = event.button.x;
      pointer.windowY = event.button.y;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_ENTER) pointer.inWindow = true;
      if (event.window.event == SDL_WINDOWEVENT_LEAVE) pointer.inWindow = false;
      break;
    case SDL_KEYDOWN:
      if (event.key.repeat == 0) pointer.use.keySinceUse = true;
      break;
    default: break;
  }
}

void KitSdlNoteShownPicture(const SDL_Rect& shown) { pointer.shown = shown; }

void KitSdlReleasePointerButtons() {
  pointer.held = 0;
  pointer.pressedSinceRead = 0;
}

void KitSdlResetPointer() { pointer = PointerState{}; }

int KitReadPointer(KitPointer* out) {
  if (out == nullptr) return -1;
  *out = KitPointer{};
  if (KitSdlRenderer() == nullptr) return -1;
  ToScreen(*out);
  // Off the picture every place is the same place, so a recording can
  // name it by its position alone.
  if (!out->inside) {
    out->x = -1;
    out->y = -1;
  }
  out->buttons = pointer.held | pointer.pressedSinceRead;
  pointer.pressedSinceRead = 0;
  ShowSystemPointer(KitSdlPointerShown(pointer.use, SDL_GetTicks64()));
  if (KitSdlTracing()) KitSdlTrace(KitTraceReadPointer(*out));
  return 0;
}
