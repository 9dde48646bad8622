// kelvaran-replay --seed N --keys FILE [--quiet]
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "tools/options.h"
#include "tools/replay/replay.h"

namespace {

constexpr const char* Help =
    "usage: kelvaran-replay --seed N --keys FILE [--quiet]\n"
    "Plays the game on the recording kit, without a window, from the current\n"
    "folder, which must hold image/ and txt/. The keys come from the key script\n"
    "FILE and the random generator is seeded with N (0 to 4294967295), so the\n"
    "two reproduce a battle. Every kit call is printed, frame by frame, unless\n"
    "--quiet. Exit status: the game's; 2 for a bad command line or script.\n";

}  // namespace

int main(int argc, char** argv) {
  long long seed = 0;
  std::string keysPath;
  bool quiet = false;
  const ToolOption options[] = {
      {.name = "--seed", .kind = OptionWhole, .required = true, .high = 0xFFFFFFFF, .whole = &seed},
      {.name = "--keys", .kind = OptionFile, .required = true, .text = &keysPath},
      {.name = "--quiet", .kind = OptionFlag, .flag = &quiet},
  };
  const ToolCommandLine line{"kelvaran-replay", Help, options};
  if (std::optional<int> status = ReadCommandLine(line, argc, argv)) return *status;

  // Read twice, holding nothing: once to refuse a bad script before any
  // frame is played, once as the game plays.
  std::ifstream script(keysPath);
  std::string error;
  if (!CheckKeyScript(script, error)) {
    std::fprintf(stderr, "kelvaran-replay: %s: %s\n", keysPath.c_str(), error.c_str());
    return 2;
  }
  std::ios::sync_with_stdio(false);
  return RunReplay(static_cast<unsigned>(seed), script, quiet ? nullptr : &std::cout);
}
