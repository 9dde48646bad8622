// SPDX-License-Identifier: GPL-3.0-or-later
// kelvaran-gen: draws every picture of the game and writes the battlefield file.
//
// Usage: kelvaran-gen OUTDIR
//   OUTDIR/txt/map02.txt    movement costs, 25 x 24 squares, from the terrain grid in terrain.cpp
//   OUTDIR/image/map02.png  the same battlefield painted at 32 x 32 pixels per square
//   OUTDIR/image/*.png      unit sheets, cursors, reach tints, menu and status panels, gauge,
//                           arrow, attack and magic effects, turn banners, endings, the
//                           title in Japanese and in English, the window's icon
//   OUTDIR/icons/*.png      the desktop icons, 16 to 256 pixels square
//   OUTDIR/sound/*.wav      the sound effects, the two endings' jingles, the title's theme
//                           and the battle's music
//
// Nothing here reads the clock or an unseeded random source: the same sources always
// produce byte-identical files.

#include <SDL2/SDL.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "core/data_files.h"
#include "shell/command_line.h"
#include "shell/messages.h"
#include "tools/gen/aid_art.h"
#include "tools/gen/banner_art.h"
#include "tools/gen/canvas.h"
#include "tools/gen/effect_art.h"
#include "tools/gen/effect_sounds.h"
#include "tools/gen/icon_art.h"
#include "tools/gen/map_art.h"
#include "tools/gen/music.h"
#include "tools/gen/terrain.h"
#include "tools/gen/title_art.h"
#include "tools/gen/ui_art.h"
#include "tools/gen/unit_art.h"
#include "tools/gen/wav.h"

namespace {

constexpr const char* Usage =
    "usage: kelvaran-gen OUTDIR\n"
    "Draws every picture of the game into OUTDIR/image, its desktop icons\n"
    "into OUTDIR/icons, every sound into OUTDIR/sound, and writes the\n"
    "battlefield to OUTDIR/txt/map02.txt.\n"
    "The same sources always give byte-identical files.\n";

struct Output {
  // Path below OUTDIR, from the game's catalogue.
  std::string path;
  Canvas picture;
};

struct SoundOutput {
  std::string path;
  Samples sound;
};

bool WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

std::vector<Output> DrawPictures() {
  std::vector<Output> outputs;
  outputs.push_back({MapPicture, MakeMapImage()});
  for (UnitSheet& s : MakeUnitSheets()) {
    outputs.push_back({s.file, std::move(s.sheet)});
  }
  outputs.push_back({CursorPictures[0], MakeCursor(0)});
  outputs.push_back({CursorPictures[1], MakeCursor(1)});
  outputs.push_back({BlueFilterPicture, MakeReachTint(false)});
  outputs.push_back({RedFilterPicture, MakeReachTint(true)});
  outputs.push_back({MenuPicture, MakeMenuPanel()});
  outputs.push_back({MenuCursorPictures[0], MakeMenuCursor(0)});
  outputs.push_back({MenuCursorPictures[1], MakeMenuCursor(1)});
  outputs.push_back({PlayerFramePicture, MakeStatusFrame(false)});
  outputs.push_back({EnemyFramePicture, MakeStatusFrame(true)});
  outputs.push_back({GaugeSheet, MakeGauge()});
  outputs.push_back({ArrowPicture, MakeArrow()});
  outputs.push_back({AttackEffectSheet, MakeSlashEffect()});
  outputs.push_back({MagicEffectSheet, MakeMagicEffect()});
  outputs.push_back({PlayerTurnPicture, MakeBanner(BannerKind::PlayerTurn)});
  outputs.push_back({EnemyTurnPicture, MakeBanner(BannerKind::EnemyTurn)});
  outputs.push_back({GameOverPicture, MakeBanner(BannerKind::GameOver)});
  outputs.push_back({GameClearPicture, MakeBanner(BannerKind::GameClear)});
  outputs.push_back({TitlePicture, MakeTitle(Language::Japanese)});
  outputs.push_back({EnglishTitlePicture, MakeTitle(Language::English)});
  outputs.push_back({DangerFilterPicture, MakeDangerTint()});
  outputs.push_back({ForecastPanelPicture, MakeForecastPanel()});
  outputs.push_back({IntentDotPicture, MakeIntentDot()});
  outputs.push_back({IntentMarkPicture, MakeIntentMark()});
  for (const DesktopIconFile& icon : DesktopIcons) {
    outputs.push_back({icon.path, MakeIcon(icon.size)});
  }
  outputs.push_back({WindowIconPicture, MakeIcon(std::end(DesktopIcons)[-1].size)});
  return outputs;
}

// Every sound of the catalogue; empty, with problem set, when a score does
// not add up.
std::vector<SoundOutput> MakeSounds(std::string& problem) {
  std::vector<SoundOutput> outputs = {
      {CursorSound, MakeCursorSound()},
      {MenuSound, MakeMenuSound()},
      {ConfirmSound, MakeConfirmSound()},
      {CancelSound, MakeCancelSound()},
      {StepSound, MakeStepSound()},
      {EnemyStepSound, MakeEnemyStepSound()},
      {HitSound, MakeHitSound()},
      {CriticalSound, MakeCriticalSound()},
      {MissSound, MakeMissSound()},
      {FallSound, MakeFallSound()},
      {EnemyTurnSound, MakeEnemyTurnSound()},
      {PlayerTurnSound, MakePlayerTurnSound()},
      {VictorySound, MakeVictoryJingle(problem)},
      {DefeatSound, MakeDefeatJingle(problem)},
      {TitleMusic, MakeTitleTheme(problem)},
      {BattleMusic, MakeBattleLoop(problem)},
  };
  return problem.empty() ? outputs : std::vector<SoundOutput>{};
}

// Every file the catalogue names is made, and nothing it does not name.
std::string CatalogueProblem(const std::set<std::string>& made, std::set<std::string> named) {
  for (const std::string& path : named) {
    if (made.count(path) == 0) {
      return "nothing makes " + path;
    }
  }
  for (const std::string& path : made) {
    if (named.count(path) == 0) {
      return path + " is made but the catalogue does not name it";
    }
  }
  return {};
}

std::string CatalogueProblem(const std::vector<Output>& pictures,
                             const std::vector<SoundOutput>& sounds) {
  std::set<std::string> drawn;
  for (const Output& o : pictures) {
    drawn.insert(o.path);
  }
  std::set<std::string> named(std::begin(AllPictures), std::end(AllPictures));
  named.insert(std::begin(OtherLanguagePictures), std::end(OtherLanguagePictures));
  named.insert(std::begin(AidPictures), std::end(AidPictures));
  named.insert(WindowIconPicture);
  for (const DesktopIconFile& icon : DesktopIcons) {
    named.insert(icon.path);
  }
  std::set<std::string> made;
  for (const SoundOutput& o : sounds) {
    made.insert(o.path);
  }
  std::string problem = CatalogueProblem(drawn, named);
  return problem.empty() ? CatalogueProblem(made, {std::begin(AllSounds), std::end(AllSounds)})
                         : problem;
}

}  // namespace

int main(int argc, char** argv) {
  std::string outdir;
  const CommandOption options[] = {
      HelpOption,
      {.valueName = "OUTDIR", .kind = OptionKind::Text, .required = true, .text = &outdir},
  };
  if (std::optional<int> status =
          ReadCommandLine({"kelvaran-gen", Usage, "", options}, argc, argv)) {
    return *status;
  }
  std::string problem = TerrainProblem();
  if (problem.empty()) {
    problem = KeyBarProblem();
  }
  const std::vector<Output> outputs = DrawPictures();
  const std::vector<SoundOutput> sounds = MakeSounds(problem);
  if (problem.empty()) {
    problem = CatalogueProblem(outputs, sounds);
  }
  if (!problem.empty()) {
    Say(problem);
    return 1;
  }
  const std::filesystem::path root = outdir;
  std::error_code ec;
  for (const char* folder : {"image", "txt", "icons", "sound"}) {
    if (!ec) {
      std::filesystem::create_directories(root / folder, ec);
    }
  }
  if (ec) {
    Say("cannot create folders in " + root.string() + ": " + ec.message());
    return 1;
  }
  if (!WriteText(root / MapFilePath, MapCostText())) {
    Say("cannot write " + (root / MapFilePath).string());
    return 1;
  }
  for (const Output& o : outputs) {
    const std::filesystem::path path = root / o.path;
    if (!SavePng(o.picture, path.string())) {
      Say("cannot write " + path.string() + ": " + SDL_GetError());
      return 1;
    }
  }
  for (const SoundOutput& o : sounds) {
    const std::filesystem::path path = root / o.path;
    if (!SaveWav(o.sound, path.string())) {
      std::fprintf(stderr, "kelvaran-gen: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
