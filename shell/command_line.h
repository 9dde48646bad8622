// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of the game and of every tool, read by one table in the
// usual way: long options as --name VALUE or --name=VALUE, short ones as
// -n VALUE or -nVALUE, short switches grouped (-fw), and -- ending the
// options. A fault is worded alike whichever program has it, and asking
// for help or the version is never one, whatever else the line holds.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "platform/readable_file.h"

enum class OptionKind {
  // Given or not: sets *flag, or *text to setTo.
  Switch,
  // Prints the program's help on standard output, and ends the program.
  Help,
  // Prints the program's version on standard output, and ends the program.
  Version,
  // A whole number from low to high, into *whole.
  Whole,
  // One of the words of choices ("win|lose"), into *text.
  Choice,
  // The path of a file that can be read as *fileKind, into *text.
  File,
  // Any text but an empty one, into *text.
  Text,
};

// One row of a program's table. Adding an option is one row, plus the
// variable it fills.
struct CommandOption {
  char shortName = '\0';
  // Without its dashes. Null for an operand, an argument that is no option
  // (kelvaran-gen's OUTDIR): each fills the next operand row.
  const char* longName = nullptr;
  // What the value is called in the usage and in faults: "N", "FILE".
  const char* valueName = nullptr;
  OptionKind kind = OptionKind::Switch;
  bool required = false;
  long long low = 0;
  long long high = 0;
  const char* choices = "";
  const FileKind* fileKind = nullptr;
  // Its line in a usage built by CommandOptionsHelp.
  const char* help = "";
  // Where it lands: the one its kind uses.
  bool* flag = nullptr;
  const char* setTo = nullptr;
  long long* whole = nullptr;
  std::string* text = nullptr;
};

// The row every program has.
constexpr CommandOption HelpOption{.shortName = 'h',
                                   .longName = "help",
                                   .kind = OptionKind::Help,
                                   .help = "show this help and quit"};

// The row of a seed for the game's random generator, which takes any
// unsigned 32-bit one: --seed N unless named otherwise.
constexpr CommandOption SeedOption(long long* seed, const char* longName = "seed",
                                   const char* valueName = "N") {
  return {.longName = longName,
          .valueName = valueName,
          .kind = OptionKind::Whole,
          .high = 0xFFFFFFFF,
          .whole = seed};
}

struct CommandLineRules {
  // The name its messages start with: "kelvaran-replay".
  const char* program = "";
  // What --help prints; its first line, the usage line, follows a fault.
  std::string help;
  // What --version prints; only a program with a Version row has one.
  std::string version;
  std::span<const CommandOption> options;
};

enum class CommandLineAsks { Run, Help, Version, Fault };
struct CommandLineReading {
  CommandLineAsks asks = CommandLineAsks::Run;
  // For a fault, one line without the program's name: "unknown option
  // '--x'", "option --seed takes a whole number from 0 to 9, not 'ten'".
  std::string fault;
};

// Reads argv[1..argc-1] by the table, storing each value as its row says;
// prints nothing.
CommandLineReading ParseCommandLine(const CommandLineRules& rules, int argc,
                                    const char* const* argv);

// Reads the line and names the program in every message from then on.
// Nothing when the program should go on; else the status to exit with: 0
// once the help or the version is printed on standard output, 2 once a
// fault is named on standard error, followed by the usage line.
std::optional<int> ReadCommandLine(const CommandLineRules& rules, int argc,
                                   const char* const* argv);

// A fault the table cannot see (a folder without the game's data, say),
// named as the reader names its own; the status 2.
int RefuseCommandLine(const CommandLineRules& rules, const std::string& fault);

// "  -f, --fullscreen        play on the whole screen", a line for each
// row with help, for a usage built from the table.
std::string CommandOptionsHelp(std::span<const CommandOption> options);
