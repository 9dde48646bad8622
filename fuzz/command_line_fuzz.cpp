// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: arbitrary bytes as a command line, its arguments split
// at each NUL (as no argument can hold one), read by the game's table and
// by a tool's table with a row of every kind. Any breach of the reader's
// promises aborts, so the fuzzer keeps the input as a crash.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/kit_host.h"
#include "shell/command_line.h"
#include "shell/game_options.h"
#include "shell/typed_text.h"

namespace {

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "command_line_fuzz: broken: %s\n", what);
  std::abort();
}

constexpr FileKind SmallFile{"a small file", 64};

// The files a FILE value may name, in a folder of the fuzzer's own: one
// that will do, one too large, a folder and a FIFO. An input names the
// folder as '@' and no other: any '/' it holds is read as '_', so that
// nothing elsewhere on the machine is opened.
std::string Folder;

void MakeFolder() {
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("command_line_fuzz." + std::to_string(getpid()));
  std::filesystem::create_directories(folder / "folder");
  std::FILE* small = std::fopen((folder / "keys").c_str(), "w");
  std::FILE* large = std::fopen((folder / "large").c_str(), "w");
  Require(small != nullptr && large != nullptr, "the fuzzer's files cannot be made");
  std::fputs("1 Z\n", small);
  std::fputs(std::string(100, '#').c_str(), large);
  std::fclose(small);
  std::fclose(large);
  mkfifo((folder / "fifo").c_str(), 0600);
  Folder = folder.string() + "/";
  std::atexit([] { std::filesystem::remove_all(Folder); });
}

// The arguments an input spells.
std::vector<std::string> Arguments(const std::uint8_t* data, std::size_t size) {
  std::string text;
  for (std::size_t i = 0; i < size; ++i) {
    char c = static_cast<char>(data[i]);
    if (c == '@') {
      text += Folder;
    } else {
      text += c == '/' ? '_' : c;
    }
  }
  std::vector<std::string> arguments = {"fuzz"};
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = std::min(text.find('\0', start), text.size());
    arguments.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return arguments;
}

// Texts start as this, not empty, so that one stored empty shows.
constexpr const char* Untouched = "\x01";

// What a tool's line fills; each is stored only as its row allows.
struct ToolLine {
  long long seed = -1;
  long long count = -1;
  std::string style;
  std::string keys;
  std::string name = Untouched;
  std::string output = Untouched;
  bool quiet = false;
  std::string mode;
};

std::vector<CommandOption> ToolOptions(ToolLine& line) {
  return {
      HelpOption,
      {.shortName = 'V', .longName = "version", .kind = OptionKind::Version},
      {.shortName = 's',
       .longName = "seed",
       .valueName = "N",
       .kind = OptionKind::Whole,
       .high = 0xFFFFFFFF,
       .whole = &line.seed},
      {.shortName = 'n',
       .longName = "count",
       .valueName = "N",
       .kind = OptionKind::Whole,
       .low = 1,
       .high = 1000,
       .whole = &line.count},
      {.longName = "style",
       .valueName = "STYLE",
       .kind = OptionKind::Choice,
       .choices = "win|lose|wander",
       .text = &line.style},
      {.shortName = 'k',
       .longName = "keys",
       .valueName = "FILE",
       .kind = OptionKind::File,
       .required = true,
       .fileKind = &SmallFile,
       .text = &line.keys},
      {.longName = "name", .valueName = "TEXT", .kind = OptionKind::Text, .text = &line.name},
      {.shortName = 'q', .longName = "quiet", .flag = &line.quiet},
      {.shortName = 'f', .longName = "fast", .setTo = "fast", .text = &line.mode},
      {.valueName = "OUTDIR", .kind = OptionKind::Text, .text = &line.output},
  };
}

void CheckReading(const CommandLineReading& reading) {
  bool fault = reading.asks == CommandLineAsks::Fault;
  Require(fault == !reading.fault.empty(), "a fault without words, or words without a fault");
}

void CheckToolLine(const std::vector<const char*>& argv) {
  ToolLine line;
  std::vector<CommandOption> options = ToolOptions(line);
  CommandLineRules rules{"fuzz", "usage: fuzz\n", "fuzz 1.0.0", options};
  CommandLineReading reading = ParseCommandLine(rules, static_cast<int>(argv.size()), argv.data());
  CheckReading(reading);
  Require(line.seed == -1 || (line.seed >= 0 && line.seed <= 0xFFFFFFFF), "a seed out of range");
  Require(line.count == -1 || (line.count >= 1 && line.count <= 1000), "a count out of range");
  Require(line.style.empty() || IsOneOfWords("win|lose|wander", line.style), "a style not listed");
  Require(line.mode.empty() || line.mode == "fast", "a switch set to another text");
  Require(!line.name.empty() && !line.output.empty(), "an empty text taken");
  std::string why;
  Require(line.keys.empty() || CheckFileToRead(line.keys, SmallFile, why) == FileCheck::Ready,
          "a file stored that cannot be read");
  if (reading.asks == CommandLineAsks::Run) {
    Require(!line.keys.empty(), "a run without the file it requires");
  }
  // The same line reads the same way again.
  ToolLine again;
  std::vector<CommandOption> againOptions = ToolOptions(again);
  CommandLineRules againRules{"fuzz", "usage: fuzz\n", "fuzz 1.0.0", againOptions};
  CommandLineReading second =
      ParseCommandLine(againRules, static_cast<int>(argv.size()), argv.data());
  Require(second.asks == reading.asks && second.fault == reading.fault,
          "the same line read two ways");
  Require(again.seed == line.seed && again.keys == line.keys && again.output == line.output,
          "the same line stored two ways");
}

void CheckGameLine(const std::vector<const char*>& argv) {
  GameOptions options;
  options.dataDir = Untouched;
  options.watch = Untouched;
  CommandLineReading reading =
      ParseGameCommandLine(static_cast<int>(argv.size()), argv.data(), options);
  CheckReading(reading);
  Require(options.window.empty() || options.window == "fullscreen" || options.window == "windowed",
          "a window mode not listed");
  Require(options.renderer.empty() || IsOneOfWords(KitRendererChoices, options.renderer),
          "a renderer not listed");
  Require(options.dataDir != "" && options.watch != "", "an empty text taken");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  MakeFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> arguments = Arguments(data, size);
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  CheckToolLine(argv);
  CheckGameLine(argv);
  return 0;
}
