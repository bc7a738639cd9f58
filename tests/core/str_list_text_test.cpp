/*
 * Checks how CStrList turns bytes and UTF-16 units into lines and saves them again, and how
 * LooksLikeBinary tells noise from text. The file tests put exact bytes under a temporary device
 * root, load them and compare the lines, the encoding flags and the saved bytes. The reader test
 * pulls single lines from an open file or a caller's buffer until ReadLine returns false.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/text/ConverterBase.h"
#include "core/text/LooksBinary.h"
#include "core/lists/StrList.h"
#include "platform/os/text/text.h"
#include "tests/support/temp_device_root.h"

namespace {

using StrListTextTestFields = std::vector<std::wstring>;

StrListTextTestFields StrListTextTestItems(const CStrList& list) {
  StrListTextTestFields out;
  for (int i = 0; i < list.GetSize(); ++i) out.push_back(list.GetAt(i));
  return out;
}

TEST(StrListLines, SplitAtLineFeedsWithOrWithoutCarriageReturns) {
  // A line feed ends a line and takes one carriage return directly before it along, so "x\r\r\ny"
  // keeps one return after x. A final line feed adds no empty item, and a lone return at the end
  // stays in its line.
  struct {
    std::string bytes;
    StrListTextTestFields lines;
  } cases[] = {
      {"a\n\nb", {L"a", L"", L"b"}},
      {"a\r\n\r\nb\r\n", {L"a", L"", L"b"}},
      {"a\n", {L"a"}},
      {"a\r", {L"a\r"}},
      {"x\r\r\ny", {L"x\r", L"y"}},
      {std::string("one\ntwo\0three", 13), {L"one", L"two"}},
      {"", {}},
      {"caf\xC3\xA9\n\xF0\x9F\x98\x80", {L"caf\u00e9", L"\U0001F600"}},
  };
  for (const auto& c : cases) {
    CStrList list;
    list.SetLocale(1033);
    // The sixth case passes all 13 bytes, yet the load stops at the NUL after "two".
    list.LoadTextA(c.bytes.data(), true, static_cast<int>(c.bytes.size()));
    EXPECT_EQ(StrListTextTestItems(list), c.lines) << c.bytes;
  }
  CStrList list;
  list.LoadTextA("zero\nterminated", true);
  EXPECT_EQ(StrListTextTestItems(list), (StrListTextTestFields{L"zero", L"terminated"}));
  // False keeps the two lines already there, so the list grows to three.
  list.LoadTextA("more", false);
  EXPECT_EQ(list.GetSize(), 3);
}

TEST(StrListLines, EightBitTextThatIsNotUtf8UsesTheLocaleCodePage) {
  CStrList western;
  western.SetLocale(1033);
  // E9 opens a three-byte UTF-8 sequence that is never completed, so the byte is read in the code
  // page of locale 1033 instead.
  western.LoadTextA("caf\xE9", true);
  EXPECT_EQ(western.GetAt(0), L"caf\u00e9");
  CStrList russian;
  russian.SetLocale(1049);
  russian.LoadTextA("\xCF\xF0\xE8", true);
  EXPECT_EQ(russian.GetAt(0), L"\u041f\u0440\u0438");
}

TEST(StrListLines, Utf16UnitsInBothByteOrders) {
  const char16_t le[] = u"ab\r\n\U0001F600\nc";
  CStrList list;
  list.LoadTextW(le, true);
  EXPECT_EQ(StrListTextTestItems(list), (StrListTextTestFields{L"ab", L"\U0001F600", L"c"}));
  std::u16string swapped;
  // Swapping turns 0x0078 into 0x7800; the cast drops the bits that the shift pushes beyond 16.
  for (char16_t u : std::u16string(u"x\r\ny")) swapped += static_cast<char16_t>((u << 8) | (u >> 8));
  list.LoadTextW(swapped.data(), true, static_cast<int>(swapped.size()), true);
  EXPECT_EQ(StrListTextTestItems(list), (StrListTextTestFields{L"x", L"y"}));
}

class StrListFileTest : public mvtest::TempDeviceRoot {};

// One file to load: name is both the file stem and the trace label, and the three flags are what
// the list must report after loading.
struct EncodingCase {
  const char* name;
  std::string bytes;
  bool unicode;
  bool bom;
  bool bigEndian;
  std::string savedBack;  // empty: the same bytes
};

TEST_F(StrListFileTest, LoadsEveryEncodingAndSavesBackInIt) {
  const StrListTextTestFields lines = {L"Fl\u00fcge", L"zweite"};
  // The UTF-16 strings state their length because they contain NULs: 15 units make 30 bytes, and a
  // mark adds 2. The literals are split after a mark because the F that follows would be read as
  // another hex digit. Text that was UTF-8 with a mark or in a code page is saved as UTF-8 without
  // a mark.
  const EncodingCase cases[] = {
      {"utf8", "Fl\xC3\xBCge\r\nzweite\r\n", false, false, false, ""},
      {"utf8-bom", "\xEF\xBB\xBF" "Fl\xC3\xBCge\r\nzweite\r\n", false, false, false, "Fl\xC3\xBCge\r\nzweite\r\n"},
      {"utf16le-bom", std::string("\xFF\xFE" "F\0l\0\xFC\0g\0e\0\r\0\n\0z\0w\0e\0i\0t\0e\0\r\0\n\0", 32), true, true,
       false, ""},
      {"utf16be-bom", std::string("\xFE\xFF\0F\0l\0\xFC\0g\0e\0\r\0\n\0z\0w\0e\0i\0t\0e\0\r\0\n", 32), true, true,
       true, ""},
      {"utf16le", std::string("F\0l\0\xFC\0g\0e\0\r\0\n\0z\0w\0e\0i\0t\0e\0\r\0\n\0", 30), true, false, false, ""},
      {"ansi", "Fl\xFCge\r\nzweite\r\n", false, false, false, "Fl\xC3\xBCge\r\nzweite\r\n"},
  };
  for (const EncodingCase& c : cases) {
    SCOPED_TRACE(c.name);
    MakeHostFile(std::string(c.name) + ".txt", c.bytes);
    CStrList list;
    list.SetLocale(1033);
    // Starting from true shows that loading an 8-bit file clears the flag.
    list.SetUnicode(true);
    ASSERT_TRUE(list.LoadFromFile(plat::Utf8ToWide(std::string("\\") + c.name + ".TXT")));
    EXPECT_EQ(StrListTextTestItems(list), lines);
    EXPECT_EQ(list.GetUnicode(), c.unicode);
    EXPECT_EQ(list.GetWriteBom(), c.bom);
    EXPECT_EQ(list.GetBigEndian(), c.bigEndian);
    ASSERT_TRUE(list.SaveToFile(plat::Utf8ToWide(std::string("\\") + c.name + ".out")));
    EXPECT_EQ(ReadHostFile(std::string(c.name) + ".out"), c.savedBack.empty() ? c.bytes : c.savedBack);
  }
}

TEST_F(StrListFileTest, ShortFilesLimitsAndMissingFiles) {
  // Three little-endian units without a mark are enough for the load to recognise UTF-16.
  MakeHostFile("six.txt", std::string("A\0B\0C\0", 6));
  MakeHostFile("empty.txt", "");
  MakeHostFile("big.txt", std::string(100, 'x'));
  CStrList list;
  ASSERT_TRUE(list.LoadFromFile(L"\\six.txt"));
  EXPECT_EQ(StrListTextTestItems(list), (StrListTextTestFields{L"ABC"}));
  EXPECT_TRUE(list.GetUnicode());
  ASSERT_TRUE(list.LoadFromFile(L"\\empty.txt"));
  EXPECT_EQ(list.GetSize(), 0);
  // The limit is inclusive: 100 bytes fail at 99 and load at 100.
  EXPECT_FALSE(list.LoadFromFile(L"\\big.txt", 99));
  EXPECT_TRUE(list.LoadFromFile(L"\\big.txt", 100));
  EXPECT_FALSE(list.LoadFromFile(L"\\none.txt"));
  EXPECT_FALSE(list.SaveToFile(L"\\no folder\\x.txt"));
  list.RemoveAll();
  list.Add(L"line");
  // The second argument is written as it stands, so it brings its own line end; the item gets CR
  // LF added.
  ASSERT_TRUE(list.SaveToFile(L"\\prefixed.txt", L"# head\r\n"));
  EXPECT_EQ(ReadHostFile("prefixed.txt"), "# head\r\nline\r\n");
  EXPECT_EQ(list.GetText(L">", L"\n"), L">line\n");
}

TEST_F(StrListFileTest, LineReaderWalksAMappedFileOrABuffer) {
  MakeHostFile("r.txt", "\xEF\xBB\xBFone\r\ntwo\n\nfour");
  CConverterBase converter;
  CStrList reader;
  std::wstring line;
  ASSERT_TRUE(reader.OpenFile(L"\\R.TXT", true));
  EXPECT_EQ(reader.GetReadPos(), 3u);
  // Counting leaves the position alone: the next read still returns the first line.
  EXPECT_EQ(reader.CountRemainingLines(), 4);
  ASSERT_TRUE(reader.ReadLine(converter, line));
  EXPECT_EQ(line, L"one");
  // A position taken between two lines can be restored even after the end was reached, and the
  // next read then gives "two" again.
  size_t mark = reader.GetReadPos();
  StrListTextTestFields rest;
  while (reader.ReadLine(converter, line)) rest.push_back(line);
  EXPECT_EQ(rest, (StrListTextTestFields{L"two", L"", L"four"}));
  EXPECT_EQ(reader.GetReadPercent(), 100);
  EXPECT_EQ(reader.CountRemainingLines(), 0);
  ASSERT_TRUE(reader.SetReadPos(mark));
  ASSERT_TRUE(reader.ReadLine(converter, line));
  EXPECT_EQ(line, L"two");
  EXPECT_FALSE(reader.SetReadPos(1000));
  EXPECT_TRUE(reader.CloseRead());
  EXPECT_FALSE(reader.CloseRead());
  EXPECT_FALSE(reader.ReadLine(converter, line));

  MakeHostFile("empty.txt", "");
  ASSERT_TRUE(reader.OpenFile(L"\\empty.txt", true));
  EXPECT_FALSE(reader.ReadLine(converter, line));
  EXPECT_EQ(reader.GetReadPercent(), 0);
  EXPECT_FALSE(reader.OpenFile(L"\\missing.txt", true));

  const char utf16[] = "\xFE\xFF\0a\0\n\0b";
  ASSERT_TRUE(reader.OpenBuffer(utf16, 8));
  StrListTextTestFields lines;
  while (reader.ReadLine(converter, line)) lines.push_back(line);
  EXPECT_EQ(lines, (StrListTextTestFields{L"a", L"b"}));
  const char tail[] = "x\n";
  ASSERT_TRUE(reader.OpenBuffer(tail, 2));
  // The count exceeds the reads by one here: the empty rest after the last line feed is counted,
  // but ReadLine does not return it.
  EXPECT_EQ(reader.CountRemainingLines(), 2);
  ASSERT_TRUE(reader.ReadLine(converter, line));
  EXPECT_FALSE(reader.ReadLine(converter, line));
}

}  // namespace

// What the text formats' readers refuse as no text: random bytes or a zip
// renamed, never a real text with its tabs, form feeds, an end-of-file mark,
// a little padding or UTF-16 units.
TEST(LooksLikeBinary, RandomBytesAreNoTextButTextsOddBytesAre) {
  std::mt19937 random(5);
  std::string noise(100000, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  std::string text;
  while (text.size() < 100000) text += "\"Dürnten\",DUE,CH,4717.500N,00850.300E,500m,1,,,,\"\tFL\f\"\r\n";
  // The 150 NULs are about 2.4 percent of the 6151 bytes.
  const std::string padded = text.substr(0, 6000) + std::string(150, '\0') + "\x1A";
  // Six of these 14 bytes are NUL, a far larger share than in the padded text, and it must still
  // pass as text.
  const std::string utf16 = std::string("\xFF\xFE", 2) + std::string("N\0a\0m\0e\0\r\0\n\0", 12);
  const struct {
    const char* what;
    std::string bytes;
    bool binary;
  } cases[] = {
      {"random bytes", noise, true},
      {"a zip archive under a text name", std::string("PK\x03\x04", 4) + noise.substr(0, 5000), true},
      {"a text with tabs, form feeds and Latin-1", text, false},
      {"a text padded with NULs and ended by 1A", padded, false},
      {"UTF-16 with its mark", utf16, false},
      {"empty", "", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LooksLikeBinary(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()), c.binary) << c.what;
}
