/*
 * Parses a number written as plain digits, within given bounds, leaving the output untouched
 * whenever anything is rejected.
 */
#include "shell/whole_number.h"

#include <charconv>

bool ReadWholeNumber(std::string_view text, long long low, long long high, long long& number) {
  // Digits are checked first because from_chars alone would accept a leading minus sign.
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
