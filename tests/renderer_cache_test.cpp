// SPDX-License-Identifier: GPL-3.0-or-later
// What auto found of OpenGL, remembered between starts: only a sound file
// made under the same key counts, and a bad one is written anew.
#include "shell/renderer_cache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "tests/files.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* Llvmpipe = "llvmpipe (LLVM 15.0.6, 256 bits)";
const std::string Key = "sdl 2.26.5\ndisplay local\nx11 server The X.Org Foundation 12101007\n";

class RendererCacheFile : public ::testing::Test {
 protected:
  fs::path folder = fs::temp_directory_path() / ("renderer_cache_test_" + std::to_string(getpid()));
  std::string path = (folder / "kelvaran" / "renderer").string();

  void TearDown() override { fs::remove_all(folder); }

  void Write(const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  std::string Text() const { return ReadFile(path); }
};

TEST_F(RendererCacheFile, KeepsTheFindingForItsKeyAlone) {
  EXPECT_EQ(ReadRendererCache(path, Key), std::nullopt);
  // The folder is made on the way.
  ASSERT_TRUE(WriteRendererCache(path, Key, Llvmpipe));
  EXPECT_EQ(ReadRendererCache(path, Key), Llvmpipe);
  EXPECT_EQ(Text(), FormatRendererCache(Key, Llvmpipe));
  // Anything that decides the finding changed: look again.
  std::string otherKey = Key + "variable LIBGL_ALWAYS_SOFTWARE=1\n";
  EXPECT_EQ(ReadRendererCache(path, otherKey), std::nullopt);
  std::string fewer = "sdl 2.26.5\ndisplay local\n";
  EXPECT_EQ(ReadRendererCache(path, fewer), std::nullopt);
  EXPECT_EQ(ReadRendererCache(path, "sdl 2.28.0\n" + Key.substr(Key.find('\n') + 1)), std::nullopt);
}

// Whatever the file holds but what would have been written, it counts for
// nothing, and the next write puts the whole of it right.
TEST_F(RendererCacheFile, DamagedFilesCountForNothingAndAreWrittenAnew) {
  std::string good = FormatRendererCache(Key, Llvmpipe);
  const std::string damaged[] = {
      "",
      "\n",
      good.substr(0, good.size() / 2),
      good.substr(0, good.size() - 1),
      good.substr(0, good.rfind("gl_renderer ")),
      FormatRendererCache(Key, ""),
      good + "gl_renderer softpipe\n",
      good + "\n",
      "x" + good,
      FormatRendererCache(Key.substr(0, Key.size() - 1), Llvmpipe),
      std::string("\0\xff\xfe garbage", 12),
      std::string(100 * 1024, 'x'),
  };
  for (const std::string& text : damaged) {
    Write(text);
    EXPECT_EQ(ReadRendererCache(path, Key), std::nullopt) << "'" << text.substr(0, 80) << "'";
    ASSERT_TRUE(WriteRendererCache(path, Key, Llvmpipe));
    EXPECT_EQ(Text(), good);
    EXPECT_EQ(ReadRendererCache(path, Key), Llvmpipe);
  }
}

TEST_F(RendererCacheFile, WhatCannotBeReadOrWrittenIsPassedOver) {
  // A folder in the file's place.
  fs::create_directories(path);
  EXPECT_EQ(ReadRendererCache(path, Key), std::nullopt);
  EXPECT_FALSE(WriteRendererCache(path, Key, Llvmpipe));
  EXPECT_TRUE(fs::is_directory(path));
  // A file where its folder should be.
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::ofstream(folder / "kelvaran") << "not a folder";
  EXPECT_EQ(ReadRendererCache(path, Key), std::nullopt);
  EXPECT_FALSE(WriteRendererCache(path, Key, Llvmpipe));
  // No home at all.
  EXPECT_EQ(ReadRendererCache("", Key), std::nullopt);
  EXPECT_FALSE(WriteRendererCache("", Key, Llvmpipe));
}

TEST_F(RendererCacheFile, OnlyAFindingOfOneLineIsWritten) {
  EXPECT_FALSE(WriteRendererCache(path, Key, ""));
  EXPECT_FALSE(WriteRendererCache(path, Key, "llvmpipe\ngl_renderer radeon"));
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
