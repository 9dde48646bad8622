// What auto found of OpenGL, remembered between starts: where the file
// lives, that only a sound file made under the same key counts, that a
// bad one is written anew, and the key the kit makes of the machine.
#include "shell/renderer_cache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/kit_sdl.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* Llvmpipe = "llvmpipe (LLVM 15.0.6, 256 bits)";
const std::string Key = "sdl 2.26.5\ndisplay local\nx11 server The X.Org Foundation 12101007\n";

TEST(RendererCachePath, FollowsXdgThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    std::string expected;
  };
  const Case cases[] = {
      {"/xdg", "/home/p", "/xdg/kelvaran/renderer"},
      {nullptr, "/home/p", "/home/p/.cache/kelvaran/renderer"},
      {"", "/home/p", "/home/p/.cache/kelvaran/renderer"},
      // A relative XDG_CACHE_HOME counts as unset.
      {"relative/cache", "/home/p", "/home/p/.cache/kelvaran/renderer"},
      {"/xdg", nullptr, "/xdg/kelvaran/renderer"},
      {nullptr, nullptr, ""},
      {"relative", "also/relative", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RendererCachePath(c.xdg, c.home), c.expected)
        << (c.xdg != nullptr ? c.xdg : "(unset)") << " "
        << (c.home != nullptr ? c.home : "(unset)");
  }
}

class RendererCacheFile : public ::testing::Test {
 protected:
  fs::path folder = fs::temp_directory_path() / ("renderer_cache_test_" + std::to_string(getpid()));
  std::string path = (folder / "kelvaran" / "renderer").string();

  void TearDown() override { fs::remove_all(folder); }

  void Write(const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  std::string Text() const {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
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

// The environment of one test, put back as it was after it.
class SavedVariables {
 public:
  explicit SavedVariables(std::vector<std::string> names) : names_(std::move(names)) {
    for (const std::string& name : names_) {
      const char* value = std::getenv(name.c_str());
      values_.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  ~SavedVariables() {
    for (std::size_t i = 0; i < names_.size(); ++i) {
      if (values_[i]) {
        setenv(names_[i].c_str(), values_[i]->c_str(), 1);
      } else {
        unsetenv(names_[i].c_str());
      }
    }
  }

 private:
  std::vector<std::string> names_;
  std::vector<std::optional<std::string>> values_;
};

// The key is made without starting OpenGL, or even SDL: here no X server
// answers on the display named.
TEST(RendererProbeKey, NamesWhatDecidesTheFinding) {
  SavedVariables saved(
      {"DISPLAY", "SDL_VIDEODRIVER", "SDL_RENDER_DRIVER", "LIBGL_ALWAYS_SOFTWARE"});
  setenv("DISPLAY", ":987", 1);
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("SDL_RENDER_DRIVER");
  unsetenv("LIBGL_ALWAYS_SOFTWARE");
  std::string key = KitSdlRendererProbeKey();
  ASSERT_FALSE(key.empty());
  EXPECT_EQ(key.back(), '\n');
  EXPECT_EQ(key.rfind("sdl 2.", 0), 0u) << key;
  EXPECT_NE(key.find("\ndisplay local\n"), std::string::npos) << key;
  EXPECT_NE(key.find("\nx11 server none\n"), std::string::npos) << key;
  EXPECT_NE(key.find("\ngpu "), std::string::npos) << key;
  EXPECT_NE(key.find("/libGLX_mesa.so.0 "), std::string::npos) << key;
  EXPECT_EQ(KitSdlRendererProbeKey(), key);
  // A variable that steers OpenGL, and another machine's display.
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  std::string steered = KitSdlRendererProbeKey();
  EXPECT_NE(steered, key);
  EXPECT_NE(steered.find("\nvariable LIBGL_ALWAYS_SOFTWARE=1\n"), std::string::npos) << steered;
  unsetenv("LIBGL_ALWAYS_SOFTWARE");
  setenv("DISPLAY", "far.example:10.0", 1);
  EXPECT_NE(KitSdlRendererProbeKey().find("\ndisplay far.example\n"), std::string::npos);
}

// No key where auto would not look: nothing to remember then.
TEST(RendererProbeKey, EmptyWhereAutoWouldNotLook) {
  SavedVariables saved({"DISPLAY", "SDL_VIDEODRIVER", "SDL_RENDER_DRIVER"});
  setenv("DISPLAY", ":987", 1);
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("SDL_RENDER_DRIVER");
  ASSERT_FALSE(KitSdlRendererProbeKey().empty());
  KitSdlSetRendererChoice(KitSdlRendererOption::Software);
  EXPECT_EQ(KitSdlRendererProbeKey(), "");
  KitSdlSetRendererChoice(KitSdlRendererOption::Gpu);
  EXPECT_EQ(KitSdlRendererProbeKey(), "");
  KitSdlSetRendererChoice(std::nullopt);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  EXPECT_EQ(KitSdlRendererProbeKey(), "");
  unsetenv("SDL_RENDER_DRIVER");
  setenv("SDL_VIDEODRIVER", "wayland", 1);
  EXPECT_EQ(KitSdlRendererProbeKey(), "");
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("DISPLAY");
  EXPECT_EQ(KitSdlRendererProbeKey(), "");
}

}  // namespace
