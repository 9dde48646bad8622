// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL2 kit's pictures: loading, sheets, handles, the decode cache,
// drawing with transparency, blending and parts, and bad files warned about.
#include "tests/kit_sdl_fixture.h"

namespace {

// Loading the same file twice still yields two separate handles; later tests show such handles can
// share one decoded texture while being released independently.
TEST_F(KitSdlTest, LoadGivesDistinctHandles) {
  std::string path = WriteSolidPng("solid.png", 8, 8, Red);
  int first = KitLoadImage(path.c_str());
  int second = KitLoadImage(path.c_str());
  EXPECT_GE(first, 0);
  EXPECT_GE(second, 0);
  EXPECT_NE(first, second);
}

// Every bad path must fail both as a single picture and as a sheet. A failed sheet must overwrite
// each requested slot with the invalid handle, so no slot keeps a stale value.
TEST_F(KitSdlTest, BadFilesGiveInvalidHandle) {
  // A noisy picture compresses poorly, so the file is long enough to be cut in half or altered in
  // the middle. The channel products simply wrap in eight bits.
  std::string good = WritePng("noise.png", 64, 64, [](int x, int y) {
    return Rgba{static_cast<std::uint8_t>(x * 37 + y * 11), static_cast<std::uint8_t>(x * y),
                static_cast<std::uint8_t>(y), 255};
  });
  std::vector<unsigned char> bytes = ReadBytes(good);
  ASSERT_GT(bytes.size(), 100u);
  std::vector<unsigned char> half(bytes.begin(), bytes.begin() + bytes.size() / 2);
  // The first 33 bytes are the 8-byte signature plus the header chunk: 12 bytes of length, type
  // and checksum around 13 bytes of data. The pixel data is therefore missing entirely.
  std::vector<unsigned char> headOnly(bytes.begin(), bytes.begin() + 33);
  // The closing chunk has no data, so it is exactly 12 bytes; dropping them leaves a file that
  // stops right after its image data.
  std::vector<unsigned char> noEnd(bytes.begin(), bytes.end() - 12);
  std::vector<unsigned char> scrambled = bytes;
  // Thirty bytes well past the header are altered, so the damage lands in or around the image data
  // rather than in the header.
  for (std::size_t at = 60; at < 90; ++at) {
    scrambled[at] ^= 0x5A;
  }
  std::string text = "this is not a picture\n";

  // The cases cover a missing file, a non-PNG, an empty file, three truncations, altered data,
  // sizes of zero or beyond the limit, and a folder path. The two 8193-pixel files are real,
  // well-formed PNGs that are rejected only for their size.
  const std::string bad[] = {
      (TempFolder() / "missing.png").string(),
      WriteBytes("text.png", {text.begin(), text.end()}),
      WriteBytes("empty.png", {}),
      WriteBytes("half.png", half),
      WriteBytes("head_only.png", headOnly),
      WriteBytes("no_end.png", noEnd),
      WriteBytes("scrambled.png", scrambled),
      WriteBytes("zero_width.png", PngHeaderClaiming(0, 10)),
      WriteBytes("huge.png", PngHeaderClaiming(100000, 100000)),
      WriteSolidPng("too_wide.png", 8193, 1, Red),
      WriteSolidPng("too_tall.png", 1, 8193, Red),
      WriteBytes("huge_whole.png", WholePngClaiming(100000, 100000, {0x78, 0x9C, 0x03, 0x00})),
      // Checksums that hold over image data that does not: the decoder's own
      // errors must end in an invalid handle too.
      WriteBytes("bad_stream.png", WholePngClaiming(8, 8, {0x12, 0x34, 0x56, 0x78, 0x9A})),
      WriteBytes("short_data.png",
                 WholePngClaiming(8, 8, {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01})),
      TempFolder().string(),
  };
  for (const std::string& path : bad) {
    EXPECT_EQ(KitLoadImage(path.c_str()), KitInvalidHandle) << path;
    // The slots are filled with 7 beforehand, so any slot the failed call leaves untouched shows
    // up as 7 instead of the invalid handle.
    int handles[4] = {7, 7, 7, 7};
    EXPECT_EQ(KitLoadImageSheet(path.c_str(), 4, 2, 2, 1, 1, handles), -1);
    for (int handle : handles) {
      EXPECT_EQ(handle, KitInvalidHandle) << path;
    }
  }
  EXPECT_EQ(KitLoadImage(nullptr), KitInvalidHandle);
  // After all the failures, one good load must leave exactly one live texture; a failed load that
  // leaked a texture would raise this count.
  EXPECT_GE(KitLoadImage(good.c_str()), 0);
  EXPECT_EQ(KitSdlReadStats().liveImageTextures, 1);
}

TEST_F(KitSdlTest, SheetIsCutRowByRow) {
  const int colours[6] = {Red, Green, Blue, White, 0x808080, 0xFFFF00};
  // The sheet is 12 by 8 pixels: three 4-pixel cells across, two down. Pixel (5,6) lies in row 1,
  // column 1, so it takes colour index 1*3+1 = 4, grey.
  std::string path = WritePng("sheet.png", 3 * 4, 2 * 4,
                              [&](int x, int y) { return Opaque(colours[(y / 4) * 3 + x / 4]); });
  int handles[6];
  ASSERT_EQ(KitLoadImageSheet(path.c_str(), 6, 3, 2, 4, 4, handles), 0);
  for (int cell = 0; cell < 6; ++cell) {
    ASSERT_GE(handles[cell], 0);
    int x = 20 * cell;
    // Each cell is drawn 20 pixels from the last. The checks cover its first and last pixel, then
    // one pixel past its right edge and one below it, to prove the cell is cut to exactly 4 by 4.
    EXPECT_EQ(KitDrawImage(x, 10, handles[cell], 1), 0);
    EXPECT_EQ(Pixel(x, 10), colours[cell]) << "cell " << cell;
    EXPECT_EQ(Pixel(x + 3, 13), colours[cell]) << "cell " << cell;
    EXPECT_EQ(Pixel(x + 4, 10), Black) << "cell " << cell;
    EXPECT_EQ(Pixel(x, 14), Black) << "cell " << cell;
  }
  // A released cell leaves its neighbours drawable.
  EXPECT_EQ(KitDeleteImage(handles[0]), 0);
  // Cells of one sheet share a texture, so releasing cell 0 must only invalidate that handle; cell
  // 1 still draws green.
  EXPECT_EQ(KitDrawImage(200, 100, handles[0], 1), -1);
  EXPECT_EQ(Pixel(200, 100), Black);
  EXPECT_EQ(KitDrawImage(200, 100, handles[1], 1), 0);
  EXPECT_EQ(Pixel(200, 100), Green);
}

TEST_F(KitSdlTest, SheetFailsWhenCellsDoNotFit) {
  std::string path = WriteSolidPng("small_sheet.png", 8, 8, Red);
  int handles[6] = {1, 2, 3, 4, 5, 6};
  // An 8-by-8 image holds a 2-by-2 grid of 4-pixel cells. Asking for five cells exceeds the grid's
  // four, and the five slots are still set invalid.
  EXPECT_EQ(KitLoadImageSheet(path.c_str(), 5, 2, 2, 4, 4, handles), -1);
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(handles[k], KitInvalidHandle);
  }
  // The next three calls fail for different reasons: 5-pixel cells need 10 columns, a height of 0
  // is rejected, and three 4-pixel columns need 12.
  EXPECT_EQ(KitLoadImageSheet(path.c_str(), 4, 2, 2, 5, 4, handles), -1);
  EXPECT_EQ(KitLoadImageSheet(path.c_str(), 4, 2, 2, 4, 0, handles), -1);
  EXPECT_EQ(KitLoadImageSheet(path.c_str(), 6, 3, 2, 4, 4, handles), -1);
  for (int handle : handles) {
    EXPECT_EQ(handle, KitInvalidHandle);
  }
  // None of the failed sheets leaves a texture behind.
  EXPECT_EQ(KitSdlReadStats().liveImageTextures, 0);
  EXPECT_EQ(KitLoadImageSheet(path.c_str(), 3, 2, 2, 4, 4, handles), 0);
  EXPECT_GE(handles[2], 0);
  // Slot 3 was set invalid by the failures above, and loading three cells from a grid of four
  // leaves it that way.
  EXPECT_EQ(handles[3], KitInvalidHandle);
}

TEST_F(KitSdlTest, ReleasedAndUnknownHandlesDrawNothing) {
  std::string path = WriteSolidPng("released.png", 4, 4, White);
  int handle = KitLoadImage(path.c_str());
  ASSERT_GE(handle, 0);
  EXPECT_EQ(KitDeleteImage(handle), 0);
  // A second release of the same handle fails, as does drawing from it, whether whole or in part.
  EXPECT_EQ(KitDeleteImage(handle), -1);
  EXPECT_EQ(KitDrawImage(0, 0, handle, 1), -1);
  EXPECT_EQ(KitDrawImagePart(0, 0, 0, 0, 4, 4, handle, 1, 0), -1);
  EXPECT_EQ(KitDrawImage(0, 0, KitInvalidHandle, 1), -1);
  EXPECT_EQ(KitDrawImage(0, 0, 123456, 1), -1);
  EXPECT_EQ(Pixel(0, 0), Black);
  // Handles are never handed out again.
  int again = KitLoadImage(path.c_str());
  // A new load of the same file gets a fresh number, so a stale handle can never reach a newer
  // picture.
  EXPECT_NE(again, handle);
  EXPECT_EQ(KitDrawImage(0, 0, handle, 1), -1);
  EXPECT_EQ(Pixel(0, 0), Black);
}

TEST_F(KitSdlTest, SharedFileIsDecodedOnce) {
  std::string path = WriteSolidPng("shared.png", 4, 4, Blue);
  // The extra "." names the same file by a different path string; the single decode counted below
  // shows both spellings are treated as one file.
  fs::path other = TempFolder() / "." / "shared.png";
  int decodes = KitSdlReadStats().imageDecodes;
  int first = KitLoadImage(path.c_str());
  int second = KitLoadImage(other.string().c_str());
  int cells[2];
  ASSERT_EQ(KitLoadImageSheet(path.c_str(), 2, 2, 1, 2, 4, cells), 0);
  EXPECT_EQ(KitSdlReadStats().imageDecodes, decodes + 1);
  EXPECT_NE(first, second);
  EXPECT_EQ(KitSdlReadStats().liveImageTextures, 1);
  // Two loads plus two cells make four handles over one texture.
  EXPECT_EQ(KitSdlReadStats().liveImageHandles, 4);

  // Releasing handles one by one keeps the texture alive for the rest; it goes only when the last
  // of the four is released.
  EXPECT_EQ(KitDeleteImage(first), 0);
  EXPECT_EQ(KitDrawImage(0, 0, second, 1), 0);
  EXPECT_EQ(Pixel(3, 3), Blue);
  EXPECT_EQ(KitDeleteImage(second), 0);
  EXPECT_EQ(KitDrawImage(10, 0, cells[1], 1), 0);
  EXPECT_EQ(Pixel(11, 0), Blue);
  EXPECT_EQ(KitDeleteImage(cells[0]), 0);
  EXPECT_EQ(KitDeleteImage(cells[1]), 0);
  EXPECT_EQ(KitSdlReadStats().liveImageTextures, 0);

  // The last owner gone, the next load decodes the file anew.
  EXPECT_GE(KitLoadImage(path.c_str()), 0);
  // With no owner left the cache no longer holds the file, so loading it again decodes once more.
  EXPECT_EQ(KitSdlReadStats().imageDecodes, decodes + 2);
}

TEST_F(KitSdlTest, DeleteAllReleasesEverything) {
  std::string path = WriteSolidPng("all.png", 4, 4, Green);
  int handle = KitLoadImage(path.c_str());
  ASSERT_GE(handle, 0);
  // After releasing everything, the earlier handle draws nothing.
  EXPECT_EQ(KitDeleteAllImages(0), 0);
  EXPECT_EQ(KitDeleteAllSounds(0), 0);
  EXPECT_EQ(KitSdlReadStats().liveImageHandles, 0);
  EXPECT_EQ(KitSdlReadStats().liveImageTextures, 0);
  EXPECT_EQ(KitDrawImage(0, 0, handle, 1), -1);
}

TEST_F(KitSdlTest, AlphaIsHonouredWhenTransparent) {
  std::string back = WriteSolidPng("back.png", 4, 4, Blue);
  std::string holed = WritePng("holed.png", 4, 4, [](int x, int) {
    // The two left columns are red but fully transparent.
    return x < 2 ? Rgba{255, 0, 0, 0} : Opaque(Red);
  });
  int under = KitLoadImage(back.c_str());
  int over = KitLoadImage(holed.c_str());
  ASSERT_GE(under, 0);
  ASSERT_GE(over, 0);
  // The blue square is opaque, so drawing it without transparency makes no difference.
  KitDrawImage(0, 0, under, 0);
  // With the last argument 1 the alpha channel is honoured, so blue shows through the left
  // columns. With 0 at x = 10, the transparent red is drawn as if opaque.
  KitDrawImage(0, 0, over, 1);
  EXPECT_EQ(Pixel(0, 0), Blue);
  EXPECT_EQ(Pixel(3, 0), Red);
  KitDrawImage(10, 0, under, 0);
  KitDrawImage(10, 0, over, 0);
  EXPECT_EQ(Pixel(10, 0), Red);
}

TEST_F(KitSdlTest, BlendDrawsAtOpacity) {
  std::string path = WriteSolidPng("red.png", 4, 4, Red);
  int handle = KitLoadImage(path.c_str());
  ASSERT_GE(handle, 0);
  KitSetBlend(KitBlendAlpha, 128);
  KitDrawImage(0, 0, handle, 1);
  // Half-opaque red over the black back buffer gives a red channel near 128 (bits 16 to 23) and no
  // green.
  EXPECT_NEAR(Channel(Pixel(0, 0), 16), 128, 2);
  EXPECT_EQ(Channel(Pixel(0, 0), 8), 0);
  // Blending applies even when the picture is drawn without transparency.
  KitDrawImage(10, 0, handle, 0);
  EXPECT_NEAR(Channel(Pixel(10, 0), 16), 128, 2);

  // Opacity is clamped: 300 draws fully opaque and -40 draws nothing. In the no-blend mode the
  // opacity of 10 is ignored, and an unknown mode 99 is refused.
  KitSetBlend(KitBlendAlpha, 300);
  KitDrawImage(20, 0, handle, 1);
  EXPECT_EQ(Pixel(20, 0), Red);
  KitSetBlend(KitBlendAlpha, -40);
  KitDrawImage(30, 0, handle, 1);
  EXPECT_EQ(Pixel(30, 0), Black);
  KitSetBlend(KitBlendNone, 10);
  KitDrawImage(40, 0, handle, 1);
  EXPECT_EQ(Pixel(40, 0), Red);
  EXPECT_EQ(KitSetBlend(99, 10), -1);
}

TEST_F(KitSdlTest, PartIsClippedAndMirrored) {
  const int colours[4] = {Red, Green, Blue, White};
  std::string path = WritePng("strip.png", 4, 1, [&](int x, int) { return Opaque(colours[x]); });
  int handle = KitLoadImage(path.c_str());
  ASSERT_GE(handle, 0);
  // Source columns 1 and 2 (green and blue) land at x = 10 and 11, and nothing spills either side.
  EXPECT_EQ(KitDrawImagePart(10, 0, 1, 0, 2, 1, handle, 1, 0), 0);
  EXPECT_EQ(Pixel(9, 0), Black);
  EXPECT_EQ(Pixel(10, 0), Green);
  EXPECT_EQ(Pixel(11, 0), Blue);
  EXPECT_EQ(Pixel(12, 0), Black);

  // The last argument mirrors the part, so blue comes first.
  EXPECT_EQ(KitDrawImagePart(10, 2, 1, 0, 2, 1, handle, 1, 1), 0);
  EXPECT_EQ(Pixel(10, 2), Blue);
  EXPECT_EQ(Pixel(11, 2), Green);
  EXPECT_EQ(Pixel(12, 2), Black);

  // Parts outside the image are cut off where they would have been.
  EXPECT_EQ(KitDrawImagePart(10, 4, -1, 0, 3, 1, handle, 1, 0), 0);
  EXPECT_EQ(Pixel(10, 4), Black);
  EXPECT_EQ(Pixel(11, 4), Red);
  EXPECT_EQ(Pixel(12, 4), Green);
  // Columns 3 to 5 hold only white at column 3. Mirrored, that column ends up at the right end, x
  // = 12.
  EXPECT_EQ(KitDrawImagePart(10, 6, 3, 0, 3, 1, handle, 1, 1), 0);
  EXPECT_EQ(Pixel(10, 6), Black);
  EXPECT_EQ(Pixel(11, 6), Black);
  EXPECT_EQ(Pixel(12, 6), White);

  // Zero width, negative height and a part starting past the image's right edge all still return
  // 0, and nothing is drawn.
  EXPECT_EQ(KitDrawImagePart(10, 8, 0, 0, 0, 1, handle, 1, 0), 0);
  EXPECT_EQ(KitDrawImagePart(10, 8, 0, 0, 4, -1, handle, 1, 0), 0);
  EXPECT_EQ(KitDrawImagePart(10, 8, 4, 0, 4, 1, handle, 1, 0), 0);
  EXPECT_EQ(Pixel(10, 8), Black);
}

TEST_F(KitSdlTest, PartStaysInsideItsCell) {
  std::string path =
      WritePng("two_cells.png", 4, 2, [](int x, int) { return Opaque(x < 2 ? Red : Green); });
  int cells[2];
  ASSERT_EQ(KitLoadImageSheet(path.c_str(), 2, 2, 1, 2, 2, cells), 0);
  // The part asks for 4 columns of a 2-wide cell. It is cut at the cell's edge, so the green of
  // the neighbouring cell never appears.
  EXPECT_EQ(KitDrawImagePart(0, 0, 0, 0, 4, 2, cells[0], 1, 0), 0);
  EXPECT_EQ(Pixel(1, 0), Red);
  EXPECT_EQ(Pixel(2, 0), Black);
}

TEST_F(KitSdlTest, ClearScreenMakesBlack) {
  std::string path = WriteSolidPng("clear.png", 4, 4, White);
  int handle = KitLoadImage(path.c_str());
  KitDrawImage(0, 0, handle, 0);
  EXPECT_EQ(Pixel(0, 0), White);
  EXPECT_EQ(KitClearScreen(), 0);
  EXPECT_EQ(Pixel(0, 0), Black);
}

TEST_F(KitSdlTest, ColourIsPackedAndClamped) {
  EXPECT_EQ(KitColour(0x12, 0x34, 0x56), 0x123456u);
  // Each channel is clamped to 0 to 255 before packing: 300 becomes 0xFF and -1 becomes 0.
  EXPECT_EQ(KitColour(300, -1, 128), 0xFF0080u);
}

// Each picture that cannot be drawn is named once in the kit's notes, with
// the reason, however often it is loaded.
TEST_F(KitSdlTest, BadPicturesAreWarnedAboutOnceEach) {
  std::string text = "this is not a picture\n";
  std::vector<unsigned char> whole = ReadBytes(WriteSolidPng("whole.png", 16, 16, Red));
  std::vector<unsigned char> half(whole.begin(), whole.begin() + whole.size() / 2);
  const std::vector<unsigned char> badStream = {0x12, 0x34, 0x56, 0x78, 0x9A};
  // A note whose checksum fails, ahead of the image data: libpng warns of
  // it before it fails on the data, and the failure is the reason.
  std::vector<unsigned char> warnedFirst = WholePngClaiming(8, 8, badStream);
  std::vector<unsigned char> note;
  AppendChunk(note, "tEXt", {'a', 0, 'b'});
  // Flipping the chunk's last byte breaks its checksum.
  note.back() ^= 0xFF;
  // The insertion point follows the signature and the 25-byte header chunk, i.e. before the image
  // data.
  constexpr std::ptrdiff_t AfterHeader = 8 + 12 + 13;
  warnedFirst.insert(warnedFirst.begin() + AfterHeader, note.begin(), note.end());
  struct Warned {
    std::string path;
    std::string reason;
  };
  // The reasons cover a missing path, a folder, a device, wrong contents, truncation, sizes, and
  // decoder errors, each named by its path.
  const Warned cases[] = {
      {(TempFolder() / "missing.png").string(), "no such file"},
      {TempFolder().string(), "a folder, not a file"},
      {"/dev/zero", "not a regular file"},
      {WriteBytes("text.png", {text.begin(), text.end()}), "not a PNG file"},
      {WriteBytes("empty.png", {}), "empty file"},
      {WriteBytes("half.png", half), "cut off before its end"},
      {WriteBytes("no_pixels.png", PngHeaderClaiming(0, 10)), "a PNG file without pixels"},
      {WriteBytes("huge.png", PngHeaderClaiming(100000, 100000)),
       "larger than 4096 pixels on a side"},
      // Whole and well formed but for its size, which alone would have the
      // decoder allocate 256 MiB.
      {WriteBytes("forged.png", WholePngClaiming(8192, 8192, badStream)),
       "larger than 4096 pixels on a side"},
      {WriteBytes("wide.png", WholePngClaiming(4097, 1, badStream)),
       "larger than 4096 pixels on a side"},
      {WriteBytes("tall.png", WholePngClaiming(1, 4097, badStream)),
       "larger than 4096 pixels on a side"},
      // The largest allowed gets as far as its data.
      {WriteBytes("widest.png", WholePngClaiming(4096, 1, badStream)),
       "damaged PNG: IDAT: incorrect header check"},
      {WriteBytes("bad_stream.png", WholePngClaiming(8, 8, badStream)),
       "damaged PNG: IDAT: incorrect header check"},
      {WriteBytes("warned_first.png", warnedFirst), "damaged PNG: IDAT: incorrect header check"},
  };
  for (const Warned& c : cases) {
    // The notes are drained first so that only this case's notes are counted.
    TakeNotes();
    int handles[2];
    EXPECT_EQ(KitLoadImage(c.path.c_str()), KitInvalidHandle);
    EXPECT_EQ(KitLoadImageSheet(c.path.c_str(), 2, 2, 1, 1, 1, handles), -1);
    EXPECT_EQ(KitLoadImage(c.path.c_str()), KitInvalidHandle);
    std::vector<KitNote> notes = TakeNotes();
    // Three failed loads of one file still produce only one note.
    ASSERT_EQ(notes.size(), 1u) << c.path;
    EXPECT_EQ(notes[0].kind, KitNoteKind::Warning);
    std::string line = c.path + ": " + c.reason;
    // Only the beginning is compared; the note may carry more text after the reason.
    EXPECT_EQ(notes[0].text.substr(0, line.size()), line);
  }
  std::string small = WriteSolidPng("small_sheet.png", 8, 8, Red);
  int handles[4];
  // A sheet too small for its grid is also warned about, with its size. Loading the same file
  // whole afterwards succeeds and adds no further note.
  EXPECT_EQ(KitLoadImageSheet(small.c_str(), 4, 2, 2, 5, 5, handles), -1);
  EXPECT_GE(KitLoadImage(small.c_str()), 0);
  EXPECT_EQ(TakeNotes(),
            (std::vector<KitNote>{{KitNoteKind::Warning,
                                   small + ": 8 x 8 pixels, too small for 2 x 2 cells of 5 x 5"}}));
}

TEST_F(KitSdlTest, GoodPicturesAndIconsLoadWithoutAWord) {
  std::string good = WriteSolidPng("quiet.png", 16, 16, Green);
  TakeNotes();
  EXPECT_GE(KitLoadImage(good.c_str()), 0);
  KitSdlSetWindowIcon(good);
  EXPECT_EQ(TakeNotes(), std::vector<KitNote>{});
  // An icon that cannot be read leaves the window as it was, with a word.
  std::string missing = (TempFolder() / "no_icon.png").string();
  // A missing icon gives the same "no such file" warning as a missing picture.
  KitSdlSetWindowIcon(missing);
  EXPECT_EQ(TakeNotes(),
            (std::vector<KitNote>{{KitNoteKind::Warning, missing + ": no such file"}}));
  KitSdlSetWindowIcon("");
}

}  // namespace
