/*
 * Reads a tool's arguments against a table of ToolOption entries and stores each accepted value
 * through the pointer its kind uses. ReadCommandLine first scans the whole line for --help or -h,
 * then walks the words in order. It matches each word to an option name, takes the next word as
 * the value for anything but a flag, and passes it to TakeValue, which checks it by kind with
 * ReadWhole, IsChoice or FileFault. Once the walk ends, a required option that never appeared is
 * refused. Every refusal goes through RefuseCommandLine, which prints to standard error and gives
 * 2.
 */
#include "tools/options.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

namespace {

bool ReadWhole(std::string_view text, long long& value) {
  // Only bare digits get through, so "-3", "+5" and " 7" are refused here. from_chars then catches
  // values too big for long long.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return false;
  }
  auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
  return problem == std::errc() && end == text.data() + text.size();
}

bool IsChoice(std::string_view choices, std::string_view word) {
  while (true) {
    std::size_t bar = choices.find('|');
    // Compares word with each '|'-separated piece in turn. With "easy|hard", the word "hard"
    // matches on the second pass.
    if (choices.substr(0, bar) == word) return true;
    if (bar == std::string_view::npos) return false;
    choices.remove_prefix(bar + 1);
  }
}

// Why the path will not do as a file to read; empty when it will.
std::string FileFault(const std::string& path) {
  std::error_code error;
  // The error_code form does not throw. A failure other than not-found leaves a type that falls to
  // "not a regular file".
  std::filesystem::file_status status = std::filesystem::status(path, error);
  if (status.type() == std::filesystem::file_type::not_found) return "no such file";
  if (status.type() == std::filesystem::file_type::directory) return "a folder, not a file";
  if (status.type() != std::filesystem::file_type::regular) return "not a regular file";
  if (!std::ifstream(path)) return "cannot be read";
  return {};
}

// Why the value will not do for the option; empty when it will, and then
// it is stored.
std::string TakeValue(const ToolOption& option, const std::string& value) {
  std::string quoted = "'" + value + "'";
  switch (option.kind) {
    case OptionWhole: {
      long long number = 0;
      if (!ReadWhole(value, number) || number < option.low || number > option.high) {
        return quoted + " is not a whole number from " + std::to_string(option.low) + " to " +
               std::to_string(option.high);
      }
      *option.whole = number;
      return {};
    }
    case OptionChoice:
      if (!IsChoice(option.choices, value)) return quoted + " is not one of " + option.choices;
      break;
    case OptionFile: {
      std::string fault = FileFault(value);
      if (!fault.empty()) return quoted + ": " + fault;
      break;
    }
    case OptionText:
    case OptionFlag: break;
  }
  *option.text = value;
  return {};
}

}  // namespace

std::optional<int> ReadCommandLine(const ToolCommandLine& line, int argc, char** argv) {
  // Asking for help is never a mistake, whatever else the line holds.
  for (int i = 1; i < argc; ++i) {
    // This scan comes before every other check, so "--seeds x --help" still prints the help and
    // gives 0.
    if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") {
      std::fputs(line.help, stdout);
      return 0;
    }
  }
  // Marks which table entries appeared, for the required check after the loop. A repeated option
  // is taken again and its last value stays.
  std::vector<bool> given(line.options.size(), false);
  for (int i = 1; i < argc; ++i) {
    std::string word = argv[i];
    std::size_t k = 0;
    while (k < line.options.size() && word != line.options[k].name) ++k;
    if (k == line.options.size()) {
      // A word starting with '-' is named as an unknown option, anything else as an unexpected
      // argument.
      return RefuseCommandLine(line, word.rfind('-', 0) == 0
                                         ? "unknown option " + word
                                         : "unexpected argument '" + word + "'");
    }
    const ToolOption& option = line.options[k];
    given[k] = true;
    if (option.kind == OptionFlag) {
      *option.flag = true;
      continue;
    }
    // The value must exist and be non-empty. Any following word is taken as it, even one starting
    // with '-'.
    if (i + 1 >= argc || argv[i + 1][0] == '\0') {
      return RefuseCommandLine(line, word + " needs a value");
    }
    // The ++i uses up the value word, so the loop resumes after it.
    std::string fault = TakeValue(option, argv[++i]);
    if (!fault.empty()) return RefuseCommandLine(line, word + ": " + fault);
  }
  for (std::size_t k = 0; k < line.options.size(); ++k) {
    if (line.options[k].required && !given[k]) {
      return RefuseCommandLine(line, std::string("missing ") + line.options[k].name);
    }
  }
  return std::nullopt;
}

int RefuseCommandLine(const ToolCommandLine& line, const std::string& fault) {
  std::string_view help = line.help;
  // The usage line is the help up to its first newline, or the whole help when it has none.
  std::string_view usage = help.substr(0, help.find('\n'));
  std::fprintf(stderr, "%s: %s\n%.*s\n", line.tool, fault.c_str(), static_cast<int>(usage.size()),
               usage.data());
  return 2;
}
