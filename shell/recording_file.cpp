#include "shell/recording_file.h"

#include <sstream>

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

// The comment lines at the top, "# WORD VALUE"; others are for people. The
// stream goes back to its start. False with why and the line at fault.
bool ReadHeader(std::istream& in, RecordingHeader& header, std::string& why, long long& line) {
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
    if (word == "seed") {
      if (!ReadSeed(value, header.seed)) {
        why = "bad seed '" + value + "' (a whole number from 0 to 4294967295)";
        return false;
      }
      seeded = true;
    } else if (word == "version") {
      header.version = value;
    } else if (word == "aids") {
      std::string rest;
      std::getline(words, rest);
      header.aids = value + rest;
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

std::string FormatRecordingHeader(const std::string& version, unsigned seed,
                                  const std::string& aids) {
  std::string header = std::string(RecordingMark) + "\n# version " + version + "\n# seed " +
                       std::to_string(seed) + "\n";
  if (!aids.empty()) header += "# aids " + aids + "\n";
  return header;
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
  if (!ReadHeader(recording.stream, recording.header, fault, line)) {
    error = path + ": line " + std::to_string(line) + ": " + fault;
    return false;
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
