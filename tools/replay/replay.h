// Runs the game loop on the recording kit from a key script and writes a
// trace of every kit call, frame by frame.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

struct KeyScriptRun {
  int frames = 0;
  std::vector<int> keys;
};

// "COUNT KEY..." per line (Z X Up Down Left Right Escape, "-" for none);
// "#" starts a comment. nullopt with error naming the line on a bad script.
std::optional<std::vector<KeyScriptRun>> ParseKeyScript(const std::string& text, std::string& error);

// The game's exit status. The trace goes to trace when it is not null.
int RunReplay(unsigned seed, const std::vector<KeyScriptRun>& script, std::ostream* trace);
