// Whole numbers written by people and by the game: plain digits only.
#pragma once

#include <string_view>

// The number text spells, when it is digits alone (no sign, no spaces, no
// other way of writing a number) and lies from low to high; false, with
// number untouched, for anything else.
bool ReadWholeNumber(std::string_view text, long long low, long long high, long long& number);
