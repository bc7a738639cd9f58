// The Qel loader frames and answer lines, as bytes and texts.
#include <gtest/gtest.h>

#include "core/text/DayNumber.h"
#include "drivers/qel/firmware/QelFirmwareFile.h"
#include "drivers/qel/firmware/QelFrame.h"
#include "drivers/qel/text/QelSentence.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Feeds the decoder byte by byte until it returns 0 for a complete frame or a negative code for a
// refused one; bytes after that are not looked at. A result of 1 means the bytes ran out while the
// decoder still wanted more.
int Decode(const Bytes& frame, uint8_t command, uint8_t type, size_t length, Bytes& payload) {
  qel::CQelFrameDecoder decoder(command, type, length);
  for (uint8_t b : frame) {
    const int rc = decoder.Take(b);
    if (rc <= 0) {
      payload = decoder.Payload();
      return rc;
    }
  }
  return 1;
}

// A payload byte from 0xF8 up is sent as 0xF8 and its distance from 0xF8, so 0xFB becomes 0xF8
// 0x03. The single 0xFB behind the payload is sent bare and marks its end, which is why the
// payload's own must be escaped.
TEST(QelFrame, BytesFromF8UpTravelEscapedAndTheCheckIsOverTheRawBytes) {
  const Bytes payload = {0xF8, 0x41, 0xFF, 0xFB};
  const Bytes frame = qel::BuildFrame(104, 1, payload.data(), payload.size());
  // The check starts from 0xFF and takes in command, type, unescaped payload and the end mark. The
  // two 0xFB cancel out and 0xD0 remains.
  const uint8_t check = 0xFF ^ 104 ^ 1 ^ 0xF8 ^ 0x41 ^ 0xFF ^ 0xFB ^ 0xFB;
  EXPECT_EQ(frame, (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 104, 1, 0xF8, 0x00, 0x41, 0xF8, 0x07, 0xF8, 0x03, 0xFB, check, 0xFF}));
  Bytes back;
  EXPECT_EQ(Decode(frame, 104, 1, 4, back), 0);
  EXPECT_EQ(back, payload);
}

TEST(QelFrame, TheReceiverRefusesWhatDoesNotFit) {
  // A payload whose check byte comes out as 0xFF: taken as the check, not as a new frame.
  Bytes payload = {0x00, 0x00, 0x00, 0x00};
  // Chosen so that everything but the starting 0xFF cancels out: the byte is 0x93. The check is
  // sent without an escape, so the decoder must tell it from a sync byte by its position.
  payload[0] = 0xFF ^ 0xFF ^ 105 ^ 1 ^ 0xFB;
  Bytes frame = qel::BuildFrame(105, 1, payload.data(), payload.size());
  ASSERT_EQ(frame[frame.size() - 2], 0xFF);
  Bytes back;
  EXPECT_EQ(Decode(frame, 105, 1, 4, back), 0);
  const Bytes four = {1, 2, 3, 4};
  const Bytes good = qel::BuildFrame(104, 1, four.data(), 4);
  Bytes bad = good;
  bad[bad.size() - 2] ^= 1;
  Bytes other = qel::BuildFrame(103, 1, four.data(), 4);
  other.insert(other.end(), good.begin(), good.end());
  // The result -5 stands both for a wrong check and for a payload that ends too early, while one
  // that is too long gives -1. A frame with another command is no error: the decoder goes on to
  // the one it awaits.
  const struct {
    const char* name;
    Bytes bytes;
    size_t length;
    int result;
  } cases[] = {
      {"wrong check", bad, 4, -5},
      {"shorter than awaited", good, 5, -5},
      {"longer than awaited", good, 3, -1},
      {"another device type", qel::BuildFrame(104, 2, four.data(), 4), 4, -3},
      {"another command first is passed over", other, 4, 0},
      {"a flood of sync bytes", Bytes(30, 0xFF), 4, -6},
  };
  for (const auto& c : cases) EXPECT_EQ(Decode(c.bytes, 104, 1, c.length, back), c.result) << c.name;
}

TEST(QelFirmwareFile, DeviceCodesByEitherCodeFromTheLastEntry) {
  const struct {
    const char* code;
    int type;
  } cases[] = {{"VIND", 1}, {"VIBL", 1}, {"RESA", 10}, {"V8", 34}, {"V8C", 35}, {"PDRB", 73}, {"ZZZZ", 0}, {"", 0}};
  for (const auto& c : cases) {
    // Codes are four bytes filled up with zeros, without a terminator, so "V8" and "V8C" differ
    // only in the third byte. An unknown or empty code gives type 0.
    uint8_t code[4] = {};
    for (int i = 0; i < 4 && c.code[i]; ++i) code[i] = uint8_t(c.code[i]);
    EXPECT_EQ(qel::FirmwareDeviceType(code), c.type) << c.code;
  }
  // 301 is odd, so any even block size leaves a short block at the end.
  std::vector<uint8_t> image(301);
  for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t(i * 13);
  qel::SQelFirmware firmware;
  ASSERT_EQ(qel::ReadFirmware(qel::MakeFirmwareFile("FLPC", image), firmware), 0);
  EXPECT_EQ(firmware.type, 32);
  EXPECT_EQ(firmware.image, image) << "deciphered, the short last block as it was";
  // Shows that the image is not stored in plain form; the round trip above would also pass if both
  // functions merely copied it.
  EXPECT_NE(qel::MakeFirmwareFile("FLPC", image).substr(512, 8), std::string(image.begin(), image.begin() + 8));
}

TEST(QelSentence, ChecksumsFieldsAndStrippedData) {
  EXPECT_TRUE(qel::NmeaChecksumOk("$PLXVC,INFO,A*1e"));
  EXPECT_FALSE(qel::NmeaChecksumOk("$PLXVC,INFO,A*1F"));
  EXPECT_FALSE(qel::NmeaChecksumOk("$PLXVC,INFO,A"));
  EXPECT_FALSE(qel::NmeaChecksumOk("$PLXVC,INFO,A*5"));
  std::vector<std::string> f;
  // A comma inside quotes does not split, the quotes and the checksum are dropped, and the list is
  // filled up with empty fields to the eight asked for.
  qel::SplitFields("$PLXVC,LOGBOOK,A,\"a,b\",,x*00", f, 8);
  EXPECT_EQ(f, (std::vector<std::string>{"$PLXVC", "LOGBOOK", "A", "a,b", "", "x", "", ""}));
  int number = 0;
  // Skips six fields and reads the number from field 4, counted from 0. Only the last asterisk
  // starts the checksum, so the one in the data stays.
  EXPECT_EQ(qel::StripFields("$PLXVC,FLIGHT,A,F.IGC,7,9,LPLT,a*b*12", 6, 4, number), "LPLT,a*b\r\n");
  EXPECT_EQ(number, 7);
  EXPECT_EQ(qel::StripFields("$PLXVC,FLIGHT,A*12", 6, 4, number), "\r\n");
  EXPECT_EQ(number, -1);
  EXPECT_EQ(qel::StripFields("$PLXVC,FLIGHT,A,F,1,2,B", 6, 4, number), "") << "no checksum, no data";
}

TEST(QelSentence, LogbookRowsAndCardFlights) {
  qel::SQelLogbookRow row;
  EXPECT_FALSE(qel::ParseLogbookRow("$PLXVC,LOGBOOK,A,2,0,F.IGC,1.2.24,10:00:00,11:00:00*00", 1, row));
  // The row has one date, that of the take-off. A landing at 00:15:10 is earlier than 23:30:00 and
  // therefore belongs to the next day, here also the next year.
  ASSERT_TRUE(qel::ParseLogbookRow("$PLXVC,LOGBOOK,A,1,0,F.IGC,31.12.2024,23:30:00,00:15:10*00", 1, row));
  EXPECT_EQ(row.file, "F.IGC");
  EXPECT_DOUBLE_EQ(row.takeoff, MakeDate(2024, 12, 31) + MakeTime(23, 30, 0, 0));
  EXPECT_DOUBLE_EQ(row.landing, MakeDate(2025, 1, 1) + MakeTime(0, 15, 10, 0)) << "landed after midnight";
  qel::SQelIgcSummary s;
  // The fix marked V at 23:59:00 does not count. Fixes carry only a time, so the step back from
  // 23:59:30 to 00:01:00 moves the date on by one day.
  ASSERT_TRUE(qel::SummariseIgc("HFDTE311224\r\nHFPLTPILOT:Ana \r\nB2359000000000N00000000EV0000000000\r\n"
                                "B2359300000000N00000000EA0000000000\r\nB0001000000000N00000000EA0000000000\r\n",
                                s));
  EXPECT_EQ(s.pilot, "Ana");
  EXPECT_DOUBLE_EQ(s.firstFix, MakeDate(2024, 12, 31) + MakeTime(23, 59, 30, 0)) << "the first valid fix";
  EXPECT_DOUBLE_EQ(s.lastFix, MakeDate(2025, 1, 1) + MakeTime(0, 1, 0, 0));
  EXPECT_FALSE(qel::SummariseIgc("B2359300000000N00000000EA0000000000\r\n", s)) << "no date";
}

}  // namespace
