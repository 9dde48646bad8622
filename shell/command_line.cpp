#include "shell/command_line.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace {

// Where an option's help text starts, past the widest "-x, --name VALUE".
constexpr std::size_t HelpColumn = 24;

const CommandOption* FindLong(std::string_view name) {
  auto found = std::find_if(std::begin(CommandOptions), std::end(CommandOptions),
                            [&](const CommandOption& o) { return name == o.longName; });
  return found != std::end(CommandOptions) ? found : nullptr;
}

const CommandOption* FindShort(char name) {
  auto found = std::find_if(std::begin(CommandOptions), std::end(CommandOptions),
                            [&](const CommandOption& o) { return o.shortName == name; });
  return found != std::end(CommandOptions) ? found : nullptr;
}

std::string Spelling(const CommandOption& option) { return std::string("--") + option.longName; }

}  // namespace

bool ReadCommandLine(int argc, const char* const* argv, CommandLine& line, std::string& problem) {
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    const CommandOption* option = nullptr;
    // The value written into the argument itself, as in --data-dir=DIR.
    bool joined = false;
    std::string_view joinedValue;
    if (argument.starts_with("--") && argument.size() > 2) {
      std::string_view name = argument.substr(2);
      std::size_t equals = name.find('=');
      if (equals != std::string_view::npos) {
        joined = true;
        joinedValue = name.substr(equals + 1);
        name = name.substr(0, equals);
      }
      option = FindLong(name);
    } else if (argument.size() == 2 && argument[0] == '-' && argument[1] != '-') {
      option = FindShort(argument[1]);
    } else if (!argument.starts_with("-") || argument == "-") {
      problem = "unexpected argument '" + std::string(argument) + "'";
      return false;
    }
    if (option == nullptr) {
      problem = "unknown option '" + std::string(argument) + "'";
      return false;
    }
    if (option->valueName == nullptr) {
      if (joined) {
        problem = "option " + Spelling(*option) + " takes no value";
        return false;
      }
      line.*option->field = option->switchValue;
      continue;
    }
    std::string_view value = joined ? joinedValue : i + 1 < argc ? argv[++i] : "";
    if (value.empty()) {
      problem = "option " + Spelling(*option) + " needs a value " + option->valueName;
      return false;
    }
    line.*option->field = value;
  }
  return true;
}

std::string CommandLineUsage() {
  std::string usage =
      "usage: kelvaran [OPTION]...\n"
      "A turn-based tactics game: nine soldiers against thirteen enemies.\n"
      "Arrow keys move, Z confirms, X cancels, Escape quits.\n"
      "\n";
  for (const CommandOption& option : CommandOptions) {
    std::string spelling = option.shortName != '\0' ? std::string("  -") + option.shortName + ", "
                                                    : std::string("      ");
    spelling += Spelling(option);
    if (option.valueName != nullptr) spelling += std::string(" ") + option.valueName;
    spelling.resize(std::max(spelling.size() + 2, HelpColumn), ' ');
    usage += spelling + option.help + "\n";
  }
  return usage;
}
