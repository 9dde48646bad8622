// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/command_line.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "shell/messages.h"
#include "shell/typed_text.h"

namespace {

// Where an option's help text starts, past the widest "-x, --name VALUE".
constexpr std::size_t HelpColumn = 24;

// One parse's state: the table it reads by, the reading it returns, and a given flag for each row,
// indexed by the row's place in rules.options.
struct Reader {
  explicit Reader(const CommandLineRules& read) : rules(read), given(read.options.size(), false) {}
  const CommandLineRules& rules;
  CommandLineReading reading;
  // Rows given so far, by their place in the table.
  std::vector<bool> given;
  // The first fault is the one named; reading goes on, for a help asked
  // for later in the line.
  void Fault(const std::string& fault) {
    // Keeping only the first fault lets a later --help still be read and win.
    if (reading.fault.empty()) reading.fault = fault;
  }
};

// A row with neither a long nor a short name is an operand; ReadOperand fills such rows in table
// order.
bool IsOperand(const CommandOption& option) {
  return option.longName == nullptr && option.shortName == '\0';
}

// Faults name a row by its long name first, then its short one, then an operand's value name:
// "option --seed", "option -h", "OUTDIR".
std::string Spelling(const CommandOption& option) {
  if (option.longName != nullptr) return std::string("option --") + option.longName;
  if (option.shortName != '\0') return std::string("option -") + option.shortName;
  return option.valueName != nullptr ? option.valueName : "an argument";
}

// Help and Version read no value, like switches, so "--help=x" is a fault.
bool TakesValue(const CommandOption& option) {
  return option.kind != OptionKind::Switch && option.kind != OptionKind::Help &&
         option.kind != OptionKind::Version;
}

const CommandOption* FindLong(const CommandLineRules& rules, std::string_view name) {
  auto found = std::find_if(rules.options.begin(), rules.options.end(), [&](const auto& option) {
    return option.longName != nullptr && name == option.longName;
  });
  return found != rules.options.end() ? &*found : nullptr;
}

const CommandOption* FindShort(const CommandLineRules& rules, char name) {
  auto found = std::find_if(rules.options.begin(), rules.options.end(),
                            [&](const auto& option) { return option.shortName == name; });
  return found != rules.options.end() ? &*found : nullptr;
}

// Why the value will not do; empty when it will, and it is then stored.
std::string TakeValue(const CommandOption& option, std::string_view value) {
  std::string spelling = Spelling(option);
  // An empty value is refused before its kind is looked at; "--seed" as the last argument arrives
  // here as "" and gives "option --seed needs a value N".
  if (value.empty()) {
    return IsOperand(option) ? spelling + " cannot be empty"
                             : spelling + " needs a value " + option.valueName;
  }
  switch (option.kind) {
    case OptionKind::Whole: {
      long long number = 0;
      // With SeedOption, "--seed ten" is refused with the range 0 to 4294967295; *whole is written
      // only when ReadWholeNumber accepts the text.
      if (!ReadWholeNumber(value, option.low, option.high, number)) {
        return spelling + " takes a whole number from " + std::to_string(option.low) + " to " +
               std::to_string(option.high) + ", not " + Quoted(value);
      }
      *option.whole = number;
      return {};
    }
    // Choice and File only check here, then leave the switch to store the text below, as Text
    // does.
    case OptionKind::Choice:
      if (!IsOneOfWords(option.choices, value)) {
        return spelling + " takes " + WordsAsSentence(option.choices) + ", not " + Quoted(value);
      }
      break;
    case OptionKind::File: {
      std::string why;
      if (CheckFileToRead(std::string(value), *option.fileKind, why) != FileCheck::Ready) {
        return spelling + ": " + Quoted(value) + ": " + why;
      }
      break;
    }
    case OptionKind::Text: break;
    case OptionKind::Switch:
    case OptionKind::Help:
    // These kinds store nothing, since TakesValue keeps them from TakeOptionValue.
    case OptionKind::Version: return {};
  }
  *option.text = value;
  return {};
}

void Given(Reader& reader, const CommandOption& option) {
  // The index is the pointer difference from the table's start, so option must be a row of
  // rules.options itself, not a copy.
  reader.given[static_cast<std::size_t>(&option - reader.rules.options.data())] = true;
}

void TakeSwitch(Reader& reader, const CommandOption& option) {
  Given(reader, option);
  // The first help or version asked for is the one given.
  bool asked = reader.reading.asks != CommandLineAsks::Run;
  if (option.kind == OptionKind::Help && !asked) reader.reading.asks = CommandLineAsks::Help;
  if (option.kind == OptionKind::Version && !asked) reader.reading.asks = CommandLineAsks::Version;
  // A switch may fill a flag, a text, or both, by which pointers its row sets.
  if (option.flag != nullptr) *option.flag = true;
  if (option.text != nullptr && option.setTo != nullptr) *option.text = option.setTo;
}

void TakeOptionValue(Reader& reader, const CommandOption& option, std::string_view value) {
  Given(reader, option);
  std::string fault = TakeValue(option, value);
  if (!fault.empty()) reader.Fault(fault);
}

// "--name", "--name=VALUE", "--name VALUE"; how many arguments it used.
int ReadLong(Reader& reader, std::string_view argument, const char* next) {
  std::string_view name = argument.substr(2);
  // Without '=', equals is npos and substr(0, npos) keeps the whole name.
  std::size_t equals = name.find('=');
  const CommandOption* option = FindLong(reader.rules, name.substr(0, equals));
  if (option == nullptr) {
    reader.Fault("unknown option " + Quoted(argument));
    return 1;
  }
  if (!TakesValue(*option)) {
    if (equals != std::string_view::npos) {
      reader.Fault(Spelling(*option) + " takes no value");
    } else {
      TakeSwitch(reader, *option);
    }
    return 1;
  }
  if (equals != std::string_view::npos) {
    TakeOptionValue(reader, *option, name.substr(equals + 1));
    return 1;
  }
  // The next argument is taken as the value whatever it looks like: in "--seed --help" the value
  // is "--help", which is refused, and no help is asked.
  TakeOptionValue(reader, *option, next != nullptr ? next : "");
  return next != nullptr ? 2 : 1;
}

// "-f", "-fw", "-nVALUE", "-n VALUE"; how many arguments it used.
int ReadShort(Reader& reader, std::string_view argument, const char* next) {
  // Each letter after the dash is looked up alone, so "-fw" takes two switches; an unknown letter
  // is named and the rest still read.
  for (std::size_t at = 1; at < argument.size(); ++at) {
    const CommandOption* option = FindShort(reader.rules, argument[at]);
    if (option == nullptr) {
      reader.Fault("unknown option " + Quoted(std::string("-") + argument[at]));
      continue;
    }
    if (!TakesValue(*option)) {
      TakeSwitch(reader, *option);
      continue;
    }
    // The rest of the group is the value, or else the next argument.
    if (at + 1 < argument.size()) {
      // "-n5" gives the value "5" and ends the group.
      TakeOptionValue(reader, *option, argument.substr(at + 1));
      return 1;
    }
    TakeOptionValue(reader, *option, next != nullptr ? next : "");
    return next != nullptr ? 2 : 1;
  }
  // A group of switches alone uses one argument.
  return 1;
}

void ReadOperand(Reader& reader, std::string_view argument) {
  // Each operand fills the first operand row not yet given; with all filled, it is "unexpected
  // argument".
  for (const CommandOption& option : reader.rules.options) {
    if (IsOperand(option) &&
        !reader.given[static_cast<std::size_t>(&option - reader.rules.options.data())]) {
      TakeOptionValue(reader, option, argument);
      return;
    }
  }
  reader.Fault("unexpected argument " + Quoted(argument));
}

void CheckRequired(Reader& reader) {
  // Every missing row calls Fault, but only the first fault found is named.
  for (std::size_t k = 0; k < reader.rules.options.size(); ++k) {
    if (reader.rules.options[k].required && !reader.given[k]) {
      std::string spelling = Spelling(reader.rules.options[k]);
      reader.Fault("missing " + spelling);
    }
  }
}

std::string UsageLine(const CommandLineRules& rules) {
  // With no newline, find gives npos and the whole help is the usage line.
  return rules.help.substr(0, rules.help.find('\n'));
}

}  // namespace

CommandLineReading ParseCommandLine(const CommandLineRules& rules, int argc,
                                    const char* const* argv) {
  Reader reader(rules);
  bool optionsEnded = false;
  // The index moves by what each reader used: one argument, or two when the value came from the
  // next.
  for (int i = 1; i < argc;) {
    std::string_view argument = argv[i];
    const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
    // A lone "-" and everything after "--" are operands, never options.
    if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
      ReadOperand(reader, argument);
      ++i;
    } else if (argument == "--") {
      optionsEnded = true;
      ++i;
    } else if (argument.starts_with("--")) {
      i += ReadLong(reader, argument, next);
    } else {
      i += ReadShort(reader, argument, next);
    }
  }
  // Help or version wins over any fault and skips the required check: "--bogus --help" prints the
  // help and exits 0.
  if (reader.reading.asks != CommandLineAsks::Run) {
    reader.reading.fault.clear();
    return reader.reading;
  }
  CheckRequired(reader);
  if (!reader.reading.fault.empty()) reader.reading.asks = CommandLineAsks::Fault;
  return reader.reading;
}

std::optional<int> ReadCommandLine(const CommandLineRules& rules, int argc,
                                   const char* const* argv) {
  // Set before parsing so every message from here names the program.
  ProgramName = rules.program;
  CommandLineReading reading = ParseCommandLine(rules, argc, argv);
  switch (reading.asks) {
    case CommandLineAsks::Run: return std::nullopt;
    // The help is printed as it stands, with no newline added; the version gets one.
    case CommandLineAsks::Help: std::fputs(rules.help.c_str(), stdout); return 0;
    case CommandLineAsks::Version: std::printf("%s\n", rules.version.c_str()); return 0;
    case CommandLineAsks::Fault: break;
  }
  return RefuseCommandLine(rules, reading.fault);
}

int RefuseCommandLine(const CommandLineRules& rules, const std::string& fault) {
  // The fault goes out through Say, then the usage line on standard error.
  Say(fault);
  std::fprintf(stderr, "%s\n", UsageLine(rules).c_str());
  return 2;
}

std::string CommandOptionsHelp(std::span<const CommandOption> options) {
  std::string help;
  for (const CommandOption& option : options) {
    // A row with an empty help gets no line.
    if (option.help[0] == '\0') continue;
    // Six spaces match the width of "  -f, " so long names line up whether a row has a short name
    // or not.
    std::string spelling = option.shortName != '\0' ? std::string("  -") + option.shortName + ", "
                                                    : std::string("      ");
    if (option.longName != nullptr) spelling += std::string("--") + option.longName;
    if (option.valueName != nullptr) spelling += std::string(" ") + option.valueName;
    // At least two spaces before the help: "  -f, --fullscreen" (18) pads to 24, while a
    // 30-character spelling pads to 32.
    spelling.resize(std::max(spelling.size() + 2, HelpColumn), ' ');
    help += spelling + option.help + "\n";
  }
  return help;
}
