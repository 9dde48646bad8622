// Key scripts: runs of frames with the keys held during them.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct KeyScriptRun {
  int frames = 0;
  std::vector<int> keys;
};

// "COUNT KEY..." per line (Z X Up Down Left Right Escape, "-" for none);
// "#" starts a comment. nullopt with error naming the line on a bad script.
std::optional<std::vector<KeyScriptRun>> ParseKeyScript(const std::string& text,
                                                        std::string& error);
