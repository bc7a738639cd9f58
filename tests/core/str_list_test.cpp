/*
 * Checks a string list in its three roles: splitting and joining delimited text, keeping sorted
 * entries with a rule for duplicates, and carrying an object beside each string. The first
 * constructor argument decides the order: true keeps entries as added, false sorts them. Most
 * checks copy the list into a plain vector and compare it whole, so order and count are tested
 * together.
 */
#include "core/lists/StrList.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/os/text/text.h"

namespace {

std::vector<std::wstring> StrListTestItems(const CStrList& list) {
  std::vector<std::wstring> out;
  for (int i = 0; i < list.GetSize(); ++i) out.push_back(list.GetAt(i));
  return out;
}

using StrListTestFields = std::vector<std::wstring>;

struct SplitCase {
  wchar_t quote;
  wchar_t separator;
  bool keepSpaces;
  const wchar_t* text;
  StrListTestFields fields;
};

TEST(StrListDelimited, SplitsQuotedAndPlainFieldsInBothSpaceModes) {
  // Without keepSpaces a blank ends a field just as the separator does; with it, blanks inside a
  // field stay and those around it are trimmed, but line breaks still split. A leading separator
  // yields an empty field, a trailing one does not. Inside quotes a doubled quote stands for one.
  const SplitCase cases[] = {
      {L'"', L',', false, L"a, b ,c", {L"a", L"b", L"c"}},
      {L'"', L',', false, L"a b", {L"a", L"b"}},
      {L'"', L',', false, L"a,,b", {L"a", L"", L"b"}},
      {L'"', L',', false, L"a,", {L"a"}},
      {L'"', L',', false, L",a", {L"", L"a"}},
      {L'"', L',', false, L"  ", {}},
      {L'"', L',', true, L"New York, Paris", {L"New York", L"Paris"}},
      {L'"', L',', true, L"x\r\ny", {L"x", L"y"}},
      {L'"', L',', true, L"a,  \"q, r\",b", {L"a", L"q, r", L"b"}},
      {L'\'', L',', false, L"'a,''b''',c", {L"a,'b'", L"c"}},
      {L'\'', L',', false, L"'abc", {L"abc"}},
      {L'\'', L',', false, L"'a'b", {L"a", L"b"}},
      {L'"', L';', false, L"\"\";x", {L"", L"x"}},
      {L'"', L';', true, L" a b ;c", {L"a b", L"c"}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(plat::WideToUtf8(c.text));
    CStrList list(true, kDupAccept, c.quote, c.separator, true);
    // Must vanish: without a size hint, SetDelimitedText replaces the old content.
    list.Add(L"stale");
    EXPECT_EQ(list.SetDelimitedText(c.text, c.keepSpaces), int(c.fields.size()));
    EXPECT_EQ(StrListTestItems(list), c.fields);
  }
}

TEST(StrListDelimited, SizeHintOverwritesFromTheStartAndKeepsTheRest) {
  CStrList list;
  list.SetDelimitedText(L"1,2,3,4", false);
  // The hint 3 keeps the list from being cleared. Two fields overwrite the first two entries, "3"
  // and "4" remain, and the result counts the parsed fields, not the list.
  EXPECT_EQ(list.SetDelimitedText(L"a,b", false, 3), 2);
  EXPECT_EQ(StrListTestItems(list), (StrListTestFields{L"a", L"b", L"3", L"4"}));
}

TEST(StrListDelimited, JoinsQuotingOnlyWhereNeeded) {
  // A single empty item is written as a pair of quotes so that it differs from an empty list,
  // while an empty item between others needs none. With keepSpaces a blank needs no quotes, but a
  // tab still does.
  struct {
    wchar_t quote;
    bool onlyWhenNeeded;
    bool keepSpaces;
    StrListTestFields items;
    const wchar_t* joined;
  } cases[] = {
      {L'\'', true, false, {L"a b", L"c"}, L"'a b',c"},
      {L'\'', true, true, {L"a b", L"c"}, L"a b,c"},
      {L'"', true, false, {L""}, L"\"\""},
      {L'"', true, false, {}, L""},
      {L'"', true, false, {L"say \"hi\"", L"x,y"}, L"\"say \"\"hi\"\"\",\"x,y\""},
      {L'"', true, true, {L"tab\there"}, L"\"tab\there\""},
      {L'"', false, false, {L"a", L""}, L"\"a\",\"\""},
      {L'"', true, false, {L"a", L"", L"b"}, L"a,,b"},
  };
  for (const auto& c : cases) {
    CStrList list(true, kDupAccept, c.quote, L',', c.onlyWhenNeeded);
    for (const auto& s : c.items) list.Add(s);
    std::wstring joined = list.GetDelimitedText(c.keepSpaces);
    EXPECT_EQ(joined, c.joined);
    // Splitting with the same quote, separator and space mode must give back the original items.
    CStrList back(true, kDupAccept, c.quote, L',', true);
    back.SetDelimitedText(joined, c.keepSpaces);
    EXPECT_EQ(StrListTestItems(back), c.items.empty() ? StrListTestFields{} : c.items) << plat::WideToUtf8(joined);
  }
  CStrList list;
  list.SetDelimitedText(L"a,b", false);
  EXPECT_EQ(list.GetDelimitedText(false, L" | "), L"a | b");
}

TEST(StrListSorted, DuplicateModesDecideWhatIsAdded) {
  CStrList ignore(false, kDupIgnore);
  ignore.Add(L"b");
  ignore.Add(L"a");
  // The duplicate is not added; the result is the index of the existing entry.
  EXPECT_EQ(ignore.Add(L"b"), 1);
  EXPECT_EQ(StrListTestItems(ignore), (StrListTestFields{L"a", L"b"}));

  CStrList accept(false, kDupAccept);
  for (const wchar_t* s : {L"c", L"a", L"b", L"a", L"B"}) accept.Add(s);
  // Order goes by character code, so the capital "B" comes before "a".
  EXPECT_EQ(StrListTestItems(accept), (StrListTestFields{L"B", L"a", L"a", L"b", L"c"}));
  int index = -1;
  EXPECT_TRUE(accept.Find(L"a", index));
  EXPECT_EQ(index, 1);
  EXPECT_FALSE(accept.Find(L"bb", index));
  // On a miss, index receives the place where the text would be inserted: "bb" belongs between "b"
  // at 3 and "c" at 4.
  EXPECT_EQ(index, 4);
  EXPECT_EQ(accept.FindNoCase(L"b"), 0);
  EXPECT_EQ(accept.FindNoCase(L"z"), -1);

  CStrList counts(false, kDupRefuse);
  counts.AddCount(L"x");
  counts.AddCount(L"y");
  EXPECT_EQ(counts.AddCount(L"x"), 0);
  EXPECT_EQ(counts.GetCountAt(0), 2);
  EXPECT_EQ(counts.GetCountAt(1), 1);
  CStrList unsorted;
  index = 7;
  EXPECT_FALSE(unsorted.Find(L"x", index));
  // An unsorted list refuses the search and leaves index untouched; AddCount likewise returns -1.
  EXPECT_EQ(index, 7);
  EXPECT_EQ(unsorted.AddCount(L"x"), -1);
}

class CountedObject : public CListObject {
 public:
  // The counter is only pointed to, so it must outlive the object.
  explicit CountedObject(int* deaths) : m_deaths(deaths) {}
  ~CountedObject() override { ++*m_deaths; }

 private:
  int* m_deaths;
};

TEST(StrListObjects, MechanicalOperationsKeepObjectsBesideTheirStrings) {
  int deaths = 0;
  CStrList list;
  list.SetOwnsObjects(true);
  auto* one = new CountedObject(&deaths);
  auto* two = new CountedObject(&deaths);
  list.Add(L"one", one);
  list.Add(L"two", two);
  // Two empty entries go in before index 1, so "two" and its object move together from 1 to 3.
  list.InsertEmpty(1, 2);
  EXPECT_EQ(StrListTestItems(list), (StrListTestFields{L"one", L"", L"", L"two"}));
  EXPECT_EQ(list.GetObject(3), two);
  list.RemoveAt(1, 2);
  EXPECT_EQ(list.GetObject(1), two);
  // The list has two entries here; writing to index 4 fills the gap with empty ones and makes
  // five.
  list.SetAtGrow(4, L"five");
  EXPECT_EQ(list.GetSize(), 5);
  EXPECT_EQ(list.GetAtOrEmpty(4), L"five");
  EXPECT_EQ(list.GetAtOrEmpty(4, 4), L"");
  EXPECT_EQ(list.GetAtOrEmpty(-1), L"");
  list.MakeUpperAt(0);
  // An index past the end is ignored.
  list.MakeUpperAt(9);
  EXPECT_EQ(list.GetAt(0), L"ONE");

  CStrList copy;
  copy.CopyFrom(list);
  // The copy holds the same pointer, not a clone of the object.
  EXPECT_EQ(copy.GetObject(1), two);
  EXPECT_EQ(copy.Append(list), 5);
  EXPECT_EQ(copy.GetSize(), 10);
  EXPECT_TRUE(copy.EnableObjects(false));
  EXPECT_EQ(copy.GetObject(1), nullptr);

  list.RemoveAll();
  // Each object died exactly once, so the copy, which shared the pointers, did not delete them
  // when its objects were switched off.
  EXPECT_EQ(deaths, 2);
}

}  // namespace
