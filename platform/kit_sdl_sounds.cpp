// Sounds for the SDL2 kit. The game loads none, so releasing them all at
// shut-down has nothing to do.
#include "platform/kit.h"
#include "platform/kit_sdl.h"
#include "platform/kit_sdl_parts.h"

int KitDeleteAllSounds(int keep) {
  if (KitSdlTracing()) KitSdlTrace(KitTraceNumbers(__func__, {keep}));
  return 0;
}
