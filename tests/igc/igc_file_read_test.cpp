// A flight file read from the device folder line by line: the values of a
// hand-written file come back exactly, and any file gives the fixes the same
// bytes give when read from memory, whatever falls on the reader's blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "core/text/DayNumber.h"
#include "igc/FlightInfo.h"
#include "igc/IgcFix.h"
#include "igc/IgcFlight.h"
#include "tests/support/temp_device_root.h"

namespace {

class IgcFileRead : public mvtest::TempDeviceRoot {
 protected:
  void SetUp() override {
    TempDeviceRoot::SetUp();
    info.Unlock(ITF_LOCK_EXCLUSIVE);
    flight.Unlock(ITF_LOCK_EXCLUSIVE);
  }
  int ReadFile(const std::string& bytes, uint64_t maxSize = kIgcMaxFileSize) {
    MakeHostFile("flight.igc", bytes);
    int reserved = 0;
    return flight.ReadTaskFromFile(L"\\flight.igc", reserved, maxSize);
  }

  CFlightInfo info;
  CIgcFlight flight{&info, nullptr};
};

// Every value the flight keeps of its fixes, one line a fix.
std::string Describe(CIgcFlight& flight) {
  std::string text = "malformed " + std::to_string(flight.GetMalformedCount()) + "\n";
  char line[256];
  for (int i = 0; i < flight.GetFixCount(); ++i) {
    const CIgcFix& f = *flight.GetFix(i);
    std::snprintf(line, sizeof line, "%.17g %.17g %.17g %g %g %d %d %d %u %g %g %g\n", f.time, f.latitude,
                  f.longitude, double(f.pressureAltitude), double(f.gnssAltitude), f.valid, f.enl, f.fxa, f.flags,
                  double(f.groundSpeed), double(f.vario), double(f.track));
    text += line;
  }
  return text;
}

std::string FromMemory(const std::string& bytes) {
  CFlightInfo info;
  CIgcFlight flight(&info, nullptr);
  info.Unlock(ITF_LOCK_EXCLUSIVE);
  flight.Unlock(ITF_LOCK_EXCLUSIVE);
  flight.ReadFromBuffer(bytes.data(), bytes.size());
  return Describe(flight);
}

double Radians(int degrees, double minutes) { return (degrees + minutes / 60.0) * M_PI / 180.0; }

// A B record of 41 characters with ENL and vario extensions, varied by n.
std::string Record(int n) {
  char text[64];
  std::snprintf(text, sizeof text, "B%02d%02d%02d%02d%05dN%03d%05dEA%05d%05d%03d%03d\r\n", 10 + n / 3600 % 10,
                n / 60 % 60, n % 60, 45 + n % 3, n * 7 % 60000, 7 + n % 5, n * 13 % 60000, 1000 + n % 900,
                1050 + n % 900, n % 1000, n % 17);
  return text;
}

const char* const kHeader = "AXXXABC\r\nHFDTE150623\r\nI023638ENL3941VAR\r\n";

}  // namespace

TEST_F(IgcFileRead, HandWrittenFileComesBackExactly) {
  const std::string text =
      "AXXXABC\r\n"
      "HFDTE311223\r\n"
      "B2359584630500S01403250WA0152008848\r\n"
      "B12\r\n"                                     // too short: skipped
      "B000002X630600N00000001EA0000100002\r\n"    // a letter in the time: skipped
      "B0000024630600N00000001EA9999900002\r\n"
      "B0000118959999S17959999WV0000100002\n"      // a bare line feed, no validity
      "B0000150000000N00000000EA0000100002";       // no line end at all
  ASSERT_EQ(ReadFile(text), 1);
  struct Expected {
    double latitude, longitude, seconds;  // seconds from 31 Dec 2023 00:00 UTC
    float pressure, gnss;
    bool valid;
  };
  const Expected expected[] = {
      {-Radians(46, 30.5), -Radians(14, 3.25), 86398, 1520, 8848, true},
      {Radians(46, 30.6), Radians(0, 0.001), 86402, 99999, 2, true},
      {-Radians(89, 59.999), -Radians(179, 59.999), 86411, 1, 2, false},
      {0, 0, 86415, 1, 2, true},
  };
  ASSERT_EQ(flight.GetFixCount(), 4);
  EXPECT_EQ(flight.GetMalformedCount(), 2);
  const double day = MakeDate(2023, 12, 31);
  for (int i = 0; i < 4; ++i) {
    const CIgcFix& f = *flight.GetFix(i);
    const Expected& e = expected[i];
    EXPECT_NEAR(f.latitude, e.latitude, 1e-12) << i;
    EXPECT_NEAR(f.longitude, e.longitude, 1e-12) << i;
    EXPECT_NEAR((f.time - day) * 86400.0, e.seconds, 1e-6) << i << ": past midnight is the next day";
    EXPECT_EQ(f.pressureAltitude, e.pressure) << i;
    EXPECT_EQ(f.gnssAltitude, e.gnss) << i;
    EXPECT_EQ(f.valid, e.valid) << i;
  }
  EXPECT_EQ(flight.GetFixes().capacity(), 6u) << "room for each B record, the skipped ones too, no more";
}

// Every place a line end can fall on the reader's blocks, a carriage return
// and its line feed in two blocks among them.
TEST_F(IgcFileRead, BlockBoundariesCutNoRecord) {
  std::string records;
  for (int n = 0; n < 1900; ++n) records += Record(n);
  for (int pad = 0; pad < 43; ++pad) {
    const std::string text = kHeader + std::string("HFPLTPILOT:") + std::string(size_t(pad), 'x') + "\r\n" + records;
    ASSERT_EQ(ReadFile(text), 1) << pad;
    ASSERT_EQ(flight.GetFixCount(), 1900) << pad;
    ASSERT_EQ(Describe(flight), FromMemory(text)) << pad;
    EXPECT_EQ(flight.GetFixes().capacity(), 1900u) << pad;
  }
}

TEST_F(IgcFileRead, OddFilesReadAsFromMemory) {
  std::string utf16 = "\xFF\xFE";
  for (char c : std::string(kHeader) + Record(1) + Record(2)) utf16 += std::string{c, '\0'};
  const struct {
    const char* name;
    std::string text;
    int fixes;
  } cases[] = {
      {"UTF-8 mark", "\xEF\xBB\xBF" + std::string(kHeader) + Record(1) + Record(2), 2},
      {"text ends at a zero byte", kHeader + Record(1) + std::string(1, '\0') + Record(2), 1},
      {"a line above the longest read", kHeader + Record(1) + std::string(1100000, 'L') + "\r\n" + Record(2), 2},
      {"UTF-16", utf16, 2},
      {"lines with blanks around", std::string(kHeader) + "  " + Record(1) + "\t" + Record(2), 2},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(ReadFile(c.text), 1) << c.name;
    EXPECT_EQ(flight.GetFixCount(), c.fixes) << c.name;
    EXPECT_EQ(Describe(flight), FromMemory(c.text)) << c.name;
  }
}

TEST_F(IgcFileRead, FileAboveTheLimitChangesNothing) {
  const std::string text = kHeader + Record(1) + Record(2);
  ASSERT_EQ(ReadFile(text), 1);
  EXPECT_EQ(ReadFile(text + Record(3), text.size()), 0);
  EXPECT_EQ(flight.GetFixCount(), 2);
}
