// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/kit_trace.h"

#include <cstdio>

namespace {

std::string Quoted(const char* text) {
  return "\"" + std::string(text != nullptr ? text : "") + "\"";
}

std::string ColourText(KitColourValue colour) {
  return std::to_string((colour >> 16) & 0xFF) + "," + std::to_string((colour >> 8) & 0xFF) + "," +
         std::to_string(colour & 0xFF);
}

std::string Opacity(int transparent) { return transparent != 0 ? "" : " opaque"; }

std::string Failed(bool loaded) { return loaded ? "" : " failed"; }

}  // namespace

// Noting a handle again replaces its entry whole and makes it live, so a handle that is given out
// again is named by its newest path and cell.
void KitTraceNoteImage(KitTraceImages& images, int handle, const char* path, int cell) {
  images[handle] = KitTraceImage{path != nullptr ? path : "", cell, true};
}

// An unknown handle is ignored. A known one keeps its entry, so later lines still name it,
// prefixed "released:".
void KitTraceNoteRelease(KitTraceImages& images, int handle) {
  auto found = images.find(handle);
  if (found != images.end()) found->second.live = false;
}

// Entries are kept, only marked released, so the map still names every handle ever noted.
void KitTraceNoteReleaseAll(KitTraceImages& images) {
  for (auto& [handle, image] : images) image.live = false;
}

// A handle never noted is named by its number. A released sheet cell with path "image/attack.png"
// and cell 2 reads "released:image/attack.png#2". A cell of -1 gets no "#" part.
std::string KitTraceImageName(const KitTraceImages& images, int handle) {
  auto found = images.find(handle);
  if (found == images.end()) return std::to_string(handle);
  const KitTraceImage& image = found->second;
  std::string name = image.live ? "" : "released:";
  name.append(image.path);
  if (image.cell >= 0) name.append("#").append(std::to_string(image.cell));
  return name;
}

// The first entry in KitKeyNames whose code matches wins. Any other key is shown by its low byte
// alone as two upper-case hex digits: 57 gives "0x39", and 0x1FF gives "0xFF". The 8-byte buffer
// holds those four characters and the terminator.
std::string KitTraceKeyName(int scanCode) {
  for (const KitKeyName& key : KitKeyNames) {
    if (key.code == scanCode) return key.name;
  }
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", scanCode & 0xFF);
  return hex;
}

// Each number is preceded by one space, so an empty list gives the name alone, with no trailing
// space.
std::string KitTraceNumbers(const char* name, std::initializer_list<long long> numbers) {
  std::string line = name;
  for (long long number : numbers) line.append(" ").append(std::to_string(number));
  return line;
}

std::string KitTraceSetWindowTitle(const char* title) {
  return "KitSetWindowTitle " + Quoted(title);
}

std::string KitTraceSetOverlay(const char* text) { return "KitSetOverlay " + Quoted(text); }

std::string KitTraceSetFontFace(const char* face, int charset) {
  return "KitSetFontFace " + Quoted(face) + " " + std::to_string(charset);
}

// Entries are walked in index order, so the held keys appear in scan-code order. Any nonzero byte
// counts as held.
std::string KitTraceReadKeyboard(const std::uint8_t keys[256]) {
  std::string line = "KitReadKeyboard";
  for (int k = 0; k < 256; ++k) {
    if (keys[k] != 0) line.append(" ").append(KitTraceKeyName(k));
  }
  return line;
}

// " off" comes before the buttons. Buttons follow in the order of KitPointerButtonNames, each one
// listed when its bits overlap pointer.buttons.
std::string KitTraceReadPointer(const KitPointer& pointer) {
  std::string line =
      "KitReadPointer " + std::to_string(pointer.x) + " " + std::to_string(pointer.y);
  if (!pointer.inside) line.append(" off");
  for (const KitPointerButtonName& button : KitPointerButtonNames) {
    if ((pointer.buttons & button.button) != 0) line.append(" ").append(button.shortName);
  }
  return line;
}

std::string KitTraceLoadImage(const char* path, bool loaded) {
  return "KitLoadImage " + std::string(path != nullptr ? path : "") + Failed(loaded);
}

std::string KitTraceLoadImageSheet(const char* path, int count, int columns, int rows,
                                   int cellWidth, int cellHeight, bool loaded) {
  // The path is joined to the call's name and passed as the name. Five 50-pixel cells in one row
  // give "KitLoadImageSheet path 5 5 1 50 50", then " failed" if the load failed.
  return KitTraceNumbers(("KitLoadImageSheet " + std::string(path != nullptr ? path : "")).c_str(),
                         {count, columns, rows, cellWidth, cellHeight}) +
         Failed(loaded);
}

std::string KitTraceDeleteImage(const KitTraceImages& images, int handle) {
  return "KitDeleteImage " + KitTraceImageName(images, handle);
}

std::string KitTraceDrawImage(const KitTraceImages& images, int x, int y, int handle,
                              int transparent) {
  // An opaque draw reads, for example, "KitDrawImage 10 20 image/title.png opaque".
  return KitTraceNumbers("KitDrawImage", {x, y}) + " " + KitTraceImageName(images, handle) +
         Opacity(transparent);
}

std::string KitTraceDrawImagePart(const KitTraceImages& images, int x, int y, int sourceX,
                                  int sourceY, int width, int height, int handle, int transparent,
                                  int mirrored) {
  // The suffixes always come in the same order: opacity first, then " mirrored".
  return KitTraceNumbers("KitDrawImagePart", {x, y, sourceX, sourceY, width, height}) + " " +
         KitTraceImageName(images, handle) + Opacity(transparent) +
         (mirrored != 0 ? " mirrored" : "");
}

std::string KitTraceDrawText(int x, int y, const char* text, KitColourValue colour,
                             KitColourValue edgeColour) {
  // Both colours go out as decimal triples, the fill first, then the edge.
  return KitTraceNumbers("KitDrawText", {x, y}) + " " + Quoted(text) + " " + ColourText(colour) +
         " " + ColourText(edgeColour);
}

std::string KitTraceDrawTextF(int x, int y, const std::string& text, KitColourValue colour) {
  return KitTraceNumbers("KitDrawTextF", {x, y}) + " " + Quoted(text.c_str()) + " " +
         ColourText(colour);
}

std::string KitTraceLoadSound(const char* path, bool loaded) {
  return "KitLoadSound " + std::string(path != nullptr ? path : "") + Failed(loaded);
}

std::string KitTraceSound(const char* name, const KitTraceSounds& sounds, int handle,
                          std::initializer_list<long long> numbers) {
  // The handle is looked up in the sounds' own map. A sound noted with cell -1 is named by its
  // path alone.
  return KitTraceNumbers((std::string(name) + " " + KitTraceImageName(sounds, handle)).c_str(),
                         numbers);
}
