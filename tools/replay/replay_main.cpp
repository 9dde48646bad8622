// SPDX-License-Identifier: GPL-3.0-or-later
// kelvaran-replay [--seed N] --keys FILE [--quiet] [--sound]
#include <iostream>
#include <string>

#include "core/texts.h"
#include "shell/aids.h"
#include "shell/assets.h"
#include "shell/command_line.h"
#include "shell/messages.h"
#include "shell/opponent_choice.h"
#include "shell/recording_file.h"
#include "shell/sound.h"
#include "tools/replay/replay.h"

namespace {

constexpr const char* Help =
    "usage: kelvaran-replay [--seed N] --keys FILE [--quiet] [--sound]\n"
    "Plays the game on the recording kit, without a window, from the current\n"
    "folder, which must hold image/ and txt/. The keys come from the key script\n"
    "FILE and the random generator is seeded with N (0 to 4294967295), so the\n"
    "two reproduce a battle. A recording the game made names its seed, which\n"
    "serves when --seed is not given, the language of its texts, its aids and\n"
    "its opponent; a key script without that header plays in Japanese against\n"
    "Classic, the game as designed.\n"
    "Every kit call is printed, frame by frame, unless --quiet. The designed\n"
    "game has no sound; --sound plays the cues and the music as the game in\n"
    "the window does.\n"
    "Exit status: the game's; 2 for a bad command line or script.\n";

}  // namespace

int main(int argc, char** argv) {
  // Below the lowest seed: not given.
  constexpr long long NoSeed = -1;
  long long seed = NoSeed;
  std::string keysPath;
  bool quiet = false;
  bool sound = false;
  const CommandOption options[] = {
      HelpOption,
      SeedOption(&seed),
      {.longName = "keys",
       .valueName = "FILE",
       .kind = OptionKind::File,
       .required = true,
       .fileKind = &RecordingFile,
       .text = &keysPath},
      {.longName = "quiet", .flag = &quiet},
      {.longName = "sound", .flag = &sound},
  };
  if (std::optional<int> status =
          ReadCommandLine({"kelvaran-replay", Help, "", options}, argc, argv)) {
    return *status;
  }

  // Read twice, holding nothing: once to refuse a bad script before any
  // frame is played, once as the game plays.
  RecordingToPlay script;
  std::string error;
  if (!OpenRecording(keysPath, KELVARAN_VERSION, seed == NoSeed, script, error)) {
    // Opened, but with no header to give the seed.
    if (seed == NoSeed && script.stream.is_open() && !script.header.present) {
      error += "; a key script needs --seed N";
    }
    Say(error);
    return 2;
  }
  for (const std::string& warning : script.warnings) Warn(warning);
  if (seed == NoSeed) seed = script.header.seed;
  // A key script without a header plays the designed game, in Japanese.
  TextLanguage = script.header.language;
  // A key script without a header plays the designed game.
  UseAidsOfRecording(script.header.aids, keysPath);
  UseOpponentOfRecording(script.header.opponent, keysPath);
  UseSound(sound);
  std::ios::sync_with_stdio(false);
  int status = RunReplay(static_cast<unsigned>(seed), script.stream, quiet ? nullptr : &std::cout,
                         script.header.present);
  if (!LoadRefusal.empty()) {
    Say(LoadRefusal);
    return 1;
  }
  return status;
}
