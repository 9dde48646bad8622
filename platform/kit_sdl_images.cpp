// Images for the SDL2 kit: PNG files decoded once into shared textures,
// handed out as handles that each name a whole image or one sheet cell.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_sdl.h"

namespace {

// Larger sides are refused before decoding: no game picture is that big,
// and a forged header must not make us allocate gigabytes.
constexpr std::uint32_t MaxImageSide = 8192;
// Signature, chunk length and "IHDR", then width and height.
constexpr std::size_t PngHeaderBytes = 24;
// Length, type and CRC around each chunk's data.
constexpr std::size_t PngChunkOverhead = 12;
// Room for the largest picture allowed, stored without compression.
constexpr Sint64 MaxFileBytes = Sint64{MaxImageSide} * MaxImageSide * 4 + (Sint64{1} << 20);
constexpr unsigned char PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

struct ImageFile {
  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;
  int handles = 0;
  // No pixel of the file is see-through, so a transparent draw at full
  // opacity may copy it as it is, which is far cheaper than blending.
  bool opaque = false;
};

using ImageFiles = std::map<std::string, ImageFile>;

struct ImageHandle {
  ImageFiles::iterator file;
  SDL_Rect cell;
};

struct ImageStore {
  ImageFiles files;
  std::unordered_map<int, ImageHandle> handles;
  int decodes = 0;
};

ImageStore images;
// Never reset, not even by KitEnd, so a released handle stays invalid.
int nextHandle = 0;

std::uint32_t BigEndian32(const unsigned char* bytes) {
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
         std::uint32_t{bytes[2]} << 8 | std::uint32_t{bytes[3]};
}

std::vector<unsigned char> ReadWholeFile(const std::string& path) {
  std::vector<unsigned char> bytes;
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (file == nullptr) {
    return bytes;
  }
  Sint64 size = SDL_RWsize(file);
  if (size > 0 && size <= MaxFileBytes) {
    bytes.resize(static_cast<std::size_t>(size));
    if (SDL_RWread(file, bytes.data(), 1, bytes.size()) != bytes.size()) {
      bytes.clear();
    }
  }
  SDL_RWclose(file);
  return bytes;
}

bool PngHeaderFits(const std::vector<unsigned char>& bytes) {
  if (bytes.size() < PngHeaderBytes ||
      std::memcmp(bytes.data(), PngSignature, sizeof PngSignature) != 0 ||
      std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
    return false;
  }
  std::uint32_t width = BigEndian32(bytes.data() + 16);
  std::uint32_t height = BigEndian32(bytes.data() + 20);
  return width > 0 && height > 0 && width <= MaxImageSide && height <= MaxImageSide;
}

// SDL_image hands libpng whatever a short read leaves in its buffer, so a
// cut-off file is refused here: every chunk must be whole up to IEND.
bool PngChunksWhole(const std::vector<unsigned char>& bytes) {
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

SDL_Surface* DecodePng(const std::string& path) {
  std::vector<unsigned char> bytes = ReadWholeFile(path);
  if (!PngHeaderFits(bytes) || !PngChunksWhole(bytes)) {
    return nullptr;
  }
  SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  return memory != nullptr ? IMG_LoadTyped_RW(memory, 1, "PNG") : nullptr;
}

// One cache entry per file however it is spelt ("a/../b.png", "./b.png").
std::string CacheKey(const char* path) {
  std::error_code error;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
  return error ? std::string(path) : canonical.string();
}

bool SurfaceIsOpaque(SDL_Surface* surface) {
  if (surface->format->Amask == 0) {
    return true;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (rgba == nullptr) {
    return false;
  }
  bool opaque = true;
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h && opaque; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      if (row[x * 4 + 3] != 255) {
        opaque = false;
        break;
      }
    }
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return opaque;
}

void DropFileIfUnused(ImageFiles::iterator file) {
  if (file->second.handles == 0) {
    KitSdlReplayDrawing();
    SDL_DestroyTexture(file->second.texture);
    images.files.erase(file);
  }
}

ImageFiles::iterator OpenFile(const char* path) {
  SDL_Renderer* renderer = KitSdlRenderer();
  if (renderer == nullptr || path == nullptr) {
    return images.files.end();
  }
  std::string key = CacheKey(path);
  auto cached = images.files.find(key);
  if (cached != images.files.end()) {
    return cached;
  }
  SDL_Surface* surface = DecodePng(path);
  if (surface == nullptr) {
    return images.files.end();
  }
  ++images.decodes;
  ImageFile file;
  file.width = surface->w;
  file.height = surface->h;
  file.opaque = SurfaceIsOpaque(surface);
  file.texture = SDL_CreateTextureFromSurface(renderer, surface);
  SDL_FreeSurface(surface);
  if (file.texture == nullptr) {
    return images.files.end();
  }
  SDL_SetTextureScaleMode(file.texture, SDL_ScaleModeNearest);
  return images.files.emplace(key, file).first;
}

int NewHandle(ImageFiles::iterator file, SDL_Rect cell) {
  ++file->second.handles;
  int handle = nextHandle++;
  images.handles.emplace(handle, ImageHandle{file, cell});
  return handle;
}

const ImageHandle* FindHandle(int handle) {
  auto found = images.handles.find(handle);
  return found != images.handles.end() ? &found->second : nullptr;
}

bool SheetFits(int count, int columns, int rows, int cellWidth, int cellHeight) {
  auto cells = std::int64_t{columns} * rows;
  return count > 0 && columns > 0 && rows > 0 && cellWidth > 0 && cellHeight > 0 && count <= cells;
}

// Without transparency the pixels are copied as they are; a blend still
// needs the alpha stage, where the file's own alpha then counts too.
int DrawRect(int handle, const ImageHandle& image, const SDL_Rect& source, const SDL_Rect& target,
             int transparent, int mirrored) {
  const ImageFile& file = image.file->second;
  int opacity = KitSdlDrawOpacity();
  KitSdlDraw draw;
  draw.kind = KitSdlDrawKind::Image;
  draw.blended = (transparent != 0 && !file.opaque) || opacity < 255;
  draw.mirrored = mirrored != 0;
  draw.opacity = static_cast<std::uint8_t>(opacity);
  draw.picture = handle;
  draw.texture = file.texture;
  draw.source = {source.x, source.y, source.w, source.h};
  draw.target = {target.x, target.y, target.w, target.h};
  KitSdlAddDraw(draw);
  return 0;
}

}  // namespace

void KitSdlCountImages(KitSdlStats& stats) {
  stats.imageDecodes = images.decodes;
  stats.liveImageHandles = static_cast<int>(images.handles.size());
  stats.liveImageTextures = static_cast<int>(images.files.size());
}

void KitSdlReleaseImages() {
  KitSdlReplayDrawing();
  for (auto& [key, file] : images.files) {
    SDL_DestroyTexture(file.texture);
  }
  images.files.clear();
  images.handles.clear();
}

int KitLoadImage(const char* path) {
  ImageFiles::iterator file = OpenFile(path);
  if (file == images.files.end()) {
    return KitInvalidHandle;
  }
  return NewHandle(file, {0, 0, file->second.width, file->second.height});
}

int KitLoadImageSheet(const char* path, int count, int columns, int rows, int cellWidth,
                      int cellHeight, int* handles) {
  if (handles == nullptr || count <= 0) {
    return -1;
  }
  std::fill(handles, handles + count, KitInvalidHandle);
  if (!SheetFits(count, columns, rows, cellWidth, cellHeight)) {
    return -1;
  }
  ImageFiles::iterator file = OpenFile(path);
  if (file == images.files.end()) {
    return -1;
  }
  if (std::int64_t{columns} * cellWidth > file->second.width ||
      std::int64_t{rows} * cellHeight > file->second.height) {
    DropFileIfUnused(file);
    return -1;
  }
  for (int cell = 0; cell < count; ++cell) {
    SDL_Rect rect{(cell % columns) * cellWidth, (cell / columns) * cellHeight, cellWidth,
                  cellHeight};
    handles[cell] = NewHandle(file, rect);
  }
  return 0;
}

int KitDeleteImage(int handle) {
  auto found = images.handles.find(handle);
  if (found == images.handles.end()) {
    return -1;
  }
  ImageFiles::iterator file = found->second.file;
  images.handles.erase(found);
  --file->second.handles;
  DropFileIfUnused(file);
  return 0;
}

int KitDeleteAllImages(int /*keep*/) {
  if (KitSdlRenderer() == nullptr) {
    return -1;
  }
  KitSdlReleaseImages();
  return 0;
}

int KitDrawImage(int x, int y, int handle, int transparent) {
  const ImageHandle* image = FindHandle(handle);
  if (image == nullptr || KitSdlRenderer() == nullptr) {
    return -1;
  }
  SDL_Rect target{x, y, image->cell.w, image->cell.h};
  return DrawRect(handle, *image, image->cell, target, transparent, 0);
}

int KitDrawImagePart(int x, int y, int sourceX, int sourceY, int width, int height, int handle,
                     int transparent, int mirrored) {
  const ImageHandle* image = FindHandle(handle);
  if (image == nullptr || KitSdlRenderer() == nullptr) {
    return -1;
  }
  // Clip in 64 bits: the caller's rectangle may reach past INT_MAX.
  std::int64_t left = std::max<std::int64_t>(sourceX, 0);
  std::int64_t top = std::max<std::int64_t>(sourceY, 0);
  std::int64_t right = std::min<std::int64_t>(std::int64_t{sourceX} + width, image->cell.w);
  std::int64_t bottom = std::min<std::int64_t>(std::int64_t{sourceY} + height, image->cell.h);
  if (width <= 0 || height <= 0 || left >= right || top >= bottom) {
    return 0;
  }
  // Mirrored, the clipped-off right part of the source is the left part
  // of the picture, so the target moves by that amount instead.
  std::int64_t shift = mirrored != 0 ? std::int64_t{sourceX} + width - right : left - sourceX;
  SDL_Rect source{image->cell.x + static_cast<int>(left), image->cell.y + static_cast<int>(top),
                  static_cast<int>(right - left), static_cast<int>(bottom - top)};
  SDL_Rect target{static_cast<int>(x + shift), static_cast<int>(y + (top - sourceY)), source.w,
                  source.h};
  return DrawRect(handle, *image, source, target, transparent, mirrored);
}
