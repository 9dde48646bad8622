// SPDX-License-Identifier: GPL-3.0-or-later
// Text for the SDL2 kit: strings rasterised with SDL_ttf, optionally with
// a one-pixel edge, and kept as textures while frames keep drawing them.
#include "platform/kit_sdl_text.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_sdl.h"
#include "platform/kit_sdl_display_list.h"
#include "platform/kit_sdl_fonts.h"
#include "platform/kit_sdl_frame.h"
#include "platform/kit_sdl_trace.h"

namespace {

// A string not drawn for this many frames leaves the cache.
constexpr std::uint64_t TextCacheFrames = 120;
// Passed to TTF_SetFontOutline as the outline's thickness; the glyphs go this far in on the
// outline surface, and DrawTextLine moves the target back by it so the glyphs, not the edge, land
// where asked.
constexpr int EdgeWidth = 1;
// KitSetFontSize refuses anything above this, or zero and below, with -1, and keeps the size it
// had.
constexpr int MaxFontSize = 512;

// type is the number the game passes to KitSetFontType; antialiased picks SDL_ttf's blended
// rendering over solid, and edged opens a second, outlined copy of the font.
struct FontType {
  int type;
  bool antialiased;
  bool edged;
};

// The only numbers KitSetFontType accepts; the last entry is the default for a fresh FontSettings.
constexpr FontType FontTypes[] = {
    {0, false, false},
    {1, false, true},
    {2, true, false},
    {KitFontAntialiasEdge, true, true},
};

struct FontSettings {
  std::string face;
  int size = 16;
  FontType type = FontTypes[3];
};

// Fonts are reopened only when the settings key changes, so a face that failed to open is not
// tried again every draw: settings holds the key with plain still null.
struct OpenFonts {
  // Settings the fonts below were opened for; empty when none tried yet.
  std::string settings;
  TTF_Font* plain = nullptr;
  TTF_Font* edge = nullptr;
};

// settings is part of the key, so the same string at another face, size or type is rendered anew;
// the defaulted <=> gives std::map its ordering.
struct TextKey {
  std::string settings;
  std::string text;
  KitColourValue colour;
  KitColourValue edgeColour;
  auto operator<=>(const TextKey&) const = default;
};

struct RenderedText {
  // Null when the string rendered to nothing drawable.
  SDL_Texture* texture = nullptr;
  // Tells this picture from any other, even one at the same address later.
  std::int64_t number = 0;
  int width = 0;
  int height = 0;
  // Frame number of the last draw that asked for it, whether it was found or just rendered;
  // KitSdlAgeTextCache compares it to the current frame.
  std::uint64_t lastUsed = 0;
};

struct TextStore {
  FontSettings settings;
  OpenFonts fonts;
  std::map<TextKey, RenderedText> cache;
  int renders = 0;
  // Never reset, so a number stays unique for the life of the program.
  std::int64_t nextNumber = 0;
  std::string overlay;
};

TextStore text;

// Face, size and type number joined by newlines, e.g. face Sans at 16 with type 2 gives
// "Sans\n16\n2".
std::string SettingsKey() {
  return text.settings.face + '\n' + std::to_string(text.settings.size) + '\n' +
         std::to_string(text.settings.type.type);
}

void CloseFonts() {
  if (text.fonts.plain != nullptr) {
    TTF_CloseFont(text.fonts.plain);
  }
  if (text.fonts.edge != nullptr) {
    TTF_CloseFont(text.fonts.edge);
  }
  // Resetting clears settings too, so the next FontsReady opens the fonts again whatever the
  // settings are.
  text.fonts = OpenFonts{};
}

// The key is recorded before the fonts are opened, so a failure is remembered and reported as
// false until a setting changes.
bool FontsReady() {
  std::string key = SettingsKey();
  if (text.fonts.settings == key) {
    return text.fonts.plain != nullptr;
  }
  CloseFonts();
  text.fonts.settings = key;
  KitSdlFontLocation location;
  if (TTF_WasInit() <= 0 || !KitSdlFindFont(text.settings.face, location)) {
    return false;
  }
  const char* file = location.file.c_str();
  long index = location.index;
  text.fonts.plain = TTF_OpenFontIndex(file, text.settings.size, index);
  // A failed edge font leaves edge null, and the text is then drawn plain, without an outline,
  // rather than not at all.
  if (text.fonts.plain != nullptr && text.settings.type.edged) {
    text.fonts.edge = TTF_OpenFontIndex(file, text.settings.size, index);
    if (text.fonts.edge != nullptr) {
      TTF_SetFontOutline(text.fonts.edge, EdgeWidth);
    }
  }
  return text.fonts.plain != nullptr;
}

// Reads the colour as 0xRRGGBB; anything above the low 24 bits is ignored and alpha is always
// opaque.
SDL_Color ToSdlColour(KitColourValue colour) {
  return {static_cast<std::uint8_t>(colour >> 16 & 0xFF),
          static_cast<std::uint8_t>(colour >> 8 & 0xFF), static_cast<std::uint8_t>(colour & 0xFF),
          255};
}

// Both renderings go to 32-bit ARGB so the edge and glyphs blend alike.
SDL_Surface* RenderLine(TTF_Font* font, const std::string& line, KitColourValue colour) {
  SDL_Surface* rendered = text.settings.type.antialiased
                              ? TTF_RenderUTF8_Blended(font, line.c_str(), ToSdlColour(colour))
                              : TTF_RenderUTF8_Solid(font, line.c_str(), ToSdlColour(colour));
  if (rendered == nullptr) {
    return nullptr;
  }
  // The conversion may fail and give null; the original surface is freed either way.
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rendered);
  return converted;
}

// The outline rendering is EdgeWidth larger on every side; the plain
// glyphs go on top of it at that offset.
SDL_Surface* RenderEdged(const TextKey& key) {
  // Plain glyphs alone are returned when there is no edge font or the outline fails to render.
  SDL_Surface* glyphs = RenderLine(text.fonts.plain, key.text, key.colour);
  if (glyphs == nullptr || text.fonts.edge == nullptr) {
    return glyphs;
  }
  SDL_Surface* edge = RenderLine(text.fonts.edge, key.text, key.edgeColour);
  if (edge == nullptr) {
    return glyphs;
  }
  // Blending lets the outline show through the glyphs' transparent pixels instead of being
  // overwritten by them.
  SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
  SDL_Rect onTop{EdgeWidth, EdgeWidth, glyphs->w, glyphs->h};
  SDL_BlitSurface(glyphs, nullptr, edge, &onTop);
  SDL_FreeSurface(glyphs);
  return edge;
}

// The number is taken even when rendering fails, and the failure is cached as a null texture, so
// the string is not rendered again each frame until it ages out.
RenderedText Rasterise(const TextKey& key) {
  ++text.renders;
  RenderedText rendered;
  rendered.number = text.nextNumber++;
  SDL_Surface* surface = RenderEdged(key);
  if (surface == nullptr) {
    return rendered;
  }
  rendered.texture = SDL_CreateTextureFromSurface(KitSdlRenderer(), surface);
  rendered.width = surface->w;
  rendered.height = surface->h;
  SDL_FreeSurface(surface);
  if (rendered.texture != nullptr) {
    SDL_SetTextureBlendMode(rendered.texture, SDL_BLENDMODE_BLEND);
  }
  return rendered;
}

// The key uses fonts.settings, which equals the current settings only after FontsReady has run, so
// each caller checks FontsReady first. The returned reference points into the map and stays valid
// until the entry is aged out or released.
const RenderedText& CachedText(const char* line, KitColourValue colour, KitColourValue edgeColour) {
  TextKey key{text.fonts.settings, line, colour, edgeColour};
  auto found = text.cache.find(key);
  if (found == text.cache.end()) {
    RenderedText rendered = Rasterise(key);
    found = text.cache.emplace(std::move(key), rendered).first;
  }
  found->second.lastUsed = KitSdlFrameNumber();
  return found->second;
}

}  // namespace

// Entries not drawn for more than TextCacheFrames frames go: one last drawn at frame 100 is
// destroyed at frame 221, since 221 - 100 = 121 > 120.
void KitSdlAgeTextCache() {
  std::uint64_t now = KitSdlFrameNumber();
  for (auto entry = text.cache.begin(); entry != text.cache.end();) {
    if (now - entry->second.lastUsed > TextCacheFrames) {
      SDL_DestroyTexture(entry->second.texture);
      entry = text.cache.erase(entry);
    } else {
      ++entry;
    }
  }
}

void KitSdlCountText(KitSdlStats& stats) {
  stats.textRenders = text.renders;
  stats.textCacheEntries = static_cast<int>(text.cache.size());
}

// Textures are destroyed and the overlay cleared before the fonts close, leaving the store ready
// for a fresh start.
void KitSdlReleaseText() {
  for (auto& [key, rendered] : text.cache) {
    SDL_DestroyTexture(rendered.texture);
  }
  text.cache.clear();
  text.overlay.clear();
  CloseFonts();
}

// An empty string when the face cannot be found.
std::string KitSdlFontFile() {
  KitSdlFontLocation location;
  return KitSdlFindFont(text.settings.face, location) ? location.file : "";
}

// Only the setting changes here; the new key makes the next FontsReady reopen the fonts.
int KitSetFontType(int type) {
  if (KitSdlTracing()) KitSdlTrace(KitTraceNumbers(__func__, {type}));
  for (const FontType& known : FontTypes) {
    if (known.type == type) {
      text.settings.type = known;
      return 0;
    }
  }
  return -1;
}

int KitSetFontFace(const char* face, int charset) {
  if (KitSdlTracing()) KitSdlTrace(KitTraceSetFontFace(face, charset));
  if (face == nullptr) {
    return -1;
  }
  text.settings.face = face;
  return 0;
}

int KitSetFontSize(int size) {
  if (KitSdlTracing()) KitSdlTrace(KitTraceNumbers(__func__, {size}));
  if (size <= 0 || size > MaxFontSize) {
    return -1;
  }
  text.settings.size = size;
  return 0;
}

namespace {

// Both text calls draw here, so each is traced once, as itself.
int DrawTextLine(int x, int y, const char* line, KitColourValue colour, KitColourValue edgeColour) {
  // Renderer, line and fonts are checked first, so these failures give -1 even when the frame is
  // unseen. An empty line or an unseen frame then gives 0 without rendering anything.
  SDL_Renderer* renderer = KitSdlRenderer();
  if (renderer == nullptr || line == nullptr || !FontsReady()) {
    return -1;
  }
  if (line[0] == '\0' || KitSdlUnseen()) {
    return 0;
  }
  const RenderedText& rendered = CachedText(line, colour, edgeColour);
  // A string that rendered to nothing gives -1 on every draw while its failed entry stays cached.
  if (rendered.texture == nullptr) {
    return -1;
  }
  // The glyphs, not their edge, start at (x, y).
  int edge = text.fonts.edge != nullptr ? EdgeWidth : 0;
  KitSdlDraw draw;
  draw.kind = KitSdlDrawKind::Text;
  draw.blended = true;
  draw.opacity = static_cast<std::uint8_t>(KitSdlDrawOpacity());
  draw.picture = rendered.number;
  draw.texture = rendered.texture;
  draw.source = {0, 0, rendered.width, rendered.height};
  // With an edge, x = 10 puts the texture at 9, and the glyphs, one pixel in, at 10.
  draw.target = {x - edge, y - edge, rendered.width, rendered.height};
  KitSdlAddDraw(draw);
  return 0;
}

}  // namespace

// A null line clears the overlay; KitSdlDrawOverlay skips it while empty.
int KitSetOverlay(const char* line) {
  if (KitSdlTracing()) KitSdlTrace(KitTraceSetOverlay(line));
  text.overlay = line != nullptr ? line : "";
  return 0;
}

void KitSdlDrawOverlay() {
  if (text.overlay.empty() || KitSdlRenderer() == nullptr || !FontsReady()) {
    return;
  }
  constexpr KitColourValue White = 0xFFFFFF;
  constexpr KitColourValue Black = 0;
  constexpr int Margin = 6;
  const RenderedText& rendered = CachedText(text.overlay.c_str(), White, Black);
  if (rendered.texture == nullptr) {
    return;
  }
  // No opacity is set, unlike DrawTextLine, and the text is always white with a black edge.
  KitSdlDraw draw;
  draw.kind = KitSdlDrawKind::Text;
  draw.blended = true;
  draw.picture = rendered.number;
  draw.texture = rendered.texture;
  draw.source = {0, 0, rendered.width, rendered.height};
  // The text's right side sits Margin pixels in from the screen's width, Margin pixels down from
  // the top.
  draw.target = {KitScreenWidth - rendered.width - Margin, Margin, rendered.width, rendered.height};
  KitSdlAddDraw(draw);
}

int KitDrawText(int x, int y, const char* line, KitColourValue colour, KitColourValue edgeColour) {
  if (KitSdlTracing()) KitSdlTrace(KitTraceDrawText(x, y, line, colour, edgeColour));
  return DrawTextLine(x, y, line, colour, edgeColour);
}

// The edge colour is always black; whether an edge shows depends on the font type.
int KitDrawTextF(int x, int y, KitColourValue colour, const char* format, ...) {
  if (format == nullptr) {
    return -1;
  }
  // Unseen, a text costs nothing: formatting is most of what it would.
  if (KitSdlUnseen() && !KitSdlTracing()) {
    // Fonts are not checked here, so with a renderer this gives 0 even where DrawTextLine would
    // fail on them.
    return KitSdlRenderer() != nullptr ? 0 : -1;
  }
  va_list arguments;
  va_start(arguments, format);
  va_list measuring;
  // vsnprintf consumes a va_list, so the measuring pass uses a copy. With a null buffer it gives
  // the length needed without the terminator: "%d" with 42 gives 2, and the buffer is 3.
  va_copy(measuring, arguments);
  int length = std::vsnprintf(nullptr, 0, format, measuring);
  va_end(measuring);
  // A negative length is an encoding error; nothing is drawn.
  if (length < 0) {
    va_end(arguments);
    return -1;
  }
  std::vector<char> line(static_cast<std::size_t>(length) + 1);
  std::vsnprintf(line.data(), line.size(), format, arguments);
  va_end(arguments);
  if (KitSdlTracing()) KitSdlTrace(KitTraceDrawTextF(x, y, line.data(), colour));
  constexpr KitColourValue Black = 0;
  return DrawTextLine(x, y, line.data(), colour, Black);
}
