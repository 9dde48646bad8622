// SPDX-License-Identifier: GPL-3.0-or-later
// A recording on disk: a key script whose header of comment lines names
// the game's version, its seed and the language of its texts. Written by the recording of a game,
// read by
// --watch and the replay runner.
#pragma once

#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/texts.h"
#include "platform/readable_file.h"

// The first line of every recording.
constexpr const char* RecordingMark = "# kelvaran recording";
// A recording or key script is read a line at a time, never held whole;
// this much is well over a year of a game left running.
constexpr FileKind RecordingFile{"a recording", std::size_t{256} << 20};

struct RecordingHeader {
  // The file begins with RecordingMark.
  bool present = false;
  std::string version;
  unsigned seed = 0;
  // "# aids ...": the tactics aids the battle was played with, by name; a
  // recording without the line was played without them.
  std::optional<std::string> aids;
  // What its texts were drawn in, and are shown in again.
  Language language = Language::Japanese;
  // "# opponent tactician": the enemies' way as the recording begins; a
  // recording without the line was played against Classic.
  std::optional<std::string> opponent = {};
};

// The header's lines, each with its newline; the aids and the opponent's
// lines only when they are named.
std::string FormatRecordingHeader(const std::string& version, unsigned seed,
                                  Language language = Language::Japanese,
                                  const std::string& aids = {}, const std::string& opponent = {});

// A recording's text with its header naming language, every other line as
// it was; text without a header stays as it is.
std::string WithRecordingLanguage(std::string_view text, Language language);

// A recording opened to play, checked whole.
struct RecordingToPlay {
  // At the file's start, for a KeyScriptReader, which drops a cut last
  // line when the header is present.
  std::ifstream stream;
  RecordingHeader header;
  // One line each, to be given before playing.
  std::vector<std::string> warnings;
};

// Opens the file at path and reads it through. False with error naming
// the file, and the line where there is one ("FILE: no such file", "FILE:
// line 1: not a kelvaran recording", "FILE: line 7: unknown key 'Enter'"),
// for a file that cannot be read, one without the header when the header
// is needed, and one with a bad line. A last line cut short, a version
// other than this one's and a language the game does not have are warnings.
bool OpenRecording(const std::string& path, const std::string& version, bool needHeader,
                   RecordingToPlay& recording, std::string& error);
