/*
 * Checks how CConverterBase reads and writes numbers and booleans under different locales. The
 * parse calls take a default and an error flag: unreadable text gives the default and sets the
 * flag, while empty text gives the default without an error. The last test sends formatted values
 * back through the parser to tie both directions together.
 */
#include <gtest/gtest.h>

#include "core/text/ConverterBase.h"
#include "core/text/NumberText.h"

namespace {

TEST(ConverterNumbers, DashesEmptyAndBlanks) {
  CConverterBase conv;
  bool error = false;
  // Text made of dashes stands for a missing value and is no error, so the default 5 is not used.
  // Blanks read as 0, unlike the empty text.
  EXPECT_EQ(conv.ParseInt(L"-", 5, &error), kNoValue);
  EXPECT_EQ(conv.ParseInt(L"---", 5, &error), kNoValue);
  EXPECT_EQ(conv.ParseDouble(L"--", 5, &error), -16384.0);
  EXPECT_EQ(conv.ParseInt(L"", 5, &error), 5);
  EXPECT_EQ(conv.ParseInt(L"  ", 5, &error), 0);
  EXPECT_FALSE(error);
  // A dash after a digit is neither a sign nor a missing value, so this is an error.
  EXPECT_EQ(conv.ParseDouble(L"5-", 1.5, &error), 1.5);
  EXPECT_TRUE(error);
}

// A caller can parse several fields with one flag and look at it once at the end; a good field
// must not hide an earlier bad one.
TEST(ConverterNumbers, ErrorFlagIsNeverCleared) {
  CConverterBase conv;
  bool error = true;
  EXPECT_EQ(conv.ParseInt(L"12", 0, &error), 12);
  EXPECT_TRUE(error);
}

TEST(ConverterNumbers, OverflowIsAnError) {
  for (uint32_t lcid : {1033u, 1031u}) {
    CConverterBase conv;
    conv.SetLocale(lcid);
    bool error = false;
    EXPECT_EQ(conv.ParseInt(L"3000000000", 7, &error), 7) << lcid;
    EXPECT_TRUE(error) << lcid;
    error = false;
    // 400 nines exceed the largest double, about 1.8e308. The result must be the default, not
    // infinity.
    EXPECT_EQ(conv.ParseDouble(std::wstring(400, L'9'), 7, &error), 7) << lcid;
    EXPECT_TRUE(error) << lcid;
  }
}

struct LocaleCase {
  uint32_t lcid;
  const wchar_t* text;
  double value;
  // When set, value is ignored: the test expects the default -1 and the error flag.
  bool bad;
};

TEST(ConverterNumbers, ParseDoubleFollowsTheLocale) {
  const LocaleCase cases[] = {
      {1033, L"12.5", 12.5, false},     {1033, L"12,5", 0, true},         {1033, L"1e3", 1000, false},
      {1031, L"12,5", 12.5, false},     {1031, L"1.234,5", 1234.5, false}, {1031, L" -0,25 ", -0.25, false},
      {1031, L"1,5e2", 150, false},     {1031, L"12,5x", 0, true},        {1031, L"abc", 0, true},
      {1036, L"1\u00A0234,5", 1234.5, false}, {1036, L"1 234,5", 1234.5, false},
      {2055, L"1'234.5", 1234.5, false}, {1049, L"3,25", 3.25, false},     {1041, L"3.25", 3.25, false},
      {0x7F, L"1", 0, true},  // a locale nobody knows
  };
  for (const auto& c : cases) {
    CConverterBase conv;
    conv.SetLocale(c.lcid);
    bool error = false;
    const double got = conv.ParseDouble(c.text, -1, &error);
    EXPECT_EQ(error, c.bad) << c.lcid << " " << testing::PrintToString(std::wstring(c.text));
    EXPECT_DOUBLE_EQ(got, c.bad ? -1 : c.value) << c.lcid << " " << testing::PrintToString(std::wstring(c.text));
  }
}

TEST(ConverterNumbers, ParseIntInOtherLocalesRoundsHalvesToEven) {
  CConverterBase conv;
  conv.SetLocale(1031);
  // 2,5 and 3,5 lie exactly between two integers and go to the even one, 2 and 4.
  EXPECT_EQ(conv.ParseInt(L"2,5", 0), 2);
  EXPECT_EQ(conv.ParseInt(L"3,5", 0), 4);
  EXPECT_EQ(conv.ParseInt(L"1.000", 0), 1000);
  EXPECT_EQ(conv.ParseInt(L"-2147483648", 0), -2147483647 - 1);
}

TEST(ConverterNumbers, FieldsOfFixedColumnTexts) {
  CConverterBase conv;
  bool error = false;
  EXPECT_EQ(conv.ParseIntField(L"AB123CD", 2, 3, &error, -1), 123);
  // A length of -1 takes the rest of the text. In the field calls the default comes last, after
  // the error flag.
  EXPECT_DOUBLE_EQ(conv.ParseDoubleField(L"xx12.5", 2, -1, &error, -1), 12.5);
  // A field that starts behind the end counts as empty: it gives the default and no error.
  EXPECT_EQ(conv.ParseIntField(L"AB", 5, 3, &error, -1), -1);
  EXPECT_FALSE(error);
}

TEST(ConverterNumbers, Bool) {
  CConverterBase conv;
  bool error = false;
  EXPECT_TRUE(conv.ParseBool(L"True", false, &error));
  EXPECT_FALSE(conv.ParseBool(L"false", true, &error));
  EXPECT_TRUE(conv.ParseBool(L"-1", false, &error));
  EXPECT_FALSE(conv.ParseBool(L"0", true, &error));
  EXPECT_TRUE(conv.ParseBool(L"", true, &error));
  EXPECT_FALSE(error);
  EXPECT_TRUE(conv.ParseBool(L"maybe", true, &error));
  EXPECT_TRUE(error);
  std::wstring out;
  conv.FormatBool(out, true);
  EXPECT_EQ(out, L"True");
  conv.FormatBool(out, false);
  EXPECT_EQ(out, L"False");
}

TEST(ConverterNumbers, FormatsInTheLocale) {
  struct Case {
    uint32_t lcid;
    double value;
    // Values are written with up to 15 significant digits and no grouping; negative zero loses its
    // sign. -16384 is written as a plain number although ParseDouble gives it for dashes.
    const wchar_t* text;
  } cases[] = {
      {1033, 12.5, L"12.5"},       {1031, 12.5, L"12,5"},         {1033, -16384, L"-16384"},
      {1033, 0.1, L"0.1"},         {1033, 1e20, L"1E+20"},        {1033, 0.00001, L"1E-05"},
      {1033, 1.0 / 3, L"0.333333333333333"},                      {1033, -0.0, L"0"},
      {1036, 123456.75, L"123456,75"},
  };
  for (const auto& c : cases) {
    CConverterBase conv;
    conv.SetLocale(c.lcid);
    std::wstring out = L"old";
    conv.FormatDouble(out, c.value);
    EXPECT_EQ(out, c.text) << c.value;
  }
  CConverterBase conv;
  std::wstring out;
  conv.FormatInt(out, -2147483647 - 1);
  EXPECT_EQ(out, L"-2147483648");
  conv.SetLocale(0x7F);
  conv.FormatInt(out, 5);
  // An unknown locale empties the text instead of leaving the number from the call before.
  EXPECT_EQ(out, L"");
}

TEST(ConverterNumbers, FormattedValuesParseBack) {
  for (uint32_t lcid : {1033u, 1031u, 1036u, 2055u}) {
    CConverterBase conv;
    conv.SetLocale(lcid);
    for (double value : {0.0, -1.25, 3.141592653589793, 1e-7, 123456789.125}) {
      std::wstring text;
      conv.FormatDouble(text, value);
      bool error = false;
      // The text holds 15 digits, so pi comes back with an error of about 3e-15, inside the
      // relative tolerance. For 0.0 the tolerance is zero and the value must be exact.
      EXPECT_NEAR(conv.ParseDouble(text, -99, &error), value, std::abs(value) * 1e-14)
          << lcid << " " << testing::PrintToString(text);
      EXPECT_FALSE(error) << lcid << " " << testing::PrintToString(text);
    }
  }
}

}  // namespace
