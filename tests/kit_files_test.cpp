// SPDX-License-Identifier: GPL-3.0-or-later
// The kit's trace and frame log written as files by the shell, as the
// environment asks, on the real kit (SDL's dummy video driver): scripts
// read both, so their lines are as they always were.
#include "shell/kit_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_sdl.h"
#include "shell/kit_news.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> ReadLines(const fs::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class KitFilesTest : public ::testing::Test {
 protected:
  fs::path folder = fs::temp_directory_path() / ("kit_files_test_" + std::to_string(getpid()));
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    fs::create_directories(folder);
  }
  void TearDown() override {
    unsetenv("KELVARAN_KIT_TRACE");
    unsetenv("KELVARAN_FRAME_LOG");
    fs::remove_all(folder);
  }

  // A short run of the kit between the shell's start and end of its files,
  // its news taken each frame as the frame loop does; what was said.
  std::string Run(int frames) {
    testing::internal::CaptureStderr();
    StartKitFiles();
    KitSetWindowTitle("Kelvaran");
    EXPECT_EQ(KitInit(), 0);
    KitSdlSetPacing(false);
    for (int frame = 0; frame < frames; ++frame) {
      TakeKitNews();
      KitProcessMessages();
      KitClearScreen();
      KitFlip();
    }
    KitEnd();
    KitSdlSetPacing(true);
    TakeKitNews();
    EndKitFiles();
    return testing::internal::GetCapturedStderr();
  }
};

TEST_F(KitFilesTest, TheTraceHasEveryCallInOrder) {
  fs::path trace = folder / "live.trace";
  setenv("KELVARAN_KIT_TRACE", trace.c_str(), 1);
  EXPECT_EQ(Run(2), "");
  EXPECT_EQ(ReadLines(trace),
            (std::vector<std::string>{
                "KitSetWindowTitle \"Kelvaran\"", "KitInit", "KitProcessMessages", "KitClearScreen",
                "KitFlip", "KitProcessMessages", "KitClearScreen", "KitFlip", "KitEnd"}));
  // Not asked for, no call is traced.
  unsetenv("KELVARAN_KIT_TRACE");
  fs::remove(trace);
  EXPECT_EQ(Run(1), "");
  EXPECT_FALSE(fs::exists(trace));
}

TEST_F(KitFilesTest, TheFrameLogHasAFrameALine) {
  fs::path log = folder / "frames.log";
  setenv("KELVARAN_FRAME_LOG", log.c_str(), 1);
  EXPECT_EQ(Run(3), "");
  std::vector<std::string> lines = ReadLines(log);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "# frame-end wall-clock ns, 1 if presented");
  long long last = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    long long at = 0;
    int presented = -1;
    char rest = '\0';
    ASSERT_EQ(std::sscanf(lines[i].c_str(), "%lld %d%c", &at, &presented, &rest), 2) << lines[i];
    EXPECT_GE(at, last);
    last = at;
    // The first frame shows the window; the next two draw the same black.
    EXPECT_EQ(presented, i == 1 ? 1 : 0) << lines[i];
  }
}

TEST_F(KitFilesTest, FilesThatCannotBeWrittenAreOnlyReported) {
  std::ofstream(folder / "in_the_way") << "x\n";
  fs::path log = folder / "in_the_way" / "logs" / "frames.txt";
  fs::path trace = folder / "in_the_way" / "live.trace";
  setenv("KELVARAN_FRAME_LOG", log.c_str(), 1);
  setenv("KELVARAN_KIT_TRACE", trace.c_str(), 1);
  EXPECT_EQ(Run(1), "kelvaran: warning: cannot write the kit trace " + trace.string() +
                        ": Not a directory\n" + "kelvaran: warning: cannot make the folder " +
                        log.parent_path().string() + ": Not a directory; the frame log is lost\n");
  EXPECT_FALSE(fs::exists(log));
}

}  // namespace
