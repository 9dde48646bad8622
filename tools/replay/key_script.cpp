/*
 * Turns key script text into runs, each a frame count and the key codes held during it. Key names
 * are looked up in the platform's KitKeyNames table. A '#' cuts off the rest of its line and blank
 * lines are skipped. The first bad count or unknown key stops the parse, with an error naming the
 * line.
 */
#include "tools/replay/key_script.h"

#include <sstream>

#include "platform/kit.h"

// A run longer than this is surely a typing slip, and would only eat memory.
constexpr long MaxRunFrames = 10'000'000;

static bool LookUpKey(const std::string& word, int& code) {
  for (const KitKeyName& key : KitKeyNames) {
    if (word == key.name) {
      code = key.code;
      return true;
    }
  }
  return false;
}

std::optional<std::vector<KeyScriptRun>> ParseKeyScript(const std::string& text,
                                                        std::string& error) {
  std::vector<KeyScriptRun> runs;
  std::istringstream lines(text);
  std::string line;
  int lineNumber = 0;
  while (std::getline(lines, line)) {
    ++lineNumber;
    std::size_t hash = line.find('#');
    // Cut before splitting, so "10 Z # hold" yields count 10 and key Z.
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string countWord;
    if (!(words >> countWord)) continue;
    std::size_t used = 0;
    long count = -1;
    try {
      // stol throws on text that is not a number and on overflow. Setting used to 0 sends both to
      // the refusal below, as does "12ab", which leaves used at 2.
      count = std::stol(countWord, &used);
    } catch (...) {
      used = 0;
    }
    // Counts from 0 to MaxRunFrames pass. A count of 0 gives a run of no frames.
    if (used != countWord.size() || count < 0 || count > MaxRunFrames) {
      error = "line " + std::to_string(lineNumber) + ": bad frame count '" + countWord + "'";
      return std::nullopt;
    }
    KeyScriptRun run;
    run.frames = static_cast<int>(count);
    std::string word;
    while (words >> word) {
      // "-" adds nothing, so "5 -" is five frames with no key held. A repeated key name is kept as
      // given.
      if (word == "-") continue;
      int code = 0;
      if (!LookUpKey(word, code)) {
        error = "line " + std::to_string(lineNumber) + ": unknown key '" + word + "'";
        return std::nullopt;
      }
      run.keys.push_back(code);
    }
    runs.push_back(std::move(run));
  }
  return runs;
}
