#pragma once

#include "tools/gen/canvas.h"

// One shared palette keeps the map, the figures and the panels looking like one game.
namespace pal {

constexpr Rgba kClear{0, 0, 0, 0};
constexpr Rgba kInk{24, 20, 37, 255};
constexpr Rgba kNight{34, 32, 52, 255};
constexpr Rgba kSlate{58, 56, 82, 255};
constexpr Rgba kGrey{98, 96, 122, 255};
constexpr Rgba kSilver{155, 156, 178, 255};
constexpr Rgba kPale{208, 212, 226, 255};
constexpr Rgba kWhite{246, 246, 250, 255};

constexpr Rgba kGreenDeep{24, 52, 40, 255};
constexpr Rgba kGreenDark{36, 78, 48, 255};
constexpr Rgba kGreen{62, 112, 56, 255};
constexpr Rgba kGreenMid{88, 142, 66, 255};
constexpr Rgba kGreenLight{124, 172, 82, 255};
constexpr Rgba kGreenPale{170, 204, 110, 255};

constexpr Rgba kEarthDeep{62, 40, 34, 255};
constexpr Rgba kEarthDark{100, 66, 46, 255};
constexpr Rgba kEarth{146, 102, 64, 255};
constexpr Rgba kSand{192, 152, 100, 255};
constexpr Rgba kSandLight{226, 198, 142, 255};

constexpr Rgba kWaterDeep{24, 46, 96, 255};
constexpr Rgba kWaterDark{34, 72, 140, 255};
constexpr Rgba kWater{48, 104, 178, 255};
constexpr Rgba kWaterLight{86, 150, 214, 255};
constexpr Rgba kFoam{178, 220, 240, 255};

constexpr Rgba kBlueDeep{22, 34, 86, 255};
constexpr Rgba kBlueDark{36, 62, 150, 255};
constexpr Rgba kBlue{56, 104, 214, 255};
constexpr Rgba kBlueLight{110, 162, 246, 255};
constexpr Rgba kBluePale{176, 212, 255, 255};

constexpr Rgba kRedDeep{72, 18, 32, 255};
constexpr Rgba kRedDark{126, 30, 40, 255};
constexpr Rgba kRed{190, 48, 52, 255};
constexpr Rgba kRedLight{232, 96, 76, 255};
constexpr Rgba kRedPale{250, 160, 128, 255};

constexpr Rgba kGoldDark{130, 88, 26, 255};
constexpr Rgba kGold{206, 152, 42, 255};
constexpr Rgba kGoldLight{246, 212, 86, 255};
constexpr Rgba kGoldPale{255, 240, 170, 255};

constexpr Rgba kSkinDark{150, 92, 70, 255};
constexpr Rgba kSkin{222, 160, 122, 255};
constexpr Rgba kSkinLight{244, 196, 156, 255};

constexpr Rgba kRockDark{70, 66, 82, 255};
constexpr Rgba kRock{108, 104, 120, 255};
constexpr Rgba kRockLight{150, 146, 160, 255};
constexpr Rgba kSnow{232, 238, 250, 255};

constexpr Rgba kMagicDeep{60, 30, 110, 255};
constexpr Rgba kMagic{130, 74, 210, 255};
constexpr Rgba kMagicLight{190, 140, 255, 255};
constexpr Rgba kMagicPale{228, 208, 255, 255};
constexpr Rgba kCyan{120, 230, 240, 255};

}  // namespace pal
