// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/unfinished_battle.h"

#include <algorithm>
#include <sstream>
#include <string_view>
#include <vector>

#include "platform/readable_file.h"
#include "shell/atomic_file.h"
#include "shell/key_script.h"
#include "shell/recording.h"
#include "shell/recording_file.h"
#include "shell/recording_folder.h"
#include "shell/typed_text.h"

UnfinishedBattle Unfinished;

namespace {

// The note of a comment line, "turn 3" of "# turn 3"; empty for a line
// that is no comment.
std::string_view NoteOf(std::string_view line) {
  std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos || line[start] != '#') return {};
  line.remove_prefix(start + 1);
  std::size_t text = line.find_first_not_of(" \t");
  return text == std::string_view::npos ? std::string_view{} : line.substr(text);
}

// The comment that ends a run's line, if any: "the frame in which ..." of
// "1 -  # the frame in which ...".
std::string_view TrailingNote(std::string_view line) {
  std::size_t hash = line.find('#');
  if (hash == std::string_view::npos) return {};
  return NoteOf(line.substr(hash));
}

bool IsRunLine(std::string_view line) {
  std::size_t start = line.find_first_not_of(" \t\r");
  return start != std::string_view::npos && line[start] != '#';
}

// The note's word, then its value: "turn", "3".
bool NoteSays(std::string_view note, std::string_view word, std::string_view& value) {
  if (!note.starts_with(word) || (note.size() > word.size() && note[word.size()] != ' ')) {
    return false;
  }
  value = note.substr(std::min(note.size(), word.size() + 1));
  return true;
}

// Each whole line of the text: a last line without its newline was cut
// short while it was written, and is no line.
std::vector<std::string_view> WholeLines(std::string_view text) {
  std::vector<std::string_view> lines;
  if (text.starts_with(ByteOrderMark)) text.remove_prefix(ByteOrderMark.size());
  for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    text.remove_prefix(end + 1);
  }
  return lines;
}

// The run a whole line holds.
bool ReadRunLine(std::string_view line, KeyScriptRun& run) {
  std::istringstream in(std::string(line) + "\n");
  KeyScriptReader reader;
  reader.in = &in;
  run = KeyScriptRun{};
  return ReadKeyScriptRun(reader, run);
}

}  // namespace

RecordingSummary SummariseRecording(const std::filesystem::path& path) {
  RecordingSummary summary;
  std::string text;
  if (ReadWholeFile(path.string(), RecordingFile, text, summary.problem) != FileCheck::Ready) {
    summary.problem = path.string() + ": " + summary.problem;
    return summary;
  }
  bool lastEndsGame = false;
  KeyScriptRun lastRun;
  for (std::string_view line : WholeLines(text)) {
    std::string_view value;
    if (!IsRunLine(line)) {
      std::string_view note = NoteOf(line);
      long long turn = 0;
      if (NoteSays(note, BattleTurnNote, value)) {
        if (ReadWholeNumber(value, 1, 1'000'000, turn)) summary.turn = static_cast<int>(turn);
      } else if (NoteSays(note, BattleEndNote, value)) {
        summary.ended = true;
      }
      continue;
    }
    KeyScriptRun run;
    if (!ReadRunLine(line, run)) continue;
    summary.frames += run.frames;
    lastRun = run;
    lastEndsGame = TrailingNote(line) == GameEndedNote;
  }
  // The game ended its loop in the last frame, the frame after the one
  // that quit it; a window closed just after Escape leaves Escape last.
  bool escapeLast =
      std::find(lastRun.keys.begin(), lastRun.keys.end(), KitKeyEscape) != lastRun.keys.end();
  summary.quitFrames = std::min(summary.frames, lastEndsGame ? 2LL : escapeLast ? 1LL : 0LL);
  // Read through as a replay reads it, to refuse what a replay would.
  RecordingToPlay recording;
  std::string error;
  if (!OpenRecording(path.string(), "", false, recording, error)) summary.problem = error;
  summary.ours = recording.header.present;
  summary.version = recording.header.version;
  summary.seed = recording.header.seed;
  return summary;
}

void FindUnfinishedBattle(const std::filesystem::path& folder, const std::string& version,
                          std::string& why) {
  Unfinished = UnfinishedBattle{};
  why.clear();
  std::vector<RecordingOnDisk> found = RecordingsIn(folder);
  std::sort(found.begin(), found.end(), [](const RecordingOnDisk& a, const RecordingOnDisk& b) {
    return a.written != b.written ? a.written > b.written : a.name > b.name;
  });
  for (const RecordingOnDisk& file : found) {
    std::filesystem::path path = folder / file.name;
    RecordingSummary summary = SummariseRecording(path);
    // Runs that never left the title leave nothing to go on with.
    if (!summary.ours || summary.turn == 0) continue;
    if (summary.version != version) {
      why = path.string() + " was recorded by kelvaran " + summary.version + ", this is " +
            version + "; it is not offered to go on";
    } else if (!summary.problem.empty()) {
      why = summary.problem + "; it is not offered to go on";
    } else if (!summary.ended && summary.frames - summary.quitFrames > 0) {
      Unfinished = {true, path, summary.seed, summary.turn, summary.frames - summary.quitFrames};
    }
    return;
  }
}

bool TrimRecording(const std::filesystem::path& path, long long frames, Language language,
                   std::string& problem) {
  std::string text;
  if (ReadWholeFile(path.string(), RecordingFile, text, problem) != FileCheck::Ready) return false;
  std::string kept;
  long long played = 0;
  for (std::string_view line : WholeLines(text)) {
    if (!IsRunLine(line)) {
      kept.append(line).append("\n");
      continue;
    }
    KeyScriptRun run;
    if (!ReadRunLine(line, run)) continue;
    if (played == frames) break;
    if (played + run.frames <= frames) {
      kept.append(line).append("\n");
    } else {
      run.frames = frames - played;
      kept.append(FormatKeyScriptRun(run)).append("\n");
    }
    played += run.frames;
  }
  kept = WithRecordingLanguage(kept, language);
  if (kept == text) return true;
  return WriteFileAtomically(path.string(), kept, problem);
}
