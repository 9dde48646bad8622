// SPDX-License-Identifier: GPL-3.0-or-later
// The game's folders under the XDG homes, and the rule that a relative
// path names no folder, the variable's or HOME's.
#include "shell/xdg_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each row gives the variable's value and HOME's value, with null for unset. An absolute variable
// wins, even over a relative or unset HOME. An unset, empty or relative variable falls back to
// HOME plus the home's own subfolder. With no usable variable and a relative or unset HOME, the
// result is empty ("").
TEST(XdgFolders, TheVariableThenHomeAndNeverARelativePath) {
  struct Case {
    XdgHome home;
    const char* xdg;
    const char* homeValue;
    std::string expected;
  };
  using enum XdgHome;
  const Case cases[] = {
      {Config, "/xdg", "/home/p", "/xdg/kelvaran"},
      {Config, "/xdg/", "/home/p", "/xdg/kelvaran"},
      {Config, nullptr, "/home/p", "/home/p/.config/kelvaran"},
      {Config, "", "/home/p", "/home/p/.config/kelvaran"},
      {Config, "relative/config", "/home/p", "/home/p/.config/kelvaran"},
      {Config, "/xdg", nullptr, "/xdg/kelvaran"},
      {Config, "/xdg", "relative/home", "/xdg/kelvaran"},
      {Config, nullptr, "relative/home", ""},
      {Config, nullptr, nullptr, ""},
      {Config, "", "", ""},
      {Data, "/data", "/home/p", "/data/kelvaran"},
      {Data, nullptr, "/home/p", "/home/p/.local/share/kelvaran"},
      {Data, "./data", "home", ""},
      {Cache, "/cache", "/home/p", "/cache/kelvaran"},
      {Cache, "", "/home/p", "/home/p/.cache/kelvaran"},
      {Cache, "~/.cache", nullptr, ""},
  };
  for (const Case& c : cases) {
    // Normalising both sides lets a trailing slash, as in "/xdg/", still match "/xdg/kelvaran".
    // The message names the variable and HOME, printing "(unset)" for null, so a failing row
    // identifies itself.
    EXPECT_EQ(KelvaranFolder(c.home, c.xdg, c.homeValue).lexically_normal(),
              fs::path(c.expected).lexically_normal())
        << XdgVariable(c.home) << "=" << (c.xdg != nullptr ? c.xdg : "(unset)")
        << " HOME=" << (c.homeValue != nullptr ? c.homeValue : "(unset)");
  }
}

TEST(XdgFolders, ANameGoesInsideTheFolder) {
  // The optional name goes under the kelvaran folder: Cache with "/c" gives
  // "/c/kelvaran/renderer".
  EXPECT_EQ(KelvaranFolder(XdgHome::Cache, "/c", nullptr, "renderer"),
            fs::path("/c/kelvaran/renderer"));
  EXPECT_EQ(KelvaranFolder(XdgHome::Data, nullptr, "/h", "recordings"),
            fs::path("/h/.local/share/kelvaran/recordings"));
  // When no folder can be found, the name is not returned alone as a relative "settings.ini"; the
  // whole result is empty.
  EXPECT_EQ(KelvaranFolder(XdgHome::Config, nullptr, "h", "settings.ini"), fs::path());
}

// The environment as the program finds it, put back as it was.
TEST(XdgFolders, ReadsTheEnvironment) {
  // The raw pointers only tell unset apart from set. The values are copied into strings first,
  // because setenv may overwrite the storage getenv returned.
  const char* cache = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  std::string savedCache = cache != nullptr ? cache : "";
  std::string savedHome = home != nullptr ? home : "";
  setenv("HOME", "/home/q", 1);
  // A relative XDG_CACHE_HOME is passed over, so the path comes from HOME's .cache.
  setenv("XDG_CACHE_HOME", "not/absolute", 1);
  EXPECT_EQ(KelvaranFolder(XdgHome::Cache, "verdict"), fs::path("/home/q/.cache/kelvaran/verdict"));
  setenv("XDG_CACHE_HOME", "/var/cache/q", 1);
  EXPECT_EQ(KelvaranFolder(XdgHome::Cache), fs::path("/var/cache/q/kelvaran"));
  // Unset stays unset rather than becoming empty. EXPECT failures do not stop the test, so this
  // restore still runs.
  if (cache != nullptr) {
    setenv("XDG_CACHE_HOME", savedCache.c_str(), 1);
  } else {
    unsetenv("XDG_CACHE_HOME");
  }
  if (home != nullptr) {
    setenv("HOME", savedHome.c_str(), 1);
  } else {
    unsetenv("HOME");
  }
}

TEST(XdgFolders, EachHomeHasItsVariable) {
  EXPECT_STREQ(XdgVariable(XdgHome::Config), "XDG_CONFIG_HOME");
  EXPECT_STREQ(XdgVariable(XdgHome::Data), "XDG_DATA_HOME");
  EXPECT_STREQ(XdgVariable(XdgHome::Cache), "XDG_CACHE_HOME");
}

}  // namespace
