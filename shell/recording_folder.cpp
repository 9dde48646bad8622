// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/recording_folder.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <string_view>

#include "shell/typed_text.h"

namespace {

// "2026-12-13T14-30-05": digits where the pattern has 9, else its letter.
constexpr std::string_view StampPattern = "9999-99-99T99-99-99";
// Every recording's name ends with this extension, and ReadOrder checks it before it looks at the
// stamp.
constexpr std::string_view Extension = ".kvr";

// A recording's name: its start time, and its number within the second.
struct RecordingOrder {
  std::string stamp;
  long long number = 1;
  auto operator<=>(const RecordingOrder&) const = default;
};

// The length is checked first, so the loop never indexes past either view; "2026-12-13 14-30-05"
// fails only at the space where the pattern has 'T'.
bool MatchesStamp(std::string_view stamp) {
  if (stamp.size() != StampPattern.size()) return false;
  for (std::size_t i = 0; i < stamp.size(); ++i) {
    bool digit = stamp[i] >= '0' && stamp[i] <= '9';
    if (StampPattern[i] == '9' ? !digit : stamp[i] != StampPattern[i]) return false;
  }
  return true;
}

// False for a name that is not a recording's.
bool ReadOrder(std::string_view name, RecordingOrder& order) {
  // A name too short to hold a stamp and the extension, such as ".kvr" alone, is turned away
  // before substr could cut a stamp from it.
  if (!name.ends_with(Extension) || name.size() < StampPattern.size() + Extension.size()) {
    return false;
  }
  std::string_view stamp = name.substr(0, StampPattern.size());
  // The part between the stamp and the extension: empty for "...-05.kvr", "-2" for "...-05-2.kvr".
  std::string_view rest = name.substr(stamp.size(), name.size() - stamp.size() - Extension.size());
  if (!MatchesStamp(stamp)) return false;
  order.stamp = stamp;
  order.number = 1;
  if (rest.empty()) return true;
  // "-2" and on; no sign, no leading zero, no other spelling of a number.
  if (rest.size() < 2 || rest[0] != '-' || rest[1] == '0') return false;
  // The lowest number allowed is 2, because number 1 is written as no suffix at all; this gives
  // each number only one spelling.
  return ReadWholeNumber(rest.substr(1), 2, LLONG_MAX, order.number);
}

}  // namespace

bool NamedAsRecording(const std::string& name) {
  RecordingOrder order;
  return ReadOrder(name, order);
}

std::string RecordingFileName(const std::tm& started, int number) {
  char stamp[32];
  std::size_t length = std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H-%M-%S", &started);
  std::string name(stamp, length);
  // The first run in a second gets no suffix, which ReadOrder reads back as number 1.
  if (number > 1) name += "-" + std::to_string(number);
  return name + std::string(Extension);
}

std::vector<RecordingOnDisk> RecordingsIn(const std::filesystem::path& folder) {
  std::error_code error;
  std::vector<RecordingOnDisk> found;
  // The error_code form never throws: a folder that cannot be opened, or a failed step, ends the
  // listing with what was found so far.
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    std::string name = entry->path().filename().string();
    // An entry that cannot be looked at is passed over, not the rest.
    struct stat status {};
    // lstat does not follow links, so a symbolic link named as a recording is not a regular file
    // and is skipped.
    if (!NamedAsRecording(name) || ::lstat(entry->path().c_str(), &status) != 0 ||
        !S_ISREG(status.st_mode)) {
      continue;
    }
    found.push_back(
        {name, std::int64_t{status.st_ctim.tv_sec} * 1'000'000'000 + status.st_ctim.tv_nsec});
  }
  return found;
}

std::vector<std::string> RecordingsToRemove(const std::vector<RecordingOnDisk>& found,
                                            const std::vector<std::string>& spared,
                                            std::size_t kept) {
  std::vector<const RecordingOnDisk*> others;
  std::size_t keptSpared = 0;
  for (const RecordingOnDisk& file : found) {
    // A file not named as a recording is neither removed nor counted among those kept.
    if (!NamedAsRecording(file.name)) continue;
    if (std::find(spared.begin(), spared.end(), file.name) != spared.end()) {
      ++keptSpared;
    } else {
      others.push_back(&file);
    }
  }
  // Newest first, by change time; ties are broken by name in descending order.
  std::sort(others.begin(), others.end(), [](const RecordingOnDisk* a, const RecordingOnDisk* b) {
    return a->written != b->written ? a->written > b->written : a->name > b->name;
  });
  std::vector<std::string> removed;
  // Spared files use up places in the kept count. With kept 50 and 2 spared found, the 48 newest
  // others stay and the rest go; once the spared reach kept, every other file goes.
  std::size_t keptOthers = kept > keptSpared ? kept - keptSpared : 0;
  for (std::size_t i = keptOthers; i < others.size(); ++i) removed.push_back(others[i]->name);
  return removed;
}
