// SPDX-License-Identifier: GPL-3.0-or-later
// The one printer of messages: the program's name first, one line each,
// and nothing a quoted text holds can reach the terminal as a control.
#include "shell/messages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Printed(void (*print)(std::string_view), std::string_view text) {
  testing::internal::CaptureStderr();
  print(text);
  return testing::internal::GetCapturedStderr();
}

TEST(Messages, NameFirstThenTheTextOnOneLine) {
  EXPECT_EQ(Printed(Say, "cannot open the game's window: no display"),
            "kelvaran: cannot open the game's window: no display\n");
  EXPECT_EQ(Printed(Warn, "cannot record this game"),
            "kelvaran: warning: cannot record this game\n");
  std::string before = ProgramName;
  ProgramName = "kelvaran-replay";
  EXPECT_EQ(Printed(Warn, "x"), "kelvaran-replay: warning: x\n");
  ProgramName = before;
}

// A recording's header, a key name or a file name shared by someone else
// may carry escape sequences that would retitle or clear the terminal; a
// NUL would cut the line short.
TEST(Messages, ControlCharactersInQuotedTextArePrintedAsQuestionMarks) {
  std::string evil =
      "rec.kvr was recorded by kelvaran \x1B]0;PWNED\x07\x1B[2J, line\nbreak, tab\t, nul";
  evil += '\0';
  evil += "end, del\x7F, bytes \xE5\x89\xA3 kept";
  std::string printed = Printed(Warn, evil);
  EXPECT_EQ(printed,
            "kelvaran: warning: rec.kvr was recorded by kelvaran ?]0;PWNED??[2J, line?break, "
            "tab?, nul?end, del?, bytes \xE5\x89\xA3 kept\n");
  EXPECT_EQ(Printable(std::string("\x01\x1F\x20\x7E\x7F\x80", 6)), "?? ~?\x80");
}

// What a library printed follows the program's own line, a line each, as
// it came but for its controls.
TEST(Messages, PassedOnLinesKeepTheirBreaksButNoControls) {
  EXPECT_EQ(Printed(PassOn, "error: XDG_RUNTIME_DIR is invalid\n\x1B[2Jsecond"),
            "error: XDG_RUNTIME_DIR is invalid\n?[2Jsecond\n");
  EXPECT_EQ(Printed(PassOn, ""), "");
}

TEST(Messages, QuotedCutsLongTextShort) {
  EXPECT_EQ(Quoted("big"), "'big'");
  EXPECT_EQ(Quoted(""), "''");
  EXPECT_EQ(Quoted("abcdef", 6), "'abcdef'");
  EXPECT_EQ(Quoted("abcdefg", 6), "'abcdef...'");
}

}  // namespace
