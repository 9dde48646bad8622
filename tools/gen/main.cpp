// kelvaran-gen: draws every picture of the game and writes the battlefield file.
//
// Usage: kelvaran-gen OUTDIR
//   OUTDIR/txt/map02.txt    movement costs, 25 x 24 squares, from the terrain grid in terrain.cpp
//   OUTDIR/image/map02.png  the same battlefield painted at 32 x 32 pixels per square
//   OUTDIR/image/*.png      unit sheets, cursors, reach tints, menu and status panels, gauge,
//                           arrow, attack and magic effects, turn banners, endings, title
//
// Nothing here reads the clock or an unseeded random source: the same sources always
// produce byte-identical files.

#include "banner_art.h"
#include "canvas.h"
#include "effect_art.h"
#include "map_art.h"
#include "terrain.h"
#include "title_art.h"
#include "ui_art.h"
#include "unit_art.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Output {
    std::string name;
    Canvas picture;
};

bool WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: kelvaran-gen OUTDIR\n");
        return 2;
    }
    const std::string problem = TerrainProblem();
    if (!problem.empty()) {
        std::fprintf(stderr, "kelvaran-gen: %s\n", problem.c_str());
        return 1;
    }
    const std::filesystem::path root = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(root / "image", ec);
    std::filesystem::create_directories(root / "txt", ec);
    if (!WriteText(root / "txt" / "map02.txt", MapCostText())) {
        std::fprintf(stderr, "kelvaran-gen: cannot write %s\n", (root / "txt" / "map02.txt").c_str());
        return 1;
    }
    std::vector<Output> outputs;
    outputs.push_back({"map02.png", MakeMapImage()});
    for (UnitSheet& s : MakeUnitSheets()) {
        outputs.push_back({s.file, std::move(s.sheet)});
    }
    outputs.push_back({"cursor01.png", MakeCursor(0)});
    outputs.push_back({"cursor02.png", MakeCursor(1)});
    outputs.push_back({"blue_filter.png", MakeReachTint(false)});
    outputs.push_back({"red_filter.png", MakeReachTint(true)});
    outputs.push_back({"menu.png", MakeMenuPanel()});
    outputs.push_back({"menu_cursor01.png", MakeMenuCursor(0)});
    outputs.push_back({"menu_cursor02.png", MakeMenuCursor(1)});
    outputs.push_back({"p_frame.png", MakeStatusFrame(false)});
    outputs.push_back({"e_frame.png", MakeStatusFrame(true)});
    outputs.push_back({"gauge.png", MakeGauge()});
    outputs.push_back({"arrow.png", MakeArrow()});
    outputs.push_back({"attack.png", MakeSlashEffect()});
    outputs.push_back({"magic.png", MakeMagicEffect()});
    outputs.push_back({"player_turn.png", MakeBanner(BannerKind::PlayerTurn)});
    outputs.push_back({"enemy_turn.png", MakeBanner(BannerKind::EnemyTurn)});
    outputs.push_back({"game_over.png", MakeBanner(BannerKind::GameOver)});
    outputs.push_back({"game_clear.png", MakeBanner(BannerKind::GameClear)});
    outputs.push_back({"title.png", MakeTitle()});
    for (const Output& o : outputs) {
        const std::filesystem::path path = root / "image" / o.name;
        if (!SavePng(o.picture, path.string())) {
            std::fprintf(stderr, "kelvaran-gen: cannot write %s: %s\n", path.c_str(), SDL_GetError());
            return 1;
        }
    }
    return 0;
}
