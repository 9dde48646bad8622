// SPDX-License-Identifier: GPL-3.0-or-later
// PNG files for the SDL2 kit: read whole, checked, then decoded; or the
// reason they cannot be, in words a player can act on.
#include "platform/kit_sdl_png.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/kit_sdl.h"
#include "platform/kit_sdl_stderr.h"
#include "platform/readable_file.h"

namespace {

// Larger sides are refused before decoding: the largest picture the game
// ships, the map's, is 800 x 768, and a forged header must not make the
// decoder allocate hundreds of megabytes (4096 x 4096 is 64 MiB).
constexpr std::uint32_t MaxImageSide = 4096;
// Signature, chunk length and "IHDR", then width and height.
constexpr std::size_t PngHeaderBytes = 24;
// Length, type and CRC around each chunk's data.
constexpr std::size_t PngChunkOverhead = 12;
// Room for the largest picture allowed, stored without compression.
constexpr FileKind PictureFile{
    "a picture", std::size_t{MaxImageSide} * MaxImageSide * 4 + (std::size_t{1} << 20)};
constexpr unsigned char PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// What libpng puts before the error that stops a decode.
constexpr std::string_view LibpngPrefix = "libpng error: ";

std::uint32_t BigEndian32(const char* text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
         std::uint32_t{bytes[2]} << 8 | std::uint32_t{bytes[3]};
}

// The whole file, or nothing with the reason.
std::string ReadPicture(const std::string& path, std::string& reason) {
  std::string bytes;
  if (ReadWholeFile(path, PictureFile, bytes, reason) == FileCheck::Ready && bytes.empty()) {
    reason = "empty file";
  }
  return bytes;
}

// Why the file's start is no PNG we draw; nullptr when it is one.
const char* PngHeaderProblem(std::string_view bytes) {
  if (bytes.size() < PngHeaderBytes ||
      std::memcmp(bytes.data(), PngSignature, sizeof PngSignature) != 0 ||
      std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
    return "not a PNG file";
  }
  std::uint32_t width = BigEndian32(bytes.data() + 16);
  std::uint32_t height = BigEndian32(bytes.data() + 20);
  if (width == 0 || height == 0) {
    return "a PNG file without pixels";
  }
  if (width > MaxImageSide || height > MaxImageSide) {
    return "larger than 4096 pixels on a side";
  }
  return nullptr;
}

// SDL_image hands libpng whatever a short read leaves in its buffer, so a
// cut-off file is refused here: every chunk must be whole up to IEND.
bool PngChunksWhole(std::string_view bytes) {
  std::size_t at = sizeof PngSignature;
  while (bytes.size() - at >= PngChunkOverhead) {
    std::size_t length = BigEndian32(bytes.data() + at);
    if (length > bytes.size() - at - PngChunkOverhead) {
      return false;
    }
    bool last = std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0;
    at += PngChunkOverhead + length;
    if (last) {
      return true;
    }
  }
  return false;
}

// The error among what libpng printed, without its prefix; its warnings
// (a damaged side chunk, an odd colour profile) come before and are not
// why the picture failed. Empty when there is none.
std::string LibpngError(std::string_view printed) {
  while (!printed.empty()) {
    std::string_view line = printed.substr(0, printed.find('\n'));
    printed.remove_prefix(std::min(printed.size(), line.size() + 1));
    if (line.starts_with(LibpngPrefix)) {
      line.remove_prefix(LibpngPrefix.size());
      return std::string(line);
    }
  }
  return "";
}

// libpng prints its complaint about damaged data on standard error itself,
// and SDL_image's own error then says only that reading failed. Standard
// error is lent to a pipe for the decode, so the complaint becomes the
// warning's reason rather than a stray line of its own.
SDL_Surface* DecodeCatchingComplaint(std::string_view bytes, std::string& complaint) {
  KitSdlStderrLoan loan = KitSdlLendStderr();
  SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* surface = memory != nullptr ? IMG_LoadTyped_RW(memory, 1, "PNG") : nullptr;
  complaint = LibpngError(KitSdlReturnStderr(loan));
  return surface;
}

}  // namespace

SDL_Surface* KitSdlDecodePng(const std::string& path, std::string& reason) {
  std::string bytes = ReadPicture(path, reason);
  if (bytes.empty()) {
    return nullptr;
  }
  if (const char* problem = PngHeaderProblem(bytes)) {
    reason = problem;
    return nullptr;
  }
  if (!PngChunksWhole(bytes)) {
    reason = "cut off before its end";
    return nullptr;
  }
  std::string complaint;
  SDL_Surface* surface = DecodeCatchingComplaint(bytes, complaint);
  if (surface == nullptr) {
    reason = "damaged PNG: " + (complaint.empty() ? std::string(IMG_GetError()) : complaint);
  }
  return surface;
}
