/*
 * Checks the conversions between wide text and code page bytes: failure on an unknown page, output
 * growth, use from two threads, and the result for single characters. The Western pages are
 * compared with iconv, called directly by two helpers that put in the same replacement characters,
 * so the expected values do not come from the code under test.
 */
#include "platform/os/text/codepage.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <thread>

using namespace plat;

namespace {

// Both outputs start as "old" to show that a failed conversion empties them and leaves no earlier
// text behind.
TEST(CodePage, UnknownCodePageIsReported) {
  std::string bytes = "old";
  EXPECT_FALSE(WideToMultiByte(12345, L"abc", bytes));
  EXPECT_TRUE(bytes.empty());
  std::wstring wide = L"old";
  EXPECT_FALSE(MultiByteToWide(12345, "abc", wide));
  EXPECT_TRUE(wide.empty());
}

TEST(CodePage, Utf8AndLongTexts) {
  std::string bytes;
  std::wstring text(5000, L'\u20AC');  // three bytes each: the output grows past its first guess
  ASSERT_TRUE(WideToMultiByte(CP_UTF8, text, bytes));
  EXPECT_EQ(bytes.size(), 15000u);
  std::wstring back;
  ASSERT_TRUE(MultiByteToWide(CP_UTF8, bytes, back));
  EXPECT_EQ(back, text);
}

TEST(CodePage, EachThreadConvertsOnItsOwn) {
  // Each thread writes to its own string, and the strings are read after both joins, so a wrong
  // result can come only from state shared inside the conversion.
  auto work = [](uint32_t cp, const std::wstring& text, std::string* out) {
    for (int i = 0; i < 200; ++i) WideToMultiByte(cp, text, *out);
  };
  std::string a, b;
  std::thread t1(work, 1251, std::wstring(L"\u041C\u0438\u0440"), &a);
  std::thread t2(work, 1250, std::wstring(L"\u0141\u00F3d\u017A"), &b);
  t1.join();
  t2.join();
  EXPECT_EQ(a, "\xCC\xE8\xF0");
  // The literal is split because d is a hex digit and would otherwise be read as part of the
  // escape \xF3.
  EXPECT_EQ(b, "\xA3\xF3" "d\x9F");
}

// What iconv itself makes of one unit, with the same replacements: the
// independent expectation for the pages converted by table.
std::wstring IconvToWide(const char* charset, unsigned char byte) {
  iconv_t cd = iconv_open("WCHAR_T", charset);
  wchar_t out = 0;
  char* in = reinterpret_cast<char*>(&byte);
  char* to = reinterpret_cast<char*>(&out);
  size_t inLeft = 1, outLeft = sizeof out;
  const bool ok = iconv(cd, &in, &inLeft, &to, &outLeft) != static_cast<size_t>(-1) && outLeft == 0;
  iconv_close(cd);
  return std::wstring(1, ok ? out : wchar_t(0xFFFD));
}

std::string IconvFromWide(iconv_t cd, wchar_t c) {
  // The call with null buffers puts the descriptor back in its initial state, as it is reused for
  // one character after another and some of those fail.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char out[8];
  char* in = reinterpret_cast<char*>(&c);
  char* to = out;
  size_t inLeft = sizeof c, outLeft = sizeof out;
  const bool ok = iconv(cd, &in, &inLeft, &to, &outLeft) != static_cast<size_t>(-1);
  return ok ? std::string(out, to) : std::string("?");
}

TEST(CodePage, WesternPagesAgreeWithIconvOnEveryByteAndCharacter) {
  const struct {
    uint32_t codePage;
    const char* charset;
  } pages[] = {{1252, "CP1252"}, {28591, "ISO-8859-1"}};
  for (const auto& page : pages) {
    SCOPED_TRACE(page.charset);
    for (int byte = 0; byte < 256; ++byte) {
      std::wstring wide;
      ASSERT_TRUE(MultiByteToWide(page.codePage, std::string(1, char(byte)), wide));
      ASSERT_EQ(wide, IconvToWide(page.charset, static_cast<unsigned char>(byte))) << byte;
    }
    iconv_t cd = iconv_open(page.charset, "WCHAR_T");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::string bytes;
    // The loop runs past 0xFFFF, so it needs a wchar_t wider than 16 bits to end.
    for (wchar_t c = 0; c < 0x10400; ++c) {
      ASSERT_TRUE(WideToMultiByte(page.codePage, std::wstring_view(&c, 1), bytes));
      ASSERT_EQ(bytes, IconvFromWide(cd, c)) << std::hex << static_cast<uint32_t>(c);
    }
    iconv_close(cd);
  }
  std::string bytes;  // a text at once, with what the page lacks and a unit no character has
  std::wstring text = L"\u20AC 5 \u00E9t\u00E9 \u0141 ";
  text += static_cast<wchar_t>(-65);
  ASSERT_TRUE(WideToMultiByte(1252, text, bytes));
  // The euro sign and the accented letters exist in 1252; the Polish letter and the impossible
  // unit each become one question mark.
  EXPECT_EQ(bytes, "\x80 5 \xE9t\xE9 ? ?");
}

}  // namespace
