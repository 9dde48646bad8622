// SPDX-License-Identifier: GPL-3.0-or-later
// kelvaran_window_frames --keys FILE [--renderer auto|gpu|software]
//                        [--scaling fit|integer] [--window WIDTHxHEIGHT]
//
// Plays a key script through the real SDL kit in a real X11 window, with
// no frame pacing, and after every frame reads back what the X server
// shows in the window. Prints one line per frame, "frame N presented P
// parts Q digest D enlarged E": P is 1 when the kit presented that frame
// anew, Q is 1 when it drew only the rectangles that changed, D a digest
// of the window's pixels, E 1 when those are the back buffer as the
// scaling shows it, by the plainest rule (tests/shown_picture.h): exactly
// drawn in software, within the GPU's rounding otherwise. Run from a
// folder holding image/ and txt/; with KELVARAN_DISPLAY_LIST=off every
// frame is drawn and presented, which is what a run with the display list
// must look like, frame for frame. The renderer taken, and the window's
// size, are named on standard error. The window opens at the size given,
// or the kit's first size.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/kit_sdl.h"
#include "shell/frame_loop.h"
#include "shell/input_source.h"
#include "shell/key_script.h"
#include "tests/shown_picture.h"

namespace {

constexpr std::uint64_t DigestStart = 0xcbf29ce484222325ull;
constexpr std::uint64_t DigestPrime = 0x100000001b3ull;
// The most a channel may be off where the GPU scales smoothly: its
// filtering rounds otherwise than the rule.
constexpr int GpuRounding = 8;

struct Options {
  std::string keys;
  KitSdlRendererOption renderer = KitSdlRendererOption::Auto;
  KitWindowChoices window;
};

bool ReadOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string value = argv[i + 1];
    KitSize size;
    if (std::strcmp(argv[i], "--keys") == 0) {
      options.keys = value;
    } else if (std::strcmp(argv[i], "--scaling") == 0 && (value == "fit" || value == "integer")) {
      options.window.scaling = value;
    } else if (std::strcmp(argv[i], "--window") == 0 &&
               std::sscanf(value.c_str(), "%dx%d", &size.width, &size.height) == 2) {
      options.window.windowSize = size;
    } else if (std::strcmp(argv[i], "--renderer") != 0 ||
               !KitSdlParseRendererOption(argv[i + 1], options.renderer)) {
      return false;
    }
  }
  return argc % 2 == 1 && !options.keys.empty();
}

KitSdlScaling scaling = KitSdlScaling::Fit;

std::uint64_t AddToDigest(std::uint64_t digest, std::uint32_t pixel) {
  return (digest ^ (pixel & 0xFFFFFFu)) * DigestPrime;
}

// Whether the window's pixels are the back buffer as the scaling shows
// it, exactly drawn in software, within the GPU's rounding otherwise.
bool ShowsBackBuffer(const std::vector<std::uint32_t>& window, int width, int height) {
  static std::vector<std::uint32_t> back(std::size_t{KitScreenWidth} * KitScreenHeight);
  if (SDL_RenderReadPixels(KitSdlRenderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, back.data(),
                           KitScreenWidth * 4) != 0) {
    return false;
  }
  for (std::uint32_t& pixel : back) pixel &= 0xFFFFFFu;
  bool software = SDL_RenderGetWindow(KitSdlRenderer()) == nullptr;
  return MostDifference(window, ShownPicture(back, {width, height}, scaling)) <=
         (software ? 0 : GpuRounding);
}

struct Seen {
  std::uint64_t digest = 0;
  bool enlarged = false;
  int width = 0;
  int height = 0;
};

// Millions of pixels a frame come through shared memory fifty times as
// fast as over the X connection, where Xvfb takes a third of a second
// for a window three times the picture's size.
struct SharedImage {
  Display* display = nullptr;
  XImage* image = nullptr;
  XShmSegmentInfo segment{};
};

SharedImage shared;

void ReleaseSharedImage() {
  if (shared.image != nullptr) {
    XShmDetach(shared.display, &shared.segment);
    XDestroyImage(shared.image);
    shmdt(shared.segment.shmaddr);
  }
  shared = SharedImage{};
}

// The shared image, made anew for a window of another size; null where
// the X server shares no memory.
XImage* SharedImageFor(Display* display, const XWindowAttributes& window) {
  if (shared.image != nullptr && shared.display == display && shared.image->width == window.width &&
      shared.image->height == window.height && shared.image->depth == window.depth) {
    return shared.image;
  }
  ReleaseSharedImage();
  if (XShmQueryExtension(display) == False) {
    return nullptr;
  }
  XImage* image = XShmCreateImage(
      display, window.visual, static_cast<unsigned>(window.depth), ZPixmap, nullptr,
      &shared.segment, static_cast<unsigned>(window.width), static_cast<unsigned>(window.height));
  if (image == nullptr) {
    return nullptr;
  }
  shared.segment.shmid =
      shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * image->height,
             IPC_CREAT | 0600);
  void* memory = shared.segment.shmid >= 0 ? shmat(shared.segment.shmid, nullptr, 0) : nullptr;
  if (memory == nullptr || memory == reinterpret_cast<void*>(-1)) {
    XDestroyImage(image);
    return nullptr;
  }
  shared.segment.shmaddr = image->data = static_cast<char*>(memory);
  shared.segment.readOnly = False;
  bool attached = XShmAttach(display, &shared.segment) != False;
  XSync(display, False);
  // Gone once both sides let go of it, even if the program is killed.
  shmctl(shared.segment.shmid, IPC_RMID, nullptr);
  shared.display = display;
  shared.image = image;
  if (!attached) {
    ReleaseSharedImage();
  }
  return shared.image;
}

// The window's pixels as the X server holds them, row by row, and what
// they should be; digests of 0 when they cannot be read.
Seen WindowDigest() {
  Seen seen;
  SDL_Window* window = KitSdlWindow();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    return seen;
  }
  Display* display = info.info.x11.display;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, info.info.x11.window, &attributes) == 0) {
    return seen;
  }
  XImage* image = SharedImageFor(display, attributes);
  bool own = image == nullptr ||
             XShmGetImage(display, info.info.x11.window, image, 0, 0, AllPlanes) == False;
  if (own) {
    image = XGetImage(display, info.info.x11.window, 0, 0, static_cast<unsigned>(attributes.width),
                      static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  }
  if (image == nullptr) {
    return seen;
  }
  // A million pixels a frame: read the rows as they lie when they are
  // 32-bit pixels, which is what Xvfb gives a 24-bit screen.
  static std::vector<std::uint32_t> pixels;
  pixels.resize(static_cast<std::size_t>(image->width) * image->height);
  std::uint64_t digest = DigestStart;
  bool plain = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
  for (int y = 0; y < image->height; ++y) {
    const char* row = image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line;
    for (int x = 0; x < image->width; ++x) {
      std::uint32_t pixel;
      if (plain) {
        std::memcpy(&pixel, row + 4 * x, sizeof pixel);
      } else {
        pixel = static_cast<std::uint32_t>(XGetPixel(image, x, y));
      }
      pixel &= 0xFFFFFFu;
      pixels[static_cast<std::size_t>(y) * image->width + x] = pixel;
      digest = AddToDigest(digest, pixel);
    }
  }
  // A window that shows what it showed a frame ago shows the same back
  // buffer: the kit draws it only to show it.
  static Seen last;
  bool same = digest == last.digest && image->width == last.width && image->height == last.height;
  seen = {digest, same ? last.enlarged : ShowsBackBuffer(pixels, image->width, image->height),
          image->width, image->height};
  last = seen;
  if (own) XDestroyImage(image);
  return seen;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ReadOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: %s --keys FILE [--renderer auto|gpu|software] [--scaling fit|integer] "
                 "[--window WIDTHxHEIGHT]\n",
                 argv[0]);
    return 2;
  }
  std::ifstream file(options.keys);
  std::string error = "cannot be read";
  if (!file || !CheckKeyScript(file, error)) {
    std::fprintf(stderr, "%s: %s\n", options.keys.c_str(), error.c_str());
    return 2;
  }
  UseRecordedInput(file, false);
  KitSdlSetRendererChoice(options.renderer);
  KitHandWindowChoices(options.window);
  if (options.window.scaling == "integer") scaling = KitSdlScaling::Integer;
  KitSdlSetVerbose(true);
  KitSdlSetPacing(false);
  if (!StartGame(1u)) {
    std::fprintf(stderr, "the game did not start\n");
    EndGame();
    return 1;
  }
  bool running = true;
  int frame = 0;
  Seen first = WindowDigest();
  std::fprintf(stderr, "window %dx%d\n", first.width, first.height);
  while (running && FrameInputLeft()) {
    KitSdlStats before = KitSdlReadStats();
    running = RunFrame();
    KitSdlStats after = KitSdlReadStats();
    ++frame;
    Seen seen = WindowDigest();
    std::printf("frame %d presented %d parts %d digest %016llx enlarged %d\n", frame,
                after.framesPresented > before.framesPresented ? 1 : 0,
                after.framesPresentedInParts > before.framesPresentedInParts ? 1 : 0,
                static_cast<unsigned long long>(seen.digest),
                seen.digest != 0 && seen.enlarged ? 1 : 0);
  }
  ReleaseSharedImage();
  EndGame();
  return 0;
}
