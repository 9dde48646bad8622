// Tests of the SDL2 kit on SDL's windowless "dummy" video driver (set
// SDL_VIDEODRIVER=offscreen beforehand to run them on OpenGL instead).
#include "platform/kit_sdl.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/kit.h"

namespace {

namespace fs = std::filesystem;

// Colour of one pixel as WritePng stores it, byte by byte with alpha last; 255 is opaque and 0
// fully transparent.
struct Rgba {
  std::uint8_t r, g, b, a;
};

// Colours packed as 0xRRGGBB, the form KitSdlBackBufferPixel returns, so a pixel read back can be
// compared with them directly.
constexpr int Red = 0xFF0000;
constexpr int Green = 0x00FF00;
constexpr int Blue = 0x0000FF;
constexpr int White = 0xFFFFFF;
constexpr int Black = 0x000000;

// Unpacks an 0xRRGGBB value by shifting each channel down and adds full alpha: 0x808080 gives
// {128, 128, 128, 255}.
Rgba Opaque(int rgb) {
  return {static_cast<std::uint8_t>(rgb >> 16 & 0xFF), static_cast<std::uint8_t>(rgb >> 8 & 0xFF),
          static_cast<std::uint8_t>(rgb & 0xFF), 255};
}

// The folder name carries the process id, so two runs at once write separate files; it is created
// on every call, so any helper may be the first to use it, and TearDownTestSuite removes it once.
fs::path TempFolder() {
  fs::path folder = fs::temp_directory_path() / ("kit_sdl_test_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  return folder;
}

// Writes a width by height PNG, asking the callback for each pixel, and returns its path; if the
// surface cannot be made it records a test failure and returns an empty path, which the kit then
// fails to load.
std::string WritePng(const std::string& name, int width, int height,
                     const std::function<Rgba(int, int)>& pixel) {
  // RGBA32 names a byte order in memory, so r, g, b and a sit at byte offsets 0 to 3 of each pixel
  // on any host.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    ADD_FAILURE() << SDL_GetError();
    return {};
  }
  for (int y = 0; y < height; ++y) {
    // Rows are stepped by the surface's pitch rather than width times 4, since SDL may pad each
    // row.
    auto* row = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < width; ++x) {
      Rgba colour = pixel(x, y);
      row[x * 4 + 0] = colour.r;
      row[x * 4 + 1] = colour.g;
      row[x * 4 + 2] = colour.b;
      row[x * 4 + 3] = colour.a;
    }
  }
  std::string path = (TempFolder() / name).string();
  // Saved through SDL_image, so the good files in these tests come from a real encoder, not from
  // the hand-built byte helpers below.
  EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(surface);
  return path;
}

std::string WriteSolidPng(const std::string& name, int width, int height, int rgb) {
  return WritePng(name, width, height, [rgb](int, int) { return Opaque(rgb); });
}

// Writes the bytes exactly as given, with no PNG checks, so damaged or fake files can be laid down
// beside good ones.
std::string WriteBytes(const std::string& name, const std::vector<unsigned char>& bytes) {
  std::string path = (TempFolder() / name).string();
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return path;
}

// Reads the whole file, so a good PNG can be cut or altered at chosen byte positions.
std::vector<unsigned char> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A PNG signature and IHDR chunk claiming the given size, nothing more.
std::vector<unsigned char> PngHeaderClaiming(std::uint32_t width, std::uint32_t height) {
  // The eight signature bytes, then the IHDR chunk's length field of 13 and its type; width and
  // height follow big-endian, as PNG stores them.
  std::vector<unsigned char> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                      0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  for (std::uint32_t value : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) {
      bytes.push_back(static_cast<unsigned char>(value >> shift));
    }
  }
  // The five remaining IHDR fields, then four bytes in the place of the chunk's checksum; nothing
  // follows, so the file ends right after the header.
  for (unsigned char rest : {8, 6, 0, 0, 0, 0, 0, 0, 0}) {
    bytes.push_back(rest);
  }
  return bytes;
}

// The CRC-32 that PNG uses for chunk checksums, computed bit by bit with the reflected polynomial:
// 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is
// XORed in only for a set bit; the register starts at all ones and is inverted at the end.
std::uint32_t Crc32(const unsigned char* bytes, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
  }
  return ~crc;
}

void AppendChunk(std::vector<unsigned char>& png, const char* type,
                 const std::vector<unsigned char>& data) {
  // The checksum covers the type and the data but not the length, so those two are gathered into
  // one buffer first.
  std::vector<unsigned char> chunk(type, type + 4);
  chunk.insert(chunk.end(), data.begin(), data.end());
  auto size = static_cast<std::uint32_t>(data.size());
  std::uint32_t crc = Crc32(chunk.data(), chunk.size());
  // Length, then type and data, then checksum, each number big-endian: 13 bytes of data give the
  // length bytes 00 00 00 0D.
  for (int shift = 24; shift >= 0; shift -= 8) {
    png.push_back(static_cast<unsigned char>(size >> shift));
  }
  png.insert(png.end(), chunk.begin(), chunk.end());
  for (int shift = 24; shift >= 0; shift -= 8) {
    png.push_back(static_cast<unsigned char>(crc >> shift));
  }
}

// A PNG whose every chunk runs whole, with valid checksums, up to IEND, so
// only the size it claims or the image data can give it away.
std::vector<unsigned char> WholePngClaiming(std::uint32_t width, std::uint32_t height,
                                            const std::vector<unsigned char>& data) {
  // Only the signature here; AppendChunk adds every chunk with a correct length and checksum.
  std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<unsigned char> header;
  for (std::uint32_t value : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) {
      header.push_back(static_cast<unsigned char>(value >> shift));
    }
  }
  // The same five trailing IHDR fields as in PngHeaderClaiming, now covered by a real checksum.
  header.insert(header.end(), {8, 6, 0, 0, 0});
  AppendChunk(png, "IHDR", header);
  // The data goes into one IDAT chunk as given, so a test can hand in a stream that does or does
  // not fit the claimed size.
  AppendChunk(png, "IDAT", data);
  AppendChunk(png, "IEND", {});
  return png;
}

// The back buffer's pixel as 0xRRGGBB; with no kit open it is -1, as CallsOutsideInitDoNothing
// checks.
int Pixel(int x, int y) { return KitSdlBackBufferPixel(x, y); }

// One channel of a packed colour: shift 16 for red, 8 for green, 0 for blue; Channel(0x80FF00, 16)
// is 0x80.
int Channel(int rgb, int shift) { return rgb >> shift & 0xFF; }

// Counts back-buffer pixels in a rectangle that satisfy a test.
int CountPixels(int left, int top, int width, int height, const std::function<bool(int)>& wanted) {
  // Counting rather than comparing exact pixels lets the text tests pass with whatever font shapes
  // the glyphs.
  int count = 0;
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) {
      count += wanted(Pixel(x, y)) ? 1 : 0;
    }
  }
  return count;
}

// Opens the kit afresh for each test on the dummy driver, drawing to the back buffer with pacing
// off, no blend and a black screen, and ends it afterwards; tests check results by reading pixels
// back.
class KitSdlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument 0 keeps a driver already set in the environment, so a run started with the
    // offscreen driver stays on it.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    KitSetLogOutput(0);
    // Asks for a window before the kit opens; PlayersChoiceOfFullScreenWins shows that the
    // player's full-screen choice can outweigh this.
    ChangeWindowMode(1);
    KitSetWindowTitle("Kelvaran");
    ASSERT_EQ(KitInit(), 0) << SDL_GetError();
    ASSERT_EQ(KitSetDrawTargetBack(KitBackBuffer), 0);
    // With pacing off, flips return at once, so tests that flip hundreds of times do not wait out
    // real frames; FlipKeepsSixtyFramesASecond switches it back on to measure it.
    KitSdlSetPacing(false);
    KitSetBlend(KitBlendNone, 0);
    ASSERT_EQ(KitClearScreen(), 0);
  }

  void TearDown() override {
    // Pacing is switched back on, so whatever runs after this test starts with it on.
    KitSdlSetPacing(true);
    KitEnd();
  }

  // Runs once after the whole suite; the error_code overload keeps a failed removal from throwing.
  static void TearDownTestSuite() {
    std::error_code ignored;
    fs::remove_all(TempFolder(), ignored);
  }
};

// Two loads of one file are separate handles, though SharedFileIsDecodedOnce shows that they share
// one texture.
TEST_F(KitSdlTest, LoadGivesDistinctHandles) {
  std::string path = WriteSolidPng("solid.png", 8, 8, Red);
  int first = KitLoadImage(path.c_str());
  int second = KitLoadImage(path.c_str());
  EXPECT_GE(first, 0);
  EXPECT_GE(second, 0);
  EXPECT_NE(first, second);
}

TEST_F(KitSdlTest, BadFilesGiveInvalidHandle) {
  // A varied pattern compresses poorly, so the file is big enough to be cut in half and still have
  // data past its header.
  std::string good = WritePng("noise.png", 64, 64, [](int x, int y) {
    return Rgba{static_cast<std::uint8_t>(x * 37 + y * 11), static_cast<std::uint8_t>(x * y),
                static_cast<std::uint8_t>(y), 255};
  });
  std::vector<unsigned char> bytes = ReadBytes(good);
  ASSERT_GT(bytes.size(), 100u);
  std::vector<unsigned char> half(bytes.begin(), bytes.begin() + bytes.size() / 2);
  // 33 bytes are the 8-byte signature plus the IHDR chunk: 12 bytes of length, type and checksum
  // around 13 of data.
  std::vector<unsigned char> headOnly(bytes.begin(), bytes.begin() + 33);
  // Drops the last 12 bytes, the size of an empty chunk with its length, type and checksum, which
  // is what a PNG's closing IEND chunk takes up.
  std::vector<unsigned char> noEnd(bytes.begin(), bytes.end() - 12);
  std::vector<unsigned char> scrambled = bytes;
  // Flips 30 bytes past the header, so data and checksums no longer agree while the file keeps its
  // length.
  for (std::size_t at = 60; at < 90; ++at) {
    scrambled[at] ^= 0x5A;
  }
  std::string text = "this is not a picture\n";

  // Each entry fails in its own way: missing, not a PNG, empty, cut short, a header alone, no end,
  // altered bytes, a claimed size of zero or beyond 8192 on a side, image data that does not
  // decode, and a folder.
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
    // Filled with 7 first, so the check shows that a failed sheet writes KitInvalidHandle into
    // each of its count slots rather than leaving them as they were.
    int handles[4] = {7, 7, 7, 7};
    EXPECT_EQ(KitLoadImageSheet(path.c_str(), 4, 2, 2, 1, 1, handles), -1);
    for (int handle : handles) {
      EXPECT_EQ(handle, KitInvalidHandle) << path;
    }
  }
  // A null path fails too, and the good file still loads afterwards, so no failure left the loader
  // unusable; that one texture is the only one live.
  EXPECT_EQ(KitLoadImage(nullptr), KitInvalidHandle);
  EXPECT_GE(KitLoadImage(good.c_str()), 0);
  EXPECT_EQ(KitSdlReadStats().liveImageTextures, 1);
}

TEST_F(KitSdlTest, SheetIsCutRowByRow) {
  // Six colours in a grid three across and two down, each a 4 by 4 square, so cell k has
  // colours[k] when cells are cut left to right, then top to bottom.
  const int colours[6] = {Red, Green, Blue, White, 0x808080, 0xFFFF00};
  std::string path = WritePng("sheet.png", 3 * 4, 2 * 4,
                              [&](int x, int y) { return Opaque(colours[(y / 4) * 3 + x / 4]); });
  int handles[6];
  // Read as a count of 6, 3 across, 2 down and cells of 4 by 4: 3 × 4 is the picture's width of 12
  // and 2 × 4 its height of 8.
  ASSERT_EQ(KitLoadImageSheet(path.c_str(), 6, 3, 2, 4, 4, handles), 0);
  for (int cell = 0; cell < 6; ++cell) {
    ASSERT_GE(handles[cell], 0);
    // Cells are drawn 20 pixels apart; the checks at +3, inside, and at +4, outside, show that
    // each cell is exactly 4 by 4 and takes nothing from its neighbour.
    int x = 20 * cell;
    EXPECT_EQ(KitDrawImage(x, 10, handles[cell], 1), 0);
    EXPECT_EQ(Pixel(x, 10), colours[cell]) << "cell " << cell;
    EXPECT_EQ(Pixel(x + 3, 13), colours[cell]) << "cell " << cell;
    EXPECT_EQ(Pixel(x + 4, 10), Black) << "cell " << cell;
    EXPECT_EQ(Pixel(x, 14), Black) << "cell " << cell;
  }
  // A released cell leaves its neighbours drawable.
  EXPECT_EQ(KitDeleteImage(handles[0]), 0);
  // The released cell fails to draw and leaves its pixel black, while handle 1, cut from the same
  // picture, still draws green.
  EXPECT_EQ(KitDrawImage(200, 100, handles[0], 1), -1);
  EXPECT_EQ(Pixel(200, 100), Black);
  EXPECT_EQ(KitDrawImage(200, 100, handles[1], 1), 0);
  EXPECT_EQ(Pixel(200, 100), Green);
}

TEST_F(KitSdlTest, SheetFailsWhenCellsDoNotFit) {
  std::string path = WriteSolidPng("small_sheet.png", 8, 8, Red);
  // Six starting values, though the first call asks for five.
  int handles[6] = {1, 2, 3, 4, 5, 6};
  // Five cells do not fit a 2 by 2 grid; on failure each of the first five slots is set invalid.
  EXPECT_EQ(KitLoadImageSheet(path.c_str(), 5, 2, 2, 4, 4, handles), -1);
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(handles[k], KitInvalidHandle);
  }
  // Cells 5 wide need 2 × 5 = 10 pixels, more than the 8 the picture has; a cell height of 0
  // fails; three 4-pixel cells across need 12, also more than 8.
  EXPECT_EQ(KitLoadImageSheet(path.c_str(), 4, 2, 2, 5, 4, handles), -1);
  EXPECT_EQ(KitLoadImageSheet(path.c_str(), 4, 2, 2, 4, 0, handles), -1);
  EXPECT_EQ(KitLoadImageSheet(path.c_str(), 6, 3, 2, 4, 4, handles), -1);
  for (int handle : handles) {
    EXPECT_EQ(handle, KitInvalidHandle);
  }
  // None of the failed sheets leaves a texture behind.
  EXPECT_EQ(KitSdlReadStats().liveImageTextures, 0);
  // Three 4 by 4 cells in a 2 by 2 grid fit in 8 by 8; fewer cells than the grid holds are
  // allowed, and the fourth slot stays invalid.
  EXPECT_EQ(KitLoadImageSheet(path.c_str(), 3, 2, 2, 4, 4, handles), 0);
  EXPECT_GE(handles[2], 0);
  EXPECT_EQ(handles[3], KitInvalidHandle);
}

TEST_F(KitSdlTest, ReleasedAndUnknownHandlesDrawNothing) {
  std::string path = WriteSolidPng("released.png", 4, 4, White);
  int handle = KitLoadImage(path.c_str());
  ASSERT_GE(handle, 0);
  EXPECT_EQ(KitDeleteImage(handle), 0);
  // A second delete of the same handle fails instead of releasing anything again.
  EXPECT_EQ(KitDeleteImage(handle), -1);
  EXPECT_EQ(KitDrawImage(0, 0, handle, 1), -1);
  EXPECT_EQ(KitDrawImagePart(0, 0, 0, 0, 4, 4, handle, 1, 0), -1);
  EXPECT_EQ(KitDrawImage(0, 0, KitInvalidHandle, 1), -1);
  // A large handle the kit never gave out fails the same way.
  EXPECT_EQ(KitDrawImage(0, 0, 123456, 1), -1);
  EXPECT_EQ(Pixel(0, 0), Black);
  // Handles are never handed out again.
  int again = KitLoadImage(path.c_str());
  // The new load gets a fresh number, so a stale handle kept by the game never draws the new
  // picture.
  EXPECT_NE(again, handle);
  EXPECT_EQ(KitDrawImage(0, 0, handle, 1), -1);
  EXPECT_EQ(Pixel(0, 0), Black);
}

TEST_F(KitSdlTest, SharedFileIsDecodedOnce) {
  std::string path = WriteSolidPng("shared.png", 4, 4, Blue);
  // The same file reached through a path with "." in it; the decode count shows that the kit takes
  // both paths as one file.
  fs::path other = TempFolder() / "." / "shared.png";
  int decodes = KitSdlImageDecodes();
  int first = KitLoadImage(path.c_str());
  int second = KitLoadImage(other.string().c_str());
  int cells[2];
  ASSERT_EQ(KitLoadImageSheet(path.c_str(), 2, 2, 1, 2, 4, cells), 0);
  // Two loads and a two-cell sheet from one file decode it once: one texture with four handles on
  // it.
  EXPECT_EQ(KitSdlImageDecodes(), decodes + 1);
  EXPECT_NE(first, second);
  EXPECT_EQ(KitSdlReadStats().liveImageTextures, 1);
  EXPECT_EQ(KitSdlReadStats().liveImageHandles, 4);

  // The texture stays while any handle is on it: after two deletes a cell still draws blue, and
  // only the fourth delete brings the live texture count to 0.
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
  // Once its texture is gone the file is not remembered, so this load decodes it again.
  EXPECT_EQ(KitSdlImageDecodes(), decodes + 2);
}

TEST_F(KitSdlTest, DeleteAllReleasesEverything) {
  std::string path = WriteSolidPng("all.png", 4, 4, Green);
  int handle = KitLoadImage(path.c_str());
  ASSERT_GE(handle, 0);
  EXPECT_EQ(KitDeleteAllImages(0), 0);
  // Deleting sounds when none are loaded still succeeds.
  EXPECT_EQ(KitDeleteAllSounds(0), 0);
  EXPECT_EQ(KitSdlReadStats().liveImageHandles, 0);
  EXPECT_EQ(KitSdlReadStats().liveImageTextures, 0);
  EXPECT_EQ(KitDrawImage(0, 0, handle, 1), -1);
}

TEST_F(KitSdlTest, AlphaIsHonouredWhenTransparent) {
  std::string back = WriteSolidPng("back.png", 4, 4, Blue);
  // The left two columns hold red but are fully transparent, so only alpha tells them apart from
  // the opaque right half.
  std::string holed = WritePng("holed.png", 4, 4, [](int x, int) {
    return x < 2 ? Rgba{255, 0, 0, 0} : Opaque(Red);
  });
  int under = KitLoadImage(back.c_str());
  int over = KitLoadImage(holed.c_str());
  ASSERT_GE(under, 0);
  ASSERT_GE(over, 0);
  // The last argument chooses whether alpha counts: with 1 the holed picture lets the blue show at
  // x 0, with 0 its transparent red covers the blue at x 10.
  KitDrawImage(0, 0, under, 0);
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
  // At opacity 128 of 255, red over the black clear gives about half red: 255 × 128 / 255 = 128,
  // give or take 2 for rounding.
  KitSetBlend(KitBlendAlpha, 128);
  KitDrawImage(0, 0, handle, 1);
  EXPECT_NEAR(Channel(Pixel(0, 0), 16), 128, 2);
  EXPECT_EQ(Channel(Pixel(0, 0), 8), 0);
  // The opacity applies even when the picture's own alpha is ignored.
  KitDrawImage(10, 0, handle, 0);
  EXPECT_NEAR(Channel(Pixel(10, 0), 16), 128, 2);

  // Levels are clamped to 0 to 255: 300 draws full red and -40 draws nothing; KitBlendNone ignores
  // the level, and an unknown mode is refused.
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
  // A 4 by 1 strip whose column x has colours[x], so any drawn pixel tells which source column it
  // came from.
  const int colours[4] = {Red, Green, Blue, White};
  std::string path = WritePng("strip.png", 4, 1, [&](int x, int) { return Opaque(colours[x]); });
  int handle = KitLoadImage(path.c_str());
  ASSERT_GE(handle, 0);
  // Read as destination, source corner, width and height, handle, alpha flag and mirror flag:
  // source columns 1 and 2 land at x 10 and 11.
  EXPECT_EQ(KitDrawImagePart(10, 0, 1, 0, 2, 1, handle, 1, 0), 0);
  EXPECT_EQ(Pixel(9, 0), Black);
  EXPECT_EQ(Pixel(10, 0), Green);
  EXPECT_EQ(Pixel(11, 0), Blue);
  EXPECT_EQ(Pixel(12, 0), Black);

  // Mirrored, the same two columns swap places: blue, source column 2, lands at x 10.
  EXPECT_EQ(KitDrawImagePart(10, 2, 1, 0, 2, 1, handle, 1, 1), 0);
  EXPECT_EQ(Pixel(10, 2), Blue);
  EXPECT_EQ(Pixel(11, 2), Green);
  EXPECT_EQ(Pixel(12, 2), Black);

  // Parts outside the image are cut off where they would have been.
  EXPECT_EQ(KitDrawImagePart(10, 4, -1, 0, 3, 1, handle, 1, 0), 0);
  // Source column -1 lies outside the image, so x 10 stays black and columns 0 and 1 land at 11
  // and 12, where they would have been, not shifted left.
  EXPECT_EQ(Pixel(10, 4), Black);
  EXPECT_EQ(Pixel(11, 4), Red);
  EXPECT_EQ(Pixel(12, 4), Green);
  // Columns 3 to 5 mirrored put 5 at x 10, 4 at 11 and 3 at 12; only column 3 exists, so white
  // shows at 12 alone.
  EXPECT_EQ(KitDrawImagePart(10, 6, 3, 0, 3, 1, handle, 1, 1), 0);
  EXPECT_EQ(Pixel(10, 6), Black);
  EXPECT_EQ(Pixel(11, 6), Black);
  EXPECT_EQ(Pixel(12, 6), White);

  // A zero width, a negative height and a part starting at the right edge each succeed and draw
  // nothing.
  EXPECT_EQ(KitDrawImagePart(10, 8, 0, 0, 0, 1, handle, 1, 0), 0);
  EXPECT_EQ(KitDrawImagePart(10, 8, 0, 0, 4, -1, handle, 1, 0), 0);
  EXPECT_EQ(KitDrawImagePart(10, 8, 4, 0, 4, 1, handle, 1, 0), 0);
  EXPECT_EQ(Pixel(10, 8), Black);
}

TEST_F(KitSdlTest, PartStaysInsideItsCell) {
  std::string path =
      WritePng("two_cells.png", 4, 2, [](int x, int) { return Opaque(x < 2 ? Red : Green); });
  int cells[2];
  // Two 2 by 2 cells side by side; asking cell 0 for a part 4 wide draws only its own two columns,
  // not the green cell beside it.
  ASSERT_EQ(KitLoadImageSheet(path.c_str(), 2, 2, 1, 2, 2, cells), 0);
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
  // Each argument is clamped to 0 to 255 before packing: 300 becomes 0xFF and -1 becomes 0x00.
  EXPECT_EQ(KitColour(0x12, 0x34, 0x56), 0x123456u);
  EXPECT_EQ(KitColour(300, -1, 128), 0xFF0080u);
}

TEST_F(KitSdlTest, JapaneseFaceResolves) {
  ASSERT_EQ(KitSetFontType(KitFontAntialiasEdge), 0);
  // The kit resolves the face name to a font file; the test checks only that the file it chose
  // exists.
  ASSERT_EQ(KitSetFontFace("ＭＳ 明朝", KitDefaultCharset), 0);
  ASSERT_EQ(KitSetFontSize(20), 0);
  std::string file = KitSdlFontFile();
  ASSERT_FALSE(file.empty());
  EXPECT_TRUE(fs::exists(file)) << file;

  // White body, red edge: in the 130 by 26 area from 8, 8 the white pixels and the strongly red
  // ones each number over 20, and 9, 40 below the text stays black.
  EXPECT_EQ(KitDrawText(10, 10, "剣士魔法使い", KitColour(255, 255, 255), KitColour(255, 0, 0)), 0);
  int white = CountPixels(8, 8, 130, 26, [](int p) { return p == White; });
  int edge =
      CountPixels(8, 8, 130, 26, [](int p) { return Channel(p, 16) > 200 && Channel(p, 8) < 60; });
  EXPECT_GT(white, 20);
  EXPECT_GT(edge, 20);
  EXPECT_EQ(Pixel(9, 40), Black);
}

TEST_F(KitSdlTest, TextCacheSkipsRepeatedStrings) {
  KitSetFontFace("ＭＳ 明朝", KitDefaultCharset);
  KitSetFontSize(20);
  // Each frame draws the same two texts; the render count is taken after the first frame, so later
  // frames must be served from the cache.
  auto drawFrame = [] {
    KitClearScreen();
    KitDrawText(0, 0, "ターン終了", KitColour(255, 255, 255), 0);
    KitDrawTextF(0, 30, KitColour(255, 255, 0), "HP %d/%d", 12, 30);
    KitFlip();
  };
  drawFrame();
  int renders = KitSdlTextRenders();
  drawFrame();
  drawFrame();
  EXPECT_EQ(KitSdlTextRenders(), renders);

  // A new string renders once, and the counts that follow show that colour and font size are part
  // of the cache key as well as the text.
  KitDrawText(0, 60, "移動", KitColour(255, 255, 255), 0);
  EXPECT_EQ(KitSdlTextRenders(), renders + 1);
  // Same text in another colour or size is another picture.
  KitDrawText(0, 60, "移動", KitColour(0, 255, 255), 0);
  EXPECT_EQ(KitSdlTextRenders(), renders + 2);
  KitSetFontSize(24);
  KitDrawText(0, 60, "移動", KitColour(0, 255, 255), 0);
  EXPECT_EQ(KitSdlTextRenders(), renders + 3);
  // KitDrawTextF is KitDrawText with a black edge.
  KitDrawText(0, 90, "HP 1/2", KitColour(1, 2, 3), KitColour(0, 0, 0));
  // The line above, with an explicit black edge, rendered; this formatted call with the same text
  // and fill finds it cached, so the count rises by one, not two.
  KitDrawTextF(0, 90, KitColour(1, 2, 3), "HP %d/%d", 1, 2);
  EXPECT_EQ(KitSdlTextRenders(), renders + 4);
}

TEST_F(KitSdlTest, TextCacheForgetsUnusedStrings) {
  KitSetFontFace("ＭＳ 明朝", KitDefaultCharset);
  KitDrawText(0, 0, "待機", KitColour(255, 255, 255), 0);
  KitDrawText(0, 0, "攻撃", KitColour(255, 255, 255), 0);
  // Both strings are cached; after 130 flips drawing only the second, the first is dropped, and
  // after 130 flips drawing neither, the second is dropped too.
  EXPECT_GE(KitSdlReadStats().textCacheEntries, 2);
  for (int frame = 0; frame < 130; ++frame) {
    KitDrawText(0, 0, "攻撃", KitColour(255, 255, 255), 0);
    KitFlip();
  }
  EXPECT_EQ(KitSdlReadStats().textCacheEntries, 1);
  for (int frame = 0; frame < 130; ++frame) {
    KitFlip();
  }
  EXPECT_EQ(KitSdlReadStats().textCacheEntries, 0);
}

TEST_F(KitSdlTest, FormattedTextHasNoLengthLimit) {
  // Formats to 5001 characters; the result is not checked, only that the calls after it still
  // behave.
  std::string longText(5000, 'a');
  KitDrawTextF(0, 0, KitColour(255, 255, 255), "%s%d", longText.c_str(), 7);
  EXPECT_EQ(KitDrawTextF(0, 0, KitColour(255, 255, 255), "%s", ""), 0);
  // Null text, a size of 0 and an unknown font type are each refused with -1.
  EXPECT_EQ(KitDrawText(0, 0, nullptr, 0, 0), -1);
  EXPECT_EQ(KitSetFontSize(0), -1);
  EXPECT_EQ(KitSetFontType(42), -1);
}

TEST_F(KitSdlTest, ScancodesMapToSet1) {
  // Pairs of SDL scancode and the set-1 code that indexes the kit's key array; the tests below
  // read Z at 0x2C, X at 0x2D and Up at 0xC8.
  const std::array<std::array<int, 2>, 12> expected = {{
      {SDL_SCANCODE_ESCAPE, 0x01},
      {SDL_SCANCODE_Z, 0x2C},
      {SDL_SCANCODE_X, 0x2D},
      {SDL_SCANCODE_UP, 0xC8},
      {SDL_SCANCODE_DOWN, 0xD0},
      {SDL_SCANCODE_LEFT, 0xCB},
      {SDL_SCANCODE_RIGHT, 0xCD},
      {SDL_SCANCODE_RETURN, 0x1C},
      {SDL_SCANCODE_SPACE, 0x39},
      {SDL_SCANCODE_A, 0x1E},
      {SDL_SCANCODE_1, 0x02},
      {SDL_SCANCODE_F12, 0x58},
  }};
  for (const auto& [scancode, set1] : expected) {
    EXPECT_EQ(KitSdlSet1Code(scancode), set1) << scancode;
  }
  // Unknown, negative and out-of-range scancodes all map to 0.
  EXPECT_EQ(KitSdlSet1Code(SDL_SCANCODE_UNKNOWN), 0);
  EXPECT_EQ(KitSdlSet1Code(-1), 0);
  EXPECT_EQ(KitSdlSet1Code(SDL_NUM_SCANCODES), 0);
}

// Only the scancode is set, since the mapping works from scancodes; key symbol and modifiers stay
// zero.
void PushKey(Uint32 type, SDL_Scancode scancode) {
  SDL_Event event{};
  event.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = scancode;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
}

TEST_F(KitSdlTest, QuickPressIsReportedOnce) {
  std::uint8_t keys[256];
  ASSERT_EQ(KitProcessMessages(), 0);
  ASSERT_EQ(KitReadKeyboard(keys), 0);
  EXPECT_EQ(keys[0x2C], 0);
  // Down and up are pushed before a single pump, as a press shorter than a frame arrives; the read
  // after it still shows Z held, and the read after the next pump shows it released.
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_Z);
  PushKey(SDL_KEYUP, SDL_SCANCODE_Z);
  ASSERT_EQ(KitProcessMessages(), 0);
  ASSERT_EQ(KitReadKeyboard(keys), 0);
  EXPECT_EQ(keys[0x2C], 1);
  EXPECT_EQ(keys[0x2D], 0);
  ASSERT_EQ(KitProcessMessages(), 0);
  ASSERT_EQ(KitReadKeyboard(keys), 0);
  EXPECT_EQ(keys[0x2C], 0);
}

TEST_F(KitSdlTest, FedKeysStandInForTheKeyboard) {
  std::uint8_t fedKeys[256] = {};
  fedKeys[0xC8] = 1;
  // The array is changed right after feeding, yet reads still give 1 for Up, so the kit keeps its
  // own copy; the real Z press is ignored while fed keys stand in, and two reads in a row give the
  // same.
  KitSdlFeedKeys(fedKeys);
  fedKeys[0xC8] = 0;
  std::uint8_t keys[256];
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_Z);
  ASSERT_EQ(KitProcessMessages(), 0);
  for (int read = 0; read < 2; ++read) {
    ASSERT_EQ(KitReadKeyboard(keys), 0);
    EXPECT_EQ(keys[0xC8], 1);
    EXPECT_EQ(keys[0x2C], 0);
  }
  // Feeding an all-zero array releases Up; feeding null hands reading back to the real keyboard,
  // which then sees X.
  KitSdlFeedKeys(fedKeys);
  ASSERT_EQ(KitReadKeyboard(keys), 0);
  EXPECT_EQ(keys[0xC8], 0);
  KitSdlFeedKeys(nullptr);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_X);
  ASSERT_EQ(KitProcessMessages(), 0);
  ASSERT_EQ(KitReadKeyboard(keys), 0);
  EXPECT_EQ(keys[0x2D], 1);
  EXPECT_EQ(keys[0xC8], 0);
}

void PushMotion(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void PushButton(Uint32 type, Uint8 button, int x, int y) {
  SDL_Event event{};
  event.type = type;
  event.button.button = button;
  event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.button.x = x;
  event.button.y = y;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
}

// Carries no window id, unlike the events built in WindowEventsThatNeedARedrawPresent.
void PushWindowEvent(Uint8 which) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = which;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
}

// Pumps the events pushed so far, then reads the pointer as a frame does.
KitPointer PumpAndReadPointer() {
  // EXPECT rather than ASSERT, since GoogleTest's ASSERT macros cannot be used in a function that
  // returns a value.
  KitPointer pointer;
  EXPECT_EQ(KitProcessMessages(), 0);
  EXPECT_EQ(KitReadPointer(&pointer), 0);
  return pointer;
}

TEST_F(KitSdlTest, PointerIsReadThroughTheScaleAndTheBars) {
  // Before any motion the pointer is not over the picture.
  EXPECT_FALSE(PumpAndReadPointer().inside);
  // Twice the size, with bars of 160 pixels at the sides.
  SDL_SetWindowSize(SDL_RenderGetWindow(KitSdlRenderer()), 1600, 960);
  // The cases show a 640 by 480 picture; at 960 high the scale is 960 / 480 = 2, so the picture is
  // 1280 wide and (1600 − 1280) / 2 = 160 is left at each side.
  ASSERT_EQ(KitProcessMessages(), 0);
  ASSERT_EQ(KitFlip(), 0);
  struct Case {
    int windowX, windowY;
    int x, y;
    bool inside;
  };
  // Window x less 160, halved and rounded down, gives the picture's x: (162 − 160) / 2 = 1 and 3 /
  // 2 = 1; 1439 gives 639, while 1440 is the first column of the right bar.
  const Case cases[] = {
      {160, 0, 0, 0, true},
      {161, 1, 0, 0, true},
      {162, 3, 1, 1, true},
      {800, 480, 320, 240, true},
      {1439, 959, 639, 479, true},
      // Off the picture every point is (-1, -1), as a recording names it.
      {159, 100, -1, -1, false},
      {1440, 100, -1, -1, false},
      {0, 0, -1, -1, false},
  };
  for (const Case& c : cases) {
    PushMotion(c.windowX, c.windowY);
    KitPointer pointer = PumpAndReadPointer();
    EXPECT_EQ(pointer.x, c.x) << c.windowX << "," << c.windowY;
    EXPECT_EQ(pointer.y, c.y) << c.windowX << "," << c.windowY;
    EXPECT_EQ(pointer.inside, c.inside) << c.windowX << "," << c.windowY;
  }
  // Gone from the window, it is off the picture until it moves in again.
  PushMotion(800, 480);
  // The last motion was well inside; leaving the window alone makes it outside, and entering again
  // restores it without a new motion.
  PushWindowEvent(SDL_WINDOWEVENT_LEAVE);
  EXPECT_FALSE(PumpAndReadPointer().inside);
  PushWindowEvent(SDL_WINDOWEVENT_ENTER);
  EXPECT_TRUE(PumpAndReadPointer().inside);
}

TEST_F(KitSdlTest, QuickClickIsReportedOnceAndHeldButtonsHold) {
  // Coordinates come back as sent, so here a window point is a picture point.
  ASSERT_EQ(KitFlip(), 0);
  PushMotion(100, 100);
  // Down and up before one pump report left once, at the button's position 120, 90 rather than the
  // motion's 100, 100; the next pump reports no button.
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 120, 90);
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 120, 90);
  KitPointer pointer = PumpAndReadPointer();
  EXPECT_EQ(pointer.buttons, KitPointerLeft);
  EXPECT_EQ(pointer.x, 120);
  EXPECT_EQ(pointer.y, 90);
  EXPECT_EQ(PumpAndReadPointer().buttons, 0);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 120, 90);
  // Right and middle are both down, yet only the right bit is reported, and it holds across pumps
  // until released.
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 120, 90);
  EXPECT_EQ(PumpAndReadPointer().buttons, KitPointerRight);
  EXPECT_EQ(PumpAndReadPointer().buttons, KitPointerRight);
  // Focus lost: the release would go to another window.
  KitSdlReleasePointerButtons();
  EXPECT_EQ(PumpAndReadPointer().buttons, 0);
}

TEST(KitSdlPointer, ShownForThreeSecondsAfterUseUntilAKeyIsPressed) {
  struct Case {
    KitSdlPointerUse use;
    std::uint64_t now;
    bool shown;
  };
  // The first field says whether the mouse was used, the second is lastUseMs, the third is set by
  // a key; used at 1000 ms the pointer shows through 3999 and hides at 4000, a 3000 ms span with
  // its end excluded, while a key hides it at once.
  const Case cases[] = {
      {{false, 0, false}, 0, false},     {{true, 1000, false}, 1000, true},
      {{true, 1000, false}, 3999, true}, {{true, 1000, false}, 4000, false},
      {{true, 1000, true}, 1001, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KitSdlPointerShown(c.use, c.now), c.shown) << c.use.lastUseMs << " " << c.now;
  }
}

TEST_F(KitSdlTest, SystemPointerHidesAtAKeyAndShowsWhenTheMouseIsUsed) {
  // Not used yet: hidden from the first frame.
  PumpAndReadPointer();
  // SDL_QUERY reads SDL's cursor state without changing it: motion shows the cursor, a key hides
  // it, a button press shows it again.
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  PushMotion(10, 10);
  PumpAndReadPointer();
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_Z);
  PumpAndReadPointer();
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10);
  PumpAndReadPointer();
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

TEST_F(KitSdlTest, QuitEventClosesForGood) {
  // A quit pushed after a good pump makes the next pump return -1, and the pump after that stays
  // -1.
  ASSERT_EQ(KitProcessMessages(), 0);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  EXPECT_EQ(KitProcessMessages(), -1);
  EXPECT_EQ(KitProcessMessages(), -1);
}

// Counters from the kit's statistics: frames presented, and draws made, which do not grow for a
// frame skipped as equal.
std::uint64_t Presented() { return KitSdlReadStats().framesPresented; }
std::uint64_t DrawsMade() { return KitSdlReadStats().drawsMade; }

// A frame as the game draws one: cleared, a picture, a text.
void DrawFrame(int picture, int x) {
  // Three draws, the clear, the picture and the text, which is why a new frame adds 3 to
  // DrawsMade.
  KitClearScreen();
  KitDrawImage(x, 10, picture, 1);
  KitDrawText(0, 40, "待機", KitColour(255, 255, 255), KitColour(0, 0, 0));
}

TEST_F(KitSdlTest, EqualFrameIsNotPresentedAgain) {
  std::string path = WriteSolidPng("list.png", 4, 4, Red);
  int picture = KitLoadImage(path.c_str());
  ASSERT_GE(picture, 0);
  KitSetFontFace("ＭＳ 明朝", KitDefaultCharset);
  // One flip first, so the counts start from a frame already shown.
  ASSERT_EQ(KitFlip(), 0);
  std::uint64_t start = Presented();
  std::uint64_t shown = KitSdlReadStats().framesShown;
  std::uint64_t made = DrawsMade();
  DrawFrame(picture, 10);
  ASSERT_EQ(KitFlip(), 0);
  EXPECT_EQ(Presented(), start + 1);
  // One present and three draws for the first drawing of this frame.
  EXPECT_EQ(DrawsMade(), made + 3);
  // Nothing is drawn for the same frame again, let alone presented.
  DrawFrame(picture, 10);
  ASSERT_EQ(KitFlip(), 0);
  DrawFrame(picture, 10);
  ASSERT_EQ(KitFlip(), 0);
  EXPECT_EQ(Presented(), start + 1);
  EXPECT_EQ(DrawsMade(), made + 3);
  // framesShown counts every flip, presented or not: three flips add 3 while Presented stays put.
  EXPECT_EQ(KitSdlReadStats().framesShown, shown + 3);

  // Moved by one pixel, then back: both are new pictures.
  DrawFrame(picture, 11);
  // A move back to x 10 presents again, so a frame is not matched against ones presented earlier
  // than the last.
  ASSERT_EQ(KitFlip(), 0);
  EXPECT_EQ(Presented(), start + 2);
  DrawFrame(picture, 10);
  ASSERT_EQ(KitFlip(), 0);
  EXPECT_EQ(Presented(), start + 3);
  // The back buffer holds the frame as drawn.
  EXPECT_EQ(Pixel(10, 10), Red);
  EXPECT_EQ(Pixel(14, 10), Black);

  // Another opacity, another text colour: new pictures too.
  KitClearScreen();
  // The same calls at another opacity, then with another text colour, each present: both are part
  // of what makes two frames equal.
  KitSetBlend(KitBlendAlpha, 128);
  KitDrawImage(10, 10, picture, 1);
  KitSetBlend(KitBlendNone, 0);
  KitDrawText(0, 40, "待機", KitColour(255, 255, 255), KitColour(0, 0, 0));
  ASSERT_EQ(KitFlip(), 0);
  EXPECT_EQ(Presented(), start + 4);
  KitClearScreen();
  KitDrawImage(10, 10, picture, 1);
  KitDrawText(0, 40, "待機", KitColour(255, 255, 0), KitColour(0, 0, 0));
  ASSERT_EQ(KitFlip(), 0);
  EXPECT_EQ(Presented(), start + 5);
}

// Frames presented by redrawing only changed areas; each is counted in Presented as well.
std::uint64_t PresentedInParts() { return KitSdlReadStats().framesPresentedInParts; }

// A small change is drawn again only where it was and where it is now,
// and there the whole frame is drawn in order: the clear, the ground, and
// what lies on top.
TEST_F(KitSdlTest, SmallChangeIsRedrawnInParts) {
  std::string ground = WriteSolidPng("ground.png", 64, 64, Green);
  std::string piece = WriteSolidPng("piece.png", 4, 4, Red);
  std::string glass = WriteSolidPng("glass.png", 40, 4, Blue);
  int groundPicture = KitLoadImage(ground.c_str());
  int piecePicture = KitLoadImage(piece.c_str());
  int glassPicture = KitLoadImage(glass.c_str());
  ASSERT_GE(groundPicture, 0);
  ASSERT_GE(piecePicture, 0);
  ASSERT_GE(glassPicture, 0);
  // The 64-pixel ground sits at 0, 0, the 4-pixel piece at pieceX, 10, and the 40 by 4 glass lies
  // over both at half opacity from y 10.
  auto draw = [&](int pieceX) {
    KitClearScreen();
    KitDrawImage(0, 0, groundPicture, 1);
    KitDrawImage(pieceX, 10, piecePicture, 1);
    KitSetBlend(KitBlendAlpha, 128);
    KitDrawImage(0, 10, glassPicture, 1);
    KitSetBlend(KitBlendNone, 0);
  };
  ASSERT_EQ(KitFlip(), 0);
  draw(10);
  ASSERT_EQ(KitFlip(), 0);
  std::uint64_t presented = Presented();
  std::uint64_t inParts = PresentedInParts();
  // Pixels from the full frame that the partial redraw must reproduce once the piece has moved.
  int glassOnGround = Pixel(20, 10);
  int glassOnPiece = Pixel(10, 10);
  int clearedUnderGlass = Pixel(50, 10);

  // In the square the piece left: the clear, the ground, the glass; in
  // the one it came to the piece as well.
  std::uint64_t made = DrawsMade();
  draw(20);
  ASSERT_EQ(KitFlip(), 0);
  EXPECT_EQ(Presented(), presented + 1);
  EXPECT_EQ(PresentedInParts(), inParts + 1);
  // Two squares are redrawn: where the piece was, the clear, the ground and the glass, 3 draws;
  // where it is now, those and the piece, 4; 3 + 4 = 7.
  EXPECT_EQ(DrawsMade(), made + 7);
  EXPECT_EQ(Pixel(10, 10), glassOnGround);
  EXPECT_EQ(Pixel(20, 10), glassOnPiece);
  EXPECT_EQ(Pixel(50, 10), clearedUnderGlass);
  EXPECT_EQ(Pixel(30, 30), Green);

  // Outside the ground the clear shows, also where the piece was.
  draw(100);
  // The moves from 20 to 100 and from 100 to 120 are each small changes, so two more partial
  // presents make inParts + 3.
  ASSERT_EQ(KitFlip(), 0);
  draw(120);
  ASSERT_EQ(KitFlip(), 0);
  EXPECT_EQ(PresentedInParts(), inParts + 3);
  // x 100 lies past the 64-pixel ground, so the piece's old square falls back to the black clear.
  EXPECT_EQ(Pixel(100, 10), Black);
  EXPECT_EQ(Pixel(120, 10), Red);

  // One draw more or less is a new frame, drawn whole.
  draw(120);
  // One more draw changes the number of calls, so the frame is presented whole: Presented rises,
  // the partial count does not.
  KitDrawImage(200, 200, piecePicture, 1);
  ASSERT_EQ(KitFlip(), 0);
  EXPECT_EQ(Presented(), presented + 4);
  EXPECT_EQ(PresentedInParts(), inParts + 3);
  EXPECT_EQ(Pixel(200, 200), Red);
}

// Without a clear each frame draws over the last, so the same calls make
// a new picture: blended draws build up.
TEST_F(KitSdlTest, FrameWithoutClearIsAlwaysPresented) {
  std::string path = WriteSolidPng("over.png", 4, 4, Red);
  int picture = KitLoadImage(path.c_str());
  ASSERT_GE(picture, 0);
  // Half opacity over the last frame's red: 0, then 128, then about 192, then about 224, so above
  // 200 after three frames.
  KitSetBlend(KitBlendAlpha, 128);
  std::uint64_t start = Presented();
  for (int frame = 1; frame <= 3; ++frame) {
    KitDrawImage(0, 0, picture, 1);
    ASSERT_EQ(KitFlip(), 0);
    EXPECT_EQ(Presented(), start + frame);
  }
  EXPECT_GT(Channel(Pixel(0, 0), 16), 200);
}

// Reading the back buffer or releasing a picture mid-frame draws what
// came before; the frame still counts as unchanged.
TEST_F(KitSdlTest, ReadsAndReleasesMidFrameKeepTheFrame) {
  std::string red = WriteSolidPng("mid_red.png", 4, 4, Red);
  std::string blue = WriteSolidPng("mid_blue.png", 4, 4, Blue);
  int redPicture = KitLoadImage(red.c_str());
  int bluePicture = KitLoadImage(blue.c_str());
  ASSERT_GE(redPicture, 0);
  ASSERT_GE(bluePicture, 0);
  // With peek, the back buffer is read between draws, which brings the red already drawn onto it
  // before the blue is added.
  auto draw = [&](bool peek) {
    KitClearScreen();
    KitDrawImage(0, 0, redPicture, 1);
    if (peek) {
      EXPECT_EQ(Pixel(0, 0), Red);
    }
    KitDrawImage(20, 0, bluePicture, 1);
  };
  ASSERT_EQ(KitFlip(), 0);
  draw(false);
  ASSERT_EQ(KitFlip(), 0);
  std::uint64_t start = Presented();
  draw(true);
  ASSERT_EQ(KitFlip(), 0);
  // Reading mid-frame does not make the frame new: no present, and both pixels still come out
  // right.
  EXPECT_EQ(Presented(), start);
  EXPECT_EQ(Pixel(0, 0), Red);
  EXPECT_EQ(Pixel(20, 0), Blue);

  // Released after it was drawn: it is in this frame, not in the next.
  KitClearScreen();
  KitDrawImage(0, 0, redPicture, 1);
  KitDrawImage(20, 0, bluePicture, 1);
  // The blue was drawn before its release, so it is still in this frame; in the next its draw
  // fails, x 20 stays black and the changed frame presents once.
  ASSERT_EQ(KitDeleteImage(bluePicture), 0);
  ASSERT_EQ(KitFlip(), 0);
  EXPECT_EQ(Pixel(20, 0), Blue);
  KitClearScreen();
  KitDrawImage(0, 0, redPicture, 1);
  EXPECT_EQ(KitDrawImage(20, 0, bluePicture, 1), -1);
  ASSERT_EQ(KitFlip(), 0);
  EXPECT_EQ(Presented(), start + 1);
  EXPECT_EQ(Pixel(20, 0), Black);
}

TEST_F(KitSdlTest, WindowEventsThatNeedARedrawPresent) {
  struct Event {
    SDL_WindowEventID id;
    bool redraws;
  };
  // Events that can leave the window's contents stale force a present; moves, focus, pointer, hide
  // and minimise events do not.
  const Event events[] = {
      {SDL_WINDOWEVENT_EXPOSED, true},         {SDL_WINDOWEVENT_SHOWN, true},
      {SDL_WINDOWEVENT_RESIZED, true},         {SDL_WINDOWEVENT_SIZE_CHANGED, true},
      {SDL_WINDOWEVENT_MAXIMIZED, true},       {SDL_WINDOWEVENT_RESTORED, true},
      {SDL_WINDOWEVENT_DISPLAY_CHANGED, true}, {SDL_WINDOWEVENT_MOVED, false},
      {SDL_WINDOWEVENT_FOCUS_GAINED, false},   {SDL_WINDOWEVENT_FOCUS_LOST, false},
      {SDL_WINDOWEVENT_ENTER, false},          {SDL_WINDOWEVENT_LEAVE, false},
      {SDL_WINDOWEVENT_HIDDEN, false},         {SDL_WINDOWEVENT_MINIMIZED, false},
  };
  std::string path = WriteSolidPng("events.png", 4, 4, Green);
  int picture = KitLoadImage(path.c_str());
  ASSERT_GE(picture, 0);
  SDL_Window* window = SDL_RenderGetWindow(KitSdlRenderer());
  ASSERT_NE(window, nullptr);
  for (const Event& event : events) {
    // Each case begins with a pump and a presented frame, so the equal frame drawn after the event
    // presents only if the event called for it.
    ASSERT_EQ(KitProcessMessages(), 0);
    DrawFrame(picture, 10);
    ASSERT_EQ(KitFlip(), 0);
    std::uint64_t before = Presented();
    SDL_Event pushed{};
    pushed.type = SDL_WINDOWEVENT;
    // Addressed to the kit's own window.
    pushed.window.windowID = SDL_GetWindowID(window);
    pushed.window.event = event.id;
    ASSERT_EQ(SDL_PushEvent(&pushed), 1);
    ASSERT_EQ(KitProcessMessages(), 0);
    DrawFrame(picture, 10);
    ASSERT_EQ(KitFlip(), 0);
    EXPECT_EQ(Presented(), before + (event.redraws ? 1 : 0)) << "window event " << event.id;
    // The redraw is for one frame only.
    DrawFrame(picture, 10);
    ASSERT_EQ(KitFlip(), 0);
    EXPECT_EQ(Presented(), before + (event.redraws ? 1 : 0)) << "window event " << event.id;
  }
  // Switching between window and full screen redraws too.
  std::uint64_t before = Presented();
  // Asked again for the mode the fixture set, it still forces a present.
  ASSERT_EQ(ChangeWindowMode(1), 0);
  DrawFrame(picture, 10);
  ASSERT_EQ(KitFlip(), 0);
  EXPECT_EQ(Presented(), before + 1);
}

TEST_F(KitSdlTest, ListSwitchedOffPresentsEveryFrame) {
  // The variable takes effect at KitInit, so the kit is reopened with it set, and it is removed
  // right after so that no later test sees it.
  KitEnd();
  setenv("KELVARAN_DISPLAY_LIST", "off", 1);
  ASSERT_EQ(KitInit(), 0);
  unsetenv("KELVARAN_DISPLAY_LIST");
  KitSdlSetPacing(false);
  std::string path = WriteSolidPng("off.png", 4, 4, Green);
  int picture = KitLoadImage(path.c_str());
  std::uint64_t start = Presented();
  for (int frame = 1; frame <= 3; ++frame) {
    DrawFrame(picture, 10);
    ASSERT_EQ(KitFlip(), 0);
    // With the list off, even an unchanged frame is presented each time.
    EXPECT_EQ(Presented(), start + frame);
  }
}

// KELVARAN_FRAME_LOG: at KitEnd, one line per frame, its end on the wall
// clock in nanoseconds and 1 if it was presented.
TEST_F(KitSdlTest, FrameLogListsEveryFrame) {
  KitEnd();
  fs::path folder = TempFolder() / "frame_log";
  fs::create_directories(folder);
  std::string path = (folder / "frames.txt").string();
  // A link laid in wait beside the log under a guessable temporary name is
  // not written through.
  fs::path elsewhere = TempFolder() / "elsewhere.txt";
  std::ofstream(elsewhere) << "mine\n";
  // The name a temporary file beside the log takes with this process id; a symlink there points at
  // a file whose contents must survive.
  fs::path lure = path + ".tmp" + std::to_string(::getpid());
  fs::create_symlink(elsewhere, lure);
  // Taken at KitInit; the lines are written at KitEnd.
  setenv("KELVARAN_FRAME_LOG", path.c_str(), 1);
  ASSERT_EQ(KitInit(), 0);
  unsetenv("KELVARAN_FRAME_LOG");
  KitSdlSetPacing(false);
  std::string picture = WriteSolidPng("logged.png", 4, 4, Green);
  int handle = KitLoadImage(picture.c_str());
  // Presented, equal, equal, moved, equal: the log's flags must read 1, 0, 0, 1, 0.
  const int moves[] = {10, 10, 10, 20, 20};
  for (int x : moves) {
    KitClearScreen();
    KitDrawImage(x, 0, handle, 1);
    ASSERT_EQ(KitFlip(), 0);
  }
  ASSERT_EQ(KitEnd(), 0);
  std::ifstream log(path);
  std::string header;
  std::getline(log, header);
  EXPECT_EQ(header[0], '#');
  std::vector<int> presented;
  long long last = 0;
  long long at = 0;
  int shown = 0;
  // Each line is a time in nanoseconds and a 0 or 1; the times never go back.
  while (log >> at >> shown) {
    EXPECT_GE(at, last);
    last = at;
    presented.push_back(shown);
  }
  EXPECT_EQ(presented, (std::vector<int>{1, 0, 0, 1, 0}));
  // Written beside the log and renamed onto it: nothing else is left.
  fs::remove(lure);
  // With the lure removed, frames.txt is the only entry, so no temporary file was left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  std::ifstream kept(elsewhere);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "mine\n");
  // Reopened so that the fixture's TearDown has a kit to end.
  ASSERT_EQ(KitInit(), 0);
}

TEST_F(KitSdlTest, UnwritableFrameLogIsOnlyReported) {
  KitEnd();
  // A file stands where its folder would be made.
  std::ofstream(TempFolder() / "in_the_way") << "x\n";
  // in_the_way is a plain file, so making in_the_way/logs fails with "Not a directory".
  fs::path folder = TempFolder() / "in_the_way" / "logs";
  std::string path = (folder / "frames.txt").string();
  setenv("KELVARAN_FRAME_LOG", path.c_str(), 1);
  ASSERT_EQ(KitInit(), 0);
  unsetenv("KELVARAN_FRAME_LOG");
  KitSdlSetPacing(false);
  ASSERT_EQ(KitFlip(), 0);
  testing::internal::CaptureStderr();
  // KitEnd still succeeds; the failure is one warning line on standard error, and no log file.
  EXPECT_EQ(KitEnd(), 0);
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "kelvaran: warning: cannot make the folder " + folder.string() +
                      ": Not a directory; the frame log is lost\n");
  EXPECT_FALSE(fs::exists(path));
  ASSERT_EQ(KitInit(), 0);
}

TEST_F(KitSdlTest, FlipKeepsSixtyFramesASecond) {
  KitSdlSetPacing(true);
  // One flip first, so the timing starts from a paced frame rather than from the fixture's setup.
  KitFlip();
  auto start = std::chrono::steady_clock::now();
  for (int frame = 0; frame < 30; ++frame) {
    ASSERT_EQ(KitFlip(), 0);
  }
  std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  // 30 frames at 60 a second take 0.5 s; 0.48 allows for timer slack, and 2.0 only catches flips
  // that wait far too long.
  EXPECT_GT(took.count(), 0.48);
  EXPECT_LT(took.count(), 2.0);
}

// With no kit open, each call returns -1 and clears what it writes, so stale values from the
// caller never read as input.
TEST(KitSdlLifetime, CallsOutsideInitDoNothing) {
  std::uint8_t keys[256];
  keys[0x2C] = 9;
  int handles[2] = {5, 5};
  EXPECT_EQ(KitFlip(), -1);
  EXPECT_EQ(KitProcessMessages(), -1);
  EXPECT_EQ(KitClearScreen(), -1);
  EXPECT_EQ(KitSetDrawTargetBack(KitBackBuffer), -1);
  EXPECT_EQ(KitReadKeyboard(keys), -1);
  // 9 was written before the call, and it reads 0 after, so the array is zeroed even on failure.
  EXPECT_EQ(keys[0x2C], 0);
  KitPointer pointer;
  pointer.inside = true;
  pointer.buttons = KitPointerLeft;
  EXPECT_EQ(KitReadPointer(&pointer), -1);
  EXPECT_FALSE(pointer.inside);
  EXPECT_EQ(pointer.buttons, 0);
  EXPECT_EQ(KitReadPointer(nullptr), -1);
  EXPECT_EQ(KitLoadImage("image/title.png"), KitInvalidHandle);
  EXPECT_EQ(KitLoadImageSheet("image/title.png", 2, 2, 1, 1, 1, handles), -1);
  EXPECT_EQ(handles[1], KitInvalidHandle);
  EXPECT_EQ(KitDrawImage(0, 0, 0, 1), -1);
  EXPECT_EQ(KitDrawText(0, 0, "a", 0, 0), -1);
  EXPECT_EQ(KitDrawTextF(0, 0, 0, "%d", 1), -1);
  EXPECT_EQ(KitSdlBackBufferPixel(0, 0), -1);
  EXPECT_EQ(KitEnd(), -1);
  // The title and the font size can be set before KitInit, and both calls succeed.
  EXPECT_EQ(KitSetWindowTitle("Kelvaran"), 0);
  EXPECT_EQ(KitSetFontSize(20), 0);
}

TEST(KitSdlLifetime, FailedInitLeavesKitInert) {
  // The driver setting is saved and restored, so later tests in this process get their driver
  // back.
  const char* before = std::getenv("SDL_VIDEODRIVER");
  std::string saved = before != nullptr ? before : "";
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  EXPECT_EQ(KitInit(), -1);
  // The failure text names the driver that was asked for.
  EXPECT_NE(KitSdlInitFailure().find("no-such-driver"), std::string::npos) << KitSdlInitFailure();
  EXPECT_EQ(KitProcessMessages(), -1);
  EXPECT_EQ(KitFlip(), -1);
  EXPECT_EQ(KitClearScreen(), -1);
  EXPECT_EQ(KitLoadImage("image/title.png"), KitInvalidHandle);
  EXPECT_EQ(KitEnd(), -1);
  if (before != nullptr) {
    setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  } else {
    unsetenv("SDL_VIDEODRIVER");
  }
}

// Without a display SDL would fall back on a driver that shows nothing;
// the kit must refuse it unless it was asked for.
TEST(KitSdlLifetime, NoDisplayMeansNoInit) {
  // Runs only when the environment names no X11 or Wayland display.
  if (std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr) {
    GTEST_SKIP() << "a display is present";
  }
  const char* before = std::getenv("SDL_VIDEODRIVER");
  std::string saved = before != nullptr ? before : "";
  unsetenv("SDL_VIDEODRIVER");
  // Either the kit starts on a driver that shows something, or it fails with a reason and stays
  // closed.
  if (KitInit() == 0) {
    // A console display (KMS) may still be there; that one shows.
    std::string driver = SDL_GetCurrentVideoDriver();
    KitEnd();
    EXPECT_NE(driver, "offscreen");
    EXPECT_NE(driver, "dummy");
  } else {
    EXPECT_FALSE(KitSdlInitFailure().empty());
    EXPECT_EQ(KitProcessMessages(), -1);
    EXPECT_EQ(KitEnd(), -1);
  }
  if (before != nullptr) {
    setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  }
}

TEST(KitSdlLifetime, InitAfterEndWorksAgain) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  // A second KitInit while open returns 0, and one KitEnd closes the kit, so the second KitEnd has
  // nothing to end.
  ASSERT_EQ(KitInit(), 0);
  EXPECT_EQ(KitSdlInitFailure(), "");
  EXPECT_EQ(KitInit(), 0);
  EXPECT_EQ(KitEnd(), 0);
  EXPECT_EQ(KitEnd(), -1);
  ASSERT_EQ(KitInit(), 0);
  EXPECT_EQ(KitClearScreen(), 0);
  EXPECT_EQ(KitFlip(), 0);
  EXPECT_EQ(KitEnd(), 0);
}

// Each picture that cannot be drawn is named once on standard error, with
// the reason, however often it is loaded.
TEST_F(KitSdlTest, BadPicturesAreWarnedAboutOnceEach) {
  std::string text = "this is not a picture\n";
  std::vector<unsigned char> whole = ReadBytes(WriteSolidPng("whole.png", 16, 16, Red));
  std::vector<unsigned char> half(whole.begin(), whole.begin() + whole.size() / 2);
  const std::vector<unsigned char> badStream = {0x12, 0x34, 0x56, 0x78, 0x9A};
  // A note whose checksum fails, ahead of the image data: libpng warns of
  // it before it fails on the data, and the failure is the reason.
  std::vector<unsigned char> warnedFirst = WholePngClaiming(8, 8, badStream);
  // A tEXt chunk whose last checksum byte is flipped, so its checksum no longer holds.
  std::vector<unsigned char> note;
  AppendChunk(note, "tEXt", {'a', 0, 'b'});
  note.back() ^= 0xFF;
  // The signature's 8 bytes, then the IHDR chunk, 12 bytes of framing around 13 of data: the note
  // goes in right after it, ahead of IDAT.
  constexpr std::ptrdiff_t AfterHeader = 8 + 12 + 13;
  warnedFirst.insert(warnedFirst.begin() + AfterHeader, note.begin(), note.end());
  struct Warned {
    std::string path;
    std::string reason;
  };
  // The reason must follow the path; the two damaged cases include the newline, so the earlier
  // checksum warning does not make a line of its own.
  const Warned cases[] = {
      {(TempFolder() / "missing.png").string(), "no such file"},
      {TempFolder().string(), "is a directory, not a file"},
      {WriteBytes("text.png", {text.begin(), text.end()}), "not a PNG file"},
      {WriteBytes("empty.png", {}), "empty file"},
      {WriteBytes("half.png", half), "cut off before its end"},
      {WriteBytes("no_pixels.png", PngHeaderClaiming(0, 10)), "a PNG file without pixels"},
      {WriteBytes("huge.png", PngHeaderClaiming(100000, 100000)),
       "larger than 8192 pixels on a side"},
      {WriteBytes("bad_stream.png", WholePngClaiming(8, 8, badStream)),
       "damaged PNG: IDAT: incorrect header check\n"},
      {WriteBytes("warned_first.png", warnedFirst), "damaged PNG: IDAT: incorrect header check\n"},
  };
  for (const Warned& c : cases) {
    testing::internal::CaptureStderr();
    int handles[2];
    EXPECT_EQ(KitLoadImage(c.path.c_str()), KitInvalidHandle);
    // Three loads, one of them as a sheet, and exactly one line: each path is warned about once.
    EXPECT_EQ(KitLoadImageSheet(c.path.c_str(), 2, 2, 1, 1, 1, handles), -1);
    EXPECT_EQ(KitLoadImage(c.path.c_str()), KitInvalidHandle);
    std::string warned = testing::internal::GetCapturedStderr();
    std::string line = "kelvaran: warning: " + c.path + ": " + c.reason;
    EXPECT_EQ(warned.substr(0, line.size()), line);
    EXPECT_EQ(std::count(warned.begin(), warned.end(), '\n'), 1) << warned;
  }
  std::string small = WriteSolidPng("small_sheet.png", 8, 8, Red);
  testing::internal::CaptureStderr();
  int handles[4];
  // Two 5-pixel cells need 10 by 10, more than 8 by 8; the whole picture still loads without a
  // word, so only the sheet was refused.
  EXPECT_EQ(KitLoadImageSheet(small.c_str(), 4, 2, 2, 5, 5, handles), -1);
  EXPECT_GE(KitLoadImage(small.c_str()), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "kelvaran: warning: " + small + ": 8 x 8 pixels, too small for 2 x 2 cells of 5 x 5\n");
}

TEST_F(KitSdlTest, GoodPicturesAndIconsLoadWithoutAWord) {
  std::string good = WriteSolidPng("quiet.png", 16, 16, Green);
  testing::internal::CaptureStderr();
  EXPECT_GE(KitLoadImage(good.c_str()), 0);
  // A good icon is set without output; a missing one gives a single line naming the file.
  KitSdlSetWindowIcon(good);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // An icon that cannot be read leaves the window as it was, with a word.
  std::string missing = (TempFolder() / "no_icon.png").string();
  testing::internal::CaptureStderr();
  KitSdlSetWindowIcon(missing);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "kelvaran: warning: " + missing + ": no such file\n");
  KitSdlSetWindowIcon("");
}

// Runs the kit with fontconfig limited to the given font folder.
struct FontsLimitedTo {
  std::string config = (TempFolder() / "fonts.conf").string();
  // Writes a fontconfig file that lists only the given folder, with its cache in the temp folder,
  // and points FONTCONFIG_FILE at it; the destructor removes the variable.
  explicit FontsLimitedTo(const fs::path& folder) {
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << folder.string()
                          << "</dir><cachedir>" << (TempFolder() / "font-cache").string()
                          << "</cachedir></fontconfig>\n";
    setenv("FONTCONFIG_FILE", config.c_str(), 1);
  }
  ~FontsLimitedTo() { unsetenv("FONTCONFIG_FILE"); }
};

TEST_F(KitSdlTest, WithoutAJapaneseFontTheNumbersStillShow) {
  // The DejaVu folder holds no Japanese font; without it the test is skipped.
  const fs::path latinFonts = "/usr/share/fonts/truetype/dejavu";
  if (!fs::exists(latinFonts / "DejaVuSans.ttf")) {
    GTEST_SKIP() << "fonts-dejavu-core is not installed";
  }
  // The kit reads fontconfig's settings afresh after KitEnd.
  KitEnd();
  FontsLimitedTo limit(latinFonts);
  ASSERT_EQ(KitInit(), 0);
  KitSdlSetPacing(false);
  ASSERT_EQ(KitSetDrawTargetBack(KitBackBuffer), 0);
  KitSetFontType(KitFontAntialiasEdge);
  KitSetFontFace("ＭＳ 明朝", KitDefaultCharset);
  KitSetFontSize(20);
  testing::internal::CaptureStderr();
  // Both calls succeed with a single warning, and the digits still come out as more than 20 white
  // pixels.
  EXPECT_EQ(KitDrawTextF(10, 10, KitColour(255, 255, 255), "HP %d/%d", 55, 55), 0);
  EXPECT_EQ(KitDrawText(10, 40, "剣士", KitColour(255, 255, 255), KitColour(0, 0, 0)), 0);
  std::string warned = testing::internal::GetCapturedStderr();
  EXPECT_EQ(warned,
            "kelvaran: warning: no installed font can show Japanese, so names and menus show as "
            "boxes; install fonts-ipafont-mincho\n");
  // The font chosen comes from the one folder fontconfig was allowed.
  EXPECT_EQ(KitSdlFontFile().rfind(latinFonts.string(), 0), 0u) << KitSdlFontFile();
  EXPECT_GT(CountPixels(8, 8, 100, 26, [](int p) { return p == White; }), 20);
}

TEST_F(KitSdlTest, WithoutAnyFontTextIsSkippedWithAWarning) {
  KitEnd();
  // An empty font folder leaves fontconfig no font at all.
  fs::create_directories(TempFolder() / "no-fonts");
  FontsLimitedTo limit(TempFolder() / "no-fonts");
  ASSERT_EQ(KitInit(), 0);
  ASSERT_EQ(KitSetDrawTargetBack(KitBackBuffer), 0);
  KitSetFontFace("ＭＳ 明朝", KitDefaultCharset);
  testing::internal::CaptureStderr();
  // Each draw fails with -1, yet only one warning is written, and nothing is drawn at 12, 15.
  EXPECT_EQ(KitDrawText(10, 10, "HP 55/55", KitColour(255, 255, 255), 0), -1);
  EXPECT_EQ(KitDrawText(10, 10, "HP 55/55", KitColour(255, 255, 255), 0), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "kelvaran: warning: no installed font can show the game's text; install "
            "fonts-ipafont-mincho\n");
  EXPECT_EQ(Pixel(12, 15), Black);
}

// The player's choice of full screen outweighs the game's request for a
// window, before the window opens and after.
TEST(KitSdlWindow, PlayersChoiceOfFullScreenWins) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  // Tests for both bits of the full-screen-desktop flag, since that flag includes the plain
  // full-screen bit.
  auto fullscreen = [] {
    SDL_Window* window = SDL_RenderGetWindow(KitSdlRenderer());
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
           SDL_WINDOW_FULLSCREEN_DESKTOP;
  };
  // Set before KitInit, the player's choice wins over ChangeWindowMode(1), both at start and when
  // asked again.
  KitSdlSetFullscreen(true);
  ChangeWindowMode(1);
  ASSERT_EQ(KitInit(), 0);
  EXPECT_TRUE(fullscreen());
  EXPECT_EQ(ChangeWindowMode(1), 0);
  EXPECT_TRUE(fullscreen());
  // Withdrawn while the kit is open, it takes effect at once; ChangeWindowMode(0) then leaves the
  // window as it is, and a fresh KitInit keeps the choice.
  KitSdlSetFullscreen(false);
  EXPECT_FALSE(fullscreen());
  EXPECT_EQ(ChangeWindowMode(0), 0);
  EXPECT_FALSE(fullscreen());
  KitEnd();
  ASSERT_EQ(KitInit(), 0);
  EXPECT_FALSE(fullscreen());
  KitEnd();
}

}  // namespace
