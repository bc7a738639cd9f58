// What the serial terminal writes for a typed text, and its "*" button.
#include <gtest/gtest.h>

#include <string>

#include "settings/port/TerminalText.h"

namespace {

TEST(TerminalText, EscapesChecksumAndLineEnd) {
  const struct {
    const wchar_t* typed;
    std::string sent;
  } cases[] = {
      {L"HEX(41)HEX(d)", "A\r"},                  // the escape's CR ends the line: nothing appended
      {L"hex(4a)b", "Jb\r\n"},                    // any letter case
      {L"$PFLX0,HELLO*", "$PFLX0,HELLO*5C\r\n"},  // by hand: XOR of PFLX0,HELLO
      {L"$PFLX0,HELLO", "$PFLX0,HELLO\r\n"},      // no '*': no checksum
      {L"ab)HEX(41)", "ab)HEX(41)\r\n"},          // the first ')' before the escape
      {L"HEX(123)", "HEX(123)\r\n"},              // three digits
      {L"HEX(4G)", "HEX(4G)\r\n"},                // not hexadecimal
      {L"HEX()x", "HEX()x\r\n"},                  // no digits
      {L"line\n", "line\n"},                      // ends a line already
      {L"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ExpandTerminalText(c.typed), c.sent) << std::string(c.sent);
}

TEST(TerminalText, TheChecksumButtonLeavesOneChecksum) {
  EXPECT_EQ(WithChecksum(L"$PFLX0,HELLO"), L"$PFLX0,HELLO*5C");
  EXPECT_EQ(WithChecksum(WithChecksum(L"$PFLX0,HELLO")), L"$PFLX0,HELLO*5C");
  EXPECT_EQ(WithChecksum(L"$PFLX0,HELLO*00"), L"$PFLX0,HELLO*5C") << "a stale checksum is replaced";
  EXPECT_EQ(WithChecksum(L""), L"*");
  EXPECT_EQ(WithChecksum(L"text"), L"text*");
}

}  // namespace
