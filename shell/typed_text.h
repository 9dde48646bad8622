// SPDX-License-Identifier: GPL-3.0-or-later
// What people type into the game's files and command lines, read one way
// everywhere: whole numbers in plain digits, one word of a list, and a
// text file's start with or without the mark some editors put there.
#pragma once

#include <string>
#include <string_view>

// The number text spells, when it is digits alone (no sign, no spaces, no
// other way of writing a number) and lies from low to high; false, with
// number untouched, for anything else.
bool ReadWholeNumber(std::string_view text, long long low, long long high, long long& number);

// Whether word is one of words, written "a|b|c"; exactly, case and all.
bool IsOneOfWords(std::string_view words, std::string_view word);
// "a|b|c" as a sentence lists it: "a, b or c".
std::string WordsAsSentence(std::string_view words);

// What some editors put at the start of a UTF-8 file; a file the game
// reads may begin with it or not.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
