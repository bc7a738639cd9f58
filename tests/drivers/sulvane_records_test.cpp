// The XC Trainer's records and frames by hand: header and fix records of hex
// text with their checksums, the IGC lines made of them, and the binary
// waypoint, route and acknowledgement frames.
#include <gtest/gtest.h>

#include <string>

#include "drivers/sulvane/records/SulvaneRecords.h"

namespace {

using namespace sulvane;

const uint8_t* SulvaneRecordsBytes(const std::string& text) { return reinterpret_cast<const uint8_t*>(text.data()); }

std::string Joined(const std::vector<std::wstring>& lines) {
  std::string text;
  for (const std::wstring& line : lines) text += std::string(line.begin(), line.end()) + "|";
  return text;
}

// An XC Trainer of serial 0x04D2 on 28.10.10 from 14:30:05, 1500 fixes every 5 s.
const std::string kXcHeader = "Ixc1.2104D2001010281430050105DC0500003\r\n";
// A Top Navigator with lower-case hex digits, no datum flag.
const std::string kNavigatorHeader = "ITn2.00ffff000906302359590000010100052\r\n";

TEST(SulvaneRecords, HeadersGiveTheIgcHeaderLines) {
  CSulvaneHeader h;
  ASSERT_TRUE(ParseHeader(SulvaneRecordsBytes(kXcHeader), h));
  EXPECT_EQ(h.serial, 1234);
  EXPECT_EQ(h.fixes, 1500);
  EXPECT_EQ(h.interval, 5);
  EXPECT_EQ(Joined(IgcHeaderLines(h)),
            "AACT1234|HFDTE281010|HFDTM100GPSDATUM:WGS 84|HFRFWFirmwareVersion:1.21|"
            "HFFTYFRType:Aircotec XC-Trainer|");
  ASSERT_TRUE(ParseHeader(SulvaneRecordsBytes(kNavigatorHeader), h));
  EXPECT_EQ(h.serial, 65535);
  EXPECT_EQ(Joined(IgcHeaderLines(h)),
            "AACT65535|HFDTE300609|HFRFWFirmwareVersion:2.00|HFFTYFRType:Aircotec Top Navigator|")
      << "no datum line without the flag on a Top Navigator";
  // An XC Trainer has the datum line whatever its flag says.
  std::string unflagged = "Ixc1.2104D2001010281430050005DC0500002\r\n";
  ASSERT_TRUE(ParseHeader(SulvaneRecordsBytes(unflagged), h));
  EXPECT_NE(Joined(IgcHeaderLines(h)).find("HFDTM100GPSDATUM:WGS 84"), std::string::npos);
}

TEST(SulvaneRecords, RecordsWithABadChecksumOrFieldAreRefused) {
  const struct {
    const char* what;
    std::string record;
  } headers[] = {
      {"checksum digit changed", "Ixc1.2104D2001010281430050105DC0500004\r\n"},
      {"a data byte changed", "Ixc1.2104D2001010281430050105DC0600003\r\n"},
      {"month 13 (checksum fitted)", "Ixc1.2104D2001013281430050105DC0500000\r\n"},
  };
  for (const auto& c : headers) {
    CSulvaneHeader h;
    EXPECT_FALSE(ParseHeader(SulvaneRecordsBytes(c.record), h)) << c.what;
  }
  CSulvaneFix f;
  EXPECT_FALSE(ParseFix(SulvaneRecordsBytes("00000E108110EBCA02BF2001F40F\r\n"), f));
  EXPECT_FALSE(ParseFix(SulvaneRecordsBytes("00000E108110EBCA02BF2001G40E\r\n"), f)) << "no hex digit";
}

TEST(SulvaneRecords, FixesGiveBLinesAndEventsAnELineFirst) {
  CSulvaneHeader h;
  ASSERT_TRUE(ParseHeader(SulvaneRecordsBytes(kXcHeader), h));
  CSulvaneFix f;
  // 3600 s after the start, an event (0x81), 46 deg 12.345 min N (1108938 / 24000),
  // 7 deg 30 min E (180000 / 24000), 500 m.
  ASSERT_TRUE(ParseFix(SulvaneRecordsBytes("00000E108110EBCA02BF2001F40E\r\n"), f));
  EXPECT_EQ(Joined(IgcFixLines(h, f)), "E153005PEV|B1530054612345N00730000EA0050000500|");
  // Status 0x7F (a multiple of 127) is invalid; -1/24000 degree is 0.0025 min
  // south; 7 deg 22.0025 min west; -10 m.
  ASSERT_TRUE(ParseFix(SulvaneRecordsBytes("000000007ffffffffd4d5ffff600\r\n"), f));
  const std::string line = Joined(IgcFixLines(h, f));
  EXPECT_TRUE(line.rfind("B1430050000002S00722002WV-0010-0010|", 0) == 0 ||
              line.rfind("B1430050000003S00722003WV-0010-0010|", 0) == 0)
      << line;
  const struct {
    int status;
    bool valid;
  } statuses[] = {{0, false}, {1, true}, {126, true}, {127, false}, {128, true}, {254, false}, {255, true}};
  for (const auto& s : statuses) {
    f.status = s.status;
    EXPECT_EQ(f.Valid(), s.valid) << s.status;
  }
}

TEST(SulvaneRecords, WaypointFramesCarryTheCoordinateAndItsLastDigit) {
  CSulvaneWaypointRec w;
  w.name = "HOME TP";
  w.country = "ch";
  w.latitude = 2772345;  // 46 deg 12.345 min N
  w.longitude = -450000;  // 7 deg 30 min W
  w.altitude = -5;
  const std::string body = BuildWaypointFrame(w);
  ASSERT_EQ(body.size(), kWaypointBody);
  EXPECT_EQ(body.substr(0, 5), "@@WP\x81");
  EXPECT_EQ(body.substr(5, 2), std::string("\xFF\xFB", 2));
  EXPECT_EQ(body.substr(7, 13), "HOME_TP____" "__")
      << "blank, lower case and padding go out as '_'";
  EXPECT_EQ(body[20], '\0');
  // 277234 = 0x043AF2, last digit 5; -45000 = 0xFF5038, last digit 0.
  EXPECT_EQ(body.substr(21), std::string("\x50\xF2\x3A\x04\x38\x50\xFF", 7));
  const std::string frame = body + static_cast<char>(FrameXor(SulvaneRecordsBytes(body), body.size())) + "\r\n";
  CSulvaneWaypointRec back;
  int calculated = 0, received = 0;
  ASSERT_TRUE(ParseWaypointFrame(SulvaneRecordsBytes(frame), back, calculated, received));
  EXPECT_EQ(back.name, "HOME TP");
  EXPECT_EQ(back.country, "");
  EXPECT_EQ(back.latitude, 2772345);
  EXPECT_EQ(back.longitude, -450000);
  EXPECT_EQ(back.altitude, -5);
  std::string spoiled = frame;
  spoiled[10] ^= 1;
  EXPECT_FALSE(ParseWaypointFrame(SulvaneRecordsBytes(spoiled), back, calculated, received));
}

TEST(SulvaneRecords, CoordinatesSplitIntoFieldAndDigit) {
  const struct {
    int32_t value, field;
    int digit;
    int32_t back;
  } cases[] = {
      {2772345, 277234, 5, 2772345},
      {-2772345, -277234, 5, -2772345},
      {10, 1, 0, 10},
      {-10, -1, 0, -10},
      // Between 0 and -0.009 min the field has no sign left: the format reads it north.
      {-7, 0, 7, 7},
  };
  for (const auto& c : cases) {
    int32_t field = 0;
    int digit = 0;
    SplitCoordinate(c.value, field, digit);
    EXPECT_EQ(field, c.field) << c.value;
    EXPECT_EQ(digit, c.digit) << c.value;
    EXPECT_EQ(JoinCoordinate(field, digit), c.back) << c.value;
  }
}

TEST(SulvaneRecords, RouteAndAcknowledgementFrames) {
  const std::string route = BuildRouteFrame(3);
  EXPECT_EQ(route, std::string("@@RT\x03", 5));
  // 'R' ^ 'T' ^ 3 = 0x05.
  int points = 0;
  EXPECT_TRUE(ParseRouteFrame(SulvaneRecordsBytes(route + "\x05\r\n"), points));
  EXPECT_EQ(points, 3);
  EXPECT_FALSE(ParseRouteFrame(SulvaneRecordsBytes(route + "\x06\r\n"), points));
  // 'O' ^ 'K' = 0x04; only that byte is looked at.
  EXPECT_TRUE(AckGood(SulvaneRecordsBytes("@@OK\x04\r\n")));
  EXPECT_TRUE(AckGood(SulvaneRecordsBytes("##OK\x04..")));
  EXPECT_FALSE(AckGood(SulvaneRecordsBytes("@@OK\x05\r\n")));
}

}  // namespace
