// Sounds for the SDL2 kit. The game loads none, so releasing them all at
// shut-down has nothing to do.
#include "platform/kit.h"

int KitDeleteAllSounds(int /*keep*/) { return 0; }
