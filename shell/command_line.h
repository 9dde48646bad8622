// The game's command line: a table of options and the reader that fills a
// CommandLine from it.
#pragma once

#include <string>

// What the command line said; an empty field means it said nothing.
struct CommandLine {
  // "help" or "version" to print that and end, empty to play.
  std::string action;
  // "fullscreen" or "windowed": the player's choice over the game's own.
  std::string window;
  // The folder holding image/ and txt/, instead of looking for one.
  std::string dataDir;
  // "auto", "gpu" or "software": how the kit draws; checked by the kit.
  std::string renderer;
  // "verbose" to have the kit say what it chose.
  std::string verbose;
  // A recording to play instead of a game.
  std::string watch;
  // "no" to leave this game unrecorded.
  std::string record;
  // "mute" to play without sound this time.
  std::string mute{};
};

// One option. A switch stores switchValue in its field; an option with a
// valueName stores the value that follows it (--name VALUE, --name=VALUE,
// or -n VALUE). Adding an option is one row of CommandOptions, plus the
// field it fills.
struct CommandOption {
  char shortName;
  const char* longName;
  const char* valueName;
  std::string CommandLine::*field;
  const char* switchValue;
  const char* help;
};

constexpr CommandOption CommandOptions[] = {
    {'h', "help", nullptr, &CommandLine::action, "help", "show this help and quit"},
    {'V', "version", nullptr, &CommandLine::action, "version", "show the version and quit"},
    {'f', "fullscreen", nullptr, &CommandLine::window, "fullscreen", "play on the whole screen"},
    {'w', "windowed", nullptr, &CommandLine::window, "windowed", "play in a window (the default)"},
    {'\0', "data-dir", "DIR", &CommandLine::dataDir, nullptr,
     "read the pictures and the map from DIR"},
    {'\0', "renderer", "KIND", &CommandLine::renderer, nullptr,
     "draw with auto (the best for this machine), gpu or software"},
    {'\0', "verbose", nullptr, &CommandLine::verbose, "verbose",
     "say which renderer and sound device were chosen"},
    {'\0', "mute", nullptr, &CommandLine::mute, "mute",
     "play without sound this time (M switches it)"},
    {'\0', "watch", "FILE", &CommandLine::watch, nullptr,
     "play the recording FILE: space pauses, Tab hurries, Escape ends"},
    {'\0', "no-record", nullptr, &CommandLine::record, "no", "do not record this game"},
};

// Fills line from argv[1..argc-1]. False with problem set (one line, no
// program name) for an unknown option, a missing or unwanted value, or an
// argument that is no option.
bool ReadCommandLine(int argc, const char* const* argv, CommandLine& line, std::string& problem);

// The usage and the options, one per line, for --help and for mistakes.
std::string CommandLineUsage();
