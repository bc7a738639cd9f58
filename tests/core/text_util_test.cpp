/*
 * Checks splitting, searching, affix matching and shortening of wide strings, mostly at their
 * edges: empty input, a missing separator and text just over the limit.
 */
#include "core/text/ShortenText.h"
#include "core/text/TextUtil.h"

#include <gtest/gtest.h>

namespace {

// The token is returned and also cut from the text, along with the separator. Without a separator
// "1230" splits after 2 characters into "12" and "30".
TEST(SplitToken, CutsAtTheSeparatorOrAfterMaximum) {
  struct Case {
    const wchar_t* text;
    int maximum;
    const wchar_t* token;
    const wchar_t* rest;
  } cases[] = {
      {L"12:30:45", 2, L"12", L"30:45"},
      {L"1230", 2, L"12", L"30"},
      {L"123456:7", 2, L"123456", L"7"},  // the separator wins over the maximum
      {L":5", 2, L"", L"5"},
      {L"", 2, L"", L""},
      {L"7", 4, L"7", L""},
  };
  for (const auto& c : cases) {
    std::wstring text = c.text, token = L"old";
    EXPECT_EQ(SplitToken(token, text, L':', c.maximum), c.token) << testing::PrintToString(std::wstring(c.text));
    EXPECT_EQ(text, c.rest);
  }
}

TEST(FindSubstring, CaseSensitive) {
  // The result is a zero-based index, with -1 for no match.
  EXPECT_EQ(FindSubstring(L"abcabc", L"ca"), 2);
  EXPECT_EQ(FindSubstring(L"abc", L"C"), -1);
}

TEST(StartsWithEndsWith, EmptyAffixNeverMatches) {
  EXPECT_FALSE(StartsWith(L"abc", L"", false));
  EXPECT_FALSE(EndsWith(L"abc", L"", true));
  EXPECT_TRUE(StartsWith(L"abc", L"AB", true));
  EXPECT_FALSE(StartsWith(L"abc", L"AB", false));
  EXPECT_FALSE(StartsWith(L"ab", L"abc", false));
  EXPECT_TRUE(EndsWith(L"file.IGC", L".igc", true));
  EXPECT_FALSE(EndsWith(L"file.IGC", L".igc", false));
  // Ignoring case must also work for accented letters, not just ASCII.
  EXPECT_TRUE(StartsWith(L"\u00C9t\u00E9", L"\u00E9T", true));
}

}  // namespace

TEST(ShortenKeepingEnds, DropsBlanksThenKeepsBothEnds) {
  EXPECT_EQ(ShortenKeepingEnds(L"Short", 10), L"Short");
  EXPECT_EQ(ShortenKeepingEnds(L"Lake Bled Nord", 12), L"LakeBledNord");  // blanks out is enough
  // 2 x 10 / 3 = 6 from the start, 4 from the end.
  EXPECT_EQ(ShortenKeepingEnds(L"Kraljevica Airfield", 10), L"Kralje" L"ield");
  // One character over the limit costs exactly one: 6 from the start and 4 from the end leave out
  // the G.
  EXPECT_EQ(ShortenKeepingEnds(L"ABCDEFGHIJK", 10), L"ABCDEFHIJK");
}
