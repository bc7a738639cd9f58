/*
 * Checks how XML text turns into typed values and back, and how the element getters act on whole
 * documents. A table of texts drives the reading direction and a second table the writing one,
 * while a round trip joins the two for doubles. The last test loads a small document from memory
 * and reads children of its root, each with a default to fall back on. The tests share no state
 * beyond the constant table of reads.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/xml/VtxXmlDoc.h"
#include "core/xml/XmlValueText.h"

namespace {

// One read: the text, the type asked for, whether it must succeed and the value it must give. A
// double holds each 32-bit integer exactly, so one column serves the types used here; it is not
// looked at when ok is false.
struct ReadCase {
  const wchar_t* text;
  uint16_t type;
  bool ok;
  double expected;  // integer, boolean (-1/0) or double
};

// Many rows sit on the edge of a range: 255 fits VT_UI1 and 256 does not, and 2147483648 is one
// more than VT_I4 can hold. Empty text fails instead of reading as zero.
const ReadCase kReadCases[] = {
    {L"-1", CXmlVariant::VT_BOOL, true, -1},
    {L"1", CXmlVariant::VT_BOOL, true, -1},
    {L"True", CXmlVariant::VT_BOOL, true, -1},
    {L"false", CXmlVariant::VT_BOOL, true, 0},
    {L"0", CXmlVariant::VT_BOOL, true, 0},
    {L"", CXmlVariant::VT_BOOL, false, 0},
    {L"yes", CXmlVariant::VT_BOOL, false, 0},
    {L"42", CXmlVariant::VT_I4, true, 42},
    {L" -7 ", CXmlVariant::VT_I4, true, -7},
    {L"-2147483648", CXmlVariant::VT_I4, true, -2147483648.0},
    {L"2147483648", CXmlVariant::VT_I4, false, 0},
    {L"2.5", CXmlVariant::VT_I4, true, 2},  // halves go to the even neighbour
    {L"1,500", CXmlVariant::VT_I4, true, 1500},
    {L"12abc", CXmlVariant::VT_I4, false, 0},
    {L"-", CXmlVariant::VT_I4, false, 0},
    {L"", CXmlVariant::VT_I4, false, 0},
    {L"255", CXmlVariant::VT_UI1, true, 255},
    {L"256", CXmlVariant::VT_UI1, false, 0},
    {L"-1", CXmlVariant::VT_UI1, false, 0},
    {L"4294967295", CXmlVariant::VT_UI4, true, 4294967295.0},
    {L"16711680", CXmlVariant::VT_UI4, true, 16711680},
    {L"-1", CXmlVariant::VT_UI4, false, 0},
    {L"3.25", CXmlVariant::VT_R8, true, 3.25},
    {L"-.5", CXmlVariant::VT_R8, true, -0.5},
    {L"1.5E3", CXmlVariant::VT_R8, true, 1500},
    {L"+2e-2", CXmlVariant::VT_R8, true, 0.02},
    {L"1.5.2", CXmlVariant::VT_R8, false, 0},
    {L"12,5", CXmlVariant::VT_R8, true, 125},  // the comma groups digits in locale 1033
    {L"inf", CXmlVariant::VT_R8, false, 0},
    {L"1e999", CXmlVariant::VT_R8, false, 0},
    {L"", CXmlVariant::VT_R8, false, 0},
};

TEST(XmlValueText, ReadsTheLocale1033Forms) {
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(testing::Message() << "text '" << c.text << "' type " << c.type);
    // Starting as VT_I4 makes a failed read visible when it was for another type and still changed
    // the value's type.
    CXmlVariant v = CXmlVariant::FromInt(99);
    ASSERT_EQ(XmlTextToValue(c.text, c.type, v), c.ok);
    if (!c.ok) {
      EXPECT_EQ(v.vt, CXmlVariant::VT_I4) << "a failed read leaves the value alone";
      continue;
    }
    EXPECT_EQ(v.vt, c.type);
    // True is expected as -1 in intVal, not as 1. EXPECT_DOUBLE_EQ tolerates a difference of a few
    // last binary digits.
    if (c.type == CXmlVariant::VT_R8) EXPECT_DOUBLE_EQ(v.dblVal, c.expected);
    else EXPECT_EQ(v.intVal, static_cast<int64_t>(c.expected));
  }
}

TEST(XmlValueText, WritesTheLocale1033Forms) {
  // The smallest int is spelled -2147483647 - 1 because the literal 2147483648 does not fit an
  // int. 0x00FF8040 is 255 * 65536 + 128 * 256 + 64 = 16744512.
  struct {
    CXmlVariant value;
    const wchar_t* text;
  } cases[] = {
      {CXmlVariant::FromBool(true), L"-1"},
      {CXmlVariant::FromBool(false), L"0"},
      {CXmlVariant::FromInt(-2147483647 - 1), L"-2147483648"},
      {CXmlVariant::FromByte(255), L"255"},
      {CXmlVariant::FromUInt(0x00FF8040u), L"16744512"},
      {CXmlVariant::FromDouble(0.1), L"0.1"},
      {CXmlVariant::FromDouble(-12.5), L"-12.5"},
      {CXmlVariant::FromDouble(1e20), L"1E+20"},
      {CXmlVariant::FromString(L"a&b"), L"a&b"},
  };
  for (auto& c : cases) {
    std::wstring text;
    ASSERT_TRUE(XmlValueToText(c.value, text));
    EXPECT_EQ(text, c.text);
  }
  // Filled beforehand, so that the Null value has to clear the text as well as return false.
  std::wstring text = L"x";
  EXPECT_FALSE(XmlValueToText(CXmlVariant::Null(), text));
  EXPECT_TRUE(text.empty());
}

TEST(XmlValueText, DoublesReadBackToTheSameValue) {
  // 5e-324 is the smallest positive double and max the largest finite one, so both ends of the
  // exponent range are covered.
  const double values[] = {1.0 / 3.0, 47.123456789012345, -0.0001, 6378137.0, 5e-324,
                           std::numeric_limits<double>::max()};
  for (double d : values) {
    std::wstring text;
    ASSERT_TRUE(XmlValueToText(CXmlVariant::FromDouble(d), text));
    CXmlVariant back;
    ASSERT_TRUE(XmlTextToValue(text, CXmlVariant::VT_R8, back)) << text;
    // An exact comparison on purpose: a text one digit too short would still pass a tolerant one.
    EXPECT_EQ(back.dblVal, d) << text;
  }
}

// The element getters give the caller's default for a missing or empty text.
TEST(CVtxXmlDoc, ElementGettersFallBackToTheDefault) {
  CVtxXmlDoc doc;
  ASSERT_TRUE(doc.LoadFromBytes("<R><B1>-1</B1><B2>1</B2><B3>True</B3><B4>0</B4><E></E>"
                                "<I>-12</I><D>2.5</D><S>text</S><BAD>x1</BAD></R>",
                                0));
  TiXmlElement* r = doc.GetRoot();
  // Each default is the opposite of the expected result, so a getter that wrongly fell back would
  // be noticed.
  EXPECT_TRUE(doc.GetChildBool(r, L"B1", false));
  EXPECT_TRUE(doc.GetChildBool(r, L"B2", false));
  EXPECT_TRUE(doc.GetChildBool(r, L"B3", false));
  EXPECT_FALSE(doc.GetChildBool(r, L"B4", true));
  // E exists but is empty. Both defaults are tried, since a getter with a fixed answer would pass
  // one of them.
  EXPECT_TRUE(doc.GetChildBool(r, L"E", true));
  EXPECT_FALSE(doc.GetChildBool(r, L"E", false));
  EXPECT_EQ(doc.GetChildInt(r, L"I", 0), -12);
  EXPECT_EQ(doc.GetChildInt(r, L"BAD", 5), 5);
  EXPECT_EQ(doc.GetChildInt(r, L"MISSING", 6), 6);
  EXPECT_EQ(doc.GetChildInt(r, L"i", 7), 7) << "child names match exactly";
  EXPECT_DOUBLE_EQ(doc.GetChildDouble(r, L"D", 0), 2.5);
  EXPECT_EQ(doc.GetChildString(r, L"S", L"d"), L"text");
  EXPECT_EQ(doc.GetChildString(r, L"E", L"d"), L"d");
}

}  // namespace
