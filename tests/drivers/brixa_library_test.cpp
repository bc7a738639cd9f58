// The Brixa library against the barograph simulator serving a real flight:
// the download must give back the source flight's fixes to the listing's
// resolution, and hostile answers must end in errors with no file written.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "tests/drivers/support/brixa_library.h"

namespace mvtest {
namespace {

// The listing prints hundredths of a minute: the source's thousandths
// rounded half away from zero.
int32_t ToHundredths(int32_t thousandths) {
  const int32_t magnitude = (std::abs(thousandths) + 5) / 10 * 10;
  return thousandths < 0 ? -magnitude : magnitude;
}

TEST_F(BrixaLibrary, ListsAndDownloadsTheSourceFlight) {
  ASSERT_EQ(Connect({SourceTrace()}), 0);
  std::string list;
  ASSERT_EQ(m_driver->Answer("DevReadFlightList", list), 0) << Log();
  // Recorder time, an hour ahead of UTC: 01:14:58 to 05:39:55 UTC.
  EXPECT_EQ(list, "flid,file,date,tkf,lnd,plt,aircraft\r\n0,0ASE1V51.igc,28.10.10,02:14:58,06:39:55,,\r\n");
  std::string info;
  EXPECT_EQ(m_driver->Answer("DevInfo", info), 0);
  EXPECT_EQ(info, "dev=EW-A/B/C\r\nsn=20513B0417");
  ASSERT_EQ(Download(0, "A.IGC"), 0) << Log();
  const std::string igc = ReadHostFile("SDMMC/Flights/A.IGC");
  CSourceFlight back;
  std::string error;
  ASSERT_TRUE(ParseSourceFlight(igc, back, error)) << error;
  ASSERT_EQ(back.fixes.size(), m_source.fixes.size());
  for (size_t i = 0; i < m_source.fixes.size(); ++i) {
    const CSourceFix &b = back.fixes[i], &s = m_source.fixes[i];
    ASSERT_EQ(b.time, s.time) << i;
    ASSERT_EQ(b.latitude, ToHundredths(s.latitude)) << i;
    ASSERT_EQ(b.longitude, ToHundredths(s.longitude)) << i;
    ASSERT_EQ(b.pressureAltitude, s.pressureAltitude) << i;
    ASSERT_EQ(b.gnssAltitude, s.gnssAltitude) << i;
    ASSERT_TRUE(b.valid) << i;
  }
  EXPECT_EQ(igc.rfind("AEWAB0417 20513\r\nHFDTE281010\r\nHFDTM100GPSDATUM:WGS 84\r\nI013637REX\r\n", 0), 0u) << igc;
  EXPECT_NE(igc.find("\r\nB0114583600030S14620710EA0009900137AA\r\n"), std::string::npos);
  EXPECT_NE(igc.find("\r\nLEWAT-0000003600"), std::string::npos) << "the recorder runs an hour ahead";
  EXPECT_NE(igc.find("\r\nL   N00Y\r\nL   Oopen\r\n"), std::string::npos);
  EXPECT_TRUE(igc.size() > 20 && igc.compare(igc.size() - 19, 19, "G5A3C9E01B7D24F68\r\n") == 0);
}

}  // namespace
}  // namespace mvtest
