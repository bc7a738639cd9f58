// The D recorder's trace memory decoded, against values worked out by hand
// from the bytes; and the trace sizes from the list entries.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/text/DayNumber.h"
#include "drivers/dolvin/link/DolvinLink.h"
#include "drivers/dolvin/trace/DolvinTrace.h"

namespace mvtest {
namespace {

// Decoded positions are in radians; dividing by this turns them into the degrees the tables below
// are written in.
constexpr double kDegree = 3.14159265358979323846 / 180.0;
// Must match the start time in the bytes of Header(), as Decode() counts each fix's seconds from
// here.
const double kStart = MakeDate(2010, 10, 28) + (3 * 3600 + 20 * 60) / 86400.0;

// A header of a 4 s trace starting 28.10.10 03:20:00, no texts, no points.
std::vector<uint8_t> Header() {
  std::vector<uint8_t> h = {0x04, 0, 4, 0, 0, 0, 10, 10, 28, 3, 20, 0, 10, 10, 28, 5, 0, 0, 0, 7};
  // Eight different security bytes, 0xA0 to 0xA7, so one read from the wrong place shows up.
  for (int i = 0; i < 8; ++i) h.push_back(uint8_t(0xA0 + i));
  for (int i = 0; i < 5; ++i) h.push_back(0);
  h.push_back(0);  // no declared point
  for (int i = 0; i < 6; ++i) h.push_back(0);
  // Space-padded columns of 12, 8, 8, 12, 12 and 6 characters. The padding must stay exact, or the
  // later texts shift; the decoder returns them without it.
  const std::string pilot = "JOHN DOE    LS 4    D-1234  GARMIN 12   81234567    101028";
  h.insert(h.end(), pilot.begin(), pilot.end());
  return h;
}

struct Fix {
  double seconds;  // after the start
  double lat, lon, pressure, gps;  // degrees and metres; NAN when absent
};

// Puts the header before the records, decodes them together and returns only the fixes. The text
// items stay in r for the caller, which should pass a fresh record.
std::vector<Fix> Decode(const std::vector<uint8_t>& records, int& rc, CEwFlightRecord& r) {
  std::vector<uint8_t> bytes = Header();
  bytes.insert(bytes.end(), records.begin(), records.end());
  rc = DecodeDolvinTrace(CDolvinBytes(bytes), r, nullptr);
  std::vector<Fix> fixes;
  for (const CEwItem& item : r.items) {
    if (!item.isFix) continue;
    const auto opt = [](double v, double scale) { return v == kEwNone ? NAN : v / scale; };
    // Times are fractions of a day, so rounding to whole seconds removes the floating-point error
    // and lets them be compared exactly. Pressure altitude is copied without a validity check, so
    // it is a number even where the position is NAN.
    fixes.push_back({std::round((item.time - kStart) * 86400.0), item.positionValid ? item.latitude / kDegree : NAN,
                     item.positionValid ? item.longitude / kDegree : NAN, item.pressureAltitude,
                     item.gpsAltitudeValid ? item.gpsAltitude : NAN});
  }
  return fixes;
}

// The size assertion leaves only this function, before an index can run past the shorter list; the
// calling test goes on.
void ExpectFixes(const std::vector<Fix>& got, const std::vector<Fix>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].seconds, want[i].seconds);
    for (auto [g, w] : {std::pair{got[i].lat, want[i].lat}, {got[i].lon, want[i].lon}, {got[i].pressure, want[i].pressure},
                        {got[i].gps, want[i].gps}}) {
      // NAN equals nothing, itself included, so an absent value needs its own check.
      if (std::isnan(w)) EXPECT_TRUE(std::isnan(g)) << g;
      else EXPECT_NEAR(g, w, 1e-9);
    }
  }
}

// A short fix takes what it does not send from earlier records. In the first case the third record
// sends only the low byte 0xC4; with the high byte 0x0B from the first, that is 3012 hundredths,
// 30.12', so 46.502 degrees. The altitude bytes 0x04 0x60 give 64 + 6 - 70 = 0 m. An event adds
// both a fix and a text.
TEST(DolvinTrace, RecordsDecodeToFixesAndTexts) {
  struct Case {
    const char* name;
    std::vector<uint8_t> records;
    int rc;
    std::vector<Fix> fixes;
    std::vector<std::string> texts;
  } cases[] = {
      // f = 0xF7: every byte sent, east. 46 deg 30.00' = 3000 (0x0BB8); 7 deg 15.00' = 1500 (0x05DC).
      // Altitudes: a=0x10, b=0x60 -> (256 + 6 - 70) x 5 = 960 m; GPS (0 x 256 + 0x55 - 70) x 5 = 75 m.
      {"a full fix, then one with only bit 0, then minutes only",
       {0xF7, 46, 0x0B, 0xB8, 7, 0x05, 0xDC, 0x10, 0x60, 0x55,  //
        0x01, 0x04, 0x60,                                       //
        0x07, 0xC4, 0xE8, 0x00, 0x01, 0x61},
       0,
       {{0, 46.5, 7.25, 960, 75}, {4, NAN, NAN, 0, NAN}, {8, 46 + (0x0B * 256 + 0xC4) / 6000.0, 7 + (0x05 * 256 + 0xE8) / 6000.0, -350, 1415}},
       {}},
      {"south and west; raw altitude 70 is 0 m",
       {0x33 | 0x40 | 0x80, 0x80 | 35, 0x17, 0x70, 146, 0x04, 0x10, 0x04, 0x60, 0x46},
       0,
       {{0, -(35 + (0x17 * 256 + 0x70) / 6000.0), -(146 + (0x04 * 256 + 0x10) / 6000.0), 0, 0}},
       {}},
      {"events: EDN without position is 10 bytes, PEV with one 16; they do not move the time",
       {0x40, 10, 10, 28, 3, 21, 0, 0x04, 0x60, 0xFF,  //
        0x70, 10, 10, 28, 3, 21, 4, 0x04, 0x60, 0x05, 46, 0x0B, 0xB8, 7, 0x05, 0xDC,  //
        0x01, 0x04, 0x60, 0x61},
       0,
       {{60, NAN, NAN, 0, NAN}, {64, 46.5, 7.25, 0, NAN}, {0, NAN, NAN, 0, NAN}},
       {"E032100EDN", "E032104PEV"}},
      {"an unknown event ends the trace with -20", {0x01, 0x04, 0x60, 0x80, 0x01, 0x04, 0x60}, -20, {{0, NAN, NAN, 0, NAN}}, {}},
      {"a record cut at the end is dropped", {0x01, 0x04, 0x60, 0xF7, 46}, 0, {{0, NAN, NAN, 0, NAN}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CEwFlightRecord r;
    int rc = 1;
    const std::vector<Fix> fixes = Decode(c.records, rc, r);
    EXPECT_EQ(rc, c.rc);
    ExpectFixes(fixes, c.fixes);
    std::vector<std::string> texts;
    for (const CEwItem& item : r.items)
      if (!item.isFix) texts.emplace_back(item.text.begin(), item.text.end());
    EXPECT_EQ(texts, c.texts);
  }
}

TEST(DolvinTrace, HeaderUtcAndEnd) {
  CEwFlightRecord r;
  int rc = 1;
  // UTC sample: recorder 04:20:00 against 03:20:10 without a date; the end record's error 4
  // (an odd first byte would be a fix).
  Decode({0x30, 10, 10, 28, 4, 20, 0, 0, 0, 0, 3, 20, 10, 0x64, 0x01, 0x04, 0x60}, rc, r);
  EXPECT_EQ(rc, 0);
  // The offset is checked after this call, in days, as UTC minus recorder time: 03:20:10 less
  // 04:20:00 is -3590 s.
  r.FinishUtcOffset();
  EXPECT_NEAR(r.utcOffset * 86400.0, -3590.0, 1e-6);
  EXPECT_EQ(r.errorCode, 4);
  EXPECT_TRUE(r.items.empty()) << "nothing after the end record";
  EXPECT_EQ(r.sampleInterval, 4);
  EXPECT_EQ(r.userNumber, 7);
  EXPECT_EQ(r.headerFlags, 4);
  EXPECT_EQ(r.pilot, L"JOHN DOE");
  EXPECT_EQ(r.gliderType, L"LS 4");
  EXPECT_EQ(r.gliderId, L"D-1234");
  EXPECT_EQ(r.pilotTexts[4], L"81234567");
  EXPECT_EQ(r.pilotTexts[5], L"101028");
  EXPECT_EQ(r.securityBytes[7], 0xA7);
  // No fix was decoded here, so this time can only come from the header.
  EXPECT_DOUBLE_EQ(r.firstFixTime, kStart);
  // A header cut short is no trace.
  EXPECT_EQ(DecodeDolvinTrace(CDolvinBytes(std::vector<uint8_t>(40, 0)), r, nullptr), -20);
}

// A page is 16384 bytes: from page 1, 16000 to page 2, 400 is 16384 + 400 - 16000 = 784. The
// wrapped case adds the ring's 131072 bytes, eight pages, and also comes to 784.
TEST(DolvinTrace, SizesFromTheListEntries) {
  const struct {
    int startPage, startAddress, endPage, endAddress;
    int64_t size;
  } cases[] = {
      {0, 0, 0, 0, 0},
      {0, 100, 0, 4196, 4096},
      {1, 16000, 2, 400, 784},
      // The ring wrapped: from page 7 round to page 0, the trace area start 100 left out.
      {7, 16000, 0, 500, (0 - 7) * 16384 + 500 - 16000 - 100 + 131072},
  };
  for (const auto& c : cases) {
    CDolvinTrace t;
    t.startPage = c.startPage, t.startAddress = c.startAddress, t.endPage = c.endPage, t.endAddress = c.endAddress;
    // The area start of 100 counts only when the trace wraps; the other sizes do not contain it.
    EXPECT_EQ(CDolvinLink::TraceSize(t, 100), c.size);
  }
  std::string frame;
  // The checksum covers the command letters but not the leading '#'.
  ASSERT_EQ(CDolvinLink::BuildCommand("RID", "", frame), 0);
  EXPECT_EQ(frame, std::string("#RID") + "5F" + "\r\n");  // 'R' ^ 'I' ^ 'D' = 0x5F
  EXPECT_EQ(CDolvinLink::BuildCommand("STP", std::string(201, '0'), frame), -14);
}

}  // namespace
}  // namespace mvtest
