// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a key script on the recording kit and splits the trace into frames.
#pragma once

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/aids.h"
#include "shell/opponent_choice.h"
#include "shell/recording_file.h"
#include "tools/replay/replay.h"

struct Trace {
  std::vector<std::string> startUp;
  // frames[n - 1] holds the calls of frame n.
  std::vector<std::vector<std::string>> frames;
  std::vector<int> scenes;
  std::vector<std::string> shutDown;
  int status = 0;

  const std::vector<std::string>& Frame(int n) const { return frames.at(n - 1); }
};

// A key script as a stream, checked as the replay runner checks it.
inline std::istringstream Script(const std::string& text) {
  std::istringstream keys(text);
  std::string error;
  if (!CheckKeyScript(keys, error)) throw std::runtime_error(error);
  return keys;
}

inline Trace RunTrace(const std::string& script, unsigned seed = 1) {
  std::ostringstream out;
  Trace trace;
  std::istringstream keys = Script(script);
  trace.status = RunReplay(seed, keys, &out);
  std::istringstream lines(out.str());
  std::string line;
  std::vector<std::string>* section = nullptr;
  while (std::getline(lines, line)) {
    if (line == "start") {
      section = &trace.startUp;
    } else if (line.rfind("frame ", 0) == 0) {
      trace.frames.emplace_back();
      trace.scenes.push_back(std::stoi(line.substr(line.find("scene ") + 6)));
      section = &trace.frames.back();
    } else if (line == "end") {
      section = &trace.shutDown;
    } else if (section) {
      section->push_back(line);
    }
  }
  return trace;
}

// The kit calls of the recording at path played as the replay runner plays
// it, from its header's seed with its aids and opponent (its language is
// the caller's to set), without the runner's own lines; the designed
// game's aids and opponent again after. Empty for a recording that cannot
// be opened.
inline std::vector<std::string> ReplayRecording(const std::filesystem::path& path,
                                                const std::string& version) {
  RecordingToPlay recording;
  std::string error;
  std::vector<std::string> calls;
  if (!OpenRecording(path.string(), version, true, recording, error)) return calls;
  UseAidsOfRecording(recording.header.aids, path.string());
  UseOpponentOfRecording(recording.header.opponent, path.string());
  std::ostringstream out;
  RunReplay(recording.header.seed, recording.stream, &out, true);
  UseNoAids();
  UseDesignedOpponent();
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) {
    if (line != "start" && line != "end" && line.rfind("frame ", 0) != 0) calls.push_back(line);
  }
  return calls;
}

// The lines that start with one of the prefixes, in order.
inline std::vector<std::string> Only(const std::vector<std::string>& lines,
                                     const std::vector<std::string>& prefixes) {
  std::vector<std::string> kept;
  for (const std::string& line : lines) {
    for (const std::string& prefix : prefixes) {
      if (line.rfind(prefix, 0) == 0) {
        kept.push_back(line);
        break;
      }
    }
  }
  return kept;
}

inline bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}
