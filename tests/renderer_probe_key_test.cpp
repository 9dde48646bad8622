// SPDX-License-Identifier: GPL-3.0-or-later
// The key under which what auto found of OpenGL is remembered: made of
// what decides the finding, without starting OpenGL, and empty where auto
// would not look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/kit_sdl.h"

namespace {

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
