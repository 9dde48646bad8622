// SPDX-License-Identifier: GPL-3.0-or-later
// One call of every kit operation, and the line each gives: the recording
// kit logs these lines and the SDL2 kit's trace must write the same, or a
// game in the window could not be compared with its replay. Run from a
// folder holding image/title.png, image/attack.png and sound/step.wav.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/kit.h"

// Calls are paired one to one, in order, with EveryKindOfKitCallLines. Changing, adding or
// reordering a call here means editing the same place in that list.
inline void MakeEveryKindOfKitCall() {
  KitSetLogOutput(0);
  KitSetWindowTitle("Kelvaran");
  ChangeWindowMode(1);
  KitInit();
  KitSetDrawTargetBack(KitBackBuffer);
  KitSetFontType(KitFontAntialiasEdge);
  KitSetFontFace("ＭＳ 明朝", KitDefaultCharset);
  KitSetFontSize(20);
  int title = KitLoadImage("image/title.png");
  // A load that fails logs "failed", and its handle later logs as -1 wherever it is used.
  int missing = KitLoadImage("image/none.png");
  int cells[5];
  // Each of the five cells logs as the file name with "#" and its index, so cells[2] becomes
  // image/attack.png#2.
  KitLoadImageSheet("image/attack.png", 5, 5, 1, 50, 50, cells);
  int step = KitLoadSound("sound/step.wav");
  // Playing the failed sound logs -1 instead of a file name.
  int silence = KitLoadSound("sound/none.wav");
  KitSetSoundVolume(step, 40);
  KitPlaySound(step);
  KitPlaySound(silence);
  KitPlayMusic(step);
  KitPauseMusic(1);
  KitPauseMusic(0);
  KitStopMusic();
  KitProcessMessages();
  KitClearScreen();
  std::uint8_t keys[256];
  KitReadKeyboard(keys);
  KitPointer pointer;
  // A pointer that was never placed logs as -1 -1 off.
  KitReadPointer(&pointer);
  // A last argument of 1 adds nothing to the line, while 0 adds "opaque".
  KitDrawImage(0, 0, title, 1);
  KitDrawImage(1, 2, missing, 0);
  // A final argument of 1 adds "mirrored" to the line.
  KitDrawImagePart(3, 4, 5, 6, 7, 8, cells[2], 0, 1);
  KitSetBlend(KitBlendAlpha, 128);
  // Channels outside 0 to 255 are logged as they were given. Every KitColour call is logged,
  // including the one nested in the KitDrawTextF call below, which comes before that call's own
  // line.
  KitColour(255, 300, -1);
  KitColourValue colour = KitColour(1, 2, 3);
  KitColourValue edge = KitColour(0, 0, 0);
  // Colours inside a text line are written as r,g,b triples.
  KitDrawText(5, 6, "待機", colour, edge);
  // The format is applied before logging, so the line holds "50/55" rather than the pattern.
  KitDrawTextF(7, 8, KitColour(9, 9, 9), "%d/%d", 50, 55);
  KitSetBlend(KitBlendNone, 0);
  KitSetUnseen(1);
  KitSetUnseen(0);
  KitSetOverlay("a replay");
  KitFlip();
  // A deleted handle still logs when used, with a "released:" prefix.
  KitDeleteImage(cells[2]);
  KitDrawImage(0, 0, cells[2], 1);
  // Deleting all sounds releases step, and deleting all images releases title, which is why both
  // later log as released.
  KitDeleteAllSounds(0);
  KitPlaySound(step);
  KitDeleteAllImages(0);
  KitDrawImage(0, 0, title, 1);
  KitEnd();
}

// Kept in the same order as the calls above, this list is what both the recording kit and the SDL2
// kit's trace must produce.
inline const std::vector<std::string> EveryKindOfKitCallLines = {
    "KitSetLogOutput 0",
    "KitSetWindowTitle \"Kelvaran\"",
    "ChangeWindowMode 1",
    "KitInit",
    "KitSetDrawTargetBack -2",
    "KitSetFontType 3",
    "KitSetFontFace \"ＭＳ 明朝\" -1",
    "KitSetFontSize 20",
    "KitLoadImage image/title.png",
    "KitLoadImage image/none.png failed",
    "KitLoadImageSheet image/attack.png 5 5 1 50 50",
    "KitLoadSound sound/step.wav",
    "KitLoadSound sound/none.wav failed",
    "KitSetSoundVolume sound/step.wav 40",
    "KitPlaySound sound/step.wav",
    "KitPlaySound -1",
    "KitPlayMusic sound/step.wav",
    "KitPauseMusic 1",
    "KitPauseMusic 0",
    "KitStopMusic",
    "KitProcessMessages",
    "KitClearScreen",
    "KitReadKeyboard",
    "KitReadPointer -1 -1 off",
    "KitDrawImage 0 0 image/title.png",
    "KitDrawImage 1 2 -1 opaque",
    "KitDrawImagePart 3 4 5 6 7 8 image/attack.png#2 opaque mirrored",
    "KitSetBlend 1 128",
    "KitColour 255 300 -1",
    "KitColour 1 2 3",
    "KitColour 0 0 0",
    "KitDrawText 5 6 \"待機\" 1,2,3 0,0,0",
    "KitColour 9 9 9",
    "KitDrawTextF 7 8 \"50/55\" 9,9,9",
    "KitSetBlend 0 0",
    "KitSetUnseen 1",
    "KitSetUnseen 0",
    "KitSetOverlay \"a replay\"",
    "KitFlip",
    "KitDeleteImage image/attack.png#2",
    "KitDrawImage 0 0 released:image/attack.png#2",
    "KitDeleteAllSounds 0",
    "KitPlaySound released:sound/step.wav",
    "KitDeleteAllImages 0",
    "KitDrawImage 0 0 released:image/title.png",
    "KitEnd",
};
