// SPDX-License-Identifier: GPL-3.0-or-later
// The one command-line reader: its grammar on a table of every kind of
// option, the game's own options, and the usage built from a table.
#include "shell/command_line.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/game_options.h"

namespace {

namespace fs = std::filesystem;

// A file kind whose limit is 8 bytes: the fixture's "small" file ("ok", 2 bytes) passes, and its
// "large" file ("far too long", 12 bytes) is refused with "larger than 8 bytes, too large for a
// tiny file", so the kind's name ends that fault.
constexpr FileKind TinyFile{"a tiny file", 8};

// Where a test table's options land.
struct Filled {
  // Every field starts false, empty or zero, so a case names only the fields its arguments should
  // set. The defaulted comparison checks every field at once, which also catches a field set that
  // the case did not expect.
  bool all = false;
  std::string size{};
  long long count = 0;
  std::string style{};
  std::string name{};
  std::string keys{};
  std::string out{};
  bool operator==(const Filled&) const = default;
};

// The table holds pointers into filled, so filled must outlive the parse that writes through them.
// It covers each option kind once: Help, Version, a plain flag, two switches that set one shared
// field (so the last given wins), a whole number bounded 1 to 99, a choice among "|"-separated
// words, free text, a size-checked file, and a nameless entry that takes the one positional
// argument OUT.
std::vector<CommandOption> TestOptions(Filled& filled) {
  using enum OptionKind;
  return {
      {.shortName = 'h', .longName = "help", .kind = Help},
      {.shortName = 'V', .longName = "version", .kind = Version},
      {.shortName = 'a', .longName = "all", .flag = &filled.all},
      {.shortName = 'b', .longName = "big", .setTo = "big", .text = &filled.size},
      {.shortName = 's', .longName = "small", .setTo = "small", .text = &filled.size},
      {.shortName = 'n',
       .longName = "count",
       .valueName = "N",
       .kind = Whole,
       .low = 1,
       .high = 99,
       .whole = &filled.count},
      {.longName = "style",
       .valueName = "STYLE",
       .kind = Choice,
       .choices = "win|lose|draw",
       .text = &filled.style},
      {.shortName = 'o',
       .longName = "output",
       .valueName = "NAME",
       .kind = Text,
       .text = &filled.name},
      {.longName = "keys",
       .valueName = "FILE",
       .kind = File,
       .fileKind = &TinyFile,
       .text = &filled.keys},
      {.valueName = "OUT", .kind = Text, .text = &filled.out},
  };
}

// A real argv starts with the program's name, so "test" goes first and each case's arguments
// follow it as they would on a command line. The pointers come from the strings in arguments,
// which stay alive for the whole call.
CommandLineReading Parse(const std::vector<CommandOption>& options,
                         const std::vector<std::string>& arguments) {
  std::vector<const char*> argv = {"test"};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  // The description holds the program's name, its usage text, its version line and the option
  // table.
  return ParseCommandLine({"test", "usage: test\n", "test 1", options},
                          static_cast<int>(argv.size()), argv.data());
}

// Brackets show each argument's bounds in a failure message, so an empty one or one with a space
// is visible: {"-o", "a b"} prints "[-o][a b]" and {""} prints "[]".
std::string Said(const std::vector<std::string>& arguments) {
  std::string said;
  for (const std::string& argument : arguments) said += "[" + argument + "]";
  return said;
}

// Each process gets its own folder, named by its pid, so test runs side by side do not share
// files. The fixture also makes a named pipe, which exists but is not a regular file.
class CommandLineGrammar : public ::testing::Test {
 protected:
  fs::path folder = fs::temp_directory_path() / ("command_line_test_" + std::to_string(getpid()));
  std::string small = (folder / "small").string();
  std::string large = (folder / "large").string();
  std::string fifo = (folder / "fifo").string();
  void SetUp() override {
    fs::create_directories(folder);
    std::ofstream(small) << "ok";
    std::ofstream(large) << "far too long";
    mkfifo(fifo.c_str(), 0600);
  }
  void TearDown() override { fs::remove_all(folder); }
};

// Each case gives the arguments, what the reader should ask for, the fields it should fill when it
// runs, and otherwise its fault. "-an7b" shows a value taking the whole rest of its group: -n gets
// "7b", not "7" followed by -b. "-a=1" shows that "=" is read as one more short option.
TEST_F(CommandLineGrammar, EveryFormReadsAsTheUsualWayHasIt) {
  using enum CommandLineAsks;
  struct Case {
    std::vector<std::string> arguments;
    CommandLineAsks asks;
    // When the line runs.
    Filled filled;
    // When it does not.
    std::string fault;
  };
  const Case cases[] = {
      {{}, Run, {}, ""},
      {{"-a"}, Run, {.all = true}, ""},
      {{"--all"}, Run, {.all = true}, ""},
      // Short switches group; the last word on a field wins.
      {{"-ab"}, Run, {.all = true, .size = "big"}, ""},
      {{"-bs"}, Run, {.size = "small"}, ""},
      {{"-sb", "-a"}, Run, {.all = true, .size = "big"}, ""},
      // A short option with a value takes the rest of its group, or the next argument.
      {{"-n5"}, Run, {.count = 5}, ""},
      {{"-n", "5"}, Run, {.count = 5}, ""},
      {{"-an", "7"}, Run, {.all = true, .count = 7}, ""},
      {{"-an7b"}, Run, {}, "option --count takes a whole number from 1 to 99, not '7b'"},
      {{"-ao-b"}, Run, {.all = true, .name = "-b"}, ""},
      {{"-o", "a b"}, Run, {.name = "a b"}, ""},
      {{"--count=5"}, Run, {.count = 5}, ""},
      {{"--count", "99"}, Run, {.count = 99}, ""},
      // A value is taken as it is, even one that looks like an option.
      {{"--output", "--all"}, Run, {.name = "--all"}, ""},
      {{"--output=--all=x"}, Run, {.name = "--all=x"}, ""},
      {{"--style", "lose"}, Run, {.style = "lose"}, ""},
      {{"out"}, Run, {.out = "out"}, ""},
      {{"-"}, Run, {.out = "-"}, ""},
      // -- ends the options.
      {{"--", "-a"}, Run, {.out = "-a"}, ""},
      {{"--"}, Run, {}, ""},
      {{"-a", "--", "--"}, Run, {.all = true, .out = "--"}, ""},
      // Faults, one line each, the first of them named.
      {{"-x"}, Fault, {}, "unknown option '-x'"},
      {{"-ax"}, Fault, {}, "unknown option '-x'"},
      {{"-a=1"}, Fault, {}, "unknown option '-='"},
      {{"--bogus"}, Fault, {}, "unknown option '--bogus'"},
      {{"--bogus=1", "-x"}, Fault, {}, "unknown option '--bogus=1'"},
      {{"--All"}, Fault, {}, "unknown option '--All'"},
      {{"--al"}, Fault, {}, "unknown option '--al'"},
      {{"--all=yes"}, Fault, {}, "option --all takes no value"},
      {{"--help=yes"}, Fault, {}, "option --help takes no value"},
      {{"--count"}, Fault, {}, "option --count needs a value N"},
      {{"--count="}, Fault, {}, "option --count needs a value N"},
      {{"-o"}, Fault, {}, "option --output needs a value NAME"},
      {{"-ao", ""}, Fault, {}, "option --output needs a value NAME"},
      {{"--count", "0"}, Fault, {}, "option --count takes a whole number from 1 to 99, not '0'"},
      {{"-n", "-5"}, Fault, {}, "option --count takes a whole number from 1 to 99, not '-5'"},
      {{"--count", "1.5"},
       Fault,
       {},
       "option --count takes a whole number from 1 to 99, not '1.5'"},
      {{"--style", "Win"}, Fault, {}, "option --style takes win, lose or draw, not 'Win'"},
      {{"out", "more"}, Fault, {}, "unexpected argument 'more'"},
      {{""}, Fault, {}, "OUT cannot be empty"},
      // Help and the version are never a mistake, wherever they stand; the first asked wins.
      {{"--bogus", "--help"}, Help, {}, ""},
      {{"-n", "abc", "-h"}, Help, {}, ""},
      {{"stray", "more", "--help"}, Help, {}, ""},
      {{"-ah"}, Help, {}, ""},
      {{"-Vh"}, Version, {}, ""},
      {{"-hV"}, Help, {}, ""},
      {{"--version", "-x"}, Version, {}, ""},
      // But a value is a value.
      {{"--output", "--help"}, Run, {.name = "--help"}, ""},
  };
  // Each case gets a fresh Filled, so nothing set by one case carries into the next.
  for (const Case& c : cases) {
    Filled filled;
    CommandLineReading reading = Parse(TestOptions(filled), c.arguments);
    // A case that names a fault must come back as Fault, whatever its asks field says.
    CommandLineAsks asks = c.fault.empty() ? c.asks : Fault;
    EXPECT_EQ(reading.asks, asks) << Said(c.arguments);
    EXPECT_EQ(reading.fault, c.fault) << Said(c.arguments);
    // The fields are compared only when the line runs. On help, version or a fault, the reader may
    // already have filled some fields before it stopped.
    if (asks == Run) {
      EXPECT_EQ(filled, c.filled) << Said(c.arguments);
    }
  }
}

// A file option is checked as every file the game reads is.
TEST_F(CommandLineGrammar, AFileOptionGivesTheFilesOwnReason) {
  // Each path comes with the fault it should give, where empty means it is accepted. They cover a
  // missing file, a folder, a named pipe, a device and a file over the 8-byte limit.
  const std::pair<std::string, std::string> cases[] = {
      {small, ""},
      {(folder / "none").string(), "option --keys: '" + folder.string() + "/none': no such file"},
      {folder.string(), "option --keys: '" + folder.string() + "': a folder, not a file"},
      {fifo, "option --keys: '" + fifo + "': not a regular file"},
      {"/dev/zero", "option --keys: '/dev/zero': not a regular file"},
      {large, "option --keys: '" + large + "': larger than 8 bytes, too large for a tiny file"},
  };
  for (const auto& [path, fault] : cases) {
    Filled filled;
    CommandLineReading reading = Parse(TestOptions(filled), {"--keys", path});
    EXPECT_EQ(reading.fault, fault) << path;
    // A refused file is never stored: keys stays empty unless the path passed every check.
    EXPECT_EQ(filled.keys, fault.empty() ? path : "") << path;
  }
}

// A required option and a required positional are checked only after the whole line is read, since
// "o --keys=k" runs even with the positional first. The option is named before the positional when
// both are missing, and help still wins over anything missing.
TEST(CommandLineRequired, WhatIsMissingIsNamed) {
  std::string keys;
  std::string out;
  const std::vector<CommandOption> options = {
      {.shortName = 'h', .longName = "help", .kind = OptionKind::Help},
      {.longName = "keys",
       .valueName = "FILE",
       .kind = OptionKind::Text,
       .required = true,
       .text = &keys},
      {.valueName = "OUT", .kind = OptionKind::Text, .required = true, .text = &out},
  };
  EXPECT_EQ(Parse(options, {}).fault, "missing option --keys");
  EXPECT_EQ(Parse(options, {"--keys", "k"}).fault, "missing OUT");
  EXPECT_EQ(Parse(options, {"o", "--keys=k"}).asks, CommandLineAsks::Run);
  EXPECT_EQ(keys, "k");
  EXPECT_EQ(out, "o");
  EXPECT_EQ(Parse(options, {"-h"}).asks, CommandLineAsks::Help);
}

// An empty option table is enough here, since only the name and the usage text are read.
TEST(CommandLineRefusal, TheFaultThenTheUsageLine) {
  const std::vector<CommandOption> none;
  testing::internal::CaptureStderr();
  // The usage has two lines, but only its first, "usage: kelvaran-test [--x]", reaches stderr
  // after the fault. The status 2 is what the caller returns.
  int status = RefuseCommandLine({"kelvaran-test", "usage: kelvaran-test [--x]\nMore.\n", "", none},
                                 "option --data: 'd': not a folder");
  EXPECT_EQ(status, 2);
  // Only ReadCommandLine names the program; until then it is the game.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "kelvaran: option --data: 'd': not a folder\nusage: kelvaran-test [--x]\n");
}

// The game's options expected when a line runs; fields a case leaves out keep GameOptions'
// defaults.
struct GameCase {
  std::vector<std::string> arguments;
  CommandLineAsks asks;
  GameOptions options;
  std::string fault;
};

// The game's own table: -f and -w write one window field, so the last of them wins, even inside
// one group such as "-fw". The game takes no positional argument, so anything after "--" is
// unexpected.
TEST(GameCommandLine, ReadsEachOptionAndRefusesMistakes) {
  using enum CommandLineAsks;
  const GameCase cases[] = {
      {{}, Run, {}, ""},
      {{"-h"}, Help, {}, ""},
      {{"--help"}, Help, {}, ""},
      {{"-V"}, Version, {}, ""},
      {{"--version"}, Version, {}, ""},
      {{"-f"}, Run, {.window = "fullscreen"}, ""},
      {{"--fullscreen"}, Run, {.window = "fullscreen"}, ""},
      {{"-w"}, Run, {.window = "windowed"}, ""},
      {{"--windowed"}, Run, {.window = "windowed"}, ""},
      // The last word on the window wins.
      {{"-w", "--fullscreen"}, Run, {.window = "fullscreen"}, ""},
      {{"-f", "-w"}, Run, {.window = "windowed"}, ""},
      {{"-fw"}, Run, {.window = "windowed"}, ""},
      {{"-wf"}, Run, {.window = "fullscreen"}, ""},
      {{"-Vh"}, Version, {}, ""},
      {{"-fV"}, Version, {}, ""},
      {{"--data-dir", "/opt/k"}, Run, {.dataDir = "/opt/k"}, ""},
      {{"--data-dir=/opt/k"}, Run, {.dataDir = "/opt/k"}, ""},
      {{"--data-dir", "-f"}, Run, {.dataDir = "-f"}, ""},
      {{"-f", "--data-dir", "a b", "-V"}, Version, {}, ""},
      {{"--renderer", "gpu"}, Run, {.renderer = "gpu"}, ""},
      {{"--renderer=software", "--verbose"}, Run, {.renderer = "software", .verbose = true}, ""},
      {{"--renderer", "best"},
       Fault,
       {},
       "option --renderer takes auto, gpu or software, not 'best'"},
      {{"--renderer"}, Fault, {}, "option --renderer needs a value KIND"},
      {{"--verbose=yes"}, Fault, {}, "option --verbose takes no value"},
      {{"--watch", "a.kvr"}, Run, {.watch = "a.kvr"}, ""},
      {{"--watch=../b c.kvr", "--no-record"}, Run, {.watch = "../b c.kvr", .noRecord = true}, ""},
      {{"--no-record"}, Run, {.noRecord = true}, ""},
      {{"--watch"}, Fault, {}, "option --watch needs a value FILE"},
      {{"--no-record=1"}, Fault, {}, "option --no-record takes no value"},
      {{"--mute", "-f"}, Run, {.window = "fullscreen", .mute = true}, ""},
      {{"--mute=yes"}, Fault, {}, "option --mute takes no value"},
      {{"--opponent", "pack"}, Run, {.opponent = "pack"}, ""},
      {{"--opponent=battle"}, Run, {.opponent = "battle"}, ""},
      {{"--opponent", "Pack"},
       Fault,
       {},
       "option --opponent takes battle, classic, tactician or pack, not 'Pack'"},
      {{"--opponent"}, Fault, {}, "option --opponent needs a value NAME"},
      {{"--bogus"}, Fault, {}, "unknown option '--bogus'"},
      {{"-x"}, Fault, {}, "unknown option '-x'"},
      {{"-fx"}, Fault, {}, "unknown option '-x'"},
      {{"--Help"}, Fault, {}, "unknown option '--Help'"},
      {{"--data-dir"}, Fault, {}, "option --data-dir needs a value DIR"},
      {{"--data-dir="}, Fault, {}, "option --data-dir needs a value DIR"},
      {{"--data-dir", ""}, Fault, {}, "option --data-dir needs a value DIR"},
      {{"--help=yes"}, Fault, {}, "option --help takes no value"},
      {{"map02.txt"}, Fault, {}, "unexpected argument 'map02.txt'"},
      {{"-"}, Fault, {}, "unexpected argument '-'"},
      {{"-f", "extra"}, Fault, {}, "unexpected argument 'extra'"},
      {{"--", "-f"}, Fault, {}, "unexpected argument '-f'"},
      {{"--help", "stray"}, Help, {}, ""},
  };
  // Each case gets a fresh GameOptions and an argv that starts with the program's name, as the
  // game itself would receive it.
  for (const GameCase& c : cases) {
    std::vector<const char*> argv = {"kelvaran"};
    for (const std::string& argument : c.arguments) argv.push_back(argument.c_str());
    GameOptions options;
    CommandLineReading reading =
        ParseGameCommandLine(static_cast<int>(argv.size()), argv.data(), options);
    EXPECT_EQ(reading.asks, c.asks) << Said(c.arguments);
    EXPECT_EQ(reading.fault, c.fault) << Said(c.arguments);
    // The eight fields are compared one by one, so a failure names the field that differs. They
    // are skipped unless the line runs, as in the grammar test.
    if (c.asks == Run) {
      EXPECT_EQ(options.window, c.options.window) << Said(c.arguments);
      EXPECT_EQ(options.dataDir, c.options.dataDir) << Said(c.arguments);
      EXPECT_EQ(options.renderer, c.options.renderer) << Said(c.arguments);
      EXPECT_EQ(options.verbose, c.options.verbose) << Said(c.arguments);
      EXPECT_EQ(options.watch, c.options.watch) << Said(c.arguments);
      EXPECT_EQ(options.noRecord, c.options.noRecord) << Said(c.arguments);
      EXPECT_EQ(options.mute, c.options.mute) << Said(c.arguments);
      EXPECT_EQ(options.opponent, c.options.opponent) << Said(c.arguments);
    }
  }
}

// For each option in the game's own table, the help must show "--name VALUE" and, on that same
// line, the option's help text. An option with a short name must also appear as "-x, --name", so
// the help cannot drift from the table it is built from.
TEST(GameCommandLine, HelpListsEveryOptionOnItsOwnLine) {
  std::string help = GameHelp();
  EXPECT_EQ(help.rfind("usage: kelvaran [OPTION]...\n", 0), 0u);
  GameOptions options;
  for (const CommandOption& option : GameCommandOptions(options)) {
    std::string spelling = std::string("--") + option.longName;
    if (option.valueName != nullptr) spelling += std::string(" ") + option.valueName;
    // The spelling's first place in the help is taken as its line. The help text is looked for
    // only up to that line's end, so text on another line does not count.
    std::size_t at = help.find(spelling);
    ASSERT_NE(at, std::string::npos) << spelling;
    std::size_t lineEnd = help.find('\n', at);
    EXPECT_NE(help.substr(at, lineEnd - at).find(option.help), std::string::npos) << spelling;
    if (option.shortName != '\0') {
      EXPECT_NE(help.find(std::string("-") + option.shortName + ", " + spelling), std::string::npos)
          << spelling;
    }
  }
}

}  // namespace
