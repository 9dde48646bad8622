#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct LineCase {
  std::vector<const char*> arguments;
  // Expected fields, or the problem when read fails.
  CommandLine line;
  std::string problem;
};

TEST(CommandLine, ReadsEachOptionAndRefusesMistakes) {
  const LineCase cases[] = {
      {{}, {}, ""},
      {{"-h"}, {"help", "", "", "", "", "", ""}, ""},
      {{"--help"}, {"help", "", "", "", "", "", ""}, ""},
      {{"-V"}, {"version", "", "", "", "", "", ""}, ""},
      {{"--version"}, {"version", "", "", "", "", "", ""}, ""},
      {{"-f"}, {"", "fullscreen", "", "", "", "", ""}, ""},
      {{"--fullscreen"}, {"", "fullscreen", "", "", "", "", ""}, ""},
      {{"-w"}, {"", "windowed", "", "", "", "", ""}, ""},
      {{"--windowed"}, {"", "windowed", "", "", "", "", ""}, ""},
      // The last word on the window wins.
      {{"-w", "--fullscreen"}, {"", "fullscreen", "", "", "", "", ""}, ""},
      {{"-f", "-w"}, {"", "windowed", "", "", "", "", ""}, ""},
      {{"--data-dir", "/opt/k"}, {"", "", "/opt/k", "", "", "", ""}, ""},
      {{"--data-dir=/opt/k"}, {"", "", "/opt/k", "", "", "", ""}, ""},
      // A value is taken as it is, even one that looks like an option.
      {{"--data-dir", "-f"}, {"", "", "-f", "", "", "", ""}, ""},
      {{"-f", "--data-dir", "a b", "-V"}, {"version", "fullscreen", "a b", "", "", "", ""}, ""},
      {{"--renderer", "gpu"}, {"", "", "", "gpu", "", "", ""}, ""},
      // The kit judges the renderer's name; the reader only carries it.
      {{"--renderer=software", "--verbose"}, {"", "", "", "software", "verbose", "", ""}, ""},
      {{"--renderer", "best"}, {"", "", "", "best", "", "", ""}, ""},
      {{"--renderer"}, {}, "option --renderer needs a value KIND"},
      {{"--verbose=yes"}, {}, "option --verbose takes no value"},
      {{"--watch", "a.kvr"}, {"", "", "", "", "", "a.kvr", ""}, ""},
      {{"--watch=../b c.kvr", "--no-record"}, {"", "", "", "", "", "../b c.kvr", "no"}, ""},
      {{"--no-record"}, {"", "", "", "", "", "", "no"}, ""},
      {{"--watch"}, {}, "option --watch needs a value FILE"},
      {{"--no-record=1"}, {}, "option --no-record takes no value"},
      {{"--mute", "-f"}, {"", "fullscreen", "", "", "", "", "", "mute"}, ""},
      {{"--mute=yes"}, {}, "option --mute takes no value"},
      {{"--bogus"}, {}, "unknown option '--bogus'"},
      {{"-x"}, {}, "unknown option '-x'"},
      {{"-fw"}, {}, "unknown option '-fw'"},
      {{"--"}, {}, "unknown option '--'"},
      {{"--Help"}, {}, "unknown option '--Help'"},
      {{"--data-dir"}, {}, "option --data-dir needs a value DIR"},
      {{"--data-dir="}, {}, "option --data-dir needs a value DIR"},
      {{"--data-dir", ""}, {}, "option --data-dir needs a value DIR"},
      {{"--help=yes"}, {}, "option --help takes no value"},
      {{"map02.txt"}, {}, "unexpected argument 'map02.txt'"},
      {{"-"}, {}, "unexpected argument '-'"},
      {{"-f", "extra"}, {}, "unexpected argument 'extra'"},
  };
  for (const LineCase& c : cases) {
    std::vector<const char*> argv = {"kelvaran"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    std::string said;
    for (const char* argument : c.arguments) said += std::string(argument) + " ";
    CommandLine line;
    std::string problem;
    bool read = ReadCommandLine(static_cast<int>(argv.size()), argv.data(), line, problem);
    EXPECT_EQ(read, c.problem.empty()) << said;
    EXPECT_EQ(problem, c.problem) << said;
    if (read) {
      EXPECT_EQ(line.action, c.line.action) << said;
      EXPECT_EQ(line.window, c.line.window) << said;
      EXPECT_EQ(line.dataDir, c.line.dataDir) << said;
      EXPECT_EQ(line.renderer, c.line.renderer) << said;
      EXPECT_EQ(line.verbose, c.line.verbose) << said;
      EXPECT_EQ(line.watch, c.line.watch) << said;
      EXPECT_EQ(line.record, c.line.record) << said;
      EXPECT_EQ(line.mute, c.line.mute) << said;
    }
  }
}

TEST(CommandLine, UsageListsEveryOptionOnItsOwnLine) {
  std::string usage = CommandLineUsage();
  EXPECT_EQ(usage.rfind("usage: kelvaran [OPTION]...\n", 0), 0u);
  for (const CommandOption& option : CommandOptions) {
    std::string spelling = std::string("--") + option.longName;
    if (option.valueName != nullptr) spelling += std::string(" ") + option.valueName;
    std::size_t at = usage.find(spelling);
    ASSERT_NE(at, std::string::npos) << spelling;
    std::size_t lineEnd = usage.find('\n', at);
    EXPECT_NE(usage.substr(at, lineEnd - at).find(option.help), std::string::npos) << spelling;
    if (option.shortName != '\0') {
      EXPECT_NE(usage.find(std::string("-") + option.shortName + ", " + spelling),
                std::string::npos)
          << spelling;
    }
  }
}

}  // namespace
