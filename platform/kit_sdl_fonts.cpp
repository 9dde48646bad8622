// SPDX-License-Identifier: GPL-3.0-or-later
// Font lookup for the SDL2 kit: a face name such as "ＭＳ 明朝" becomes a
// font file through fontconfig. Faces that are not installed give way to
// the nearest installed face of the same style that can show all of the
// text sample the program handed down; failing that, to one that can at
// least show the least of it.
#include "platform/kit_sdl_fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "platform/kit_host.h"
#include "platform/kit_sdl.h"
#include "platform/kit_sdl_news.h"

namespace {

struct FaceStyle {
  const char* word;
  const char* generic;
};

// Looked for in the lower-cased face name, first match wins; "sans" goes
// before "serif" so "Sans Serif" stays sans.
constexpr FaceStyle FaceStyles[] = {
    {"明朝", "serif"},        {"mincho", "serif"},    {"ゴシック", "sans-serif"},
    {"gothic", "sans-serif"}, {"sans", "sans-serif"}, {"serif", "serif"},
    {"mono", "monospace"},
};
constexpr const char* DefaultGeneric = "sans-serif";

struct FontSearch {
  // Text the chosen font must show in full, and what must still read when
  // no font can; with none handed down, any font will do.
  std::string sample;
  std::string leastSample;
  FcConfig* config = nullptr;
  // Face name to what it resolved to; misses are kept too.
  std::map<std::string, KitSdlFontLocation> resolved;
};

FontSearch search;

std::string LowerAscii(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](char c) {
    unsigned char byte = static_cast<unsigned char>(c);
    return byte < 0x80 ? static_cast<char>(std::tolower(byte)) : c;
  });
  return text;
}

const char* GenericFamily(const std::string& face) {
  std::string lower = LowerAscii(face);
  for (const FaceStyle& style : FaceStyles) {
    if (lower.find(style.word) != std::string::npos) {
      return style.generic;
    }
  }
  return DefaultGeneric;
}

std::vector<FcChar32> Characters(const std::string& text) {
  std::vector<FcChar32> characters;
  const auto* next = reinterpret_cast<const FcChar8*>(text.c_str());
  int left = static_cast<int>(text.size());
  while (left > 0) {
    FcChar32 character = 0;
    int used = FcUtf8ToUcs4(next, &character, left);
    if (used <= 0) {
      break;
    }
    characters.push_back(character);
    next += used;
    left -= used;
  }
  return characters;
}

bool CoversSample(FcPattern* font, const std::vector<FcChar32>& sample) {
  FcCharSet* charset = nullptr;
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch) {
    return false;
  }
  return std::all_of(sample.begin(), sample.end(),
                     [&](FcChar32 c) { return FcCharSetHasChar(charset, c) == FcTrue; });
}

// Bitmap-only fonts cannot be drawn at an arbitrary pixel size.
bool IsScalable(FcPattern* font) {
  FcBool scalable = FcTrue;
  FcPatternGetBool(font, FC_SCALABLE, 0, &scalable);
  return scalable == FcTrue;
}

FcPattern* FacePattern(const std::string& face) {
  FcPattern* pattern = FcPatternCreate();
  if (!face.empty()) {
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
  }
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(GenericFamily(face)));
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcConfigSubstitute(search.config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  return pattern;
}

KitSdlFontLocation LocationOf(FcPattern* font) {
  KitSdlFontLocation location;
  FcChar8* file = nullptr;
  if (FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch) {
    location.file = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(font, FC_INDEX, 0, &location.index);
  }
  return location;
}

// The best font for the face that shows the whole sample, else the best
// that shows the least of it (whole then false), else none (an empty file).
KitSdlFontLocation Resolve(const std::string& face, bool& whole) {
  whole = false;
  if (search.config == nullptr) {
    search.config = FcInitLoadConfigAndFonts();
    if (search.config == nullptr) {
      return {};
    }
  }
  FcPattern* pattern = FacePattern(face);
  FcResult result = FcResultNoMatch;
  FcFontSet* fonts = FcFontSort(search.config, pattern, FcFalse, nullptr, &result);
  FcPatternDestroy(pattern);
  if (fonts == nullptr) {
    return {};
  }
  std::vector<FcChar32> wholeSample = Characters(search.sample);
  std::vector<FcChar32> leastSample = Characters(search.leastSample);
  KitSdlFontLocation least;
  KitSdlFontLocation found;
  for (int i = 0; i < fonts->nfont && found.file.empty(); ++i) {
    FcPattern* font = fonts->fonts[i];
    if (!IsScalable(font) || LocationOf(font).file.empty()) {
      continue;
    }
    if (CoversSample(font, wholeSample)) {
      found = LocationOf(font);
      whole = true;
    } else if (least.file.empty() && CoversSample(font, leastSample)) {
      least = LocationOf(font);
    }
  }
  FcFontSetDestroy(fonts);
  return whole ? found : least;
}

}  // namespace

void KitHandTextSample(const std::string& all, const std::string& least) {
  search.sample = all;
  search.leastSample = least;
  // A face resolved for another sample may no longer do.
  search.resolved.clear();
}

bool KitSdlFindFont(const std::string& face, KitSdlFontLocation& found) {
  auto cached = search.resolved.find(face);
  if (cached == search.resolved.end()) {
    bool whole = false;
    KitSdlFontLocation location = Resolve(face, whole);
    if (!whole) {
      KitSdlNote(
          location.file.empty() ? KitNoteKind::FontLacksEverything : KitNoteKind::FontLacksSample,
          location.file);
    }
    cached = search.resolved.emplace(face, location).first;
  }
  found = cached->second;
  return !found.file.empty();
}

void KitSdlReleaseFonts() {
  search.resolved.clear();
  if (search.config != nullptr) {
    FcConfigDestroy(search.config);
    search.config = nullptr;
    // Also drops fontconfig's own caches, which would otherwise outlive
    // KitEnd; nothing else in the program uses fontconfig.
    FcFini();
  }
}
