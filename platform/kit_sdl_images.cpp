// SPDX-License-Identifier: GPL-3.0-or-later
// Images for the SDL2 kit: PNG files decoded once into shared textures,
// handed out as handles that each name a whole image or one sheet cell.
#include "platform/kit_sdl_images.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <unordered_map>

#include "platform/kit.h"
#include "platform/kit_sdl.h"
#include "platform/kit_sdl_display_list.h"
#include "platform/kit_sdl_frame.h"
#include "platform/kit_sdl_news.h"
#include "platform/kit_sdl_png.h"
#include "platform/kit_sdl_trace.h"

namespace {

// One decoded PNG and its texture. handles counts the live handles that name it; when it drops to
// zero, DropFileIfUnused destroys the texture and erases the entry.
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

// file stays valid because a std::map entry is erased only once no handle names it, or when
// everything is released. cell is the part of the texture the handle draws: the whole image, or
// one sheet cell.
struct ImageHandle {
  ImageFiles::iterator file;
  SDL_Rect cell;
};

// decodes counts PNG files actually decoded; a cache hit adds nothing. Reported by
// KitSdlCountImages.
struct ImageStore {
  ImageFiles files;
  std::unordered_map<int, ImageHandle> handles;
  int decodes = 0;
};

ImageStore images;
// Never reset, not even by KitEnd, so a released handle stays invalid.
int nextHandle = 0;

// One cache entry per file however it is spelt ("a/../b.png", "./b.png").
std::string CacheKey(const char* path) {
  std::error_code error;
  // weakly_canonical resolves the part of the path that exists and normalizes the rest. If it
  // fails, the path as given becomes the key, so two spellings of that file may then decode twice.
  std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
  return error ? std::string(path) : canonical.string();
}

bool SurfaceIsOpaque(SDL_Surface* surface) {
  // A format without an alpha mask has no see-through pixel.
  if (surface->format->Amask == 0) {
    return true;
  }
  // Converting to RGBA32 puts each pixel's alpha in its fourth byte, whatever the file's layout.
  // If conversion fails, the image counts as not opaque, which costs only a blend.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (rgba == nullptr) {
    return false;
  }
  bool opaque = true;
  SDL_LockSurface(rgba);
  // Stops at the first pixel whose alpha is below 255.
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
    // Draws already queued in the display list carry this texture; they are replayed before it is
    // destroyed.
    KitSdlReplayDrawing();
    SDL_DestroyTexture(file->second.texture);
    images.files.erase(file);
  }
}

ImageFiles::iterator OpenFile(const char* path) {
  SDL_Renderer* renderer = KitSdlRenderer();
  // Without a renderer no texture can be made, so nothing loads before one exists.
  if (renderer == nullptr || path == nullptr) {
    return images.files.end();
  }
  std::string key = CacheKey(path);
  auto cached = images.files.find(key);
  if (cached != images.files.end()) {
    return cached;
  }
  std::string reason;
  SDL_Surface* surface = KitSdlDecodePng(path, reason);
  if (surface == nullptr) {
    // The warning is given once per path, however often a broken file is asked for.
    KitSdlWarnOnce(path, reason);
    return images.files.end();
  }
  ++images.decodes;
  ImageFile file;
  file.width = surface->w;
  file.height = surface->h;
  // Opacity is judged from the decoded surface, which is freed right after the texture is made.
  file.opaque = SurfaceIsOpaque(surface);
  file.texture = SDL_CreateTextureFromSurface(renderer, surface);
  SDL_FreeSurface(surface);
  if (file.texture == nullptr) {
    KitSdlWarnOnce(path, SDL_GetError());
    return images.files.end();
  }
  // Nearest-neighbour scaling, so pixels stay hard-edged when a draw is scaled.
  SDL_SetTextureScaleMode(file.texture, SDL_ScaleModeNearest);
  return images.files.emplace(key, file).first;
}

// Handles are numbered upward from nextHandle, one per call, and each adds one to its file's
// count.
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

// columns * rows is taken in 64 bits so it cannot overflow. For example, count 10 on a 3 x 3 sheet
// fails: only 9 cells.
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
  // Transparent on an opaque file at full opacity is a plain copy; the same draw at opacity 128 is
  // blended.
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
  // Queued draws are replayed first, since they hold the textures about to be destroyed.
  // nextHandle is not reset.
  KitSdlReplayDrawing();
  for (auto& [key, file] : images.files) {
    SDL_DestroyTexture(file.texture);
  }
  images.files.clear();
  images.handles.clear();
}

namespace {

int LoadImage(const char* path) {
  ImageFiles::iterator file = OpenFile(path);
  if (file == images.files.end()) {
    return KitInvalidHandle;
  }
  // The handle covers the whole image.
  return NewHandle(file, {0, 0, file->second.width, file->second.height});
}

int LoadImageSheet(const char* path, int count, int columns, int rows, int cellWidth,
                   int cellHeight, int* handles) {
  if (handles == nullptr || count <= 0) {
    return -1;
  }
  // Every slot is set invalid first, so on any failure the caller holds no stale handle.
  std::fill(handles, handles + count, KitInvalidHandle);
  if (!SheetFits(count, columns, rows, cellWidth, cellHeight)) {
    return -1;
  }
  ImageFiles::iterator file = OpenFile(path);
  if (file == images.files.end()) {
    return -1;
  }
  // The grid must fit inside the image. Four columns of 32 pixels need a width of at least 128.
  if (std::int64_t{columns} * cellWidth > file->second.width ||
      std::int64_t{rows} * cellHeight > file->second.height) {
    KitSdlWarnOnce(path, std::to_string(file->second.width) + " x " +
                             std::to_string(file->second.height) + " pixels, too small for " +
                             std::to_string(columns) + " x " + std::to_string(rows) + " cells of " +
                             std::to_string(cellWidth) + " x " + std::to_string(cellHeight));
    // A file this call just opened has no handles yet and is freed; a cached file that other
    // handles use stays.
    DropFileIfUnused(file);
    return -1;
  }
  for (int cell = 0; cell < count; ++cell) {
    // Cells are taken row by row: with 4 columns, cell 5 starts at (cellWidth, cellHeight).
    SDL_Rect rect{(cell % columns) * cellWidth, (cell / columns) * cellHeight, cellWidth,
                  cellHeight};
    handles[cell] = NewHandle(file, rect);
  }
  return 0;
}

}  // namespace

int KitLoadImage(const char* path) {
  int handle = LoadImage(path);
  // The trace is written after the load, so it records whether the load succeeded.
  if (KitSdlTracing()) {
    KitSdlTrace(KitTraceLoadImage(path, handle != KitInvalidHandle));
    if (handle != KitInvalidHandle) KitTraceNoteImage(KitSdlTracedImages(), handle, path, -1);
  }
  return handle;
}

int KitLoadImageSheet(const char* path, int count, int columns, int rows, int cellWidth,
                      int cellHeight, int* handles) {
  int result = LoadImageSheet(path, count, columns, rows, cellWidth, cellHeight, handles);
  if (KitSdlTracing()) {
    KitSdlTrace(
        KitTraceLoadImageSheet(path, count, columns, rows, cellWidth, cellHeight, result == 0));
    // Cells are noted only when the sheet loaded; on failure handles holds only invalid handles.
    for (int cell = 0; result == 0 && cell < count; ++cell) {
      KitTraceNoteImage(KitSdlTracedImages(), handles[cell], path, cell);
    }
  }
  return result;
}

int KitDeleteImage(int handle) {
  // The trace comes before the lookup, so an unknown handle is traced too.
  if (KitSdlTracing()) {
    KitSdlTrace(KitTraceDeleteImage(KitSdlTracedImages(), handle));
    KitTraceNoteRelease(KitSdlTracedImages(), handle);
  }
  auto found = images.handles.find(handle);
  if (found == images.handles.end()) {
    return -1;
  }
  ImageFiles::iterator file = found->second.file;
  images.handles.erase(found);
  // The count drops before the check, so releasing the last handle frees the texture.
  --file->second.handles;
  DropFileIfUnused(file);
  return 0;
}

int KitDeleteAllImages(int keep) {
  if (KitSdlTracing()) {
    KitSdlTrace(KitTraceNumbers(__func__, {keep}));
    KitTraceNoteReleaseAll(KitSdlTracedImages());
  }
  // Without a renderer it returns -1 and releases nothing.
  if (KitSdlRenderer() == nullptr) {
    return -1;
  }
  // Releases every handle and texture, not only the unused ones.
  KitSdlReleaseImages();
  return 0;
}

int KitDrawImage(int x, int y, int handle, int transparent) {
  if (KitSdlTracing()) {
    KitSdlTrace(KitTraceDrawImage(KitSdlTracedImages(), x, y, handle, transparent));
  }
  const ImageHandle* image = FindHandle(handle);
  if (image == nullptr || KitSdlRenderer() == nullptr) {
    return -1;
  }
  // A valid handle drawn unseen still succeeds, so callers see the same result either way.
  if (KitSdlUnseen()) {
    return 0;
  }
  // The target has the cell's own size, so the image is drawn unscaled.
  SDL_Rect target{x, y, image->cell.w, image->cell.h};
  return DrawRect(handle, *image, image->cell, target, transparent, 0);
}

int KitDrawImagePart(int x, int y, int sourceX, int sourceY, int width, int height, int handle,
                     int transparent, int mirrored) {
  if (KitSdlTracing()) {
    KitSdlTrace(KitTraceDrawImagePart(KitSdlTracedImages(), x, y, sourceX, sourceY, width, height,
                                      handle, transparent, mirrored));
  }
  const ImageHandle* image = FindHandle(handle);
  if (image == nullptr || KitSdlRenderer() == nullptr) {
    return -1;
  }
  if (KitSdlUnseen()) {
    return 0;
  }
  // Clip in 64 bits: the caller's rectangle may reach past INT_MAX.
  std::int64_t left = std::max<std::int64_t>(sourceX, 0);
  std::int64_t top = std::max<std::int64_t>(sourceY, 0);
  // Example: cell width 32, sourceX -4, width 16 gives left 0, right 12. Unmirrored, shift is 4.
  // Mirrored, shift is -4 + 16 - 12 = 0, since the clipped-off left columns then land at the
  // picture's right.
  std::int64_t right = std::min<std::int64_t>(std::int64_t{sourceX} + width, image->cell.w);
  std::int64_t bottom = std::min<std::int64_t>(std::int64_t{sourceY} + height, image->cell.h);
  // A zero or negative size, or a rectangle wholly outside the cell, draws nothing and still
  // returns 0.
  if (width <= 0 || height <= 0 || left >= right || top >= bottom) {
    return 0;
  }
  // Mirrored, the clipped-off right part of the source is the left part
  // of the picture, so the target moves by that amount instead.
  std::int64_t shift = mirrored != 0 ? std::int64_t{sourceX} + width - right : left - sourceX;
  // Offsets are relative to the cell, so the cell's origin in the sheet is added back.
  SDL_Rect source{image->cell.x + static_cast<int>(left), image->cell.y + static_cast<int>(top),
                  static_cast<int>(right - left), static_cast<int>(bottom - top)};
  SDL_Rect target{static_cast<int>(x + shift), static_cast<int>(y + (top - sourceY)), source.w,
                  source.h};
  return DrawRect(handle, *image, source, target, transparent, mirrored);
}
