/*
 * Checks the text that describes an exception and the fixed-size buffer it is built in. An
 * exception record is formatted and the whole text compared; other tests chain appends, convert
 * the result to UTF-8 and little-endian UTF-16, and fill the buffer to its limit.
 */
#include "core/thread/CrashText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::u16string Text(const CCrashText& text) { return std::u16string(text.Data(), text.Length()); }

}  // namespace

TEST(CrashText, ExceptionTextNamesTheThreadAndListsTheRecord) {
  // A null or empty thread name prints as MAIN, flags print as signed (0xFFFFFFFF gives -1) and a
  // nonzero chained address such as 0x1234 prints as 1.
  const struct {
    const char16_t* thread;
    uint32_t flags;
    uintptr_t chained;
    uint32_t parameters;
    const char16_t* expected;
  } cases[] = {
      {u"Map", 0, 0, 0,
       u"Exception in thread Map\n  code: 0xC0000005\n  flags: 0\n  chained: 0\n  address: 0x4A2B\n"},
      {nullptr, 1, 0x1234, 1,
       u"Exception in thread MAIN\n  code: 0xC0000005\n  flags: 1\n  chained: 1\n  address: 0x4A2B\n"
       u"  p: 0x1\n"},
      {u"", 0xFFFFFFFF, 0, 3,
       u"Exception in thread MAIN\n  code: 0xC0000005\n  flags: -1\n  chained: 0\n  address: 0x4A2B\n"
       u"  p1: 0x1, p2: 0xDEADBEEF\n"},
      {u"Sérial", 0, 0, 2,
       u"Exception in thread Sérial\n  code: 0xC0000005\n  flags: 0\n  chained: 0\n  address: 0x4A2B\n"
       u"  p1: 0x1, p2: 0xDEADBEEF\n"},
  };
  for (const auto& c : cases) {
    plat::ExceptionRecord record;
    record.code = 0x80000002;  // the code given to the filter wins
    record.flags = c.flags;
    record.chained = c.chained;
    record.address = 0x4A2B;
    record.numberParameters = c.parameters;
    record.information[0] = 1;
    record.information[1] = 0xDEADBEEF;
    // One parameter is listed as p, two as p1 and p2. The case with three shows that this third
    // value is left out.
    record.information[2] = 7;
    CCrashText text;
    FormatExceptionText(text, c.thread, plat::kExceptionAccessViolation, record);
    EXPECT_EQ(Text(text), c.expected);
  }
}

TEST(CrashText, NumbersAndConversions) {
  CCrashText text;
  text.AppendPadded(7, 3).Append(" ").AppendSigned(-42).Append(" ").AppendHex(0).Append(" ");
  text.AppendUnsigned(18446744073709551615ull).Append(" ").Append(u"\u00E9\U0001F600");
  EXPECT_EQ(Text(text), u"007 -42 0 18446744073709551615 \u00E9\U0001F600");
  char utf8[64];
  EXPECT_EQ(std::string(utf8, text.ToUtf8(utf8, sizeof utf8)), "007 -42 0 18446744073709551615 \xC3\xA9\xF0\x9F\x98\x80");
  unsigned char le[4];
  CCrashText two;
  two.Append(u"\u00E9A");
  // The result counts bytes, not UTF-16 units: two units give 4, the low byte of each first.
  ASSERT_EQ(two.ToUtf16Le(le, sizeof le), 4u);
  EXPECT_EQ(le[0], 0xE9);
  EXPECT_EQ(le[1], 0x00);
  EXPECT_EQ(le[2], 'A');
}

TEST(CrashText, CutsOffAtCapacity) {
  CCrashText text;
  // The last ten appends find the buffer full and must leave the length at the capacity.
  for (size_t i = 0; i < CCrashText::kCapacity + 10; ++i) text.Append("x");
  EXPECT_EQ(text.Length(), CCrashText::kCapacity);
}
