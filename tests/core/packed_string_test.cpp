/*
 * Round-trips texts through a string class that keeps them in a compact encoding and hands them
 * back wide. The cases cover short and long forms, characters beyond 16 bits and values that are
 * no character at all, then copying, moving and reassignment.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/text/PackedString.h"

namespace {

TEST(PackedString, EveryWideTextComesBackAsItWasGiven) {
  const std::wstring cases[] = {
      L"",
      L"R TEST",
      L"Zürich CTR 1",
      L"北京 区域 管制 空域",                      // shorter in UTF-16
      std::wstring(L"A") + wchar_t(0x1F6E9) + L"B",  // beyond the first plane: a pair in UTF-16
      std::wstring(L"lone ") + wchar_t(0xD800),      // no character: only UTF-8 gives it back
      std::wstring(L"big ") + wchar_t(0x7FFFFFFF),
  };
  for (const std::wstring& text : cases) {
    const CPackedString packed(text);
    SCOPED_TRACE(testing::PrintToString(text));
    EXPECT_EQ(packed.Get(), text);
    EXPECT_EQ(packed.empty(), text.empty());
    EXPECT_TRUE(packed == text);
    const CPackedString copy = packed;
    EXPECT_EQ(copy.Get(), text) << "a copy holds its own block of the same form";
  }
}

TEST(PackedString, AssignsReplaceAndMovesLeaveTheSourceEmpty) {
  CPackedString a(L"Alpha");
  a = std::wstring(L"北京北京北京");
  EXPECT_EQ(a.Get(), L"北京北京北京");
  a = L"";
  EXPECT_TRUE(a.empty());
  // The explicit length 8 carries the zero and the word after it into the source string.
  a = std::wstring(L"cut\0here", 8);
  EXPECT_EQ(a.Get(), L"cut") << "a zero character ends the text";
  CPackedString b(std::move(a));
  EXPECT_EQ(b.Get(), L"cut");
  // Emptiness after a move is part of this class's contract, so reading the source here is valid.
  EXPECT_TRUE(a.empty());
  a = b;
  b = std::move(a);
  EXPECT_EQ(b.Get(), L"cut");
  EXPECT_FALSE(b == std::wstring_view(L"cuT"));
}

}  // namespace
