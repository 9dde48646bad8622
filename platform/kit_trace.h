// SPDX-License-Identifier: GPL-3.0-or-later
// Kit calls as text, one line each: the operation's name, then its
// arguments. The recording kit logs these lines, and the SDL2 kit writes
// the same ones when asked (KELVARAN_KIT_TRACE), so a game played in the
// window can be compared call for call with its replay.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <unordered_map>

#include "platform/kit.h"

// What a line calls an image handle: the file it came from, and the cell
// of a sheet.
struct KitTraceImage {
  std::string path;
  // -1 for a whole image.
  int cell = -1;
  bool live = true;
};
// By handle.
using KitTraceImages = std::unordered_map<int, KitTraceImage>;
// Sounds are named as whole images are, by their files, from handles of
// their own.
using KitTraceSounds = KitTraceImages;

// cell is -1 for a whole image.
void KitTraceNoteImage(KitTraceImages& images, int handle, const char* path, int cell);
void KitTraceNoteRelease(KitTraceImages& images, int handle);
void KitTraceNoteReleaseAll(KitTraceImages& images);
// "image/attack.png#2", "released:image/title.png"; the number of a
// handle never given out.
std::string KitTraceImageName(const KitTraceImages& images, int handle);

// "Z", "Up", ...; other keys in hex, "0x39".
std::string KitTraceKeyName(int scanCode);

// A call whose arguments are all numbers: "KitSetBlend 1 128". Kits pass
// their own function's name.
std::string KitTraceNumbers(const char* name, std::initializer_list<long long> numbers = {});
std::string KitTraceSetWindowTitle(const char* title);
std::string KitTraceSetFontFace(const char* face, int charset);
std::string KitTraceSetOverlay(const char* text);
// The keys held, by name.
std::string KitTraceReadKeyboard(const std::uint8_t keys[256]);
// Where the pointer is, " off" when off the picture, and the buttons held.
std::string KitTraceReadPointer(const KitPointer& pointer);
std::string KitTraceLoadImage(const char* path, bool loaded);
std::string KitTraceLoadImageSheet(const char* path, int count, int columns, int rows,
                                   int cellWidth, int cellHeight, bool loaded);
std::string KitTraceDeleteImage(const KitTraceImages& images, int handle);
std::string KitTraceDrawImage(const KitTraceImages& images, int x, int y, int handle,
                              int transparent);
std::string KitTraceDrawImagePart(const KitTraceImages& images, int x, int y, int sourceX,
                                  int sourceY, int width, int height, int handle, int transparent,
                                  int mirrored);
std::string KitTraceDrawText(int x, int y, const char* text, KitColourValue colour,
                             KitColourValue edgeColour);
// The text as formatted.
std::string KitTraceDrawTextF(int x, int y, const std::string& text, KitColourValue colour);
std::string KitTraceLoadSound(const char* path, bool loaded);
// A call on a sound, with its numbers after: "KitSetSoundVolume sound/step.wav 40".
std::string KitTraceSound(const char* name, const KitTraceSounds& sounds, int handle,
                          std::initializer_list<long long> numbers = {});
