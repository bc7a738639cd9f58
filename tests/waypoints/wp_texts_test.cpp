// A waypoint's texts in their compact block: every text comes back as it was
// set, whatever its script, and takes at most two bytes a character.
#include <gtest/gtest.h>

#include <string>

#include "waypoints/point/WpTexts.h"

namespace {

std::wstring WpTextOfLength(size_t n) {
  std::wstring text;
  for (size_t i = 0; i < n; ++i) text += L"Grasbahn, Süd 07/25. "[i % 21];
  return text;
}

struct SWpTextCase {
  const char* what;
  std::wstring text;
};

const SWpTextCase kWpTextCases[] = {
    {"ASCII", L"Hahnweide"},
    {"umlauts", L"Königsdorf Süd, Unterwössen Straße"},
    {"Polish and Czech", L"Żar Čáslav Pociūnai"},
    {"CJK", L"富士山滑翔場 大野"},
    {"Greek and Cyrillic mixed with Latin", L"Όλυμπος / Эльбрус / Mont Blanc"},
    {"outside the BMP", L"Gipfel \U0001F3D4 \U00020000"},
    {"a 400-character description", WpTextOfLength(400)},
    {"a lone high surrogate", std::wstring(L"a") + wchar_t(0xD83C) + L"b"},
    {"two lone surrogates that would pair up", std::wstring(L"x") + wchar_t(0xD800) + wchar_t(0xDC00)},
    {"beyond Unicode", std::wstring(L"x") + wchar_t(0x110000) + wchar_t(0x7FFFFFFF) + wchar_t(-1)},
    {"line breaks and quotes", L"line one\r\nline \"two\""},
};

// Each text in each field, between neighbours of other scripts: the
// neighbours must not shift and the text must come back whole.
TEST(CWpTexts, EveryTextComesBackFromEveryField) {
  for (const SWpTextCase& c : kWpTextCases) {
    for (int field = 0; field < CWpTexts::kFieldCount; ++field) {
      SCOPED_TRACE(std::string(c.what) + " in field " + std::to_string(field));
      CWpTexts texts;
      std::wstring_view parts[CWpTexts::kFieldCount] = {L"Name", L"", L"DE", L"123.500", L"Öl", L"u"};
      const std::wstring before[CWpTexts::kFieldCount] = {L"Name", L"", L"DE", L"123.500", L"Öl", L"u"};
      parts[field] = c.text;
      texts.Assign(parts);
      for (int i = 0; i < CWpTexts::kFieldCount; ++i)
        EXPECT_EQ(texts.Get(CWpTexts::Field(i)), i == field ? c.text : before[i]) << "field " << i;
      // The same through Set on a block of the other encoding, and through a copy.
      CWpTexts other;
      other.Set(CWpTexts::kName, L"富士");
      other.Set(CWpTexts::Field(field), c.text);
      const CWpTexts copy(other);
      EXPECT_EQ(copy.Get(CWpTexts::Field(field)), c.text);
      EXPECT_EQ(copy.IsEmpty(CWpTexts::Field(field)), c.text.empty());
    }
  }
}

TEST(CWpTexts, EmptyTextsHoldNoBlockAndSettingOneEmptyKeepsTheOthers) {
  CWpTexts texts;
  texts.Set(CWpTexts::kDescription, L"");
  EXPECT_EQ(texts.HeapBytes(), 0u);
  for (int i = 0; i < CWpTexts::kFieldCount; ++i) {
    EXPECT_EQ(texts.Get(CWpTexts::Field(i)), L"");
    EXPECT_TRUE(texts.IsEmpty(CWpTexts::Field(i)));
  }
  texts.Set(CWpTexts::kCode, L"ÄB");
  texts.Set(CWpTexts::kName, L"Name");
  texts.Set(CWpTexts::kCode, L"");
  EXPECT_EQ(texts.Get(CWpTexts::kName), L"Name");
  EXPECT_TRUE(texts.IsEmpty(CWpTexts::kCode));
  texts.Set(CWpTexts::kName, L"");
  EXPECT_EQ(texts.HeapBytes(), 0u) << "nothing left to keep";
  texts = CWpTexts();
  EXPECT_EQ(texts.Get(CWpTexts::kName), L"");
}

// Two bytes a character or less, with the six ends: Latin texts take the
// UTF-8 block, texts mostly in other scripts the UTF-16 one.
TEST(CWpTexts, TextsTakeTwoBytesACharacterOrLess) {
  const struct {
    const char* what;
    std::wstring text;
    double bytesPerCharacter;
  } cases[] = {
      {"Latin with umlauts", WpTextOfLength(400), 1.1},
      {"CJK", std::wstring(200, L'滑'), 2.0},
      {"Cyrillic", std::wstring(200, L'Э'), 2.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CWpTexts texts;
    texts.Set(CWpTexts::kDescription, c.text);
    EXPECT_LE(double(texts.HeapBytes()), c.text.size() * c.bytesPerCharacter + 2 * CWpTexts::kFieldCount);
    EXPECT_EQ(texts.Get(CWpTexts::kDescription), c.text);
  }
}

}  // namespace
