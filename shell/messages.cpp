// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/messages.h"

#include <algorithm>
#include <cstdio>

// A tool may set its own name here after reading its command line.
std::string ProgramName = "kelvaran";

namespace {

// Whole, in one write, so that lines from two threads or processes never mix.
void PrintLine(std::string_view kind, std::string_view text) {
  // The name and the text both pass through Printable; only the fixed kind goes out as it is.
  std::string line = Printable(ProgramName) + ": " + std::string(kind) + Printable(text) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace

void Say(std::string_view text) { PrintLine("", text); }

void Warn(std::string_view text) { PrintLine("warning: ", text); }

void PassOn(std::string_view lines) {
  while (!lines.empty()) {
    std::size_t end = lines.find('\n');
    // Each piece gets its own newline, so "a\nb" prints as two whole lines, with no program name
    // in front.
    std::string line = Printable(lines.substr(0, end)) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
  }
  std::fflush(stderr);
}

std::string Printable(std::string_view text) {
  std::string shown(text);
  // Bytes from 0x80 up are kept, so UTF-8 text shows as it is.
  std::replace_if(
      shown.begin(), shown.end(),
      [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }, '?');
  return shown;
}

std::string Quoted(std::string_view text, std::size_t longest) {
  // With "abcdef" and a longest of 3 the result is 'abc...'; the default keeps the whole text.
  bool cut = text.size() > longest;
  return "'" + std::string(text.substr(0, longest)) + (cut ? "...'" : "'");
}
