// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL2 kit's tests on SDL's windowless "dummy" video driver (set
// SDL_VIDEODRIVER=offscreen beforehand to run them on OpenGL instead): the
// fixture that opens the kit, and pictures made to order.
#pragma once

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
#include <utility>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_host.h"
#include "platform/kit_sdl.h"

namespace fs = std::filesystem;

// A variable of the environment unset for a test's while, as it was after:
// the test command sets SDL_RENDER_DRIVER for a whole suite, and it would
// outweigh the renderer a test asks for.
struct UnsetForATest {
  std::string name;
  const char* was;
  std::string value;
  explicit UnsetForATest(std::string variable)
      : name(std::move(variable)), was(std::getenv(name.c_str())), value(was ? was : "") {
    unsetenv(name.c_str());
  }
  ~UnsetForATest() {
    if (was != nullptr) setenv(name.c_str(), value.c_str(), 1);
  }
  UnsetForATest(const UnsetForATest&) = delete;
  UnsetForATest& operator=(const UnsetForATest&) = delete;
};

struct Rgba {
  std::uint8_t r, g, b, a;
};

constexpr int Red = 0xFF0000;
constexpr int Green = 0x00FF00;
constexpr int Blue = 0x0000FF;
constexpr int White = 0xFFFFFF;
constexpr int Black = 0x000000;

inline Rgba Opaque(int rgb) {
  return {static_cast<std::uint8_t>(rgb >> 16 & 0xFF), static_cast<std::uint8_t>(rgb >> 8 & 0xFF),
          static_cast<std::uint8_t>(rgb & 0xFF), 255};
}

inline fs::path TempFolder() {
  fs::path folder = fs::temp_directory_path() / ("kit_sdl_test_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  return folder;
}

inline std::string WritePng(const std::string& name, int width, int height,
                            const std::function<Rgba(int, int)>& pixel) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    ADD_FAILURE() << SDL_GetError();
    return {};
  }
  for (int y = 0; y < height; ++y) {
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
  EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(surface);
  return path;
}

inline std::string WriteSolidPng(const std::string& name, int width, int height, int rgb) {
  return WritePng(name, width, height, [rgb](int, int) { return Opaque(rgb); });
}

inline std::string WriteBytes(const std::string& name, const std::vector<unsigned char>& bytes) {
  std::string path = (TempFolder() / name).string();
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return path;
}

inline std::vector<unsigned char> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A PNG signature and IHDR chunk claiming the given size, nothing more.
inline std::vector<unsigned char> PngHeaderClaiming(std::uint32_t width, std::uint32_t height) {
  std::vector<unsigned char> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                      0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  for (std::uint32_t value : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) {
      bytes.push_back(static_cast<unsigned char>(value >> shift));
    }
  }
  for (unsigned char rest : {8, 6, 0, 0, 0, 0, 0, 0, 0}) {
    bytes.push_back(rest);
  }
  return bytes;
}

inline std::uint32_t Crc32(const unsigned char* bytes, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
  }
  return ~crc;
}

inline void AppendChunk(std::vector<unsigned char>& png, const char* type,
                        const std::vector<unsigned char>& data) {
  std::vector<unsigned char> chunk(type, type + 4);
  chunk.insert(chunk.end(), data.begin(), data.end());
  auto size = static_cast<std::uint32_t>(data.size());
  std::uint32_t crc = Crc32(chunk.data(), chunk.size());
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
inline std::vector<unsigned char> WholePngClaiming(std::uint32_t width, std::uint32_t height,
                                                   const std::vector<unsigned char>& data) {
  std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<unsigned char> header;
  for (std::uint32_t value : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) {
      header.push_back(static_cast<unsigned char>(value >> shift));
    }
  }
  header.insert(header.end(), {8, 6, 0, 0, 0});
  AppendChunk(png, "IHDR", header);
  AppendChunk(png, "IDAT", data);
  AppendChunk(png, "IEND", {});
  return png;
}

inline int Pixel(int x, int y) { return KitSdlBackBufferPixel(x, y); }

inline std::uint64_t Presented() { return KitSdlReadStats().framesPresented; }

// A key event in SDL's queue, as the keyboard would put it there.
inline void PushKey(Uint32 type, SDL_Scancode scancode, Uint16 modifiers = KMOD_NONE,
                    Uint8 repeat = 0) {
  SDL_Event event{};
  event.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = repeat;
  event.key.keysym.scancode = scancode;
  event.key.keysym.mod = modifiers;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
}

// A window event in SDL's queue, for the kit's window if it has one.
inline void PushWindowEvent(Uint8 which) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  SDL_Window* window = KitSdlWindow();
  event.window.windowID = window != nullptr ? SDL_GetWindowID(window) : 0;
  event.window.event = which;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
}

// What the kit had to tell since it was last asked.
inline KitNews TakeNews() {
  KitNews news;
  KitTakeNews(news);
  return news;
}

// The notes the kit made since they were last taken.
inline std::vector<KitNote> TakeNotes() { return TakeNews().notes; }

// Text the tests draw: names and menus in Japanese, and figures that must
// still read without a Japanese font.
constexpr const char* SampleText = "HP 0123456789/ 剣士魔法使い移動攻撃待機ターン終了";
constexpr const char* LeastSampleText = "HP 0123456789/";

inline int Channel(int rgb, int shift) { return rgb >> shift & 0xFF; }

// Counts back-buffer pixels in a rectangle that satisfy a test.
inline int CountPixels(int left, int top, int width, int height,
                       const std::function<bool(int)>& wanted) {
  int count = 0;
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) {
      count += wanted(Pixel(x, y)) ? 1 : 0;
    }
  }
  return count;
}

class KitSdlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    KitHandTextSample(SampleText, LeastSampleText);
    KitSetLogOutput(0);
    ChangeWindowMode(1);
    KitSetWindowTitle("Kelvaran");
    ASSERT_EQ(KitInit(), 0) << SDL_GetError();
    ASSERT_EQ(KitSetDrawTargetBack(KitBackBuffer), 0);
    KitSdlSetPacing(false);
    KitSetBlend(KitBlendNone, 0);
    ASSERT_EQ(KitClearScreen(), 0);
  }

  void TearDown() override {
    KitSdlSetPacing(true);
    KitEnd();
    TakeNotes();
  }

  static void TearDownTestSuite() {
    std::error_code ignored;
    fs::remove_all(TempFolder(), ignored);
  }
};
