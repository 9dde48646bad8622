// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL2 kit's side of recordings: its trace of kit calls, which must
// read as the recording kit's log, and a frame that draws nothing, which a
// paused recording shows. Its own program, so that the trace is asked for
// before the first kit call and names every picture from the first.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/kit_host.h"
#include "platform/kit_sdl.h"
#include "tests/every_kit_call.h"

namespace {

namespace fs = std::filesystem;

// The kit loads pictures by paths relative to the working folder: each
// test runs in the build's data folder and leaves the folder as it was.
class InTheDataFolder : public testing::Test {
 protected:
  void SetUp() override { fs::current_path(KELVARAN_DATA_DIR); }
  void TearDown() override { fs::current_path(before); }

 private:
  fs::path before = fs::current_path();
};
class KitSdlTrace : public InTheDataFolder {};
class KitSdlFrames : public InTheDataFolder {};

TEST_F(KitSdlTrace, HandsOverEveryCallAsTheRecordingKitLogsIt) {
  KitTraceCalls(true);
  KitSdlSetPacing(false);
  MakeEveryKindOfKitCall();
  KitSdlSetPacing(true);
  KitTraceCalls(false);
  KitNews news;
  KitTakeNews(news);
  std::vector<std::string> lines;
  std::istringstream trace(news.trace);
  for (std::string line; std::getline(trace, line);) lines.push_back(line);
  EXPECT_EQ(lines, EveryKindOfKitCallLines);
  // Every line ends with its newline, and none is handed over twice.
  EXPECT_TRUE(news.trace.ends_with('\n'));
  KitTakeNews(news);
  EXPECT_EQ(news.trace, "");
}

TEST_F(KitSdlFrames, AFrameThatDrawsNothingShowsTheLastAgain) {
  ASSERT_EQ(KitInit(), 0);
  ASSERT_EQ(KitSetDrawTargetBack(KitBackBuffer), 0);
  KitSdlSetPacing(false);
  int picture = KitLoadImage("image/title.png");
  ASSERT_GE(picture, 0);
  auto drawTitle = [&] {
    KitClearScreen();
    KitDrawImage(0, 0, picture, 1);
  };
  drawTitle();
  ASSERT_EQ(KitFlip(), 0);
  int pixel = KitSdlBackBufferPixel(320, 100);
  ASSERT_NE(pixel, 0);
  KitSdlStats before = KitSdlReadStats();
  // Paused: not presented, not blackened.
  ASSERT_EQ(KitFlip(), 0);
  ASSERT_EQ(KitFlip(), 0);
  EXPECT_EQ(KitSdlReadStats().framesPresented, before.framesPresented);
  EXPECT_EQ(KitSdlReadStats().framesShown, before.framesShown + 2);
  EXPECT_EQ(KitSdlBackBufferPixel(320, 100), pixel);
  // Asked to show the window anew, it shows the last frame.
  ChangeWindowMode(1);
  ASSERT_EQ(KitFlip(), 0);
  EXPECT_EQ(KitSdlReadStats().framesPresented, before.framesPresented + 1);
  EXPECT_EQ(KitSdlBackBufferPixel(320, 100), pixel);
  // Resumed with the same picture, there is nothing new to present.
  drawTitle();
  ASSERT_EQ(KitFlip(), 0);
  EXPECT_EQ(KitSdlReadStats().framesPresented, before.framesPresented + 1);
  KitSdlSetPacing(true);
  KitEnd();
}

}  // namespace
