// SPDX-License-Identifier: GPL-3.0-or-later
// What the SDL2 kit asks of X11 itself (kit_sdl_x11.cpp), past SDL; on
// another video driver, nothing, and the answers SDL alone would give.
// Xlib's headers stay in that file, for their macros.
#pragma once

#include <csetjmp>
#include <string>

#include "platform/kit_host.h"

struct SDL_Window;
union SDL_Event;

// The watch for the display lost and the window destroyed by another
// program (an X event SDL passes on as a system event, or an error on a
// call for it), from once the window is open; the display's name.
void KitSdlWatchDisplay(SDL_Window* window);
bool KitSdlDisplayLost();
bool KitSdlWindowDestroyed();
void KitSdlNoteSystemEvent(const SDL_Event& event);
std::string KitSdlDisplayName();
void KitSdlStopWatchingDisplay();
// KitEnd takes the window down between these two: if the display is lost
// meanwhile, Xlib's end goes back to the sigsetjmp on the buffer returned,
// as SDL would otherwise wait on it for ever. Then, before SDL quits, the
// errors the window's end drew are taken and SDL's handler is put back.
sigjmp_buf& KitSdlArmTeardownEscape();
void KitSdlDisarmTeardownEscape();
void KitSdlStopTrappingWindowErrors();
// Just before SDL destroys the window: one another program destroyed
// already is taken down without waiting on the X server for it.
void KitSdlBeforeWindowGoes();
// The window's size as the X server has it; false on another video
// driver, or once the display is lost.
bool KitSdlRealWindowSize(SDL_Window* window, KitSize& size);
// The X server, asked on a connection of the kit's own: its make, depth
// and the extensions OpenGL reaches a GPU through, as one line.
std::string KitSdlX11ServerFacts();
// Before a window without OpenGL opens: on an X11 screen whose default
// visual SDL cannot show software frames in (30 bits), one it can.
void KitSdlChooseWindowVisual();
// Whether X11 has an event for the window; true for any other video
// driver, as the kit cannot tell. Thorough after Xlib waited for a reply
// (a frame shown), which may have read events in along with it.
bool KitSdlX11EventsWaiting(SDL_Window* window, bool thorough);
// The window goes: its connection is asked about no more.
void KitSdlX11Forget();
