// The support functions of the text-line recorder drivers: fields, widths,
// the timed read and the flush on a pseudo-terminal, progress and cancel, and
// the record number of a flight key.
#include <gtest/gtest.h>
#include <unistd.h>

#include "core/io/StrmHeap.h"
#include "drivers/framework/port/DrvPort.h"
#include "drivers/framework/text/LinkProgress.h"
#include "drivers/framework/text/TextDeviceFlight.h"
#include "drivers/framework/text/TextFields.h"
#include "drivers/framework/text/TextPortIo.h"
#include "platform/os/thread/sync.h"
#include "tests/drivers/support/pty_pair.h"
#include "tests/support/temp_device_root.h"

namespace mvtest {
namespace {

// Fields count from 1, so 0 finds none. Blanks are removed in front but kept behind, as in "x ".
// An empty field between two separators is found as an empty text, which differs from no field at
// all.
TEST(TextFields, GetFieldTakesTheNthFieldWithoutLeadingBlanks) {
  struct Case {
    const char* text;
    char separator;
    int n;
    const char* expected;  // nullptr: none
  } cases[] = {
      {"a,b,c", ',', 3, "c"},
      {"a,b,c", ',', 4, nullptr},
      {" x |y", '|', 1, "x "},
      {" x |y", '|', 2, "y"},
      {"a,b,", ',', 3, nullptr},  // a trailing empty field does not count
      {"a,,c", ',', 2, ""},
      {"", ',', 1, nullptr},
      {"a,b", ',', 0, nullptr},
      {"$PFLAC,A,SER,  123*4F", ',', 4, "123*4F"},
  };
  for (const Case& c : cases) {
    const auto field = GetField(c.text, c.separator, 30, c.n);
    SCOPED_TRACE(std::string(c.text) + " #" + std::to_string(c.n));
    if (!c.expected) {
      EXPECT_FALSE(field.has_value());
    } else {
      ASSERT_TRUE(field.has_value());
      EXPECT_EQ(*field, c.expected);
    }
  }
}

// The size limits what is stored, not what is skipped: of the 40 characters 30 are kept, and the
// other 10 must not turn up as the start of the next field.
TEST(TextFields, SplitFieldKeepsSizeCharactersAndStepsOverTheWholeField) {
  const std::string longField(40, 'L');
  const std::string text = longField + "|next";
  std::string field;
  std::string_view rest = SplitField(text, '|', field, 30);
  EXPECT_EQ(field, std::string(30, 'L'));
  EXPECT_EQ(rest, "next");
  rest = SplitField(rest, '|', field, 30);
  EXPECT_EQ(field, "next");
  EXPECT_TRUE(rest.empty());
  // The field still holds "next" from the call before, so the empty result shows that it is
  // cleared even when there is nothing to split.
  rest = SplitField(rest, '|', field, 30);  // no text: an empty field
  EXPECT_EQ(field, "");
}

// A text that is too long loses its end in both functions. PadLeft too keeps "ABCDE" of "ABCDEFG",
// not the last five characters.
TEST(TextFields, PadFitsTextsToAWidth) {
  EXPECT_EQ(PadRight("AB", ' ', 5), "AB   ");
  EXPECT_EQ(PadLeft("AB", '0', 5), "000AB");
  EXPECT_EQ(PadRight("ABCDEFG", ' ', 5), "ABCDE");
  EXPECT_EQ(PadLeft("ABCDEFG", '0', 5), "ABCDE");
  EXPECT_EQ(PadRight("ABCDE", ' ', 5), "ABCDE");
  EXPECT_EQ(PadLeft("", '-', 3), "---");
  EXPECT_EQ(PadRight(std::wstring_view(L"\xE9"), L'.', 3), L"\xE9..");
  EXPECT_EQ(PadLeft(std::wstring_view(L"WXYZ"), L' ', 2), L"WX");
}

// Returns the star's position, here 19 because 19 characters stand before it, and drops everything
// from there, the second star included. Without a star the text is left alone and npos comes back.
TEST(TextFields, CutChecksumEndsTheTextAtItsFirstStar) {
  std::string answer = "$PFLAC,A,SER,DD1234*5A*";
  EXPECT_EQ(CutChecksum(answer), 19u);
  EXPECT_EQ(answer, "$PFLAC,A,SER,DD1234");
  std::string plain = "$PFLAP,A";
  EXPECT_EQ(CutChecksum(plain), std::string::npos);
  EXPECT_EQ(plain, "$PFLAP,A");
}

TEST(TextFields, DeleteAllRecordsDestroysEveryRecord) {
  // Static because a local class cannot use an ordinary local variable of the function around it.
  static int alive = 0;
  struct Rec {
    Rec() { ++alive; }
    virtual ~Rec() { --alive; }
  };
  std::vector<std::unique_ptr<Rec>> list;
  for (int i = 0; i < 3; ++i) list.push_back(std::make_unique<Rec>());
  // A list may hold empty entries, and deleting has to get past them.
  list.push_back(nullptr);
  DeleteAllRecords(list);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(alive, 0);
}

// Reading stops at the first character that is no digit. A key without leading digits gives 0, and
// a number too large for an int is held at 2147483647.
TEST(TextDeviceFlight, TheFlightKeyIsTheRecordNumberOfItsLeadingDigits) {
  const std::pair<const wchar_t*, int> cases[] = {
      {L"12abc", 12}, {L"", 0}, {L"abc", 0}, {L"7", 7}, {L"99999999999999", 2147483647}};
  for (const auto& [flid, number] : cases) EXPECT_EQ(FlightRecordNumber(flid), number) << number;
}

class LinkUnderTest : public CLinkProgress {};

TEST(CLinkProgress, ForwardsCappedProgressAndNotesACancel) {
  LinkUnderTest link;
  EXPECT_EQ(link.Progress(50, 0), 0);  // no callback
  // Static so that the lambda can use them without a capture.
  static int seen[3];
  static int answer = 0;
  link.SetProgress([](int p, int c, int c2) {
    seen[0] = p, seen[1] = c, seen[2] = c2;
    return answer;
  });
  // The 250 reaches the callback as 100, and the code 2001 arrives in both remaining arguments.
  EXPECT_EQ(link.Progress(250, 2001), 0);
  EXPECT_EQ(seen[0], 100);
  EXPECT_EQ(seen[1], 2001);
  EXPECT_EQ(seen[2], 2001);
  link.ProgressPercent(1, 3);
  EXPECT_EQ(seen[0], 33);
  EXPECT_EQ(seen[1], 0);
  // A total of 0 counts as finished, 100 percent, and so avoids a division by zero.
  link.ProgressPercent(5, 0);
  EXPECT_EQ(seen[0], 100);
  EXPECT_FALSE(link.Cancelled());
  answer = kDrvCancelled;
  // The callback's answer is returned and also remembered: the link stays cancelled until
  // ClearCancel.
  EXPECT_EQ(link.ProgressPercent(1, 2), kDrvCancelled);
  EXPECT_TRUE(link.Cancelled());
  link.ClearCancel();
  EXPECT_FALSE(link.Cancelled());
}

TEST(TextDeviceFlight, TheBodyHandsTheRecordNumberToTheLinkAndPassesItsResult) {
  CStrmHeap out;
  // Starts at -1, which no key here yields, so a reader that was not called would show.
  int asked = -1;
  auto read = [&](int record, CStrm&) {
    asked = record;
    return record == 3 ? -20 : 0;
  };
  EXPECT_EQ(ReadTextDeviceFlight(L"3", out, read), -20);
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(ReadTextDeviceFlight(L"12abc", out, read), 0);
  EXPECT_EQ(asked, 12);
}

class TextPortIoTest : public TempDeviceRoot {
 protected:
  // The port name has to be mapped to the pseudo-terminal before it is opened. A failed ASSERT
  // here keeps the test body from running. The port is declared after the terminal pair and so is
  // destroyed before it.
  void SetUp() override {
    TempDeviceRoot::SetUp();
    ASSERT_GE(m_pty.Master(), 0);
    ASSERT_TRUE(m_pty.MapAs(L"COM5"));
    ASSERT_EQ(m_port.Open(L"COM5:19200"), 0);
  }
  void Send(const std::string& bytes) {
    ASSERT_EQ(write(m_pty.Master(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  PtyPair m_pty;
  CDrvPort m_port;
};

// Six bytes are sent: the first read takes four and the second gets the two left, a short count
// that is still a success. Asking for 0 bytes has its own result, kReadTimedNoRead, so it cannot
// be taken for a silent line.
TEST_F(TextPortIoTest, ReadTimedTakesWhatComesUpToTheCount) {
  Send("ABCDEF");
  char buf[8] = {};
  uint32_t got = 0;
  EXPECT_EQ(ReadTimed(m_port, buf, 4, got, 5000), 0);
  EXPECT_EQ(std::string(buf, got), "ABCD");
  EXPECT_EQ(ReadTimed(m_port, buf, 4, got, 5000), 0);  // the rest, then a short count
  EXPECT_EQ(std::string(buf, got), "EF");
  EXPECT_EQ(ReadTimed(m_port, buf, 4, got, 30), 0);  // a silent line is no error
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(ReadTimed(m_port, buf, 0, got, 30), kReadTimedNoRead);
}

TEST_F(TextPortIoTest, ReadTimedWaitsOnlyAThirdOfTheTimeOutAfterTheFirstByte) {
  Send("A");
  char buf[2];
  uint32_t got = 0;
  // The limit of 5000 ms below lies between the two possible waits, 2000 and 6000, which leaves a
  // slow machine 3 s of room. The unsigned difference stays right when the tick count wraps.
  const uint32_t start = plat::GetTickCount();
  EXPECT_EQ(ReadTimed(m_port, buf, 2, got, 6000), 0);
  EXPECT_EQ(got, 1u);
  // A third is 2000 ms; the whole time-out would be 6000.
  EXPECT_LT(plat::GetTickCount() - start, 5000u);
}

// With the other end closed the result is negative, unlike the 0 of a silent line, so a driver can
// tell the two apart. The flush reports the same loss as false.
TEST_F(TextPortIoTest, ReadTimedPassesALostLineUp) {
  m_pty.CloseMaster();
  char buf[2];
  uint32_t got = 0;
  EXPECT_LT(ReadTimed(m_port, buf, 2, got, 5000), 0);
  EXPECT_EQ(got, 0u);
  EXPECT_FALSE(FlushInput(m_port));
}

TEST_F(TextPortIoTest, FlushInputDrainsAQuietLine) {
  Send(std::string(350, 'x'));
  // The bytes are in the line once the port sees the first of them.
  uint32_t got = 0;
  char first;
  ASSERT_EQ(m_port.Read(&first, 1, &got, 5000), 0);
  ASSERT_EQ(got, 1u);
  // One of the 350 bytes has been read, so 349 are left to drain. The short read afterwards has to
  // find none of them.
  EXPECT_TRUE(FlushInput(m_port));
  char buf[4];
  EXPECT_EQ(ReadTimed(m_port, buf, 1, got, 30), 0);
  EXPECT_EQ(got, 0u);
}

// The sum covers the characters between the dollar sign and the star: 0x41 xor 0x42 is 0x03, sent
// as two hexadecimal digits with a leading zero. Without a port the result is -8.
TEST_F(TextPortIoTest, SendNmeaSentenceAddsTheXorOfTheBody) {
  EXPECT_EQ(SendNmeaSentence(&m_port, "AB"), 0);
  EXPECT_EQ(m_pty.ReadMaster(2000), "$AB*03\r\n");
  EXPECT_EQ(SendNmeaSentence(&m_port, "PFLX0,COLIBRI"), 0);
  EXPECT_EQ(m_pty.ReadMaster(2000), "$PFLX0,COLIBRI*4E\r\n");
  EXPECT_EQ(SendNmeaSentence(nullptr, "AB"), -8);
}

}  // namespace
}  // namespace mvtest
