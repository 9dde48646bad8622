// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL2 kit's frames: the display list that presents only what changed,
// the frame log and the pace of sixty frames a second.
#include "tests/kit_sdl_fixture.h"

namespace {

std::uint64_t DrawsMade() { return KitSdlReadStats().drawsMade; }

// A frame as the game draws one: cleared, a picture, a text.
void DrawFrame(int picture, int x) {
  KitClearScreen();
  KitDrawImage(x, 10, picture, 1);
  KitDrawText(0, 40, "待機", KitColour(255, 255, 255), KitColour(0, 0, 0));
}

TEST_F(KitSdlTest, EqualFrameIsNotPresentedAgain) {
  std::string path = WriteSolidPng("list.png", 4, 4, Red);
  int picture = KitLoadImage(path.c_str());
  ASSERT_GE(picture, 0);
  KitSetFontFace("ＭＳ 明朝", KitDefaultCharset);
  ASSERT_EQ(KitFlip(), 0);
  std::uint64_t start = Presented();
  std::uint64_t shown = KitSdlReadStats().framesShown;
  std::uint64_t made = DrawsMade();
  DrawFrame(picture, 10);
  ASSERT_EQ(KitFlip(), 0);
  EXPECT_EQ(Presented(), start + 1);
  EXPECT_EQ(DrawsMade(), made + 3);
  // Nothing is drawn for the same frame again, let alone presented.
  DrawFrame(picture, 10);
  ASSERT_EQ(KitFlip(), 0);
  DrawFrame(picture, 10);
  ASSERT_EQ(KitFlip(), 0);
  EXPECT_EQ(Presented(), start + 1);
  EXPECT_EQ(DrawsMade(), made + 3);
  EXPECT_EQ(KitSdlReadStats().framesShown, shown + 3);

  // Moved by one pixel, then back: both are new pictures.
  DrawFrame(picture, 11);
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
  EXPECT_EQ(DrawsMade(), made + 7);
  EXPECT_EQ(Pixel(10, 10), glassOnGround);
  EXPECT_EQ(Pixel(20, 10), glassOnPiece);
  EXPECT_EQ(Pixel(50, 10), clearedUnderGlass);
  EXPECT_EQ(Pixel(30, 30), Green);

  // Outside the ground the clear shows, also where the piece was.
  draw(100);
  ASSERT_EQ(KitFlip(), 0);
  draw(120);
  ASSERT_EQ(KitFlip(), 0);
  EXPECT_EQ(PresentedInParts(), inParts + 3);
  EXPECT_EQ(Pixel(100, 10), Black);
  EXPECT_EQ(Pixel(120, 10), Red);

  // One draw more or less is a new frame, drawn whole.
  draw(120);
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
  EXPECT_EQ(Presented(), start);
  EXPECT_EQ(Pixel(0, 0), Red);
  EXPECT_EQ(Pixel(20, 0), Blue);

  // Released after it was drawn: it is in this frame, not in the next.
  KitClearScreen();
  KitDrawImage(0, 0, redPicture, 1);
  KitDrawImage(20, 0, bluePicture, 1);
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
  SDL_Window* window = KitSdlWindow();
  ASSERT_NE(window, nullptr);
  for (const Event& event : events) {
    ASSERT_EQ(KitProcessMessages(), 0);
    DrawFrame(picture, 10);
    ASSERT_EQ(KitFlip(), 0);
    std::uint64_t before = Presented();
    SDL_Event pushed{};
    pushed.type = SDL_WINDOWEVENT;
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
  ASSERT_EQ(ChangeWindowMode(1), 0);
  DrawFrame(picture, 10);
  ASSERT_EQ(KitFlip(), 0);
  EXPECT_EQ(Presented(), before + 1);
}

TEST_F(KitSdlTest, ListSwitchedOffPresentsEveryFrame) {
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
    EXPECT_EQ(Presented(), start + frame);
  }
}

// Asked for, the frame log keeps each frame's end on the wall clock and
// whether it was presented, past KitEnd until it is taken.
TEST_F(KitSdlTest, FrameLogListsEveryFrame) {
  KitEnd();
  KitKeepFrameLog(true);
  ASSERT_EQ(KitInit(), 0);
  KitKeepFrameLog(false);
  KitSdlSetPacing(false);
  std::string picture = WriteSolidPng("logged.png", 4, 4, Green);
  int handle = KitLoadImage(picture.c_str());
  const int moves[] = {10, 10, 10, 20, 20};
  for (int x : moves) {
    KitClearScreen();
    KitDrawImage(x, 0, handle, 1);
    ASSERT_EQ(KitFlip(), 0);
  }
  ASSERT_EQ(KitEnd(), 0);
  std::vector<KitFrameEnd> frames = KitTakeFrameLog();
  std::vector<int> presented;
  std::int64_t last = 0;
  for (const KitFrameEnd& frame : frames) {
    EXPECT_GE(frame.endedAt, last);
    last = frame.endedAt;
    presented.push_back(frame.presented ? 1 : 0);
  }
  EXPECT_EQ(presented, (std::vector<int>{1, 0, 0, 1, 0}));
  // Taken, it is gone; not asked for, nothing is kept.
  EXPECT_TRUE(KitTakeFrameLog().empty());
  ASSERT_EQ(KitInit(), 0);
  KitSdlSetPacing(false);
  ASSERT_EQ(KitFlip(), 0);
  EXPECT_TRUE(KitTakeFrameLog().empty());
}

TEST_F(KitSdlTest, FlipKeepsSixtyFramesASecond) {
  KitSdlSetPacing(true);
  KitFlip();
  auto start = std::chrono::steady_clock::now();
  for (int frame = 0; frame < 30; ++frame) {
    ASSERT_EQ(KitFlip(), 0);
  }
  std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  EXPECT_GT(took.count(), 0.48);
  EXPECT_LT(took.count(), 2.0);
}

// Frames played unseen (a battle brought back) draw, present and wait for
// nothing; the first frame seen again is shown whole.
TEST_F(KitSdlTest, UnseenFramesCostNothingAndTheNextSeenIsShownWhole) {
  std::string path = WriteSolidPng("unseen.png", 4, 4, Red);
  int picture = KitLoadImage(path.c_str());
  ASSERT_GE(picture, 0);
  KitSetFontFace("ＭＳ 明朝", KitDefaultCharset);
  DrawFrame(picture, 10);
  ASSERT_EQ(KitFlip(), 0);
  std::uint64_t presented = Presented();
  std::uint64_t made = DrawsMade();
  int renders = KitSdlReadStats().textRenders;
  KitSdlSetPacing(true);
  auto began = std::chrono::steady_clock::now();
  ASSERT_EQ(KitSetUnseen(1), 0);
  for (int frame = 0; frame < 120; ++frame) {
    EXPECT_EQ(KitClearScreen(), 0);
    EXPECT_EQ(KitDrawImage(frame, 10, picture, 1), 0);
    EXPECT_EQ(KitDrawTextF(0, 40, KitColour(255, 255, 255), "%d", frame), 0);
    ASSERT_EQ(KitFlip(), 0);
  }
  // Paced, 120 frames would take two seconds.
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(1));
  KitSdlSetPacing(false);
  EXPECT_EQ(Presented(), presented);
  EXPECT_EQ(DrawsMade(), made);
  EXPECT_EQ(KitSdlReadStats().textRenders, renders) << "no text is rendered unseen";
  ASSERT_EQ(KitSetUnseen(0), 0);
  // The same frame as the last one shown is still shown anew, whole.
  std::uint64_t inParts = KitSdlReadStats().framesPresentedInParts;
  DrawFrame(picture, 10);
  ASSERT_EQ(KitFlip(), 0);
  EXPECT_EQ(Presented(), presented + 1);
  EXPECT_EQ(KitSdlReadStats().framesPresentedInParts, inParts);
}

// The overlay is drawn over the game's frame in the top right corner; a
// change of it alone presents the frame anew.
TEST_F(KitSdlTest, TheOverlayIsDrawnOverTheFrameAndItsChangePresents) {
  KitSetFontFace("ＭＳ 明朝", KitDefaultCharset);
  auto whiteInCorner = [] {
    return CountPixels(KitScreenWidth - 120, 0, 120, 30, [](int p) {
      return Channel(p, 16) > 180 && Channel(p, 8) > 180 && Channel(p, 0) > 180;
    });
  };
  KitClearScreen();
  ASSERT_EQ(KitFlip(), 0);
  std::uint64_t presented = Presented();
  ASSERT_EQ(KitSetOverlay("Replay"), 0);
  KitClearScreen();
  ASSERT_EQ(KitFlip(), 0);
  EXPECT_EQ(Presented(), presented + 1);
  EXPECT_GT(whiteInCorner(), 20);
  EXPECT_EQ(CountPixels(0, 0, 120, 30, [](int p) { return p != Black; }), 0);
  KitClearScreen();
  ASSERT_EQ(KitFlip(), 0);
  EXPECT_EQ(Presented(), presented + 1) << "the same frame with the same overlay";
  ASSERT_EQ(KitSetOverlay(""), 0);
  KitClearScreen();
  ASSERT_EQ(KitFlip(), 0);
  EXPECT_EQ(Presented(), presented + 2);
  EXPECT_EQ(whiteInCorner(), 0);
}

}  // namespace
