// SPDX-License-Identifier: GPL-3.0-or-later
// The game kit: window, frame presentation, keyboard, images, text and sound.
// Game code includes this header and nothing else from the platform.
// One implementation is linked in: kit_sdl.cpp for the real window,
// kit_record.cpp for tests and the replay runner.
#pragma once

#include <cstdint>

// Colour value made by KitColour: 0x00RRGGBB.
using KitColourValue = std::uint32_t;

// Handle given for a load that failed; drawing it draws nothing.
constexpr int KitInvalidHandle = -1;
// KitSetDrawTargetBack's argument for the hidden back buffer.
constexpr int KitBackBuffer = -2;
// KitSetBlend modes.
constexpr int KitBlendNone = 0;
constexpr int KitBlendAlpha = 1;
// KitSetFontType: antialiased glyphs with a one-pixel edge.
constexpr int KitFontAntialiasEdge = 3;
// KitSetFontFace: the kit's default character set.
constexpr int KitDefaultCharset = -1;

// Keys, by their PC set-1 scan codes: the index into KitReadKeyboard's
// array. These are the keys the game reads, and the names key scripts and
// traces give them.
constexpr int KitKeyEscape = 0x01;
constexpr int KitKeyZ = 0x2C;
constexpr int KitKeyX = 0x2D;
constexpr int KitKeyUp = 0xC8;
constexpr int KitKeyDown = 0xD0;
constexpr int KitKeyLeft = 0xCB;
constexpr int KitKeyRight = 0xCD;
// Not the designed game's keys: C goes on with a battle left unfinished on
// the title and puts up the danger zone in a battle; Tab hurries.
constexpr int KitKeyC = 0x2E;
constexpr int KitKeyTab = 0x0F;

struct KitKeyName {
  int code;
  const char* name;
};
// The keys a recording keeps: those that change what a frame draws. Tab
// does not (it only hurries frames along), so it is not among them.
constexpr KitKeyName KitKeyNames[] = {
    {KitKeyZ, "Z"},       {KitKeyX, "X"},         {KitKeyUp, "Up"},         {KitKeyDown, "Down"},
    {KitKeyLeft, "Left"}, {KitKeyRight, "Right"}, {KitKeyEscape, "Escape"}, {KitKeyC, "C"},
};

// Logical screen size; the game never sees any other.
constexpr int KitScreenWidth = 640;
constexpr int KitScreenHeight = 480;

// Mouse buttons, as bits of KitPointer::buttons.
constexpr std::uint8_t KitPointerLeft = 1;
constexpr std::uint8_t KitPointerRight = 2;

struct KitPointerButtonName {
  std::uint8_t button;
  // In key scripts.
  const char* name;
  // In traces.
  const char* shortName;
};
constexpr KitPointerButtonName KitPointerButtonNames[] = {
    {KitPointerLeft, "MouseLeft", "L"},
    {KitPointerRight, "MouseRight", "R"},
};

// The mouse as it stands in one frame. The position is in the 640 x 480
// logical screen, whatever the window's size; inside is false when the
// pointer is off the game's picture (on a black bar, outside the window,
// or not seen yet), and the position is then (-1, -1).
struct KitPointer {
  int x = -1;
  int y = -1;
  bool inside = false;
  std::uint8_t buttons = 0;
};

constexpr bool KitPointOnScreen(int x, int y) {
  return x >= 0 && y >= 0 && x < KitScreenWidth && y < KitScreenHeight;
}

int KitSetLogOutput(int enabled);
int KitSetWindowTitle(const char* title);
int ChangeWindowMode(int windowed);
int KitInit();
int KitSetDrawTargetBack(int target);

// Shows the back buffer, paced to 60 frames a second. 0 = success.
int KitFlip();
// 0 = go on, -1 once the window has been closed.
int KitProcessMessages();
// The back buffer becomes black. 0 = success.
int KitClearScreen();
// One byte per PC set-1 scan code: 1 while the key is held, else 0.
int KitReadKeyboard(std::uint8_t keys[256]);
// The pointer of this frame, read right after the keyboard. A button
// pressed and let go since the last read counts as held. 0 = success.
int KitReadPointer(KitPointer* pointer);

int KitLoadImage(const char* path);
// Cuts the file into count equal cells, row by row; handles[k] is cell k.
// Every handle is KitInvalidHandle when the load fails. Returns 0 or -1.
int KitLoadImageSheet(const char* path, int count, int columns, int rows, int cellWidth,
                      int cellHeight, int* handles);
int KitDeleteImage(int handle);
int KitDeleteAllSounds(int keep);
int KitDeleteAllImages(int keep);

// Sounds: WAV files, each with a voice of its own, so that playing one
// again starts it over rather than adding to it. One sound at a time is
// the music, looped. The player's volumes and mute, which the kit keeps,
// come on top of the game's levels. Without a sound device every call
// still succeeds, and nothing is heard.
// A handle, or KitInvalidHandle when the file cannot be read as a sound.
int KitLoadSound(const char* path);
// The sound's own level wherever it plays, 0 to 100 (held within); 100 as loaded.
int KitSetSoundVolume(int handle, int volume);
// Plays the sound once, from its start, over whatever else plays.
int KitPlaySound(int handle);
// Plays the sound as the music, looped, in place of any music playing.
int KitPlayMusic(int handle);
int KitStopMusic();
// 1 holds the music where it is; 0 lets it go on from there.
int KitPauseMusic(int paused);

int KitDrawImage(int x, int y, int handle, int transparent);
int KitDrawImagePart(int x, int y, int sourceX, int sourceY, int width, int height, int handle,
                     int transparent, int mirrored);
int KitDrawText(int x, int y, const char* text, KitColourValue colour, KitColourValue edgeColour);
// printf-style; the edge is black.
int KitDrawTextF(int x, int y, KitColourValue colour, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// KitBlendAlpha draws at opacity parameter/255 (held within 0..255) until
// KitBlendNone switches it off.
int KitSetBlend(int mode, int parameter);
KitColourValue KitColour(int red, int green, int blue);

// Unseen (1), frames are played but neither drawn, presented nor paced,
// and every draw does nothing: a battle brought back by playing its frames
// again, which the player need not watch. 0 shows frames again, the next
// one whole.
int KitSetUnseen(int unseen);
// A line the kit shows in the screen's top right corner over every frame
// until changed, drawn after the game's own drawing and in none of its
// calls: what the player is looking at ("a replay"). Empty shows nothing.
int KitSetOverlay(const char* text);

int KitSetFontType(int type);
int KitSetFontFace(const char* face, int charset);
int KitSetFontSize(int size);

int KitEnd();
