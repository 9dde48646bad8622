// What the SDL2 kit asks of X11 itself, past SDL: the window's real size,
// which SDL takes on trust after a switch to full screen that no window
// manager carried out, and the watch for a lost display, which Xlib would
// otherwise answer by ending the process on the spot.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <string>

#include "platform/kit_sdl_parts.h"

// Last: its macros (None, Status, True) would reach into the kit's headers.
#include <X11/Xlib.h>

namespace {

struct DisplayWatch {
  bool watching = false;
  XIOErrorHandler before = nullptr;
  std::string name;
  bool lost = false;
};

DisplayWatch watch;

// The window's X11 display and window; false on another video driver.
bool X11WindowOf(SDL_Window* window, SDL_SysWMinfo& info) {
  SDL_VERSION(&info.version);
  return window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE &&
         info.subsystem == SDL_SYSWM_X11;
}

// Xlib calls this once it can no longer talk to the X server. It returns,
// and Xlib then calls the display's exit handler below.
int NoteDisplayLost(Display*) {
  watch.lost = true;
  return 0;
}

// Returning, rather than ending the process as Xlib's own does, leaves the
// display marked dead: every later call on it fails at once, and the game
// ends at its next pump.
void GoOnWithoutDisplay(Display*, void*) {}

}  // namespace

bool KitSdlRealWindowSize(SDL_Window* window, KitSize& size) {
  SDL_SysWMinfo info;
  XWindowAttributes attributes;
  if (watch.lost || !X11WindowOf(window, info) ||
      XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) == 0) {
    return false;
  }
  size = {attributes.width, attributes.height};
  return true;
}

void KitSdlWatchDisplay(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!X11WindowOf(window, info)) {
    return;
  }
  Display* display = info.info.x11.display;
  watch.name = DisplayString(display);
  watch.lost = false;
  watch.before = XSetIOErrorHandler(NoteDisplayLost);
  XSetIOErrorExitHandler(display, GoOnWithoutDisplay, nullptr);
  watch.watching = true;
}

bool KitSdlDisplayLost() { return watch.lost; }

std::string KitSdlDisplayName() { return watch.name; }

void KitSdlStopWatchingDisplay() {
  if (watch.watching) {
    XSetIOErrorHandler(watch.before);
  }
  watch = DisplayWatch{};
}
