// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/typed_text.h"

#include <charconv>

// Reads typed text: ReadWholeNumber takes digits alone and converts them with from_chars, refusing
// "+5", " 5", a value past long long, or one outside low to high. IsOneOfWords compares each
// bar-separated word exactly. WordsAsSentence turns the last bar into " or " and the others into
// ", ".
bool ReadWholeNumber(std::string_view text, long long low, long long high, long long& number) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return false;
  }
  long long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value < low || value > high) {
    return false;
  }
  number = value;
  return true;
}

bool IsOneOfWords(std::string_view words, std::string_view word) {
  while (true) {
    std::size_t bar = words.find('|');
    if (words.substr(0, bar) == word) return true;
    if (bar == std::string_view::npos) return false;
    words.remove_prefix(bar + 1);
  }
}

std::string WordsAsSentence(std::string_view words) {
  std::string sentence(words);
  std::size_t last = sentence.rfind('|');
  if (last != std::string::npos) sentence.replace(last, 1, " or ");
  for (std::size_t bar = sentence.find('|'); bar != std::string::npos; bar = sentence.find('|')) {
    sentence.replace(bar, 1, ", ");
  }
  return sentence;
}
