/*
 * Checks the conversions between wide strings and UTF-8, UTF-16LE and UTF-16BE. Malformed input
 * must yield U+FFFD for the bad bytes while the good text around them survives. The tests store
 * code points above U+FFFF in one wchar_t, so they need a 32-bit wchar_t.
 */
#include "platform/os/text/text.h"

#include <gtest/gtest.h>

using namespace plat;

struct Utf8Case {
  const char* name;
  std::string bytes;
  std::wstring wide;
};

TEST(Utf8, DecodesValidAndReplacesInvalidSequences) {
  // A broken sequence counts as one replacement however long it is: the two bytes C0 AF and the
  // four bytes F4 90 80 80 each give a single U+FFFD.
  const Utf8Case cases[] = {
      {"ascii", "abc", L"abc"},
      {"two-byte", "\xC3\xA9t\xC3\xA9", L"\u00E9t\u00E9"},
      {"three-byte", "\xE2\x82\xAC", L"\u20AC"},
      {"four-byte keeps the text", "a\xF0\x9F\x98\x80z", std::wstring(L"a") + wchar_t(0x1F600) + L"z"},
      {"stray continuation", "a\x80z", L"a\uFFFDz"},
      {"truncated at end", "a\xE2\x82", L"a\uFFFD"},
      {"overlong", "\xC0\xAF", L"\uFFFD"},
      {"surrogate encoded", "\xED\xA0\x80", L"\uFFFD"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", L"\uFFFD"},
      {"broken then valid", "\xE2(x", L"\uFFFD(x"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToWide(c.bytes), c.wide) << c.name;
}

TEST(Utf8, RoundTripsEveryPlane) {
  std::wstring text = L"A\u00E9\u20AC";
  text += wchar_t(0x1F600);
  text += wchar_t(0x10FFFF);
  EXPECT_EQ(Utf8ToWide(WideToUtf8(text)), text);
  EXPECT_EQ(WideToUtf8(std::wstring(1, wchar_t(0x1F600))), "\xF0\x9F\x98\x80");  // not CESU-8
}

TEST(Utf16, SurrogatePairsBothWays) {
  std::wstring text = L"x";
  text += wchar_t(0x1F600);
  std::string le = WideToUtf16Le(text);
  // U+1F600 less 0x10000 is 0xF600: its upper ten bits give D800 + 3D = D83D and its lower ten
  // DC00 + 200 = DE00, each stored low byte first. The length 6 keeps the embedded zeros.
  EXPECT_EQ(le, std::string("x\0\x3D\xD8\x00\xDE", 6));
  EXPECT_EQ(Utf16LeToWide(le), text);
}

TEST(Utf16, LoneSurrogatesAndOddLengthBecomeReplacement) {
  // The literal is split because \xD8a would be read as one longer hex escape.
  EXPECT_EQ(Utf16LeToWide(std::string("\x00\xD8" "a\0", 4)), L"\uFFFDa");
  EXPECT_EQ(Utf16LeToWide(std::string("a\0b", 3)), L"a\uFFFD");
  EXPECT_EQ(Utf16BeToWide(std::string("\0a\0b", 4)), L"ab");
}
