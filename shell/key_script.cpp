#include "tools/replay/key_script.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "platform/kit.h"

namespace {

// No count or key name comes near this; a longer word is cut short so a
// line of any length costs the same.
constexpr std::size_t MaxWordLength = 24;

bool LookUpKey(const std::string& word, int& code) {
  for (const KitKeyName& key : KitKeyNames) {
    if (word == key.name) {
      code = key.code;
      return true;
    }
  }
  return false;
}

bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The next word of the current line into word; false once the line, or the
// script, has ended.
bool ReadWord(std::istream& in, std::string& word) {
  word.clear();
  int c = in.get();
  while (IsBlank(c)) c = in.get();
  if (c == '#') {
    while (c != '\n' && c != EOF) c = in.get();
  }
  if (c == '\n' || c == EOF) return false;
  bool cut = false;
  while (c != EOF && c != '\n' && c != '#' && !IsBlank(c)) {
    if (word.size() < MaxWordLength) {
      word.push_back(static_cast<char>(c));
    } else {
      cut = true;
    }
    c = in.get();
  }
  // The line's end, or a comment, is the next call's to see.
  if (c == '\n' || c == '#') in.unget();
  if (cut) word += "...";
  return true;
}

bool ReadCount(const std::string& word, long long& count) {
  if (word.empty() ||
      !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  auto [end, problem] = std::from_chars(word.data(), word.data() + word.size(), count);
  return problem == std::errc() && end == word.data() + word.size() && count <= MaxRunFrames;
}

bool Refuse(KeyScriptReader& reader, const std::string& why) {
  reader.error = "line " + std::to_string(reader.line) + ": " + why;
  return false;
}

}  // namespace

bool ReadKeyScriptRun(KeyScriptReader& reader, KeyScriptRun& run) {
  if (reader.in == nullptr || !reader.error.empty()) return false;
  std::istream& in = *reader.in;
  std::string word;
  while (in) {
    ++reader.line;
    run.frames = 0;
    run.keys.clear();
    bool counted = false;
    while (ReadWord(in, word)) {
      if (!counted) {
        if (!ReadCount(word, run.frames)) return Refuse(reader, "bad frame count '" + word + "'");
        counted = true;
        continue;
      }
      if (word == "-") continue;
      int code = 0;
      if (!LookUpKey(word, code)) return Refuse(reader, "unknown key '" + word + "'");
      if (std::find(run.keys.begin(), run.keys.end(), code) == run.keys.end()) {
        run.keys.push_back(code);
      }
    }
    // A run of no frames holds nothing to play; it is as good as a blank line.
    if (run.frames > 0) return true;
  }
  return false;
}

bool CheckKeyScript(std::istream& in, std::string& error) {
  std::istream::pos_type start = in.tellg();
  KeyScriptReader reader;
  reader.in = &in;
  KeyScriptRun run;
  while (ReadKeyScriptRun(reader, run)) {
  }
  error = reader.error;
  in.clear();
  in.seekg(start);
  return error.empty();
}
