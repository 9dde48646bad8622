// SPDX-License-Identifier: GPL-3.0-or-later
// A test that draws the game in another language, for its span alone.
#pragma once

#include "core/texts.h"

struct LanguageForTest {
  explicit LanguageForTest(Language language) { TextLanguage = language; }
  ~LanguageForTest() { TextLanguage = Language::Japanese; }
  LanguageForTest(const LanguageForTest&) = delete;
  LanguageForTest& operator=(const LanguageForTest&) = delete;
};
