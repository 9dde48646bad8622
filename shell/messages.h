// SPDX-License-Identifier: GPL-3.0-or-later
// What the program says on standard error, said in one place: one line a
// message, the program's name first, and every control character shown as
// '?', so that no outside text quoted in a message (a file name, a line of
// a settings file or a recording, a driver's name) can drive a terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The name every message starts with: the game's, or a tool's once its
// command line has been read.
extern std::string ProgramName;

// "kelvaran: TEXT": a failure, a fault, or what the program was asked to say.
void Say(std::string_view text);
// "kelvaran: warning: TEXT": a problem the program goes on from.
void Warn(std::string_view text);

// Lines a library printed, passed on after the program's own line about
// them, each as it came but for its control characters.
void PassOn(std::string_view lines);

// The text as it is printed: control characters (and DEL) as '?'.
std::string Printable(std::string_view text);
// Outside text in single quotes, cut to its first longest bytes and "..."
// when longer.
std::string Quoted(std::string_view text, std::size_t longest = std::string_view::npos);
