// SPDX-License-Identifier: GPL-3.0-or-later
// What the SDL2 kit asks of X11 itself, past SDL. On a connection of its
// own: the server's make and what it offers OpenGL, for the key under
// which auto's look at OpenGL is remembered, and a visual that can show
// frames drawn in software on a screen deeper than 24 bits. On SDL's:
// whether any event waits, which costs less to ask than SDL's own look;
// the window's real size, which SDL takes on trust after a switch to full
// screen that no window manager carried out; and the watch for a lost
// display, or a window destroyed by another program, which Xlib would
// otherwise answer by ending the process on the spot.
#include "platform/kit_sdl_x11.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <poll.h>

#include <csetjmp>
#include <cstdio>
#include <string>

// Xlib's macros (None, Bool, Status...) stay below every other header.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

struct DisplayWatch {
  bool watching = false;
  XIOErrorHandler before = nullptr;
  XErrorHandler errorsBefore = nullptr;
  Display* display = nullptr;
  ::Window window = 0;
  std::string name;
  bool lost = false;
  bool windowDestroyed = false;
  // An error named a window that is not there; it may have been ours.
  bool windowInDoubt = false;
  // While KitEnd takes the window down: where a display lost meanwhile
  // goes on from.
  bool escapeArmed = false;
};

DisplayWatch watch;
sigjmp_buf teardownEscape;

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
// ends at its next pump. But SDL, taking its window down, waits for the
// X server to say it is gone, and on a dead display that wait never ends:
// there the teardown is left where it stands.
void GoOnWithoutDisplay(Display*, void*) {
  if (watch.escapeArmed) {
    watch.escapeArmed = false;
    siglongjmp(teardownEscape, 1);
  }
}

// Another program (xdotool windowclose, a window manager's kill) may
// destroy the window; the calls on it then fail, each with an error that
// SDL's handler answers by ending the process. Those close the window.
// SDL, meeting the window's end, also asks after windows it took from
// its events, which are gone too: an error about a window or drawable
// that is not there is taken as a doubt, and the pump looks whether the
// window still stands. Any other error is SDL's as before.
int NoteWindowError(Display* display, XErrorEvent* error) {
  if (watch.window != 0 && error->resourceid == watch.window) {
    watch.windowDestroyed = true;
    return 0;
  }
  if (error->error_code == BadWindow || error->error_code == BadDrawable) {
    watch.windowInDoubt = true;
    return 0;
  }
  return watch.errorsBefore != nullptr ? watch.errorsBefore(display, error) : 0;
}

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
  watch.display = display;
  watch.window = info.info.x11.window;
  watch.lost = false;
  watch.windowDestroyed = false;
  watch.before = XSetIOErrorHandler(NoteDisplayLost);
  watch.errorsBefore = XSetErrorHandler(NoteWindowError);
  XSetIOErrorExitHandler(display, GoOnWithoutDisplay, nullptr);
  watch.watching = true;
  // The window's own events, among them its destruction, which SDL passes
  // over.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool KitSdlDisplayLost() { return watch.lost; }

bool KitSdlWindowDestroyed() {
  if (watch.windowInDoubt && !watch.lost && !watch.windowDestroyed) {
    watch.windowInDoubt = false;
    XWindowAttributes attributes;
    // Its error, if it is gone, is the window's own.
    XGetWindowAttributes(watch.display, watch.window, &attributes);
  }
  return watch.windowDestroyed;
}

void KitSdlNoteSystemEvent(const SDL_Event& event) {
  const SDL_SysWMmsg* message = event.syswm.msg;
  if (message != nullptr && message->subsystem == SDL_SYSWM_X11 &&
      message->msg.x11.event.type == DestroyNotify &&
      message->msg.x11.event.xdestroywindow.window == watch.window && watch.window != 0) {
    watch.windowDestroyed = true;
  }
}

std::string KitSdlDisplayName() { return watch.name; }

void KitSdlBeforeWindowGoes() {
  if (!watch.windowDestroyed || watch.lost) {
    return;
  }
  // SDL hides a window before it destroys it, and waits for the X server
  // to say it is unmapped; of a window already destroyed it never will.
  XEvent unmapped{};
  unmapped.xunmap.type = UnmapNotify;
  unmapped.xunmap.display = watch.display;
  unmapped.xunmap.event = watch.window;
  unmapped.xunmap.window = watch.window;
  XPutBackEvent(watch.display, &unmapped);
}

sigjmp_buf& KitSdlArmTeardownEscape() {
  watch.escapeArmed = watch.watching;
  return teardownEscape;
}

void KitSdlDisarmTeardownEscape() { watch.escapeArmed = false; }

void KitSdlStopTrappingWindowErrors() {
  if (!watch.watching || watch.errorsBefore == nullptr) {
    return;
  }
  // Errors the window's end drew are still on their way: they arrive, and
  // are taken as the window's, before SDL's handler is back.
  if (!watch.lost) XSync(watch.display, False);
  XSetErrorHandler(watch.errorsBefore);
  watch.errorsBefore = nullptr;
}

void KitSdlStopWatchingDisplay() {
  if (watch.watching) {
    XSetIOErrorHandler(watch.before);
    if (watch.errorsBefore != nullptr) XSetErrorHandler(watch.errorsBefore);
  }
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_EventState(SDL_SYSWMEVENT, SDL_IGNORE);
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
