// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/game_options.h"

#include "core/texts.h"
#include "platform/kit_host.h"
#include "shell/opponent_choice.h"

namespace {

// Bundles the program name, the help text, the "--version" line and the option table into the
// rules that the command-line reader works from.
CommandLineRules GameRules(const std::vector<CommandOption>& options, const std::string& version) {
  return {"kelvaran", GameHelp(), "kelvaran " + version, options};
}

}  // namespace

// Each entry points into a field of options, so reading the command line writes straight into the
// caller's struct, and the table must not outlive it. -f and -w both fill options.window, each
// with its own setTo word, while flags such as --mute set a bool.
std::vector<CommandOption> GameCommandOptions(GameOptions& options) {
  using enum OptionKind;
  return {
      HelpOption,
      {.shortName = 'V',
       .longName = "version",
       .kind = Version,
       .help = "show the version and quit"},
      {.shortName = 'f',
       .longName = "fullscreen",
       .help = "play on the whole screen",
       .setTo = "fullscreen",
       .text = &options.window},
      {.shortName = 'w',
       .longName = "windowed",
       .help = "play in a window (the default)",
       .setTo = "windowed",
       .text = &options.window},
      {.longName = "data-dir",
       .valueName = "DIR",
       .kind = Text,
       .help = "read the pictures, the sounds and the map from DIR",
       .text = &options.dataDir},
      {.longName = "renderer",
       .valueName = "KIND",
       .kind = Choice,
       .choices = KitRendererChoices,
       .help = "draw with auto (the best for this machine), gpu or software",
       .text = &options.renderer},
      {.longName = "lang",
       .valueName = "LANG",
       .kind = Choice,
       .choices = LanguageChoices,
       .help = "draw the texts in Japanese (ja) or English (en), whatever the desktop's language",
       .text = &options.language},
      {.longName = "opponent",
       .valueName = "NAME",
       .kind = Choice,
       .choices = OpponentChoices,
       .help = "play against battle (the battle's own), classic, tactician or pack, whatever the "
               "settings file says",
       .text = &options.opponent},
      {.longName = "verbose",
       .help = "say which renderer and sound device were chosen, and why no battle is offered "
               "to go on",
       .flag = &options.verbose},
      {.longName = "mute",
       .help = "play without sound this time (M switches it)",
       .flag = &options.mute},
      {.longName = "watch",
       .valueName = "FILE",
       .kind = Text,
       .help = "play the recording FILE: space pauses, Tab hurries, Escape ends",
       .text = &options.watch},
      {.longName = "no-record", .help = "do not record this game", .flag = &options.noRecord},
      {.longName = "continue",
       .help = "go on with the battle left unfinished, without the title",
       .flag = &options.continuing},
  };
}

std::string GameHelp() {
  // The table needs fields to point at even though help only reads the names and texts, so a
  // throwaway struct lends them.
  GameOptions unused;
  return "usage: kelvaran [OPTION]...\n"
         "A turn-based tactics game: nine soldiers against thirteen enemies.\n"
         "Arrow keys move, Z confirms, X cancels, Escape quits.\n"
         "\n" +
         CommandOptionsHelp(GameCommandOptions(unused));
}

std::optional<int> ReadGameCommandLine(int argc, const char* const* argv,
                                       const std::string& version, GameOptions& options) {
  // The table is rebuilt from this call's options so that the pointers it holds land in the struct
  // that was passed in.
  std::vector<CommandOption> table = GameCommandOptions(options);
  return ReadCommandLine(GameRules(table, version), argc, argv);
}

CommandLineReading ParseGameCommandLine(int argc, const char* const* argv, GameOptions& options) {
  std::vector<CommandOption> table = GameCommandOptions(options);
  // Parsing prints nothing, so no version text is needed here.
  return ParseCommandLine(GameRules(table, ""), argc, argv);
}
