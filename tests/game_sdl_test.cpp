// SPDX-License-Identifier: GPL-3.0-or-later
// The game on the real SDL kit (dummy video driver) with broken pictures:
// every picture stays invisible, each is named once on standard error, and
// the battle plays on.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "core/input.h"
#include "core/scene.h"
#include "platform/kit_sdl.h"
#include "shell/assets.h"
#include "shell/frame_loop.h"
#include "shell/input_source.h"
#include "shell/kit_news.h"
#include "tests/files.h"
#include "testsupport/game_dir.h"

namespace {

// The first bytes of a real PNG: a file cut off while it was written.
std::string TruncatedPng() {
  std::string path = (std::filesystem::temp_directory_path() / "kelvaran-whole.png").string();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(surface, nullptr, 0xFF0000FFu);
  IMG_SavePNG(surface, path.c_str());
  SDL_FreeSurface(surface);
  std::string bytes = ReadFile(path);
  std::filesystem::remove(path);
  return bytes.substr(0, bytes.size() / 2);
}

// Runs frames with the keys held.
bool Frames(int count, std::vector<int> keys) {
  FrameInput held;
  for (int key : keys) held.keys[static_cast<std::size_t>(key)] = 1;
  UseHeldInput(held);
  bool running = true;
  for (int i = 0; i < count && running; ++i) running = RunFrame();
  return running;
}

TEST(GameOnSdlKit, BrokenPicturesLeaveTheBattleRunning) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  for (const std::string& content :
       {std::string("this is no picture"), std::string(), TruncatedPng()}) {
    GameDir dir(OpenFieldMapText(), false);
    for (const char* picture : AllPictures) dir.WriteFile(picture, content);
    KitSdlSetPacing(false);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(StartGame(3u));
    TakeKitNews();
    std::string warned = testing::internal::GetCapturedStderr();
    EXPECT_EQ(KitSdlReadStats().liveImageHandles, 0);
    std::set<std::string> pictures(std::begin(AllPictures), std::end(AllPictures));
    std::istringstream lines(warned);
    std::string line;
    while (std::getline(lines, line)) {
      const std::string prefix = "kelvaran: warning: ";
      ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
      std::string path = line.substr(prefix.size(), line.find(": ", prefix.size()) - prefix.size());
      EXPECT_EQ(pictures.erase(path), 1u) << "not a picture, or named twice: " << line;
    }
    EXPECT_TRUE(pictures.empty()) << pictures.size() << " pictures failed without a word";
    // Title, the free cursor, soldier 1's menu, its move choice, then the
    // system menu and a whole enemy phase.
    EXPECT_TRUE(Frames(2, {KeyZ}) && Frames(1, {}));
    EXPECT_TRUE(Frames(1, {KeyRight}) && Frames(1, {}) && Frames(1, {KeyRight}) && Frames(1, {}));
    EXPECT_TRUE(Frames(1, {KeyDown}) && Frames(1, {}) && Frames(1, {KeyZ}) && Frames(1, {}));
    EXPECT_EQ(SceneId, SceneUnitMenu);
    EXPECT_TRUE(Frames(1, {KeyZ}) && Frames(1, {}) && Frames(1, {KeyX}) && Frames(1, {}));
    EXPECT_TRUE(Frames(1, {KeyX}) && Frames(1, {}) && Frames(1, {KeyUp}) && Frames(1, {}));
    EXPECT_EQ(SceneId, ScenePlayerSelect);
    EXPECT_TRUE(Frames(1, {KeyZ}) && Frames(1, {}));
    EXPECT_EQ(SceneId, SceneSystemMenu);
    EXPECT_TRUE(Frames(1, {KeyZ}) && Frames(1, {}));
    EXPECT_EQ(SceneId, SceneEnemyBanner);
    EXPECT_TRUE(Frames(1500, {}));
    EXPECT_EQ(SceneId, ScenePlayerSelect);
    EndGame();
  }
}

// A roster refused with the window open: the game does not start, the kit
// is shut down (KitEnd ran), and the refusal is left for the entry to say.
TEST(GameOnSdlKit, ARefusedRosterShutsTheKitDownAndLeavesTheRefusal) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  GameDir dir(OpenFieldMapText(20, 15));
  KitSdlSetPacing(false);
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunGame(1u, std::nullopt), 0);
  TakeKitNews();
  testing::internal::GetCapturedStderr();
  KitSdlSetPacing(true);
  EXPECT_EQ(KitSdlInitFailure(), "");
  EXPECT_EQ(KitSdlRenderer(), nullptr);
  EXPECT_EQ(LoadRefusal,
            "txt/map02.txt: 剣士 (player 7) stands at (8, 20), outside the 20 x 15 map");
}

}  // namespace
