/*
 * Pins down the key=value list format in both directions: text parsed into ordered pairs and
 * looked up by key, then pairs set one by one, written out and parsed again.
 */
#include "core/lists/KeyValueList.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyValueList, ParsesPairsSeparatedBySemicolonsAndLines) {
  CKeyValueList list(L"alpha = one ; beta=\r\ngamma");
  ASSERT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.GetKey(0), L"alpha");
  EXPECT_EQ(list.GetValue(0), L"one");
  EXPECT_EQ(list.GetKey(1), L"beta");
  EXPECT_EQ(list.GetValue(1), L"");
  EXPECT_EQ(list.GetKey(2), L"gamma");
  EXPECT_EQ(list.GetKey(3), L"");
  EXPECT_EQ(list.Get(L"ALPHA", L"none"), L"one");
  EXPECT_EQ(list.Get(L"delta", L"none"), L"none");
  list.Parse(L"k=1;K=2;x=a=b");
  // The key occurs twice when case is ignored, and lookup returns the first, 1.
  EXPECT_EQ(list.Get(L"k", L""), L"1");
  // A pair splits at its first equals sign, so the value keeps the second.
  EXPECT_EQ(list.Get(L"x", L""), L"a=b");
}

TEST(KeyValueList, FormatsAndReadsBackValuesWithSeparators) {
  CKeyValueList list;
  list.Set(L"intf", L"COM1:");
  list.Set(L"param", L"19200");
  EXPECT_EQ(list.Format(false), L"intf=COM1:;param=19200");
  EXPECT_EQ(list.Format(true), L"intf=COM1:\r\nparam=19200");
  // Replaces the value set under param, so the count stays 2.
  list.Set(L"PARAM", L"9600");
  EXPECT_EQ(list.GetCount(), 2);
  list.Set(L"filter", L"a;b \"c\"");
  list.Set(L"note", L"two\nlines");
  for (bool multiLine : {false, true}) {
    CKeyValueList back(list.Format(multiLine).c_str());
    ASSERT_EQ(back.GetCount(), 4);
    EXPECT_EQ(back.Get(L"param", L""), L"9600");
    EXPECT_EQ(back.Get(L"filter", L""), L"a;b \"c\"");
    EXPECT_EQ(back.Get(L"note", L""), L"two\nlines");
  }
  list.Clear();
  EXPECT_EQ(list.Format(true), L"");
}

}  // namespace
