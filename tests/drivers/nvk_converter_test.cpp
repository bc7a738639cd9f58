// Flight memory images to IGC text, record kind by record kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "core/io/StrmHeap.h"
#include "drivers/norvik/convert/NvkConverter.h"
#include "drivers/norvik/link/BlockCrc.h"
#include "tools/recorder-sim/norvik/NvkImageBuilder.h"

namespace {

// Feeds hand-built flight memories to the converter and compares the IGC text, the result code
// and, for refused memories, the description of the damage. The builder appends one record per
// call and Finish closes the image with its trailer; this helper converts it with a fresh
// converter and returns whatever text was written, even when the conversion fails. The tests go
// from sound records through cut and damaged memories to random bytes.
std::string Convert(const std::vector<uint8_t>& image, int* result = nullptr) {
  CStrmHeap out;
  CNvkConverter converter;
  int rc = converter.Convert(image.data(), image.size(), out);
  if (result) *result = rc;
  uint8_t* data = nullptr;
  uint32_t size = 0;
  out.GetBuffer(&data, &size);
  return std::string(reinterpret_cast<const char*>(data), out.GetSize());
}

// The converter writes this line once, ahead of the first fix and of an event waiting for that
// fix; a memory without fixes does not get it.
const std::string kConverterLine = "LQVConversion-DLL-Nov 15 2024\r\n";

// Running the CRC over the data and its CRC byte gives 0, which lets a receiver check a block in
// one pass. A single zero byte gives 0x26, so zeros count as well.
TEST(BlockCrc8, KnownValuesAndReceiverCheck) {
  const uint8_t abc[] = {'a', 'b', 'c', 0x97};
  EXPECT_EQ(BlockCrc8(abc, 3), 0x97);
  EXPECT_EQ(BlockCrc8(abc, 4), 0);
  const uint8_t zero = 0;
  EXPECT_EQ(BlockCrc8(&zero, 1), 0x26);
  EXPECT_EQ(SwapBytes32(0x11223344u), 0x44332211u);
  EXPECT_EQ(SwapBytes16(0x1122), 0x2211);
}

// The expected text is the whole output, so an extra line or a changed order fails the case too.
struct RecordCase {
  const char* what;
  std::vector<uint8_t> image;
  std::string igc;
};

std::vector<RecordCase> RecordCases() {
  std::vector<RecordCase> cases;
  // Without an origin the base is time 0 at 0 degrees north and east: 10 seconds become 000010 and
  // a longitude of -3 becomes 00000003W. Altitudes take five columns with the sign among them, so
  // -12 reads -0012.
  cases.push_back({"fix before any origin: offsets alone",
                   CNvkImageBuilder().Fix(true, 10, 5, -3, 100, -12).End().Finish(),
                   kConverterLine + "B0000100000005N00000003WA00100-0012\r\n"});
  // The origin's 46861 seconds are 13:01:01 and its longitude of 10200001 thousandths of a minute
  // is 170 degrees 00.001. The second fix adds 4 seconds and 10 thousandths: latitude -1 + 10 = 9
  // turns from south to north. V marks the invalid fix.
  cases.push_back({"two fixes after one origin are both relative to it",
                   CNvkImageBuilder()
                       .Origin(3600 * 13 + 61, -1, 600000 * 17 + 1)
                       .Fix(true, 0, 0, 0, 1, 2)
                       .Fix(false, 4, 10, 10, 3, 4)
                       .End()
                       .Finish(),
                   "L???ORIGIN1301010000001S17000001E\r\n" + kConverterLine +
                       "B1301010000001S17000001EA0000100002\r\n"
                       "B1301050000009N17000011EV0000300004\r\n"});
  cases.push_back({"serial, date and flight number make the A and HFDTE records",
                   CNvkImageBuilder().Start(3).Date(5, 11, 2023).Serial("LXNSIM").Origin(0, 0, 0).End().Finish(),
                   "ALXNSIMFLIGHT:3\r\nHFDTE051123\r\nLLXNORIGIN0000000000000N00000000E\r\n"});
  // Versions are kept in tenths, so 53 reads 5.3. The security text is cut after 22 letters.
  cases.push_back({"versions, text records and the security text",
                   CNvkImageBuilder().Versions(20, 53).Text("HFFTYFRTYPE:LX").SecurityText("ABCDEFGHIJKLMNOPQRSTUVWXYZ").End().Finish(),
                   "HFRFWFIRMWAREVERSION:5.3\r\nHFRHWHARDWAREVERSION:2.0\r\nHFFTYFRTYPE:LX\r\nGABCDEFGHIJKLMNOPQRSTUV\r\n"});
  // Each mask has two bits set and so defines two extensions: three columns each in the B record
  // from column 36, five each in the K record from column 8. The K time is 100 + 5 + 3 = 108
  // seconds, 00:01:48, and 0xFFFE is read as signed, -2.
  cases.push_back({"I and J definitions, B values and a K record at the last fix's time",
                   CNvkImageBuilder()
                       .BDefinition(0x2001)
                       .KDefinition(0x4008)
                       .Origin(100, 0, 0)
                       .Fix(true, 5, 0, 0, 0, 0)
                       .BValues({7, 12})
                       .KRecord(3, {95, 0xFFFE})
                       .End()
                       .Finish(),
                   "I023638FXA3941ENL\r\nJ020812GSP1317VAR\r\nL???ORIGIN0001400000000N00000000E\r\n" + kConverterLine +
                       "B0001450000000N00000000EA0000000000007012\r\nK00014800095-0002\r\n"});
  // An event takes the time of the fix that follows it, here 70 seconds or 00:01:10.
  cases.push_back({"an event is written before the next fix",
                   CNvkImageBuilder().Event("PEV").Fix(true, 70, 0, 0, 0, 0).End().Finish(),
                   kConverterLine + "E000110PEV\r\nB0001100000000N00000000EA0000000000\r\n"});
  // The whole block of flight details is held back until the class text arrives, so the text
  // record between them comes out first. Only the first class text is taken.
  cases.push_back({"class index 7 waits for the class text",
                   CNvkImageBuilder()
                       .FlightInfo({"JO", "ASW", "D-KA", "K", "GPS", 7, 255, 40})
                       .Text("HFX")
                       .ClassText("CLUB")
                       .ClassText("IGNORED")
                       .End()
                       .Finish(),
                   "HFX\r\nHFFXA040\r\nHFPLTPILOT:JO\r\nHFGTYGLIDERTYPE:ASW\r\nHFGIDGLIDERID:D-KA\r\n"
                   "HFDTM255GPSDATUM:UNKNOWN\r\nHFCIDCOMPETITIONID:K\r\nHFCCLCOMPETITIONCLASS:CLUB\r\nHFGPSGPS:GPS\r\n"});
  // An index past its table still shows its number in the datum line, and the block is not held
  // back as it is for class 7.
  cases.push_back({"class and datum indexes beyond their tables read UNKNOWN",
                   CNvkImageBuilder().FlightInfo({"P", "T", "I", "C", "G", 9, 150, 1}).End().Finish(),
                   "HFFXA001\r\nHFPLTPILOT:P\r\nHFGTYGLIDERTYPE:T\r\nHFGIDGLIDERID:I\r\nHFDTM150GPSDATUM:UNKNOWN\r\n"
                   "HFCIDCOMPETITIONID:C\r\nHFCCLCOMPETITIONCLASS:UNKNOWN\r\nHFGPSGPS:G\r\n"});
  // 0x80 becomes the euro sign, as in Windows code page 1252; in Latin-1 it would be a control
  // character.
  cases.push_back({"the recorder's 8-bit letters become UTF-8",
                   CNvkImageBuilder().FlightInfo({"J\xD6RG \x80", "T", "I", "C", "G", 1, 100, 1}).Text("\xE9").End().Finish(),
                   "HFFXA001\r\nHFPLTPILOT:J\xC3\x96RG \xE2\x82\xAC\r\nHFGTYGLIDERTYPE:T\r\nHFGIDGLIDERID:I\r\n"
                   "HFDTM100GPSDATUM:WGS-1984       \r\nHFCIDCOMPETITIONID:C\r\nHFCCLCOMPETITIONCLASS:15-METER\r\n"
                   "HFGPSGPS:G\r\n\xC3\xA9\r\n"});
  cases.push_back({"a known datum keeps its blanks",
                   CNvkImageBuilder().FlightInfo({"P", "T", "I", "C", "G", 1, 100, 1}).End().Finish(),
                   "HFFXA001\r\nHFPLTPILOT:P\r\nHFGTYGLIDERTYPE:T\r\nHFGIDGLIDERID:I\r\nHFDTM100GPSDATUM:WGS-1984       \r\n"
                   "HFCIDCOMPETITIONID:C\r\nHFCCLCOMPETITIONCLASS:15-METER\r\nHFGPSGPS:G\r\n"});
  // Day, month and two-digit year.
  const int decl[3] = {4, 11, 23}, flight[3] = {5, 11, 23};
  // The count written is the number of slots less two for takeoff and finish, so no slots give -2.
  // It fills both columns and the header keeps its width.
  cases.push_back({"task without points: the signed count keeps the header's 25 characters",
                   CNvkImageBuilder().Task(18 * 3600 + 30 * 60 + 5, decl, flight, 7, {}).End().Finish(),
                   "C0411231830050511230007-2\r\n"});
  // The empty slot gets no line but is still counted: three slots less two give 01. Coordinates
  // are thousandths of a minute: 690000 / 60000 is 11.5 degrees, written 01130000E, and -60001 is
  // 1 degree 00.001 south.
  cases.push_back({"task: header and the filled slots",
                   CNvkImageBuilder()
                       .Task(18 * 3600 + 30 * 60 + 5, decl, flight, 7,
                             {{1, 2880000, 690000, "TAKEOFF"}, {0, 1, 1, "EMPTY"}, {3, -60001, -1, "TP1"}})
                       .End()
                       .Finish(),
                   "C041123183005051123000701\r\nC4800000N01130000ETAKEOFF\r\nC0100001S00000001WTP1\r\n"});
  // 13:53:50 with a fix at 13:59:38, that origin again byte for byte, a new
  // one at 13:59:38 and its fix at 13:59:53: each origin is the base of the
  // fixes after it, whatever time the one before had.
  const uint32_t first = 13 * 3600 + 53 * 60 + 50, second = 13 * 3600 + 59 * 60 + 38;
  // The first fix lies 348 seconds after its origin. Origins that come later may have an earlier
  // time than the last fix, as the repeated one does; it is the fix times that must not run back.
  // The last longitude is 689993 + 4 = 689997, written 01129997E.
  cases.push_back({"an origin repeated before the next one",
                   CNvkImageBuilder()
                       .Origin(first, 2880000, 690000)
                       .Fix(true, second - first, 12, -7, 900, 950)
                       .Origin(first, 2880000, 690000)
                       .Origin(second, 2880012, 689993)
                       .Fix(true, 15, 3, 4, 905, 955)
                       .End()
                       .Finish(),
                   "L???ORIGIN1353504800000N01130000E\r\n" + kConverterLine +
                       "B1359384800012N01129993EA0090000950\r\n"
                       "L???ORIGIN1353504800000N01130000E\r\n"
                       "L???ORIGIN1359384800012N01129993E\r\n"
                       "B1359534800015N01129997EA0090500955\r\n"});
  // Numbered bytes show a lost or doubled one at the line break. The tag counts among the 20
  // bytes: the first line holds it and 19 of the body, the second the other 6.
  std::vector<uint8_t> unknownBody(25);
  for (size_t i = 0; i < unknownBody.size(); ++i) unknownBody[i] = static_cast<uint8_t>(i + 1);
  cases.push_back({"an unknown tag takes its length from the trailer, 20 bytes a line",
                   CNvkImageBuilder().Raw(0x55, unknownBody).SetTrailer(0x55, 25).End().Finish(),
                   "L???UNKNOWN550102030405060708090A0B0C0D0E0F10111213\r\nL???UNKNOWN141516171819\r\n"});
  // The first line is G0 and 31 bytes in hex, 64 columns; the other 9 bytes go on a new line with
  // G alone. Kind 99 gets no G at all.
  std::vector<uint8_t> key(40);
  for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<uint8_t>(i);
  cases.push_back({"security records break their lines after 64 columns",
                   CNvkImageBuilder().Security(13, key).Security(99, {0xAB}).End().Finish(),
                   "G0000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E\r\nG1F2021222324252627\r\n"
                   "AB\r\n"});
  return cases;
}

TEST(CNvkConverter, EveryRecordKind) {
  for (const RecordCase& c : RecordCases()) {
    int rc = -99;
    EXPECT_EQ(Convert(c.image, &rc), c.igc) << c.what;
    EXPECT_EQ(rc, 0) << c.what;
  }
}

TEST(CNvkConverter, SecurityLengthsAreBoundedByTheRecordBody) {
  // Length bytes far beyond the bodies: 130 bytes of the 131-byte body are
  // written, 64 of the 66-byte one, nothing behind them.
  const std::string igc = Convert(CNvkImageBuilder()
                                      .Security3(std::vector<uint8_t>(200, 0x33), 255)
                                      .Security(14, std::vector<uint8_t>(200, 0x44), 250)
                                      .End()
                                      .Finish());
  // Each byte prints as two equal digits. One 3 more comes from the G3 that opens the record.
  EXPECT_EQ((std::count(igc.begin(), igc.end(), '3') - 1) / 2, 130);
  EXPECT_EQ(std::count(igc.begin(), igc.end(), '4') / 2, 64);
}

TEST(CNvkConverter, ShortTruncatedAndEndlessImagesFail) {
  int rc = 0;
  // One byte less than the trailer alone, so nothing is written.
  EXPECT_EQ(Convert(std::vector<uint8_t>(255, 1), &rc), "");
  EXPECT_EQ(rc, kNvkShortImage);

  std::vector<uint8_t> cut = CNvkImageBuilder().Origin(0, 0, 0).Fix(true, 1, 0, 0, 0, 0).Finish();
  // An origin takes 13 bytes and a fix 11, so the fix covers bytes 13 to 23. With two gone it runs
  // past the memory's end, and as no whole fix came before it, the result is truncated and not cut
  // off.
  cut.erase(cut.begin() + 18, cut.begin() + 20);  // the fix loses two bytes
  Convert(cut, &rc);
  EXPECT_EQ(rc, kNvkTruncated);

  // With neither a fix nor an end record there is no flight to keep, so this is an error; the next
  // test has the same zeros after a fix.
  Convert(CNvkImageBuilder().Origin(0, 0, 0).Zeros(40).Finish(), &rc);
  EXPECT_EQ(rc, kNvkNoEnd);
}

TEST(CNvkConverter, FixesWithoutAnEndRecordConvertMarkedCutOff) {
  int rc = 0;
  const std::string igc = Convert(CNvkImageBuilder().Origin(0, 0, 0).Fix(true, 1, 0, 0, 0, 0).Zeros(40).Finish(), &rc);
  EXPECT_EQ(rc, kNvkCutOff);
  EXPECT_EQ(igc, "L???ORIGIN0000000000000N00000000E\r\n" + kConverterLine +
                     "B0000010000000N00000000EA0000000000\r\n" + kNvkCutOffRecord + "\r\n");
  // Power lost while a fix was written: the memory ends inside it.
  std::vector<uint8_t> inside =
      CNvkImageBuilder().Origin(0, 0, 0).Fix(true, 1, 0, 0, 0, 0).Fix(true, 2, 0, 0, 0, 0).Finish();
  // The second fix starts at 13 + 11 = 24; its last five bytes go, and the memory ends at byte 30
  // inside it.
  inside.erase(inside.begin() + 30, inside.begin() + 35);
  CStrmHeap out;
  CNvkConverter converter;
  EXPECT_EQ(converter.Convert(inside.data(), inside.size(), out), kNvkCutOff);
  EXPECT_EQ(out.GetSize(), igc.size()) << "the whole fix before it, then the mark";
  EXPECT_EQ(converter.Damage(), "the memory ends inside a record (record 0xBF at byte 24)");
  SampleFlightPlan lost;
  lost.powerLost = true;
  const std::string cut = Convert(BuildSampleFlight(lost), &rc);
  EXPECT_EQ(rc, kNvkCutOff);
  const std::string whole = Convert(BuildSampleFlight({}), &rc);
  EXPECT_EQ(rc, 0);
  // Counts B only at the start of a line, so a B within a name or a header is not taken for a fix.
  auto fixes = [](const std::string& text) {
    size_t n = 0;
    for (size_t at = text.find("\nB"); at != std::string::npos; at = text.find("\nB", at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(fixes(cut), 120u) << "every fix of the memory";
  EXPECT_EQ(fixes(whole), 120u);
  EXPECT_EQ(cut.substr(cut.size() - std::strlen(kNvkCutOffRecord) - 2), kNvkCutOffRecord + std::string("\r\n"));
  EXPECT_EQ(whole.find("CUT OFF"), std::string::npos);
}

// An afternoon flight at UTC+10..+13 crosses 00:00 UTC: the recorder's times
// count on past it (from an origin before midnight, or one after it counting
// from the day before); the file holds times of day.
TEST(CNvkConverter, AFlightThroughMidnightHasTimesOfDay) {
  // 86398 is 23:59:58, and 3 seconds later 86401 is written as 00:00:01, which the event before
  // that fix takes too. The second origin, 90000, becomes 01:00:00. The running seconds never go
  // back here, though the written times do.
  int rc = -1;
  const std::string igc = Convert(CNvkImageBuilder()
                                      .Origin(86398, 0, 0)
                                      .Fix(true, 0, 0, 0, 0, 0)
                                      .Event("PEV")
                                      .Fix(true, 3, 0, 0, 0, 0)
                                      .Origin(86400 + 3600, 0, 0)
                                      .Fix(true, 1, 0, 0, 0, 0)
                                      .End()
                                      .Finish(),
                                  &rc);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(igc, "L???ORIGIN2359580000000N00000000E\r\n" + kConverterLine +
                     "B2359580000000N00000000EA0000000000\r\n"
                     "E000001PEV\r\nB0000010000000N00000000EA0000000000\r\n"
                     "L???ORIGIN0100000000000N00000000E\r\n"
                     "B0100010000000N00000000EA0000000000\r\n");
}

// What the recorder never writes: the conversion stops at the record, says
// what and where, and the caller keeps nothing.
TEST(CNvkConverter, RecordsThatCannotBeTheRecordersAreRefused) {
  // Each memory is sound but for one value. The fix past the pole starts 5 thousandths of a minute
  // short of it and moves 6. In the first case of time running back, 50 + 58 = 108 follows 100 + 9
  // = 109; its byte 37 is 13 + 11 + 13, the second fix and not the earlier origin. A jump back of
  // hours is not taken for midnight, since the recorder's times count on past 86400.
  const struct {
    const char* what;
    CNvkImageBuilder image;
    const char* damage;
  } cases[] = {
      {"a text of control bytes", CNvkImageBuilder().Text("HFPLT\x01\x02"), "a text holds control bytes"},
      {"a serial of control bytes", CNvkImageBuilder().Serial("LX\x7F"), "a text holds control bytes"},
      {"month 0", CNvkImageBuilder().Date(5, 0, 2023), "the date is no date"},
      {"an origin two days on", CNvkImageBuilder().Origin(2 * 86400, 0, 0), "a time is no time of day"},
      {"an origin past the pole", CNvkImageBuilder().Origin(0, 90 * 60000 + 1, 0), "a position lies off the globe"},
      {"an origin past 180 degrees west", CNvkImageBuilder().Origin(0, 0, -180 * 60000 - 1),
       "a position lies off the globe"},
      {"a fix past the pole", CNvkImageBuilder().Origin(0, 90 * 60000 - 5, 0).Fix(true, 1, 6, 0, 0, 0),
       "a position lies off the globe"},
      {"an altitude of -20648 m", CNvkImageBuilder().Origin(0, 0, 0).Fix(true, 1, 0, 0, -20648, 0),
       "an altitude no aircraft reaches"},
      {"a fix earlier than the last",
       CNvkImageBuilder().Origin(100, 0, 0).Fix(true, 9, 0, 0, 0, 0).Origin(50, 0, 0).Fix(true, 58, 0, 0, 0, 0),
       "a time runs back (record 0xBF at byte 37)"},
      {"a fix hours earlier than the last",
       CNvkImageBuilder().Origin(40000, 0, 0).Fix(true, 0, 0, 0, 0, 0).Origin(1000, 0, 0).Fix(true, 0, 0, 0, 0, 0),
       "a time runs back (record 0xBF at byte 37)"},
  };
  for (const auto& c : cases) {
    int rc = 0;
    CStrmHeap out;
    CNvkConverter converter;
    // Copies the builder, as the case is const, and adds the end record so that its absence cannot
    // be the reason for the refusal.
    const std::vector<uint8_t> image = CNvkImageBuilder(c.image).End().Finish();
    rc = converter.Convert(image.data(), image.size(), out);
    EXPECT_EQ(rc, kNvkDamaged) << c.what;
    // Compares the beginning only: the converter adds the record and its byte after the words.
    EXPECT_EQ(converter.Damage().rfind(c.damage, 0), 0u) << c.what << ": " << converter.Damage();
  }
  // The limits themselves are the recorder's.
  int rc = -1;
  // Takes the values at the edge: the last second of the second day, the pole, 180 degrees east,
  // altitudes of -1000 and 25000 m, and the first and last printable ASCII characters.
  Convert(CNvkImageBuilder()
              .Date(31, 12, 2023)
              .Origin(2 * 86400 - 1, -90 * 60000, 180 * 60000)
              .Fix(false, 0, 0, 0, -1000, 25000)
              .Text(" ~")
              .End()
              .Finish(),
          &rc);
  EXPECT_EQ(rc, 0);
}

// The fixed seed makes a failure repeatable. Sizes run from 256, a trailer with no records, to 955
// bytes. A read outside the image shows up as a crash or under a memory checker, not in the result
// code.
TEST(CNvkConverter, RandomImagesNeverReadOutsideThemselves) {
  std::mt19937 random(4711);
  for (int i = 0; i < 3000; ++i) {
    std::vector<uint8_t> image(256 + random() % 700);
    for (uint8_t& b : image) b = static_cast<uint8_t>(random());
    int rc = 0;
    Convert(image, &rc);
    EXPECT_LE(rc, kNvkCutOff);
  }
}

TEST(CNvkConverter, SampleFlightHasEveryPart) {
  int rc = -1;
  const std::string igc = Convert(BuildSampleFlight({}), &rc);
  EXPECT_EQ(rc, 0);
  // Most parts begin with a line break, so that they match at the start of a line. EV0 is the
  // longitude's E, the V of a fix without a position and the first digit of its altitude.
  for (const char* part : {"ALXNSIMFLIGHT:1\r\nHFDTE051123\r\n", "HFPLTPILOT:JOHN DOE\r\n", "I023638FXA3941ENL\r\n",
                           "J010812GSP\r\n", "\r\nE", "\r\nK", "\r\nG0", "\r\nG1", "\r\nG3", "\r\nGABCDEF", "EV0"})
    EXPECT_NE(igc.find(part), std::string::npos) << part;
}

}  // namespace
