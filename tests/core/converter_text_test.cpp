/*
 * Checks the text conversions of CConverterBase between wide text, the code page of its locale and
 * UTF-8. The locale picks the code page, which then rules the multi-byte calls. Characters that
 * cannot be converted are replaced, so the surrounding text survives. Results are pointers, and
 * the tests copy them into strings where they are needed after a further conversion.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/text/ConverterBase.h"
#include "platform/os/text/locale_info.h"

namespace {

// Relies on wchar_t having 32 bits: U+1F600 is then a single character and not a surrogate pair.
std::wstring Emoji() { return std::wstring(1, wchar_t(0x1F600)); }

CConverterBase InLocale(uint32_t lcid) {
  CConverterBase conv;
  conv.SetLocale(lcid);
  return conv;
}

TEST(ConverterLocale, CodePageOfTheLocale) {
  const uint32_t cases[][2] = {{1033, 1252}, {1031, 1252}, {1045, 1250}, {1049, 1251}, {1032, 1253},
                               {1041, 932},  {2052, 936},  {1028, 950},  {0x0C07, 1252}};
  for (const auto& c : cases) EXPECT_EQ(InLocale(c[0]).GetCodePage(), c[1]) << c[0];
  EXPECT_EQ(InLocale(0x7F).GetCodePage(), 0u);  // unknown: the user's code page
  EXPECT_EQ(CConverterBase().GetLocale(), 1033u);
}

TEST(ConverterLocale, UserLocale) {
  plat::SetUserDefaultLCID(1045);
  CConverterBase conv;
  conv.SetUserLocale();
  EXPECT_EQ(conv.GetLocale(), 1045u);
  EXPECT_EQ(conv.GetCodePage(), 1250u);
  // The user locale is set outside the converter, so it is put back to 0 before other tests run.
  plat::SetUserDefaultLCID(0);
}

struct CodePageCase {
  uint32_t lcid;
  std::wstring wide;
  std::string bytes;
};

TEST(ConverterText, CodePagesBothWays) {
  const CodePageCase cases[] = {
      {1031, L"Gr\u00FC\u00DFe \u20AC", "Gr\xFC\xDF" "e \x80"},
      {1045, L"\u0141\u00F3d\u017A", "\xA3\xF3" "d\x9F"},
      {1049, L"\u041C\u0438\u0440", "\xCC\xE8\xF0"},
      {1041, L"\u65E5\u672C", "\x93\xFA\x96\x7B"},
  };
  for (const auto& c : cases) {
    CConverterBase conv = InLocale(c.lcid);
    EXPECT_EQ(std::string(conv.ToMultiByte(c.wide)), c.bytes) << c.lcid;
    EXPECT_EQ(std::wstring(conv.ToWide(c.bytes)), c.wide) << c.lcid;
  }
}

TEST(ConverterText, WhatTheCodePageLacksIsReplacedNotDropped) {
  CConverterBase conv;  // 1252
  // The Cyrillic letter and the emoji each become one "?", so the count of characters stays the
  // same.
  EXPECT_STREQ(conv.ToMultiByte(L"a\u0416b" + Emoji() + L"c"), "a?b?c");
  EXPECT_EQ(std::wstring(conv.ToWide("a\x81z")), L"a\uFFFDz");  // undefined in 1252
  CConverterBase japanese = InLocale(1041);
  EXPECT_EQ(std::wstring(japanese.ToWide("x\x93")), L"x\uFFFD");  // a cut double-byte character
}

TEST(ConverterText, LengthsAndLongTexts) {
  CConverterBase conv;
  const std::wstring long_text(3000, L'x');
  // A length of -1 means up to the terminating zero. The 3000 characters check that long texts are
  // not cut.
  EXPECT_EQ(std::string(conv.ToMultiByte(long_text.c_str(), -1)).size(), 3000u);
  EXPECT_STREQ(conv.ToMultiByte(L"abcdef", 3), "abc");
  EXPECT_STREQ(conv.ToMultiByte(nullptr, -1), "");
  EXPECT_EQ(std::wstring(conv.ToWide("abcdef", 2)), L"ab");
  EXPECT_EQ(std::wstring(conv.CopyWide(L"abcdef", 4)), L"abcd");
}

struct Utf8Case {
  const char* name;
  std::string bytes;
  std::wstring wide;
  // What DecodeUtf8 returns; the decoded text is delivered in both cases.
  bool valid;
};

TEST(ConverterText, Utf8DecodingKeepsTheText) {
  const Utf8Case cases[] = {
      {"two and three bytes", "\xC3\xA9\xD0\x96\xE2\x82\xAC", L"\u00E9\u0416\u20AC", true},
      {"four bytes", "a\xF0\x9F\x98\x80z", L"a" + Emoji() + L"z", true},
      {"surrogate pair in six bytes", "a\xED\xA0\xBD\xED\xB8\x80z", L"a" + Emoji() + L"z", true},
      {"lone surrogate half", "a\xED\xA0\xBDz", L"a\uFFFDz", true},
      {"stray continuation", "a\x80z", L"a\uFFFDz", false},
      {"cut at the end", "ab\xE2\x82", L"ab\uFFFD", false},
      {"overlong slash", "a\xC0\xAFz", L"a\uFFFDz", false},
      {"five-byte lead", "\xF8\x88\x80\x80\x80", std::wstring(5, L'\uFFFD'), false},
      {"latin-1 text", "Gr\xFC\xDF" "e", L"Gr\uFFFD\uFFFDe", false},
  };
  for (const auto& c : cases) {
    CConverterBase conv;
    EXPECT_EQ(std::wstring(conv.Utf8ToWide(c.bytes)), c.wide) << c.name;
    const wchar_t* text = nullptr;
    // Starts at -1 so that a count left unset cannot pass for an empty text.
    int count = -1;
    EXPECT_EQ(conv.DecodeUtf8(c.bytes.c_str(), -1, &text, &count), c.valid) << c.name;
    EXPECT_EQ(std::wstring(text, count), c.wide) << c.name;
  }
}

TEST(ConverterText, Utf8Encoding) {
  CConverterBase conv;
  const char* bytes = nullptr;
  int count = 0;
  EXPECT_TRUE(conv.EncodeUtf8(L"\u00E9\u0416\u20AC", -1, &bytes, &count));
  EXPECT_EQ(std::string(bytes, count), "\xC3\xA9\xD0\x96\xE2\x82\xAC");
  EXPECT_STREQ(conv.WideToUtf8(Emoji()), "\xF0\x9F\x98\x80");  // one four-byte sequence
  // Covers the sequence lengths from one to four bytes, up to U+10FFFF, the last code point.
  std::wstring all = L"A\u00E9\u20AC" + Emoji() + std::wstring(1, wchar_t(0x10FFFF));
  const std::string utf8 = conv.WideToUtf8(all);
  EXPECT_EQ(std::wstring(conv.Utf8ToWide(utf8)), all);
}

TEST(ConverterText, CodePageThroughUtf8) {
  CConverterBase conv = InLocale(1045);
  EXPECT_STREQ(conv.MultiByteToUtf8("\xA3\xF3" "d\x9F"), "\xC5\x81\xC3\xB3" "d\xC5\xBA");
  EXPECT_STREQ(conv.Utf8ToMultiByte("\xC5\x81\xC3\xB3" "d\xC5\xBA"), "\xA3\xF3" "d\x9F");
  // The emoji is valid UTF-8 but absent from code page 1250, and FF is not UTF-8 at all; both end
  // as "?".
  EXPECT_STREQ(conv.Utf8ToMultiByte("a\xF0\x9F\x98\x80" "b\xFF"), "a?b?");
}

TEST(ConverterText, ResultsStayUntilTheNextConversion) {
  CConverterBase conv;
  const char* first = conv.Utf8ToMultiByte("abc");
  const std::wstring wide = conv.ToWide("xyz");
  // The pointer from the first call must outlive a conversion to wide text on the same converter.
  EXPECT_STREQ(first, "abc");
  EXPECT_EQ(wide, L"xyz");
}

}  // namespace
