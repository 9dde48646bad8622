// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/recording_file.h"

#include <sstream>
#include <string_view>

#include "shell/key_script.h"
#include "shell/typed_text.h"

namespace {

// Header lines are short; of a longer one only this much is looked at, so
// a line of any length costs the same.
constexpr std::size_t HeaderLineLength = 256;

// The next line without its newline; false at the end of the file.
bool ReadHeaderLine(std::istream& in, std::string& line) {
  line.clear();
  int c = in.get();
  if (c == EOF) return false;
  for (; c != '\n' && c != EOF; c = in.get()) {
    if (line.size() < HeaderLineLength) line.push_back(static_cast<char>(c));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

bool ReadSeed(const std::string& word, unsigned& seed) {
  long long number = 0;
  if (!ReadWholeNumber(word, 0, 0xFFFFFFFF, number)) return false;
  seed = static_cast<unsigned>(number);
  return true;
}

// What a header line names.
enum class HeaderField { Version, Seed, Aids, Language, Opponent };
struct HeaderWord {
  const char* word;
  HeaderField field;
  // Its value is the rest of the line, of any number of words.
  bool ofWords = false;
};
// The header's lines after the mark, "# WORD VALUE", in the order they are
// written; a line with another word is for people.
constexpr HeaderWord HeaderWords[] = {
    {"version", HeaderField::Version},
    {"seed", HeaderField::Seed},
    // A recording without it was played without the tactics aids.
    {"aids", HeaderField::Aids, true},
    // Recordings made before it was written were drawn in Japanese.
    {"language", HeaderField::Language},
    // Recordings made before it was written were played against Classic.
    {"opponent", HeaderField::Opponent},
};

const char* WordOf(HeaderField field) {
  for (const HeaderWord& known : HeaderWords) {
    if (known.field == field) return known.word;
  }
  return "";
}

// The word of a comment line, "seed" of "# seed 7".
std::string HeaderWordOf(std::string_view line) {
  std::istringstream words(std::string(line.substr(1)));
  std::string word;
  words >> word;
  return word;
}

std::string HeaderValue(HeaderField field, const RecordingHeader& header) {
  switch (field) {
    case HeaderField::Version: return header.version;
    case HeaderField::Seed: return std::to_string(header.seed);
    case HeaderField::Aids: return header.aids.value_or("");
    case HeaderField::Language: return LanguageCodeOf(header.language);
    case HeaderField::Opponent: return header.opponent.value_or("");
  }
  return {};
}

// False with why for a value the recording cannot play without; a value it
// can play without is a warning.
bool ReadHeaderValue(HeaderField field, const std::string& value, RecordingHeader& header,
                     std::string& why, std::string& warning) {
  switch (field) {
    case HeaderField::Version: header.version = value; break;
    case HeaderField::Seed:
      if (!ReadSeed(value, header.seed)) {
        why = "bad seed '" + value + "' (a whole number from 0 to 4294967295)";
        return false;
      }
      break;
    case HeaderField::Aids: header.aids = value; break;
    case HeaderField::Language:
      if (std::optional<Language> language = LanguageOfCode(value)) {
        header.language = *language;
      } else {
        warning = "unknown language '" + value + "' (" + WordsAsSentence(LanguageChoices) +
                  "); it is shown in Japanese";
      }
      break;
    case HeaderField::Opponent: header.opponent = value; break;
  }
  return true;
}

// The comment lines at the top, "# WORD VALUE"; others are for people. The
// stream goes back to its start. False with why and the line at fault; a
// line the recording plays without adds a warning.
bool ReadHeader(std::istream& in, RecordingHeader& header, std::string& why, long long& line,
                std::vector<std::string>& warnings) {
  header = RecordingHeader{};
  bool seeded = false;
  std::string text;
  for (line = 1; ReadHeaderLine(in, text); ++line) {
    if (line == 1 && text.starts_with(ByteOrderMark)) text.erase(0, ByteOrderMark.size());
    if (line == 1 && text != RecordingMark) break;
    if (text.empty() || text[0] != '#') break;
    header.present = true;
    std::istringstream words(text.substr(1));
    std::string word;
    std::string value;
    words >> word >> value;
    std::string rest;
    std::getline(words, rest);
    for (const HeaderWord& known : HeaderWords) {
      if (word != known.word) continue;
      if (known.ofWords) value += rest;
      std::string warning;
      if (!ReadHeaderValue(known.field, value, header, why, warning)) return false;
      if (!warning.empty()) warnings.push_back("line " + std::to_string(line) + ": " + warning);
      seeded = seeded || known.field == HeaderField::Seed;
    }
  }
  if (header.present && (!seeded || header.version.empty())) {
    why =
        std::string("the header ends without ") + (seeded                   ? "a version"
                                                   : header.version.empty() ? "a seed or a version"
                                                                            : "a seed");
  }
  in.clear();
  in.seekg(0);
  return why.empty();
}

}  // namespace

std::string FormatRecordingHeader(const std::string& version, unsigned seed, Language language,
                                  const std::string& aids, const std::string& opponent) {
  RecordingHeader header{true, version, seed, std::nullopt, language};
  if (!aids.empty()) header.aids = aids;
  if (!opponent.empty()) header.opponent = opponent;
  std::string text = std::string(RecordingMark) + "\n";
  for (const HeaderWord& known : HeaderWords) {
    std::string value = HeaderValue(known.field, header);
    // Only the aids and the opponent can go unnamed: the designed game is
    // played without aids, against Classic.
    if (value.empty()) continue;
    text += std::string("# ") + known.word + " " + value + "\n";
  }
  return text;
}

bool OpenRecording(const std::string& path, const std::string& version, bool needHeader,
                   RecordingToPlay& recording, std::string& error) {
  recording.stream.close();
  recording.stream.clear();
  recording.warnings.clear();
  std::string fault;
  // It is read twice, so it must be a file that can be read again.
  if (OpenFileStream(path, RecordingFile, recording.stream, fault) != FileCheck::Ready) {
    error = path + ": " + fault;
    return false;
  }
  long long line = 0;
  std::vector<std::string> headerWarnings;
  if (!ReadHeader(recording.stream, recording.header, fault, line, headerWarnings)) {
    error = path + ": line " + std::to_string(line) + ": " + fault;
    return false;
  }
  for (const std::string& warning : headerWarnings) {
    recording.warnings.push_back(path + ": " + warning);
  }
  if (needHeader && !recording.header.present) {
    error =
        path + ": line 1: not a kelvaran recording (its first line is not '" + RecordingMark + "')";
    return false;
  }
  long long cutLine = 0;
  bool readable = recording.header.present
                      ? CheckRecordedKeyScript(recording.stream, fault, cutLine)
                      : CheckKeyScript(recording.stream, fault);
  if (!readable) {
    error = path + ": " + fault;
    return false;
  }
  if (recording.header.present && recording.header.version != version) {
    recording.warnings.push_back(path + " was recorded by kelvaran " + recording.header.version +
                                 ", this is " + version + ": it may play differently");
  }
  if (cutLine > 0) {
    recording.warnings.push_back(path + ": line " + std::to_string(cutLine) +
                                 " was cut short, as by a crash; it plays up to line " +
                                 std::to_string(cutLine - 1));
  }
  return true;
}

std::string WithRecordingLanguage(std::string_view text, Language language) {
  std::string named =
      std::string("# ") + WordOf(HeaderField::Language) + " " + LanguageCodeOf(language) + "\n";
  std::size_t at = 0;
  std::size_t afterHeader = std::string_view::npos;
  // The header is the whole comment lines at the top.
  for (std::size_t end = text.find('\n');
       at < text.size() && text[at] == '#' && end != std::string_view::npos;
       end = text.find('\n', at)) {
    std::string word = HeaderWordOf(text.substr(at, end - at));
    if (word == WordOf(HeaderField::Language)) {
      return std::string(text.substr(0, at)) + named + std::string(text.substr(end + 1));
    }
    bool known = false;
    for (const HeaderWord& header : HeaderWords) known = known || word == header.word;
    if (known) afterHeader = end + 1;
    at = end + 1;
  }
  if (afterHeader == std::string_view::npos) return std::string(text);
  return std::string(text.substr(0, afterHeader)) + named + std::string(text.substr(afterHeader));
}
