// kelvaran_window_frames --keys FILE [--renderer auto|gpu|software]
//
// Plays a key script through the real SDL kit in a real X11 window, with
// no frame pacing, and after every frame reads back what the X server
// shows in the window. Prints one line per frame, "frame N presented P
// parts Q digest D": P is 1 when the kit presented that frame anew, Q is 1
// when it drew only the rectangles that changed, D a digest of the
// window's pixels. Run from a folder holding image/ and txt/; with
// KELVARAN_DISPLAY_LIST=off every frame is drawn and presented, which is
// what a run with the display list must look like, frame for frame. The
// renderer taken is named on standard error.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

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

namespace {

constexpr std::uint64_t DigestStart = 0xcbf29ce484222325ull;
constexpr std::uint64_t DigestPrime = 0x100000001b3ull;

struct Options {
  std::string keys;
  KitSdlRendererOption renderer = KitSdlRendererOption::Auto;
};

bool ReadOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--keys") == 0) {
      options.keys = argv[i + 1];
    } else if (std::strcmp(argv[i], "--renderer") != 0 ||
               !KitSdlParseRendererOption(argv[i + 1], options.renderer)) {
      return false;
    }
  }
  return argc % 2 == 1 && !options.keys.empty();
}

// The window's pixels as the X server holds them, row by row; 0 when
// they cannot be read.
std::uint64_t WindowDigest() {
  SDL_Window* window = SDL_RenderGetWindow(KitSdlRenderer());
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    return 0;
  }
  Display* display = info.info.x11.display;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, info.info.x11.window, &attributes) == 0) {
    return 0;
  }
  XImage* image =
      XGetImage(display, info.info.x11.window, 0, 0, static_cast<unsigned>(attributes.width),
                static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) {
    return 0;
  }
  // A million pixels a frame: read the rows as they lie when they are
  // 32-bit pixels, which is what Xvfb gives a 24-bit screen.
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
      digest = (digest ^ (pixel & 0xFFFFFFu)) * DigestPrime;
    }
  }
  XDestroyImage(image);
  return digest;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ReadOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: %s --keys FILE [--renderer auto|gpu|software]\n", argv[0]);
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
  KitSdlSetVerbose(true);
  KitSdlSetPacing(false);
  if (!StartGame(1u)) {
    std::fprintf(stderr, "the game did not start\n");
    EndGame();
    return 1;
  }
  bool running = true;
  int frame = 0;
  while (running && FrameInputLeft()) {
    KitSdlStats before = KitSdlReadStats();
    running = RunFrame();
    KitSdlStats after = KitSdlReadStats();
    ++frame;
    std::printf("frame %d presented %d parts %d digest %016llx\n", frame,
                after.framesPresented > before.framesPresented ? 1 : 0,
                after.framesPresentedInParts > before.framesPresentedInParts ? 1 : 0,
                static_cast<unsigned long long>(WindowDigest()));
  }
  EndGame();
  return 0;
}
