/*
 * Tests the way from fixes to B records, first by formatting single records and then by writing a
 * whole flight to a stream. The flight is read from text and written back, so the output can be
 * compared byte for byte with the input. A stream that refuses after a set number of writes shows
 * what a failure leaves behind.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/geo/Geodesy.h"
#include "core/geo/UnitConverter.h"
#include "core/io/StrmHeap.h"
#include "core/text/DayNumber.h"
#include "igc/IgcRecordFormat.h"
#include "tests/igc/support/igc_text.h"

namespace {

// Gives radians. South and west need the minus outside the call: Deg(-46, 30.5) would add the
// minutes the wrong way and give about -45.49 degrees.
double Deg(int degrees, double minutes) { return (degrees + minutes / 60) * geo::kDegToRad; }

// Takes the first writes, then refuses.
class CRefusingStrm : public CStrmHeap {
 public:
  explicit CRefusingStrm(int accepted) : m_accepted(accepted) {}
  uint32_t Write(const void* buffer, uint32_t length, uint32_t* count) override {
    // With m_accepted at 1, the first call passes and leaves 0, and the second is refused.
    if (m_accepted-- <= 0) {
      *count = 0;
      return STRM_IO_ERROR;
    }
    return CStrmHeap::Write(buffer, length, count);
  }

 private:
  int m_accepted;
};

}  // namespace

TEST(IgcBRecordFormat, Records) {
  CUnitConverter units;
  const double t = MakeTime(10, 15, 30, 0);
  // Minutes of 59.9996 round to 60.000 and carry, giving 47 degrees 00.000. A height of -12.7 is
  // cut to -0012, and -16384 is written as zeros. Latitude 91 is still written out, but the
  // function returns false.
  struct Case {
    double lat, lon, pressure, gnss;
    bool valid;
    const wchar_t* expected;
    bool sound;
  } cases[] = {
      {-Deg(46, 30.5), Deg(14, 3.25), 1520, 1587, true, L"B1015304630500S01403250EA0152001587", true},
      {0, 0, -12.7, -16384, false, L"B1015300000000N00000000EV-001200000", true},
      {Deg(46, 59.9996), -Deg(7, 0), 0, 0, true, L"B1015304700000N00700000WA0000000000", true},
      {-16384, -16384, 500, 500, true, L"B1015300000000N00000000EA0050000500", true},
      {Deg(91, 0), 0, 0, 0, true, L"B1015309100000N00000000EA0000000000", false},
  };
  for (const Case& c : cases) {
    std::wstring out;
    // Longitude goes in before latitude, the reverse of the order in Case.
    EXPECT_EQ(FormatIgcBRecord(out, units, c.valid, t, c.lon, c.lat, c.pressure, c.gnss, L'N', L'E', L""), c.sound)
        << c.expected;
    EXPECT_EQ(out, c.expected);
  }
}

TEST(IgcWriteFixes, WritesTheFixesBack) {
  const std::string records = mvtest::Lines({"B1015304630500S01403250EA0152001587", "B1015314630500S01403250EV0152101588",
                                             "B2359594630500S01403250EA0152201589"});
  mvtest::IgcText t;
  t.Read(mvtest::Lines({"HFDTE150623", "I013638FXA"}) + records);
  CUnitConverter units;
  CStrmHeap out;
  ASSERT_TRUE(t.flight.WriteFixes(out, units));
  uint8_t* data;
  uint32_t size;
  out.GetBuffer(&data, &size);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), records) << "without the extension";

  CRefusingStrm refusing(1);
  EXPECT_FALSE(t.flight.WriteFixes(refusing, units));
  // One record is 35 characters plus CRLF, 37 bytes, and goes out in a single write.
  EXPECT_EQ(refusing.GetSize(), 37u) << "what was written before stays";
}
