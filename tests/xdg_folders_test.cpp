// The game's folders under the XDG homes, and the rule that a relative
// path names no folder, the variable's or HOME's.
#include "shell/xdg_folders.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace fs = std::filesystem;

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
    EXPECT_EQ(KelvaranFolder(c.home, c.xdg, c.homeValue).lexically_normal(),
              fs::path(c.expected).lexically_normal())
        << XdgVariable(c.home) << "=" << (c.xdg != nullptr ? c.xdg : "(unset)")
        << " HOME=" << (c.homeValue != nullptr ? c.homeValue : "(unset)");
  }
}

TEST(XdgFolders, EachHomeHasItsVariable) {
  EXPECT_STREQ(XdgVariable(XdgHome::Config), "XDG_CONFIG_HOME");
  EXPECT_STREQ(XdgVariable(XdgHome::Data), "XDG_DATA_HOME");
  EXPECT_STREQ(XdgVariable(XdgHome::Cache), "XDG_CACHE_HOME");
}

}  // namespace
