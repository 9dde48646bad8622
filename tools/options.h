// The tools' command lines: "--name VALUE" options and flags read by one
// table, with --help and the exit statuses every tool shares (0 after
// --help, 2 for a bad command line).
#pragma once

#include <optional>
#include <span>
#include <string>

enum OptionKind {
  // No value: given or not.
  OptionFlag,
  // A whole number from low to high.
  OptionWhole,
  // One of the words of choices, which are separated by '|'.
  OptionChoice,
  // The path of a file that can be read; a folder will not do.
  OptionFile,
  // Any text.
  OptionText,
};

struct ToolOption {
  const char* name = "";
  OptionKind kind = OptionFlag;
  bool required = false;
  long long low = 0;
  long long high = 0;
  const char* choices = "";
  // The value lands in the one of these its kind uses.
  bool* flag = nullptr;
  long long* whole = nullptr;
  std::string* text = nullptr;
};

struct ToolCommandLine {
  const char* tool = "";
  // The usage line first, then whatever else --help should say.
  const char* help = "";
  std::span<const ToolOption> options;
};

// Reads the command line by the table. Nothing when the tool should go on;
// else the status to exit with: 0 once --help or -h printed the help on
// standard output, 2 once a fault was named on standard error.
std::optional<int> ReadCommandLine(const ToolCommandLine& line, int argc, char** argv);

// Names a fault the table cannot see (a folder without the game's data, say)
// on standard error, with the usage line, and gives the status 2.
int RefuseCommandLine(const ToolCommandLine& line, const std::string& fault);
