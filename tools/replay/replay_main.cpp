// kelvaran-replay [--seed N] --keys FILE [--quiet] [--sound]
#include <cstdio>
#include <iostream>
#include <string>

#include "shell/recording_file.h"
#include "shell/sound.h"
#include "tools/options.h"
#include "tools/replay/replay.h"

namespace {

constexpr const char* Help =
    "usage: kelvaran-replay [--seed N] --keys FILE [--quiet] [--sound]\n"
    "Plays the game on the recording kit, without a window, from the current\n"
    "folder, which must hold image/ and txt/. The keys come from the key script\n"
    "FILE and the random generator is seeded with N (0 to 4294967295), so the\n"
    "two reproduce a battle. A recording the game made names its seed, which\n"
    "serves when --seed is not given. Every kit call is printed, frame by frame,\n"
    "unless --quiet. The designed game has no sound; --sound plays the cues and\n"
    "the music as the game in the window does.\n"
    "Exit status: the game's; 2 for a bad command line or script.\n";

}  // namespace

int main(int argc, char** argv) {
  // Below the lowest seed: not given.
  constexpr long long NoSeed = -1;
  long long seed = NoSeed;
  std::string keysPath;
  bool quiet = false;
  bool sound = false;
  const ToolOption options[] = {
      {.name = "--seed", .kind = OptionWhole, .high = 0xFFFFFFFF, .whole = &seed},
      {.name = "--keys", .kind = OptionFile, .required = true, .text = &keysPath},
      {.name = "--quiet", .kind = OptionFlag, .flag = &quiet},
      {.name = "--sound", .kind = OptionFlag, .flag = &sound},
  };
  const ToolCommandLine line{"kelvaran-replay", Help, options};
  if (std::optional<int> status = ReadCommandLine(line, argc, argv)) return *status;

  // Read twice, holding nothing: once to refuse a bad script before any
  // frame is played, once as the game plays.
  RecordingToPlay script;
  std::string error;
  if (!OpenRecording(keysPath, KELVARAN_VERSION, seed == NoSeed, script, error)) {
    // Opened, but with no header to give the seed.
    if (seed == NoSeed && script.stream.is_open() && !script.header.present) {
      error += "; a key script needs --seed N";
    }
    std::fprintf(stderr, "kelvaran-replay: %s\n", error.c_str());
    return 2;
  }
  for (const std::string& warning : script.warnings) {
    std::fprintf(stderr, "kelvaran-replay: warning: %s\n", warning.c_str());
  }
  if (seed == NoSeed) seed = script.header.seed;
  UseSound(sound);
  std::ios::sync_with_stdio(false);
  return RunReplay(static_cast<unsigned>(seed), script.stream, quiet ? nullptr : &std::cout,
                   script.header.present);
}
