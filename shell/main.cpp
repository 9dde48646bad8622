#include <cstdio>
#include <cstring>

#include "platform/kit_sdl.h"
#include "shell/frame_loop.h"

int main(int argc, char** argv) {
  // --renderer auto|gpu|software and --verbose, for the kit.
  for (int i = 1; i < argc; ++i) {
    KitSdlRendererOption renderer = KitSdlRendererOption::Auto;
    if (std::strcmp(argv[i], "--verbose") == 0) {
      KitSdlSetVerbose(true);
    } else if (std::strcmp(argv[i], "--renderer") != 0) {
      std::fprintf(stderr, "kelvaran: unknown option %s\n", argv[i]);
      return 2;
    } else if (i + 1 < argc && KitSdlParseRendererOption(argv[i + 1], renderer)) {
      KitSdlSetRendererChoice(renderer);
      ++i;
    } else {
      std::fprintf(stderr, "kelvaran: --renderer takes auto, gpu or software\n");
      return 2;
    }
  }
  return RunGame();
}
