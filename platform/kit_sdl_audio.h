// SPDX-License-Identifier: GPL-3.0-or-later
// The sound device and the player's say over it (kit_sdl_audio.cpp).
#pragma once

struct SDL_KeyboardEvent;

// The first call after KitInit (the first sound, loaded before the frame
// loop) opens the device, off the main thread, and waits
// KitSdlAudioOpenLimitMs for it at most. True when a device plays; what
// the first call found holds until KitEnd.
bool KitSdlAudioReady();
// At KitEnd, the sounds released first. False when the device is still
// opening past its limit: SDL must then be left as it is, not quit.
bool KitSdlStopAudio();
// The player's volume over a sound's own, 0 to 100: the effects' or the
// music's, and 0 while muted.
int KitSdlPlayerVolume(bool music);
// M switches sound off and on, in every scene and while watching. The game
// still reads the key, as it reads any other it has no use for.
void KitSdlHandleMuteKey(const SDL_KeyboardEvent& key);
