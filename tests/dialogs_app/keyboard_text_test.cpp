// The keyboard's keys and its text: sequences of keys as a pilot presses
// them, on the three layouts, with the field's limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/os/text/text.h"

#include "dialogs/app/keyboard/KeyboardText.h"
#include "dialogs/app/keyboard/KeyboardWaypoints.h"

namespace {

// The key of a character in a layout, or -1.
int KeyOf(int layout, wchar_t c) {
  for (int key = 0; key < kKeyCount; ++key)
    if (KeyCharacter(layout, key) == c) return key;
  return -1;
}

TEST(KeyboardKeys, EachKeyMeansWhatItsLayoutSays) {
  struct Case {
    int layout;
    int key;
    wchar_t c;
  };
  // Places named for the keyboard: letters first, the digits ascending, the space last.
  const Case cases[] = {{0, 0, L'A'},     {0, 25, L'Z'},     {0, 26, L'0'},     {0, 35, L'9'},
                        {0, 36, L'$'},    {0, 41, L'@'},     {0, 42, L' '},     {1, 0, L'a'},
                        {1, 36, L'('},    {1, 41, L'#'},     {2, 0, L'!'},      {2, 16, L'\u20AC'},
                        {2, 21, L'\u00DF'}, {2, 31, L'\u0142'}, {2, 32, L'\u0141'}, {2, 41, L'\u00B0'},
                        {2, 42, L' '}};
  for (const Case& c : cases) EXPECT_EQ(KeyCharacter(c.layout, c.key), c.c) << c.layout << "/" << c.key;
  EXPECT_EQ(KeyCharacter(3, 0), 0);
  EXPECT_EQ(KeyCharacter(0, kKeyCount), 0);
  EXPECT_EQ(KeyCaption(0, 42), L"sp");
  EXPECT_EQ(KeyCaption(2, KeyOf(2, L'&')), L"&&");
}

// One step: a character typed on a layout ('<' backspace, '[' selects the
// whole text), then the expected text.
struct Sequence {
  const char* what;
  const wchar_t* start;
  size_t maxLength;
  bool digits;
  const wchar_t* keys;  // pairs: layout digit, then the character
  const wchar_t* text;
  bool refused;
};

void Press(CKeyboardText& text, const std::wstring& keys) {
  for (size_t i = 0; i + 1 < keys.size(); i += 2) {
    const wchar_t c = keys[i + 1];
    if (keys[i] == L'<') {
      text.Backspace();
    } else if (keys[i] == L'[') {
      text.Select(0, text.Text().size());
    } else if (keys[i] == L'^') {
      text.Select(text.Text().size() - 1, text.Text().size() - 1);  // the caret before the last character
    } else {
      const int layout = keys[i] - L'0';
      ASSERT_GE(KeyOf(layout, c), 0) << "no key for " << static_cast<int>(c);
      text.Type(KeyCharacter(layout, KeyOf(layout, c)));
    }
  }
}

TEST(KeyboardText, KeySequencesGiveTheirTexts) {
  const Sequence cases[] = {
      {"capitals", L"", 0, false, L"0K0E0S0T0R0E0L", L"KESTREL", false},
      {"shift: the small letters' page", L"", 0, false, L"0M1u1n1i1c1h", L"Munich", false},
      {"accents and signs", L"", 0, false, L"0S1t2\u00DF2\u01422\u20AC", L"St\u00DF\u0142\u20AC", false},
      {"backspace at the end", L"Alps", 0, false, L"< < ", L"Al", false},
      {"backspace empties and stays empty", L"A", 0, false, L"< < < ", L"", false},
      {"backspace before the caret", L"Glider", 0, false, L"^ < ", L"Glidr", false},
      {"a selection is replaced", L"Old name", 0, false, L"[ 0N0E0W", L"NEW", false},
      {"a selection is deleted by backspace", L"Old name", 0, false, L"[ < ", L"", false},
      {"the number pad", L"", 0, true, L"0102030.05", L"123.5", false},
      {"a letter does not fit a number", L"12", 0, true, L"0A", L"12", true},
      {"the field's length", L"ABCD", 4, false, L"0E", L"ABCD", true},
      {"a full field takes a replacement", L"ABCD", 4, false, L"[ 0Z", L"Z", false},
  };
  for (const Sequence& c : cases) {
    CKeyboardText text;
    text.SetLimits(c.maxLength, c.digits);
    text.SetText(c.start);
    Press(text, c.keys);
    EXPECT_EQ(text.Text(), c.text) << c.what;
    EXPECT_EQ(!text.Refusal().empty(), c.refused) << c.what;
  }
}

TEST(KeyboardText, ARefusalSaysWhy) {
  CKeyboardText text;
  text.SetLimits(3, false);
  text.SetText(L"ABC");
  EXPECT_FALSE(text.Type(L'D'));
  EXPECT_EQ(text.Refusal(), L"This field takes at most 3 characters.");
  text.SetLimits(0, true);
  EXPECT_FALSE(text.Type(L'x'));
  EXPECT_EQ(text.Refusal(), L"Only a number fits this field.");
  EXPECT_TRUE(text.Type(L'4'));
  EXPECT_TRUE(text.Refusal().empty());
}

// The waypoint picker's completion: the first name of the sorted list that
// begins with the typed text, whatever its case.
TEST(KeyboardWaypoints, ATypedPrefixCompletesToTheFirstNameBeginningWithIt) {
  const std::vector<std::wstring> names = {L"Bern", L"Munich", L"Murnau", L"munster", L"\u00d6tztal"};
  struct Case {
    const wchar_t* prefix;
    int index;
  };
  const Case cases[] = {{L"M", 1}, {L"mu", 1}, {L"MUR", 2}, {L"muns", 3}, {L"\u00f6", 4},
                        {L"X", -1}, {L"", -1}, {L"Munich2", -1}};
  for (const Case& c : cases) EXPECT_EQ(FirstNameWithPrefix(names, c.prefix), c.index) << plat::WideToUtf8(c.prefix);
}

// Only keys that continue some name: after MU, N (Munich, munster) and R
// (Murnau) on the capitals' page, n and r on the small letters' page.
TEST(KeyboardWaypoints, OnlyKeysThatContinueANameAreOffered) {
  const std::vector<std::wstring> names = {L"Bern", L"Munich", L"Murnau", L"munster", L"Mu"};
  CKeyHints hints;
  auto offered = [&](const std::wstring& prefix, int layout) {
    std::wstring keys;
    const auto& flags = hints.Update(names, prefix, layout);
    for (int key = 0; key < kKeyCount; ++key)
      if (flags[static_cast<size_t>(key)]) keys += KeyCharacter(layout, key);
    return keys;
  };
  EXPECT_EQ(offered(L"MU", 0), L"NR");
  EXPECT_EQ(offered(L"mu", 1), L"nr");
  EXPECT_EQ(offered(L"", 0), L"BM");
  EXPECT_EQ(offered(L"Munich", 0), L"");
  EXPECT_EQ(offered(L"Q", 0), L"");
  // No waypoints: nothing to press.
  CKeyHints none;
  EXPECT_FALSE(none.Update({}, L"", 0)[0]);
}

}  // namespace
