// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL2 kit's choice of renderer, as a table: what OpenGL names its
// rasteriser, the video driver, the option and SDL_RENDER_DRIVER.
#include <gtest/gtest.h>

#include <string>

#include "platform/kit_sdl.h"

namespace {

using Kind = KitSdlRendererKind;
using Option = KitSdlRendererOption;

constexpr const char* Llvmpipe = "llvmpipe (LLVM 15.0.6, 256 bits)";
constexpr const char* Softpipe = "softpipe";
constexpr const char* Swrast = "swrast";
// A real GPU whose driver is built on LLVM too: only the rasteriser's
// name may count.
constexpr const char* Radeon = "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)";
constexpr const char* Intel = "Mesa Intel(R) UHD Graphics 620 (KBL GT2)";

struct Case {
  const char* glRenderer;
  Option option;
  const char* renderDriver;
  const char* videoDriver;
  Kind expected;
  // The look at OpenGL gave no answer in its time.
  bool unanswered = false;
};

constexpr Case Cases[] = {
    // Auto on X11 leaves OpenGL only for a software rasteriser.
    {Llvmpipe, Option::Auto, "", "x11", Kind::Software},
    {Softpipe, Option::Auto, "", "x11", Kind::Software},
    {Swrast, Option::Auto, "", "x11", Kind::Software},
    {"LLVMPIPE", Option::Auto, "", "x11", Kind::Software},
    {Radeon, Option::Auto, "", "x11", Kind::Gpu},
    {Intel, Option::Auto, "", "x11", Kind::Gpu},
    {"", Option::Auto, "", "x11", Kind::Gpu},
    // A look that gives no answer in its time found no GPU to draw with.
    {"", Option::Auto, "", "x11", Kind::Software, true},
    {"", Option::Gpu, "", "x11", Kind::Gpu, true},
    {"", Option::Auto, "opengl", "x11", Kind::AsSdlRenderDriver, true},
    // Wayland shows even a software renderer's frames through OpenGL.
    {Llvmpipe, Option::Auto, "", "wayland", Kind::Gpu},
    {Softpipe, Option::Auto, "", "wayland", Kind::Gpu},
    {"", Option::Auto, "", "dummy", Kind::Gpu},
    // The option decides whatever the rasteriser.
    {Llvmpipe, Option::Gpu, "", "x11", Kind::Gpu},
    {Swrast, Option::Gpu, "", "x11", Kind::Gpu},
    {Radeon, Option::Software, "", "x11", Kind::Software},
    {"", Option::Software, "", "x11", Kind::Software},
    {Llvmpipe, Option::Software, "", "wayland", Kind::Software},
    // SDL_RENDER_DRIVER wins over both.
    {Llvmpipe, Option::Auto, "opengl", "x11", Kind::AsSdlRenderDriver},
    {Radeon, Option::Auto, "software", "x11", Kind::AsSdlRenderDriver},
    {Radeon, Option::Software, "opengl", "x11", Kind::AsSdlRenderDriver},
    {Softpipe, Option::Gpu, "software", "x11", Kind::AsSdlRenderDriver},
    {"", Option::Auto, "software", "wayland", Kind::AsSdlRenderDriver},
};

TEST(RendererChoice, FollowsTheTable) {
  for (const Case& c : Cases) {
    KitSdlRendererFacts facts;
    facts.glRenderer = c.glRenderer;
    facts.option = c.option;
    facts.renderDriverHint = c.renderDriver;
    facts.videoDriver = c.videoDriver;
    facts.probeUnanswered = c.unanswered;
    KitSdlRendererPick pick = KitSdlPickRenderer(facts);
    EXPECT_EQ(pick.kind, c.expected)
        << '"' << c.glRenderer << "\" option " << static_cast<int>(c.option)
        << " SDL_RENDER_DRIVER \"" << c.renderDriver << "\" on " << c.videoDriver
        << (c.unanswered ? ", no answer" : "");
    EXPECT_NE(std::string(pick.reason), "");
  }
}

TEST(RendererChoice, KnowsTheSoftwareRasterisers) {
  EXPECT_TRUE(KitSdlIsSoftwareRasteriser(Llvmpipe));
  EXPECT_TRUE(KitSdlIsSoftwareRasteriser("Gallium 0.4 on softpipe"));
  EXPECT_TRUE(KitSdlIsSoftwareRasteriser("Mesa SWRAST"));
  EXPECT_FALSE(KitSdlIsSoftwareRasteriser(Radeon));
  EXPECT_FALSE(KitSdlIsSoftwareRasteriser("NVIDIA GeForce GTX 1060/PCIe/SSE2"));
  EXPECT_FALSE(KitSdlIsSoftwareRasteriser(""));
}

TEST(RendererChoice, OptionNames) {
  struct Name {
    const char* text;
    bool known;
    Option option;
  };
  const Name names[] = {
      {"auto", true, Option::Auto},         {"gpu", true, Option::Gpu},
      {"software", true, Option::Software}, {"GPU", false, Option::Gpu},
      {"soft", false, Option::Gpu},         {"", false, Option::Gpu},
      {"software ", false, Option::Gpu},    {nullptr, false, Option::Gpu},
  };
  for (const Name& name : names) {
    // An unknown name leaves the option as it was.
    Option option = Option::Gpu;
    EXPECT_EQ(KitSdlParseRendererOption(name.text, option), name.known)
        << (name.text != nullptr ? name.text : "(null)");
    EXPECT_EQ(option, name.option) << (name.text != nullptr ? name.text : "(null)");
  }
}

}  // namespace
