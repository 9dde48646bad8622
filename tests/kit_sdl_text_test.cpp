// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL2 kit's text: the face found through fontconfig, the text cache,
// and what shows when the fonts the game wants are missing.
#include "tests/kit_sdl_fixture.h"

namespace {

// Sets the face by its full-width name and checks that fontconfig resolved it to a file that
// exists. It then draws with a red edge and expects both white fill and red edge pixels near the
// text, with black left at row 40 below it.
TEST_F(KitSdlTest, JapaneseFaceResolves) {
  ASSERT_EQ(KitSetFontType(KitFontAntialiasEdge), 0);
  ASSERT_EQ(KitSetFontFace("ＭＳ 明朝", KitDefaultCharset), 0);
  ASSERT_EQ(KitSetFontSize(20), 0);
  std::string file = KitSdlFontFile();
  ASSERT_FALSE(file.empty());
  EXPECT_TRUE(fs::exists(file)) << file;

  EXPECT_EQ(KitDrawText(10, 10, "剣士魔法使い", KitColour(255, 255, 255), KitColour(255, 0, 0)), 0);
  int white = CountPixels(8, 8, 130, 26, [](int p) { return p == White; });
  // Counts pixels strong in the channel at shift 16 and weak in the one at shift 8, so white fill
  // pixels never count and only the red edge does.
  int edge =
      CountPixels(8, 8, 130, 26, [](int p) { return Channel(p, 16) > 200 && Channel(p, 8) < 60; });
  EXPECT_GT(white, 20);
  EXPECT_GT(edge, 20);
  EXPECT_EQ(Pixel(9, 40), Black);
}

TEST_F(KitSdlTest, TextCacheSkipsRepeatedStrings) {
  KitSetFontFace("ＭＳ 明朝", KitDefaultCharset);
  KitSetFontSize(20);
  auto drawFrame = [] {
    KitClearScreen();
    KitDrawText(0, 0, "ターン終了", KitColour(255, 255, 255), 0);
    KitDrawTextF(0, 30, KitColour(255, 255, 0), "HP %d/%d", 12, 30);
    KitFlip();
  };
  drawFrame();
  // The baseline is read after the first frame, so the next two frames must add no render for
  // either the plain or the formatted string.
  int renders = KitSdlReadStats().textRenders;
  drawFrame();
  drawFrame();
  EXPECT_EQ(KitSdlReadStats().textRenders, renders);

  KitDrawText(0, 60, "移動", KitColour(255, 255, 255), 0);
  EXPECT_EQ(KitSdlReadStats().textRenders, renders + 1);
  // Same text in another colour or size is another picture.
  KitDrawText(0, 60, "移動", KitColour(0, 255, 255), 0);
  EXPECT_EQ(KitSdlReadStats().textRenders, renders + 2);
  KitSetFontSize(24);
  KitDrawText(0, 60, "移動", KitColour(0, 255, 255), 0);
  EXPECT_EQ(KitSdlReadStats().textRenders, renders + 3);
  // KitDrawTextF is KitDrawText with a black edge.
  KitDrawText(0, 90, "HP 1/2", KitColour(1, 2, 3), KitColour(0, 0, 0));
  KitDrawTextF(0, 90, KitColour(1, 2, 3), "HP %d/%d", 1, 2);
  EXPECT_EQ(KitSdlReadStats().textRenders, renders + 4);
}

TEST_F(KitSdlTest, TextCacheForgetsUnusedStrings) {
  KitSetFontFace("ＭＳ 明朝", KitDefaultCharset);
  KitDrawText(0, 0, "待機", KitColour(255, 255, 255), 0);
  KitDrawText(0, 0, "攻撃", KitColour(255, 255, 255), 0);
  EXPECT_GE(KitSdlReadStats().textCacheEntries, 2);
  // 130 frames that draw only "攻撃" are enough for "待機" to be dropped. The next 130 frames drawing
  // nothing drop "攻撃" too.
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
  std::string longText(5000, 'a');
  // A 5000-character result is formatted. Only its completion is checked, and an empty result
  // still returns 0.
  KitDrawTextF(0, 0, KitColour(255, 255, 255), "%s%d", longText.c_str(), 7);
  EXPECT_EQ(KitDrawTextF(0, 0, KitColour(255, 255, 255), "%s", ""), 0);
  // A null string, a size of 0 and an unknown font type 42 are each refused with -1.
  EXPECT_EQ(KitDrawText(0, 0, nullptr, 0, 0), -1);
  EXPECT_EQ(KitSetFontSize(0), -1);
  EXPECT_EQ(KitSetFontType(42), -1);
}

// Runs the kit with fontconfig limited to the given font folder.
struct FontsLimitedTo {
  std::string config = (TempFolder() / "fonts.conf").string();
  explicit FontsLimitedTo(const fs::path& folder) {
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << folder.string()
                          << "</dir><cachedir>" << (TempFolder() / "font-cache").string()
                          << "</cachedir></fontconfig>\n";
    // The third argument of 1 replaces any FONTCONFIG_FILE already set. The fonts.conf is written
    // before this, so the kit's next KitInit reads it.
    setenv("FONTCONFIG_FILE", config.c_str(), 1);
  }
  ~FontsLimitedTo() { unsetenv("FONTCONFIG_FILE"); }
};

TEST_F(KitSdlTest, WithoutAJapaneseFontTheNumbersStillShow) {
  const fs::path latinFonts = "/usr/share/fonts/truetype/dejavu";
  if (!fs::exists(latinFonts / "DejaVuSans.ttf")) {
    GTEST_SKIP() << "fonts-dejavu-core is not installed";
  }
  // The kit reads fontconfig's settings afresh after KitEnd.
  KitEnd();
  FontsLimitedTo limit(latinFonts);
  ASSERT_EQ(KitInit(), 0);
  // Pacing is turned off so the draws below do not wait for frame timing.
  KitSdlSetPacing(false);
  ASSERT_EQ(KitSetDrawTargetBack(KitBackBuffer), 0);
  KitSetFontType(KitFontAntialiasEdge);
  KitSetFontFace("ＭＳ 明朝", KitDefaultCharset);
  KitSetFontSize(20);
  TakeNotes();
  EXPECT_EQ(KitDrawTextF(10, 10, KitColour(255, 255, 255), "HP %d/%d", 55, 55), 0);
  EXPECT_EQ(KitDrawText(10, 40, "剣士", KitColour(255, 255, 255), KitColour(0, 0, 0)), 0);
  // Once, naming the font that serves in its place.
  EXPECT_EQ(TakeNotes(), (std::vector<KitNote>{{KitNoteKind::FontLacksSample, KitSdlFontFile()}}));
  // rfind with position 0 matches only a prefix, so this checks the substitute font lies inside
  // the DejaVu folder.
  EXPECT_EQ(KitSdlFontFile().rfind(latinFonts.string(), 0), 0u) << KitSdlFontFile();
  EXPECT_GT(CountPixels(8, 8, 100, 26, [](int p) { return p == White; }), 20);
}

TEST_F(KitSdlTest, WithoutAnyFontTextIsSkippedWithAWarning) {
  KitEnd();
  fs::create_directories(TempFolder() / "no-fonts");
  FontsLimitedTo limit(TempFolder() / "no-fonts");
  ASSERT_EQ(KitInit(), 0);
  ASSERT_EQ(KitSetDrawTargetBack(KitBackBuffer), 0);
  KitSetFontFace("ＭＳ 明朝", KitDefaultCharset);
  TakeNotes();
  // With an empty font folder both draws fail with -1. The following check shows the warning is
  // given only once.
  EXPECT_EQ(KitDrawText(10, 10, "HP 55/55", KitColour(255, 255, 255), 0), -1);
  EXPECT_EQ(KitDrawText(10, 10, "HP 55/55", KitColour(255, 255, 255), 0), -1);
  EXPECT_EQ(TakeNotes(), (std::vector<KitNote>{{KitNoteKind::FontLacksEverything, ""}}));
  // Black inside the text's place shows nothing was drawn.
  EXPECT_EQ(Pixel(12, 15), Black);
}

}  // namespace
