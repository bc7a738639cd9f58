// The IGC text of a decoded EW trace, against lines written out by hand.
#include <gtest/gtest.h>

#include <string>

#include "core/io/StrmHeap.h"
#include "core/text/DayNumber.h"
#include "drivers/ew/EwIgcWriter.h"
#include "drivers/ew/EwSerialLink.h"

namespace mvtest {
namespace {

// Builds EW flight records by hand, turns them into IGC text and compares that text in full or by
// excerpts. Fix and At make the track points, Write runs the writer into a memory stream and masks
// the one value that is not worked out here, and CEwIgcStyle selects the variant of the header.
// The remaining tests cover the averaging of the UTC offset and the reading of serial numbers.
const double kDay = MakeDate(2010, 10, 28);
constexpr double kEwIgcWriterDegree = 3.14159265358979323846 / 180.0;

// A time is the day number plus a fraction of a day, so 10:00:00 is kDay + 36000 / 86400.
double At(int h, int m, int s) { return kDay + (h * 3600 + m * 60 + s) / 86400.0; }

// The latitude's sign is passed separately because a latitude of 0.0 cannot show its hemisphere by
// comparison with zero. Passing kEwNone for gps also clears the flag that marks the GPS altitude
// as valid.
CEwItem Fix(double time, double latDeg, double lonDeg, int8_t latSign, double pressure, double gps) {
  CEwItem fix;
  fix.time = time;
  fix.positionValid = true;
  fix.latitude = latDeg * kEwIgcWriterDegree;
  fix.longitude = lonDeg * kEwIgcWriterDegree;
  fix.latitudeSign = latSign;
  fix.pressureAltitude = pressure;
  fix.gpsAltitude = gps;
  fix.gpsAltitudeValid = gps != kEwNone;
  return fix;
}

std::string Write(const CEwFlightRecord& record, const std::wstring& serial, const CEwIgcStyle& style) {
  CStrmHeap out;
  WriteEwIgc(record, serial, style, out);
  uint8_t* data = nullptr;
  uint32_t size = 0;
  out.GetBuffer(&data, &size);
  std::string text(reinterpret_cast<const char*>(data), out.GetSize());
  // The offset line's check value is the writer's own mixing: not written out here.
  const size_t at = text.find("LEWAT");
  // The two check characters follow "LEWAT" and an 11-character offset, hence position 5 + 11 =
  // 16. An empty record gives a text without this line, so the search result has to be tested
  // first.
  if (at != std::string::npos) text.replace(at + 16, 2, "xx");
  return text;
}

TEST(EwIgcWriter, BarographTraceWithDatumChange) {
  CEwFlightRecord r;
  r.pilot = L"Jane";
  r.gliderType = L"LS 4";
  r.gliderId = L"D-1234";
  r.firstFixTime = At(10, 0, 0);
  // Before the datum is named: written with 'D' and as not valid; a
  // latitude of exactly 0 keeps its southern sign.
  r.items.push_back(Fix(At(10, 0, 0), 0.0, 7.25, -1, 523, kEwNone));
  int32_t last = -1;
  // The change is timed 10:00:02, yet the expected LEWAB line carries 100004, the second of the
  // fix that follows. The datum is spelled "WGS 84" in the HFDTM line and stays "WGS84" in the
  // LEWAM line.
  r.AddDatumChange(L"WGS84", At(10, 0, 2), last);
  r.items.push_back(Fix(At(10, 0, 4), 46.5, -7.25, 1, 530, 1370));
  CEwIgcStyle style;
  style.newHeader = true;
  // The serial is split: B0417 goes into the first line after AEWA, and the leading 20513 also
  // serves as firmware and hardware version. A missing GPS altitude is written as 00000.
  EXPECT_EQ(Write(r, L"20513B0417", style),
            "AEWAB0417 20513\r\nHFDTE281010\r\n"
            "HFFXA100\r\nHFPLTPilot:Jane\r\nHFGTYGliderType:LS 4\r\nHFGIDGliderID:D-1234\r\n"
            "HFDTM100GPSDATUM:WGS 84\r\n"
            "HFRFWFirmwareVersion:20513\r\nHFRHWHardwareVersion:20513\r\nHFFTYFRType:EW Avionics,B\r\n"
            "I013637REX\r\n"
            "B1000000000000S00715000EV0052300000VD\r\n"
            "LEWAB100004CGD100\r\nLEWAMWGS84\r\n"
            "B1000044630000N00715000WA0053001370AA\r\n"
            "L   U0\r\nL   E0\r\nL   I0\r\nL   DYes\r\nL   F301299000000\r\nL   P301299000000\r\n"
            "L   SBRIXA.DLL by Skarvel\r\nLEWAT00000000000xx\r\nL   N00Y\r\nL   Oopen\r\n");
  // Without NewHeader the pilot and recorder blocks stay out.
  const std::string plain = Write(r, L"20513B0417", CEwIgcStyle());
  EXPECT_EQ(plain.find("HFPLT"), std::string::npos);
  EXPECT_EQ(plain.find("HFFTY"), std::string::npos);
  EXPECT_NE(plain.find("HFDTM100GPSDATUM:WGS 84\r\nI013637REX\r\n"), std::string::npos);
  // A record without items gives no text at all, not even a header.
  EXPECT_EQ(Write(CEwFlightRecord(), L"20513B0417", style), "");
}

TEST(EwIgcWriter, DRecorderLinesAndUtcOffset) {
  CEwFlightRecord r;
  r.firstFixTime = At(23, 30, 0);
  // The arguments are recorder time, then UTC, so this sample gives an offset of -3600 s.
  // FinishUtcOffset has to run before the record is written, as it forms the average that is
  // applied to the times.
  r.AddUtcSample(At(23, 30, 0), At(22, 30, 0));
  r.FinishUtcOffset();
  r.items.push_back(Fix(At(23, 30, 0), 46.5, 7.25, 1, 100, 120));
  r.headerFlags = 4 | 8;
  // The tab and the tilde each come out as '#', giving "C1 EW#D#" below.
  r.headerTexts[1] = L"EW\tD~";
  // The mask names points 0 to 2. Point 2 lacks a longitude, so its bit is dropped and the
  // expected line is LEWAK03, not 07.
  r.pointMask = 0x07;
  r.points[0] = {L"START", 46.5 * kEwIgcWriterDegree, 7.25 * kEwIgcWriterDegree};
  r.points[1] = {L"TP1", 47.0 * kEwIgcWriterDegree, 8.0 * kEwIgcWriterDegree};
  r.points[2] = {L"GONE", 47.0 * kEwIgcWriterDegree, kEwNone};  // no longitude: not declared
  r.points[5] = {L"FINISH", 46.5 * kEwIgcWriterDegree, 7.25 * kEwIgcWriterDegree};
  r.pilotTexts[3] = L"GPS16";
  r.pilotTexts[5] = L"101028";
  // Gives 0A, 1A and so on up to 7A, which the G line prints as one run of hex digits.
  for (int i = 0; i < 8; ++i) r.securityBytes[i] = static_cast<uint8_t>(0x10 * i + 0x0A);
  CEwIgcStyle style;
  style.dRecorder = true;
  const std::string igc = Write(r, L"0417", style);
  EXPECT_EQ(igc.rfind("AEWA0417\r\nHFDTE281010\r\n", 0), 0u) << igc;
  EXPECT_EQ(igc.find("HFRFW"), std::string::npos);
  EXPECT_NE(igc.find("\r\nHFFTYFRType:EW Avionics,D\r\nHFGPSReceiverTypeSerial:GPS16,\r\n"), std::string::npos);
  EXPECT_NE(igc.find("\r\nLEWAK03\r\nC000000000000281010000100\r\n"), std::string::npos) << igc;
  EXPECT_NE(igc.find("TAKEOFF (not defined)\r\nC4630000N00715000ESTART\r\nC4700000N00800000ETP1\r\n"),
            std::string::npos);
  EXPECT_NE(igc.find("ETP1\r\nC4630000N00715000EFINISH\r\nC0000000N00000000ELANDING (not defined)\r\n"),
            std::string::npos);
  // The fix at 23:30 recorder time is 22:30 UTC.
  EXPECT_NE(igc.find("\r\nB2230004630000N00715000EA0010000120AN\r\n"), std::string::npos);
  EXPECT_NE(igc.find("\r\nL   DNo\r\n"), std::string::npos);
  EXPECT_NE(igc.find("\r\nL   SDOLVIN.DLL by Skarvel\r\nL   C1 EW#D#\r\nLEWAT-0000003600xx\r\nL   N00N\r\nL   Oclosed\r\n"
                     "G0A1A2A3A4A5A6A7A\r\n"),
            std::string::npos)
      << igc;
}

// A damaged listing's UTC lines far apart (offsets of +-2e9 s): their
// differences pass 32 bits, and the average is still the true one.
TEST(EwIgcWriter, UtcOffsetsFarApartAverageWithoutOverflow) {
  CEwFlightRecord r;
  const double far = 2e9 / 86400.0;  // days
  r.AddUtcSample(At(10, 0, 0), At(10, 0, 0) - far);
  // One sample at -2e9 s and three at +2e9 s lie 4e9 s apart, beyond the 2147483647 a signed
  // 32-bit value holds. Their mean is 4e9 / 4 = 1e9 s.
  for (int i = 0; i < 3; ++i) r.AddUtcSample(At(10, 0, 0), At(10, 0, 0) + far);
  r.FinishUtcOffset();
  EXPECT_NEAR(r.utcOffset * 86400.0, (-2e9 + 3 * 2e9) / 4, 1.0);
}

TEST(EwIgcWriter, SerialNumbersAndModelLetters) {
  // The number is a base chosen by the letter in front of the last four characters, plus those
  // four digits: B0417 gives 2000 + 417. Upper and lower case both count. No letter, the letter X
  // or a non-digit among the four gives 0. The ten-character serials here show their own letter in
  // the type, even 12345A12x4 whose number is 0, while the shorter ones give B.
  const struct {
    const wchar_t* serial;
    uint16_t number;
    const wchar_t* type;
  } cases[] = {
      {L"B0417", 2417, L"EW Avionics,B"},      {L"0417", 0, L"EW Avionics,B"},
      {L"X0417", 0, L"EW Avionics,B"},         {L"12345c0417", 6417, L"EW Avionics,C"},
      {L"a9999", 9999, L"EW Avionics,B"},      {L"77777D0001", 9001, L"EW Avionics,D"},
      {L"f0010", 5010, L"EW Avionics,B"},      {L"12345A12x4", 0, L"EW Avionics,A"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EwSerialNumber(c.serial), c.number) << std::wstring(c.serial).size();
    EXPECT_EQ(EwBarographType(c.serial), c.type);
  }
}

}  // namespace
}  // namespace mvtest
