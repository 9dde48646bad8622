// SPDX-License-Identifier: GPL-3.0-or-later
// Software frames shown by the X server itself: the picture's changed
// parts go up into a pixmap of the picture's size, and the server's RENDER
// extension enlarges them into the window by whole pixels. The window's
// own pixels then never sit in the game's memory, where at full screen
// they would be a quarter of all it holds, and no CPU time of the game's
// goes on enlarging them.
#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_host.h"
#include "platform/kit_sdl_parts.h"
#include "platform/kit_sdl_x11.h"

// Xlib's macros (None, Bool, Status...) stay below every other header.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrender.h>

namespace {

// Transforms and filters came with RENDER 0.6.
constexpr int RenderMajor = 0;
constexpr int RenderMinor = 6;
constexpr int PictureDepth = 24;
// The server samples the picture at a scale's inverse in 16.16 fixed
// point; up to 7 times the error stays clear of a pixel's edge, so every
// pixel lands where the kit's own enlarging puts it. Larger scales are
// the kit's.
constexpr int LargestScale = 7;

enum class Verdict { Unknown, Server, Kit };

struct ServerShow {
  SDL_Window* window = nullptr;
  Display* display = nullptr;
  ::Window target = 0;
  Verdict verdict = Verdict::Unknown;
  Pixmap pixmap = 0;
  GC copier = nullptr;
  Picture source = 0;
  Picture destination = 0;
  // The scale the source's transform enlarges by; 0 before one is set.
  int scale = 0;
  // The window's size as SDL had it when the server last looked at it,
  // and where the picture was shown whole then: empty when the window was
  // one the game shows the picture in itself.
  int sdlWidth = 0;
  int sdlHeight = 0;
  SDL_Rect shown{};
  // Who enlarges, for --verbose to say after the renderer, at the first
  // frame shown.
  std::string toSay;
};

ServerShow server;
int trappedError = 0;

int NoteError(Display*, XErrorEvent* error) {
  trappedError = error->error_code;
  return 0;
}

// X errors arrive later than the calls that caused them; the calls
// between the two syncs are answered here rather than by SDL's handler,
// which ends the process.
class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display) : display_(display) {
    XSync(display_, False);
    trappedError = 0;
    before_ = XSetErrorHandler(NoteError);
  }
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;
  ~ErrorTrap() { End(); }
  bool End() {
    if (before_ != nullptr) {
      XSync(display_, False);
      XSetErrorHandler(before_);
      before_ = nullptr;
    }
    return trappedError == 0;
  }

 private:
  Display* display_;
  XErrorHandler before_ = nullptr;
};

// SDL takes a DirectColor visual where there is one, its colour map set
// to give each pixel its own value.
bool HasEightBitChannels(const Visual* visual) {
  return (visual->c_class == TrueColor || visual->c_class == DirectColor) &&
         KitSdlX11EightBitChannels(visual->red_mask, visual->green_mask, visual->blue_mask);
}

bool ScreenHasPictureDepth(Display* display, int screen) {
  int count = 0;
  int* depths = XListDepths(display, screen, &count);
  bool found = false;
  for (int i = 0; i < count; ++i) found = found || depths[i] == PictureDepth;
  if (depths != nullptr) XFree(depths);
  return found;
}

bool RenderCanEnlarge(Display* display) {
  int event = 0;
  int error = 0;
  int major = 0;
  int minor = 0;
  return XRenderQueryExtension(display, &event, &error) != False &&
         XRenderQueryVersion(display, &major, &minor) != 0 &&
         (major > RenderMajor || (major == RenderMajor && minor >= RenderMinor));
}

// Frees what the server holds for the window; a window already gone took
// its picture with it, and the server's complaint is not SDL's business.
void Release() {
  if (server.display != nullptr && server.pixmap != 0 && !KitSdlDisplayLost()) {
    ErrorTrap trap(server.display);
    if (server.destination != 0) XRenderFreePicture(server.display, server.destination);
    if (server.source != 0) XRenderFreePicture(server.display, server.source);
    if (server.copier != nullptr) XFreeGC(server.display, server.copier);
    XFreePixmap(server.display, server.pixmap);
  }
  server = ServerShow{};
}

// The pixmap and the two pictures; false, with nothing held, where the
// server refuses any of them.
bool Prepare(const XWindowAttributes& attributes) {
  XRenderPictFormat* windowFormat = XRenderFindVisualFormat(server.display, attributes.visual);
  XRenderPictFormat* pictureFormat = XRenderFindStandardFormat(server.display, PictStandardRGB24);
  if (windowFormat == nullptr || pictureFormat == nullptr) {
    return false;
  }
  ErrorTrap trap(server.display);
  server.pixmap =
      XCreatePixmap(server.display, server.target, KitScreenWidth, KitScreenHeight, PictureDepth);
  server.copier = XCreateGC(server.display, server.pixmap, 0, nullptr);
  server.source = XRenderCreatePicture(server.display, server.pixmap, pictureFormat, 0, nullptr);
  XRenderSetPictureFilter(server.display, server.source, FilterNearest, nullptr, 0);
  server.destination =
      XRenderCreatePicture(server.display, server.target, windowFormat, 0, nullptr);
  if (!trap.End()) {
    SDL_Window* window = server.window;
    Release();
    server.window = window;
    return false;
  }
  return true;
}

// Why the server cannot show frames in this window; empty when it can:
// a window whose colours are 8 bits each, on a server with RENDER.
std::string WhyNot(const SDL_SysWMinfo& info) {
  XWindowAttributes attributes;
  if (KitSdlDisplayLost() ||
      XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) == 0) {
    return "the X server does not answer";
  }
  server.display = info.info.x11.display;
  server.target = info.info.x11.window;
  if ((attributes.depth != 24 && attributes.depth != 32) ||
      !HasEightBitChannels(attributes.visual)) {
    return "the window's colours are not 8 bits each";
  }
  if (!ScreenHasPictureDepth(server.display, XScreenNumberOfScreen(attributes.screen)) ||
      !RenderCanEnlarge(server.display)) {
    return "the X server has no RENDER 0.6 with 24-bit pictures";
  }
  if (!Prepare(attributes)) {
    return "the X server refused the picture's pixmap";
  }
  return "";
}

// Judged once for each window. Another video driver has no server to
// ask, and nothing is said of it.
Verdict Judge(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!KitSdlX11WindowOf(window, info)) {
    return Verdict::Kit;
  }
  std::string whyNot = WhyNot(info);
  server.toSay = whyNot.empty() ? "frames enlarged by the X server"
                                : "frames enlarged by the game itself: " + whyNot;
  return whyNot.empty() ? Verdict::Server : Verdict::Kit;
}

Verdict VerdictFor(SDL_Window* window) {
  if (window != server.window) {
    Release();
    server.window = window;
  }
  if (server.verdict == Verdict::Unknown && window != nullptr) {
    server.verdict = Judge(window);
  }
  return server.verdict;
}

// The picture's rows as they lie in its pixels, for Xlib to send from.
XImage ImageOf(SDL_Surface* picture) {
  XImage image{};
  image.width = picture->w;
  image.height = picture->h;
  image.format = ZPixmap;
  image.data = static_cast<char*>(picture->pixels);
  image.byte_order = LSBFirst;
  image.bitmap_unit = 32;
  image.bitmap_bit_order = LSBFirst;
  image.bitmap_pad = 32;
  image.depth = PictureDepth;
  image.bytes_per_line = picture->pitch;
  image.bits_per_pixel = 32;
  image.red_mask = 0xFF0000ul;
  image.green_mask = 0xFF00ul;
  image.blue_mask = 0xFFul;
  XInitImage(&image);
  return image;
}

void SetScale(int scale) {
  if (scale == server.scale) {
    return;
  }
  XFixed inverse = XDoubleToFixed(1.0 / scale);
  XTransform transform{{{inverse, 0, 0}, {0, inverse, 0}, {0, 0, XDoubleToFixed(1.0)}}};
  XRenderSetPictureTransform(server.display, server.source, &transform);
  server.scale = scale;
}

// One part of the picture: up into the pixmap, then enlarged into place.
void ShowPart(XImage& image, const SDL_Rect& part) {
  XPutImage(server.display, server.pixmap, server.copier, &image, part.x, part.y, part.x, part.y,
            static_cast<unsigned>(part.w), static_cast<unsigned>(part.h));
  int scale = server.scale;
  XRenderComposite(server.display, PictOpSrc, server.source, 0, server.destination, part.x * scale,
                   part.y * scale, 0, 0, server.shown.x + part.x * scale,
                   server.shown.y + part.y * scale, static_cast<unsigned>(part.w * scale),
                   static_cast<unsigned>(part.h * scale));
}

void FillServerBars(const KitSize& window) {
  XRectangle bars[4];
  int count = 0;
  for (const SDL_Rect& bar : KitSdlLetterboxBars(window.width, window.height, server.shown)) {
    if (bar.w > 0 && bar.h > 0) {
      bars[count++] = {static_cast<short>(bar.x), static_cast<short>(bar.y),
                       static_cast<unsigned short>(bar.w), static_cast<unsigned short>(bar.h)};
    }
  }
  XRenderColor black{0, 0, 0, 0xFFFF};
  if (count > 0) {
    XRenderFillRectangles(server.display, PictOpSrc, server.destination, &black, bars, count);
  }
}

// Whether the picture goes whole pixels at a time into a window of this
// size, no larger than the server enlarges exactly.
bool FitsWhole(const SDL_Rect& shown) {
  int scale = shown.w / KitScreenWidth;
  return scale >= 1 && scale <= LargestScale && shown.w == KitScreenWidth * scale &&
         shown.h == KitScreenHeight * scale;
}

}  // namespace

bool KitSdlServerCanShow(SDL_Window* window) { return VerdictFor(window) == Verdict::Server; }

bool KitSdlServerShow(SDL_Surface* picture, SDL_Window* window,
                      const std::vector<KitSdlRect>* parts, SDL_Rect& shown) {
  Verdict verdict = VerdictFor(window);
  if (!server.toSay.empty()) {
    if (KitSdlVerbose()) KitSdlNote(KitNoteKind::Said, server.toSay);
    server.toSay.clear();
  }
  if (verdict != Verdict::Server) {
    return false;
  }
  // The game ends at its next look for events; nothing can be shown.
  if (KitSdlDisplayLost()) {
    shown = server.shown;
    return true;
  }
  int sdlWidth = 0;
  int sdlHeight = 0;
  SDL_GetWindowSizeInPixels(window, &sdlWidth, &sdlHeight);
  XImage image = ImageOf(picture);
  if (parts != nullptr && sdlWidth == server.sdlWidth && sdlHeight == server.sdlHeight) {
    if (server.shown.w == 0) {
      return false;
    }
    for (const KitSdlRect& part : *parts) ShowPart(image, {part.x, part.y, part.w, part.h});
    XFlush(server.display);
    shown = server.shown;
    return true;
  }
  server.sdlWidth = sdlWidth;
  server.sdlHeight = sdlHeight;
  KitSize size;
  SDL_Rect whole =
      KitSdlRealWindowSize(window, size) ? KitSdlLetterbox(size.width, size.height) : SDL_Rect{};
  if (!FitsWhole(whole)) {
    // Shrunk, or enlarged past what the server does exactly: the game's
    // window pixels show it, and hold nothing of this until shown whole.
    server.shown = {};
    return false;
  }
  server.shown = whole;
  SetScale(whole.w / KitScreenWidth);
  FillServerBars(size);
  ShowPart(image, {0, 0, KitScreenWidth, KitScreenHeight});
  XFlush(server.display);
  shown = whole;
  return true;
}

void KitSdlServerForget() { Release(); }
