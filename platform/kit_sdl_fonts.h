// SPDX-License-Identifier: GPL-3.0-or-later
// Fonts (kit_sdl_fonts.cpp): the file and face index fontconfig gives for
// a face name, chosen to show the text sample handed down, and release of
// fontconfig at KitEnd.
#pragma once

#include <string>

struct KitSdlFontLocation {
  std::string file;
  int index = 0;
};
// False when no installed font can show even the least of the sample. A
// font that shows only that much serves when no other can, with a note.
bool KitSdlFindFont(const std::string& face, KitSdlFontLocation& found);
void KitSdlReleaseFonts();
