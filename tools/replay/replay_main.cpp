// kelvaran-replay --seed N --keys FILE [--quiet]
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/replay/replay.h"

static int Usage() {
  std::fprintf(stderr, "usage: kelvaran-replay --seed N --keys FILE [--quiet]\n");
  return 2;
}

int main(int argc, char** argv) {
  const char* keysPath = nullptr;
  const char* seedText = nullptr;
  bool quiet = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
      seedText = argv[++i];
    } else if (std::strcmp(argv[i], "--keys") == 0 && i + 1 < argc) {
      keysPath = argv[++i];
    } else if (std::strcmp(argv[i], "--quiet") == 0) {
      quiet = true;
    } else {
      return Usage();
    }
  }
  if (keysPath == nullptr || seedText == nullptr) return Usage();
  unsigned long seed = 0;
  try {
    std::size_t used = 0;
    seed = std::stoul(seedText, &used);
    if (used != std::strlen(seedText) || seed > 0xFFFFFFFFul) return Usage();
  } catch (...) {
    return Usage();
  }
  std::ifstream file(keysPath);
  if (!file) {
    std::fprintf(stderr, "kelvaran-replay: cannot open %s\n", keysPath);
    return 2;
  }
  std::stringstream text;
  text << file.rdbuf();
  std::string error;
  auto script = ParseKeyScript(text.str(), error);
  if (!script) {
    std::fprintf(stderr, "kelvaran-replay: %s: %s\n", keysPath, error.c_str());
    return 2;
  }
  std::ios::sync_with_stdio(false);
  return RunReplay(static_cast<unsigned>(seed), *script, quiet ? nullptr : &std::cout);
}
