// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/key_script.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "platform/kit.h"
#include "shell/typed_text.h"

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

bool LookUpButton(const std::string& word, std::uint8_t& button) {
  for (const KitPointerButtonName& name : KitPointerButtonNames) {
    if (word == name.name) {
      button = name.button;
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
  return ReadWholeNumber(word, 0, MaxRunFrames, count);
}

// Off the picture to the left or above, a pointer's place is below zero.
bool ReadCoordinate(const std::string& word, int& value) {
  bool below = word.starts_with('-');
  long long size = 0;
  if (!ReadWholeNumber(std::string_view(word).substr(below ? 1 : 0), 0, MaxPointerOffset, size)) {
    return false;
  }
  value = static_cast<int>(below ? -size : size);
  return true;
}

bool Refuse(KeyScriptReader& reader, const std::string& why) {
  reader.error = "line " + std::to_string(reader.line) + ": " + why;
  return false;
}

// Reads through the rest of the line; true when the script ends there
// without a newline.
bool LineCutShort(std::istream& in) {
  int c = in.get();
  while (c != '\n' && c != EOF) c = in.get();
  return c == EOF;
}

// On a recording's cut last line a bad word is the crash's doing.
bool RefuseUnlessCut(KeyScriptReader& reader, const std::string& why) {
  if (reader.dropCutLine && LineCutShort(*reader.in)) {
    reader.cutLine = reader.line;
    return false;
  }
  return Refuse(reader, why);
}

// "Pointer X Y": the two words after the name.
bool ReadPointer(KeyScriptReader& reader, KeyScriptRun& run) {
  if (run.pointerPlaced) return RefuseUnlessCut(reader, "a second Pointer");
  std::string word;
  for (int* value : {&run.pointerX, &run.pointerY}) {
    if (!ReadWord(*reader.in, word)) {
      // The line has ended already: it was cut only if the script ended too.
      if (reader.dropCutLine && reader.in->eof()) {
        reader.cutLine = reader.line;
        return false;
      }
      return Refuse(reader, "Pointer needs X and Y");
    }
    if (!ReadCoordinate(word, *value)) {
      return RefuseUnlessCut(reader, "bad pointer position '" + word + "'");
    }
  }
  run.pointerPlaced = true;
  return true;
}

bool CheckScript(std::istream& in, bool dropCutLine, std::string& error, long long& cutLine) {
  std::istream::pos_type start = in.tellg();
  KeyScriptReader reader;
  reader.in = &in;
  reader.dropCutLine = dropCutLine;
  KeyScriptRun run;
  while (ReadKeyScriptRun(reader, run)) {
  }
  error = reader.error;
  cutLine = reader.cutLine;
  in.clear();
  in.seekg(start);
  return error.empty();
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
    run.pointerPlaced = false;
    run.buttons = 0;
    bool counted = false;
    while (ReadWord(in, word)) {
      if (reader.line == 1 && !counted && word.starts_with(ByteOrderMark)) {
        word.erase(0, ByteOrderMark.size());
        // The mark stood alone, before a blank or a comment.
        if (word.empty()) continue;
      }
      if (!counted) {
        if (!ReadCount(word, run.frames)) {
          return RefuseUnlessCut(reader, "bad frame count '" + word + "'");
        }
        counted = true;
        continue;
      }
      if (word == "-") continue;
      if (word == "Pointer") {
        if (!ReadPointer(reader, run)) return false;
        continue;
      }
      std::uint8_t button = 0;
      if (LookUpButton(word, button)) {
        run.buttons |= button;
        continue;
      }
      int code = 0;
      if (!LookUpKey(word, code)) return RefuseUnlessCut(reader, "unknown key '" + word + "'");
      if (std::find(run.keys.begin(), run.keys.end(), code) == run.keys.end()) {
        run.keys.push_back(code);
      }
    }
    // Even a line that reads well, "1" for "12 Right", may be cut short.
    if (reader.dropCutLine && counted && in.eof()) {
      reader.cutLine = reader.line;
      return false;
    }
    // A run of no frames holds nothing to play; it is as good as a blank line.
    if (run.frames > 0) return true;
  }
  return false;
}

bool CheckKeyScript(std::istream& in, std::string& error) {
  long long cutLine = 0;
  return CheckScript(in, false, error, cutLine);
}

bool CheckRecordedKeyScript(std::istream& in, std::string& error, long long& cutLine) {
  return CheckScript(in, true, error, cutLine);
}

std::string FormatKeyScriptRun(const KeyScriptRun& run) {
  std::string line = std::to_string(run.frames);
  for (const KitKeyName& key : KitKeyNames) {
    if (std::find(run.keys.begin(), run.keys.end(), key.code) != run.keys.end()) {
      line.append(" ").append(key.name);
    }
  }
  for (const KitPointerButtonName& button : KitPointerButtonNames) {
    if ((run.buttons & button.button) != 0) line.append(" ").append(button.name);
  }
  if (run.pointerPlaced) {
    line.append(" Pointer ")
        .append(std::to_string(run.pointerX))
        .append(" ")
        .append(std::to_string(run.pointerY));
  }
  if (run.keys.empty() && run.buttons == 0 && !run.pointerPlaced) line.append(" -");
  return line;
}
