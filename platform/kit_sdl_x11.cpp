// SPDX-License-Identifier: GPL-3.0-or-later
// What the SDL2 kit asks of X11 itself, past SDL. On a connection of its
// own: the server's make and what it offers OpenGL, for the key under
// which auto's look at OpenGL is remembered, and a visual that can show
// frames drawn in software on a screen deeper than 24 bits. On SDL's:
// whether any event waits, which costs less to ask than SDL's own look;
// the window's real size, which SDL takes on trust after a switch to full
// screen that no window manager carried out; and the watch for a lost
// display, which Xlib would otherwise answer by ending the process on the
// spot.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <poll.h>

#include <cstdio>
#include <string>

#include "platform/kit_sdl_parts.h"

// Xlib's macros (None, Bool, Status...) stay below every other header.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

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

// Red, green and blue in 8 bits each, where the picture's pixels keep them.
bool EightBitChannels(unsigned long red, unsigned long green, unsigned long blue) {
  return red == 0xFF0000ul && green == 0xFF00ul && blue == 0xFFul;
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

namespace {

// The extensions through which OpenGL reaches a GPU: without DRI3 or DRI2
// Mesa can only rasterise on the CPU.
constexpr const char* GlExtensions[] = {"GLX", "DRI2", "DRI3"};

// Depths whose TrueColor visuals SDL shows software frames in, in the
// order tried; 32 bits carry an alpha channel the kit keeps opaque.
constexpr int SoftwareDepths[] = {24, 32};

// A TrueColor visual of the default screen that SDL can show software
// frames in; 0 when the screen has none.
VisualID SoftwareVisual(Display* display) {
  for (int depth : SoftwareDepths) {
    XVisualInfo wanted{};
    wanted.screen = DefaultScreen(display);
    wanted.depth = depth;
    wanted.c_class = TrueColor;
    int count = 0;
    XVisualInfo* found = XGetVisualInfo(
        display, VisualScreenMask | VisualDepthMask | VisualClassMask, &wanted, &count);
    VisualID id = 0;
    for (int i = 0; i < count && id == 0; ++i) {
      if (EightBitChannels(found[i].red_mask, found[i].green_mask, found[i].blue_mask))
        id = found[i].visualid;
    }
    if (found != nullptr) XFree(found);
    if (id != 0) return id;
  }
  return 0;
}

}  // namespace

std::string KitSdlX11ServerFacts() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    return "x11 server none";
  }
  std::string facts = std::string("x11 server ") + ServerVendor(display) + " " +
                      std::to_string(VendorRelease(display)) + ", depth " +
                      std::to_string(DefaultDepth(display, DefaultScreen(display)));
  for (const char* extension : GlExtensions) {
    int opcode = 0;
    int event = 0;
    int error = 0;
    bool has = XQueryExtension(display, extension, &opcode, &event, &error) != 0;
    facts += std::string(", ") + extension + (has ? " yes" : " no");
  }
  XCloseDisplay(display);
  return facts;
}

// SDL opens a window in the screen's default visual, and cannot show
// software frames in one of 30 bits: it would fall back on OpenGL.
// A visual of 24 or 32 bits shows the same pixels.
void KitSdlChooseWindowVisual() {
  SDL_ResetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID);
  const char* driver = SDL_GetCurrentVideoDriver();
  SDL_DisplayMode mode;
  if (driver == nullptr || SDL_strcmp(driver, "x11") != 0 ||
      SDL_GetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID) != nullptr ||
      SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.format != SDL_PIXELFORMAT_UNKNOWN) {
    return;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    return;
  }
  VisualID visual = SoftwareVisual(display);
  XCloseDisplay(display);
  if (visual != 0) {
    char id[32];
    std::snprintf(id, sizeof id, "0x%lx", static_cast<unsigned long>(visual));
    SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, id);
  }
}

namespace {

// SDL's connection to X11, found once for the window.
struct Connection {
  SDL_Window* window = nullptr;
  Display* display = nullptr;
};

Connection connection;

Display* DisplayOf(SDL_Window* window) {
  if (window != connection.window) {
    connection = Connection{window, nullptr};
    SDL_SysWMinfo info;
    if (X11WindowOf(window, info)) connection.display = info.info.x11.display;
  }
  return connection.display;
}

}  // namespace

// Asked sixty times a second, the question must cost next to nothing: a
// look at Xlib's queue and at the connection, without Xlib's reading
// code, whose cold pages cost more than the call into the kernel. Only a
// reply that Xlib waited for since (as SDL does for each frame shown) may
// have brought events along that neither shows; the thorough look reads
// them in. A lost display has nothing more to give, and the game ends.
bool KitSdlX11EventsWaiting(SDL_Window* window, bool thorough) {
  if (watch.lost) {
    return false;
  }
  Display* display = DisplayOf(window);
  if (display == nullptr) {
    return true;
  }
  if (thorough) {
    return XEventsQueued(display, QueuedAfterReading) > 0;
  }
  pollfd ready{ConnectionNumber(display), POLLIN, 0};
  return QLength(display) > 0 || poll(&ready, 1, 0) > 0;
}

void KitSdlX11Forget() { connection = Connection{}; }
