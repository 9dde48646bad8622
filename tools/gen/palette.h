// SPDX-License-Identifier: GPL-3.0-or-later
// The colours every picture is drawn in.
#pragma once

#include "tools/gen/canvas.h"

// One shared palette keeps the map, the figures and the panels looking like one game.
namespace pal {

// Alpha 0 marks a transparent pixel. Every other colour is opaque.
constexpr Rgba Clear{0, 0, 0, 0};
// Neutral ramp from the darkest to the lightest. Each family below also runs dark to light, the
// order PickTone expects for its tones.
constexpr Rgba Ink{24, 20, 37, 255};
constexpr Rgba Night{34, 32, 52, 255};
constexpr Rgba Slate{58, 56, 82, 255};
constexpr Rgba Grey{98, 96, 122, 255};
constexpr Rgba Silver{155, 156, 178, 255};
constexpr Rgba Pale{208, 212, 226, 255};
constexpr Rgba White{246, 246, 250, 255};

// Greens, deepest to palest.
constexpr Rgba GreenDeep{24, 52, 40, 255};
constexpr Rgba GreenDark{36, 78, 48, 255};
constexpr Rgba Green{62, 112, 56, 255};
constexpr Rgba GreenMid{88, 142, 66, 255};
constexpr Rgba GreenLight{124, 172, 82, 255};
constexpr Rgba GreenPale{170, 204, 110, 255};

// Earth and sand, dark to light.
constexpr Rgba EarthDeep{62, 40, 34, 255};
constexpr Rgba EarthDark{100, 66, 46, 255};
constexpr Rgba Earth{146, 102, 64, 255};
constexpr Rgba Sand{192, 152, 100, 255};
constexpr Rgba SandLight{226, 198, 142, 255};

// Water tones ending in a pale foam.
constexpr Rgba WaterDeep{24, 46, 96, 255};
constexpr Rgba WaterDark{34, 72, 140, 255};
constexpr Rgba Water{48, 104, 178, 255};
constexpr Rgba WaterLight{86, 150, 214, 255};
constexpr Rgba Foam{178, 220, 240, 255};

// Blues, deep to pale.
constexpr Rgba BlueDeep{22, 34, 86, 255};
constexpr Rgba BlueDark{36, 62, 150, 255};
constexpr Rgba Blue{56, 104, 214, 255};
constexpr Rgba BlueLight{110, 162, 246, 255};
constexpr Rgba BluePale{176, 212, 255, 255};

// Reds, deep to pale.
constexpr Rgba RedDeep{72, 18, 32, 255};
constexpr Rgba RedDark{126, 30, 40, 255};
constexpr Rgba Red{190, 48, 52, 255};
constexpr Rgba RedLight{232, 96, 76, 255};
constexpr Rgba RedPale{250, 160, 128, 255};

// Golds, dark to pale.
constexpr Rgba GoldDark{130, 88, 26, 255};
constexpr Rgba Gold{206, 152, 42, 255};
constexpr Rgba GoldLight{246, 212, 86, 255};
constexpr Rgba GoldPale{255, 240, 170, 255};
// A warning yellow, apart from blue and red for every eye.
constexpr Rgba Hazard{255, 230, 0, 255};

// Three skin tones, dark to light.
constexpr Rgba SkinDark{150, 92, 70, 255};
constexpr Rgba Skin{222, 160, 122, 255};
constexpr Rgba SkinLight{244, 196, 156, 255};

// Rock ramp plus snow.
constexpr Rgba RockDark{70, 66, 82, 255};
constexpr Rgba Rock{108, 104, 120, 255};
constexpr Rgba RockLight{150, 146, 160, 255};
constexpr Rgba Snow{232, 238, 250, 255};

// Magic purples, deep to pale, and a separate cyan.
constexpr Rgba MagicDeep{60, 30, 110, 255};
constexpr Rgba Magic{130, 74, 210, 255};
constexpr Rgba MagicLight{190, 140, 255, 255};
constexpr Rgba MagicPale{228, 208, 255, 255};
constexpr Rgba Cyan{120, 230, 240, 255};

}  // namespace pal
