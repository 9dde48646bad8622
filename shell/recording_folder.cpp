#include "shell/recording_folder.h"

#include <algorithm>
#include <climits>
#include <string_view>

#include "shell/typed_text.h"

namespace {

// "2026-12-13T14-30-05": digits where the pattern has 9, else its letter.
constexpr std::string_view StampPattern = "9999-99-99T99-99-99";
constexpr std::string_view Extension = ".kvr";

// Recordings sort by start time, then by their number within the second.
struct RecordingOrder {
  std::string stamp;
  long long number = 1;
  auto operator<=>(const RecordingOrder&) const = default;
};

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
  if (!name.ends_with(Extension) || name.size() < StampPattern.size() + Extension.size()) {
    return false;
  }
  std::string_view stamp = name.substr(0, StampPattern.size());
  std::string_view rest = name.substr(stamp.size(), name.size() - stamp.size() - Extension.size());
  if (!MatchesStamp(stamp)) return false;
  order.stamp = stamp;
  order.number = 1;
  if (rest.empty()) return true;
  // "-2" and on; no sign, no leading zero, no other spelling of a number.
  if (rest.size() < 2 || rest[0] != '-' || rest[1] == '0') return false;
  return ReadWholeNumber(rest.substr(1), 2, LLONG_MAX, order.number);
}

}  // namespace

std::string RecordingFileName(const std::tm& started, int number) {
  char stamp[32];
  std::size_t length = std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H-%M-%S", &started);
  std::string name(stamp, length);
  if (number > 1) name += "-" + std::to_string(number);
  return name + std::string(Extension);
}

std::vector<std::string> RecordingsToRemove(const std::vector<std::string>& names,
                                            const std::string& current, std::size_t kept) {
  std::vector<std::pair<RecordingOrder, std::string>> others;
  for (const std::string& name : names) {
    RecordingOrder order;
    if (name != current && ReadOrder(name, order)) others.emplace_back(order, name);
  }
  std::sort(others.begin(), others.end(), [](const auto& a, const auto& b) { return a > b; });
  std::vector<std::string> removed;
  std::size_t keptOthers = kept > 0 ? kept - 1 : 0;
  for (std::size_t i = keptOthers; i < others.size(); ++i) removed.push_back(others[i].second);
  return removed;
}
