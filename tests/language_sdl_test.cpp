// SPDX-License-Identifier: GPL-3.0-or-later
// The game's texts on the real SDL2 kit (dummy video driver), with the
// pictures the generator drew: each language drawn in its own face, every
// text inside the box it is drawn in, measured with that face's metrics,
// and the HP figures legible over the gauge.
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/data_files.h"
#include "core/pictures.h"
#include "core/texts.h"
#include "map/battle_map.h"
#include "map/cursor.h"
#include "platform/kit.h"
#include "platform/kit_host.h"
#include "platform/kit_sdl.h"
#include "shell/frame_loop.h"
#include "shell/kit_news.h"
#include "testsupport/language.h"
#include "turn/menu.h"
#include "units/unit.h"
#include "units/unit_draw.h"

namespace {

namespace fs = std::filesystem;

// As the game sets its font.
constexpr int FontSize = 20;

constexpr Language Languages[] = {Language::Japanese, Language::English};

// The game started in a language from the build's pictures, its kit's
// notes said; ended with the fixture.
struct GameInLanguage {
  LanguageForTest language;
  fs::path previous = fs::current_path();
  std::string said;
  explicit GameInLanguage(Language chosen) : language(chosen) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    fs::current_path(KELVARAN_DATA_DIR);
    KitSdlSetPacing(false);
    testing::internal::CaptureStderr();
    started = StartGame(1u);
    TakeKitNews();
    // A font resolves as the first text is drawn.
    KitDrawText(0, 0, "E", TextColour, 0);
    TakeKitNews();
    said = testing::internal::GetCapturedStderr();
  }
  ~GameInLanguage() {
    EndGame();
    KitSdlSetPacing(true);
    fs::current_path(previous);
  }
  GameInLanguage(const GameInLanguage&) = delete;
  GameInLanguage& operator=(const GameInLanguage&) = delete;
  bool started = false;
};

const char* NameOf(Language language) {
  return language == Language::English ? "English" : "Japanese";
}

TEST(LanguageFaces, EachLanguageIsDrawnInAFaceMadeForIt) {
  if (!fs::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")) {
    GTEST_SKIP() << "fonts-dejavu-core is not installed";
  }
  std::string japaneseFile;
  {
    GameInLanguage game(Language::Japanese);
    ASSERT_TRUE(game.started);
    japaneseFile = KitSdlFontFile();
    EXPECT_EQ(game.said, "") << "every text has its glyphs";
  }
  // The face the designed game names, as it always resolved.
  ASSERT_EQ(KitInit(), 0);
  KitHandTextSample("剣士魔法使い移動攻撃待機ターン終了", "HP");
  KitSetFontFace("ＭＳ 明朝", KitDefaultCharset);
  EXPECT_EQ(japaneseFile, KitSdlFontFile());
  KitEnd();
  TakeKitNews();
  EXPECT_EQ(japaneseFile.find("DejaVu"), std::string::npos) << japaneseFile;

  GameInLanguage game(Language::English);
  ASSERT_TRUE(game.started);
  EXPECT_EQ(fs::path(KitSdlFontFile()).filename(), "DejaVuSans.ttf") << KitSdlFontFile();
  EXPECT_EQ(game.said, "");
}

// Where ink may go, relative to the point a text is drawn at.
struct Box {
  int left;
  int top;
  int right;
  int bottom;
};

// Boxes of the places texts are drawn in: from the picture drawn under
// them (the generator's), inside its frame, clear of what stands beside.
Box BoxOf(TextPlace place) {
  // A menu entry's frame is three pixels deep; the pointer finds it in its
  // first MenuPointerWidth pixels, and a label must end within those too.
  constexpr int MenuFrame = 3;
  constexpr int MenuRight = std::min(MenuPanelWidth - MenuFrame, MenuPointerWidth);
  switch (place) {
    // Labels at (10, 2) into their panel.
    case TextPlace::UnitMenu:
      return {MenuFrame - 10, MenuFrame - 2, MenuRight - 10, MenuPitch - MenuFrame - 2};
    // At (10, 3), in every game but the designed one, which draws them at
    // the panel's corner, on its frame.
    case TextPlace::SystemMenu:
      return {MenuFrame - 10, MenuFrame - 3, MenuRight - 10, MenuPitch - MenuFrame - 3};
    // At (40, 10) into the panel, whose frame stands at (10, 0): within the
    // band above the figures, left of the studs in its corners.
    case TextPlace::PanelName: return {14 - 40, 4 - 10, 202 - 40, 35 - 10};
    // At (150, 380): on the screen, under "Press Z" and above the key bar.
    case TextPlace::TitleLine: return {-150, 379 - 380, KitScreenWidth - 150, 406 - 380};
    // At (150, 186): on the screen, under the title's tagline, whose
    // shadow ends at 172, and well above "Press Z" at 352.
    case TextPlace::TitleChoice: return {-150, 174 - 186, KitScreenWidth - 150, 226 - 186};
    // Right-aligned six pixels from the corner: it must fit the screen.
    case TextPlace::CornerLabel: return {0, 0, KitScreenWidth - 12, KitScreenHeight - 12};
    // At (8, 4 + 23 a line) into the forecast's panel, inside its frame of
    // three pixels, a line to each 23 rows.
    case TextPlace::ForecastLine: return {3 - 8, 3 - 4, ForecastPanelWidth - 3 - 8, 23};
    // At (285, 284), under the banner drawn at (200, 200), 240 x 80: as wide
    // as it is.
    case TextPlace::BannerNumber: return {200 - 285, 0, 440 - 285, 26};
    // At (8, 4) into a row of squares, within it, and as wide as the
    // screen but for 8 pixels a side.
    case TextPlace::ScreenLine: return {-8, -4, KitScreenWidth - 16, SquareSize - 4};
    default: return {0, 0, 0, 0};
  }
}

struct Ink {
  int left;
  int top;
  int right;
  int bottom;
};

// The glyphs of a text drawn at (0, 0), by the face's metrics. Their black
// edge may lie on a frame's dark rim; the glyphs themselves may not.
Ink InkOf(TTF_Font* font, const std::string& text) {
  int width = 0;
  int height = 0;
  TTF_SizeUTF8(font, text.c_str(), &width, &height);
  int highest = 0;
  int lowest = 0;
  const auto* next = reinterpret_cast<const unsigned char*>(text.c_str());
  while (*next != 0) {
    Uint32 character = *next;
    int size = character < 0x80 ? 1 : character < 0xE0 ? 2 : character < 0xF0 ? 3 : 4;
    character = size == 1 ? character : character & (0xFF >> (size + 1));
    for (int i = 1; i < size && next[i] != 0; ++i) character = character << 6 | (next[i] & 0x3F);
    next += size;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, character, &minX, &maxX, &minY, &maxY, &advance) == 0) {
      highest = std::max(highest, maxY);
      lowest = std::min(lowest, minY);
    }
  }
  int ascent = TTF_FontAscent(font);
  return {0, ascent - highest, width, ascent - lowest};
}

struct Measured {
  std::string text;
  Box box;
};

// What each language draws: every row of the table drawn in the game's
// font, the largest numbers filled in, and the figures every panel shows.
std::vector<Measured> TextsToMeasure(Language language) {
  std::vector<Measured> texts;
  for (const GameText& row : GameTexts) {
    Box box = BoxOf(row.place);
    if (box.right == 0) continue;
    std::string text = TextIn(language, row.japanese);
    for (std::size_t number = text.find("%d"); number != std::string::npos;
         number = text.find("%d", number)) {
      text.replace(number, 2, "999");
    }
    texts.push_back({text, box});
  }
  int hp = 0, atk = 0, def = 0;
  for (const Unit* roster : {PlayerRoster, EnemyRoster}) {
    int count = roster == PlayerRoster ? PlayerCount : EnemyCount;
    for (int i = 0; i < count; ++i) {
      hp = std::max(hp, static_cast<int>(roster[i].hpMax));
      atk = std::max(atk, static_cast<int>(roster[i].atk));
      def = std::max(def, static_cast<int>(roster[i].def));
    }
  }
  std::string most = std::to_string(hp);
  // At (60, 35) into the panel, inside its frame; attack and defence left
  // of the figure's slot at 147.
  texts.push_back({"HP " + most + "/" + most, {14 - 60, 0, 206 - 60, 60 - 35}});
  texts.push_back({"ATK " + std::to_string(atk), {14 - 60, 0, 147 - 60, 80 - 60}});
  texts.push_back({"DEF " + std::to_string(def), {14 - 60, 0, 147 - 60, 116 - 80}});
  return texts;
}

TEST(LanguageFit, EveryTextFitsItsBoxInItsFace) {
  for (Language language : Languages) {
    SCOPED_TRACE(NameOf(language));
    std::string file;
    std::vector<Measured> texts;
    {
      GameInLanguage game(language);
      ASSERT_TRUE(game.started);
      file = KitSdlFontFile();
      texts = TextsToMeasure(language);
    }
    ASSERT_FALSE(file.empty());
    ASSERT_EQ(TTF_Init(), 0);
    TTF_Font* font = TTF_OpenFont(file.c_str(), FontSize);
    ASSERT_NE(font, nullptr) << file;
    for (const Measured& measured : texts) {
      Ink ink = InkOf(font, measured.text);
      const Box& box = measured.box;
      EXPECT_TRUE(ink.left >= box.left && ink.right <= box.right && ink.top >= box.top &&
                  ink.bottom <= box.bottom)
          << "'" << measured.text << "' in " << file << ": ink " << ink.left << ".." << ink.right
          << " x " << ink.top << ".." << ink.bottom << ", room " << box.left << ".." << box.right
          << " x " << box.top << ".." << box.bottom;
    }
    TTF_CloseFont(font);
    TTF_Quit();
  }
}

// The system menu's labels, as a game with aids draws them, keep clear of
// their panel's frame on the left as the unit menu's do, in either face;
// the designed game's, at the panel's corner, touch it.
TEST(LanguageMenu, TheSystemMenuLabelsStandClearOfTheFrame) {
  constexpr int MenuFrame = 3;
  // A colour of its own, so the glyphs are told from the panel's pixels.
  constexpr KitColourValue Magenta = 0xFF00FF;
  for (Language language : Languages) {
    SCOPED_TRACE(NameOf(language));
    GameInLanguage game(language);
    ASSERT_TRUE(game.started);
    KitColourValue textColour = TextColour;
    TextColour = Magenta;
    for (bool inset : {true, false}) {
      SystemMenuLabelsInset = inset;
      BuildSystemMenu();
      KitClearScreen();
      DrawSystemMenu();
      for (int entry = 0; entry < Menu.count; ++entry) {
        MenuEntryBox box = SystemMenuEntryBox(entry);
        int leftmost = MenuPanelWidth;
        int rightmost = -1;
        for (int y = box.y; y < box.y + MenuPitch; ++y) {
          for (int x = box.x; x < box.x + MenuPanelWidth; ++x) {
            int pixel = KitSdlBackBufferPixel(x, y);
            if ((pixel >> 16 & 0xFF) > 160 && (pixel >> 8 & 0xFF) < 90 && (pixel & 0xFF) > 160) {
              leftmost = std::min(leftmost, x - box.x);
              rightmost = std::max(rightmost, x - box.x);
            }
          }
        }
        ASSERT_GE(rightmost, 0) << "entry " << entry << " drew no label";
        if (inset) {
          EXPECT_GE(leftmost, MenuFrame + 5) << "entry " << entry;
          EXPECT_LT(rightmost, MenuPointerWidth) << "entry " << entry;
        } else {
          EXPECT_LT(leftmost, MenuFrame + 2) << "entry " << entry;
        }
      }
      ReleaseMenu();
    }
    SystemMenuLabelsInset = false;
    TextColour = textColour;
  }
}

// The "E" of a unit that has acted reads as one with the map cursor over it,
// in either face and either blink of the cursor: every row of its glyph
// keeps most of its pixels, its foot too, which a bracket over it would
// hide, leaving an "F".
TEST(LanguageMark, TheDoneMarkReadsUnderTheCursor) {
  for (Language language : Languages) {
    SCOPED_TRACE(NameOf(language));
    GameInLanguage game(language);
    ASSERT_TRUE(game.started);
    for (int frame : {0, 1}) {
      SCOPED_TRACE(frame);
      // As a unit on the screen's first square is marked.
      KitClearScreen();
      KitDrawText(20, 10, "E", TextColour, 0x000000);
      std::vector<int> bare;
      for (int y = 0; y < SquareSize; ++y) {
        for (int x = 0; x < SquareSize; ++x) bare.push_back(KitSdlBackBufferPixel(x, y));
      }
      KitDrawImage(0, 0, Cursor.images[frame], 1);
      int glyph = 0;
      for (int y = 0; y < SquareSize; ++y) {
        int inRow = 0;
        int kept = 0;
        for (int x = 0; x < SquareSize; ++x) {
          int pixel = bare[static_cast<std::size_t>(y * SquareSize + x)];
          if ((pixel >> 16 & 0xFF) < 200 || (pixel >> 8 & 0xFF) < 200 || (pixel & 0xFF) < 200) {
            continue;
          }
          ++inRow;
          if (KitSdlBackBufferPixel(x, y) == pixel) ++kept;
        }
        glyph += inRow;
        EXPECT_GE(3 * kept, 2 * inRow) << "row " << y << ": " << kept << " of " << inRow;
      }
      EXPECT_GT(glyph, 30);
    }
  }
}

// WCAG's relative luminance of a 0x00RRGGBB colour.
double Luminance(int rgb) {
  auto linear = [](int channel) {
    double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(rgb >> 16 & 0xFF) + 0.7152 * linear(rgb >> 8 & 0xFF) +
         0.0722 * linear(rgb & 0xFF);
}

double Contrast(int a, int b) {
  double la = Luminance(a);
  double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The panel writes "HP 55/55" where the gauge stands; what lies under each
// pixel of its white glyphs is dark enough for them to read, in either
// face. Measured on a full gauge, the bar at its longest.
TEST(LanguagePanel, TheHpFiguresReadOverTheGauge) {
  constexpr int Left = 0;
  constexpr int Top = 360;
  constexpr int Gauge = 90;
  constexpr int GaugeWidth = 78;
  constexpr int GaugeTop = 42;
  constexpr int GaugeHeight = 16;
  for (Language language : Languages) {
    SCOPED_TRACE(NameOf(language));
    GameInLanguage game(language);
    ASSERT_TRUE(game.started);
    const Unit& soldier = PlayerRoster[0];
    ASSERT_EQ(soldier.hp, soldier.hpMax);
    // What the text is drawn over: the panel as DrawStatusPanel draws it,
    // up to the figures.
    KitClearScreen();
    KitDrawImage(Left + 10, Top, PlayerFrameImage, 1);
    KitDrawImage(Left + Gauge, Top + GaugeTop, PlayerGaugeCells[0], 1);
    KitDrawImagePart(Left + Gauge, Top + GaugeTop, 0, 0, GaugeWidth, GaugeHeight,
                     PlayerGaugeCells[1], 1, 0);
    const int x0 = Left + 50;
    const int y0 = Top + 30;
    const int width = 140;
    const int height = 36;
    std::vector<int> under;
    for (int y = y0; y < y0 + height; ++y) {
      for (int x = x0; x < x0 + width; ++x) under.push_back(KitSdlBackBufferPixel(x, y));
    }
    // The figures alone, on black: their glyphs are the white pixels.
    KitClearScreen();
    KitDrawTextF(Left + 60, Top + 35, TextColour, "HP %d/%d", soldier.hp, soldier.hpMax);
    int glyphs = 0;
    int overGauge = 0;
    int illegible = 0;
    for (int y = y0; y < y0 + height; ++y) {
      for (int x = x0; x < x0 + width; ++x) {
        int pixel = KitSdlBackBufferPixel(x, y);
        if ((pixel >> 16 & 0xFF) < 200 || (pixel >> 8 & 0xFF) < 200 || (pixel & 0xFF) < 200) {
          continue;
        }
        ++glyphs;
        if (x >= Left + Gauge && x < Left + Gauge + GaugeWidth && y >= Top + GaugeTop &&
            y < Top + GaugeTop + GaugeHeight) {
          ++overGauge;
        }
        int below = under[static_cast<std::size_t>((y - y0) * width + (x - x0))];
        if (Contrast(pixel, below) < 4.5) ++illegible;
      }
    }
    EXPECT_GT(glyphs, 100);
    EXPECT_GT(overGauge, 50) << "the figures stand over the gauge's cell";
    EXPECT_EQ(illegible, 0) << "of " << glyphs << " glyph pixels, " << illegible
                            << " are under 4.5:1 against what lies beneath";
  }
}

}  // namespace
