// SPDX-License-Identifier: GPL-3.0-or-later
// What people type, read one way: whole numbers in plain digits within a
// range, and a word of a list.
#include "shell/typed_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// Only plain ASCII digits inside the closed range low..high are read; leading zeros are allowed,
// and the top case reaches LLONG_MAX itself. A sign, a space, a decimal point, an exponent, a hex
// prefix, a non-ASCII digit or a value past LLONG_MAX is refused.
TEST(WholeNumber, DigitsAloneWithinTheRange) {
  struct Case {
    std::string text;
    long long low;
    long long high;
    bool read;
    long long number;
  };
  const Case cases[] = {
      {"0", 0, 10, true, 0},
      {"10", 0, 10, true, 10},
      {"007", 0, 10, true, 7},
      {"4294967295", 0, 4294967295, true, 4294967295},
      {"9223372036854775807", 0, LLONG_MAX, true, LLONG_MAX},
      {"11", 0, 10, false, 0},
      {"1", 2, 10, false, 0},
      {"", 0, 10, false, 0},
      {"-1", -5, 10, false, 0},
      {"+1", 0, 10, false, 0},
      {" 1", 0, 10, false, 0},
      {"1 ", 0, 10, false, 0},
      {"1.5", 0, 10, false, 0},
      {"1e3", 0, 10000, false, 0},
      {"0x10", 0, 100, false, 0},
      {"٣", 0, 10, false, 0},
      {"99999999999999999999", 0, LLONG_MAX, false, 0},
  };
  for (const Case& c : cases) {
    // -42 lies outside every case's range, so seeing it afterwards proves that a refused read
    // leaves the out value as it was.
    long long number = -42;
    EXPECT_EQ(ReadWholeNumber(c.text, c.low, c.high, number), c.read) << c.text;
    EXPECT_EQ(number, c.read ? c.number : -42) << c.text;
  }
}

TEST(TypedWords, OneOfTheListExactly) {
  // Matching is exact and case-sensitive. An empty word, a prefix, or a bar-joined piece of the
  // list never matches.
  EXPECT_TRUE(IsOneOfWords("auto|gpu|software", "auto"));
  EXPECT_TRUE(IsOneOfWords("auto|gpu|software", "software"));
  EXPECT_TRUE(IsOneOfWords("one", "one"));
  for (const char* word : {"", "GPU", "gp", "gpu|software", "auto|", " auto", "soft"}) {
    EXPECT_FALSE(IsOneOfWords("auto|gpu|software", word)) << word;
  }
  // Words are joined with commas, with "or" before the last one. A single word stands alone.
  EXPECT_EQ(WordsAsSentence("auto|gpu|software"), "auto, gpu or software");
  EXPECT_EQ(WordsAsSentence("win|lose"), "win or lose");
  EXPECT_EQ(WordsAsSentence("one"), "one");
}

}  // namespace
