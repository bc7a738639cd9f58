// The Brixa library against the barograph simulator serving a real flight:
// the download must give back the source flight's fixes to the listing's
// resolution, and hostile answers must end in errors with no file written.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "platform/os/thread/sync.h"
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

// What the recorder answers wrong, and what the library must make of it: an
// error and no file, or a download that still holds the source flight.
TEST_F(BrixaLibrary, HostileAnswersEndInErrorsWithoutAFile) {
  struct Case {
    const char* name;
    CBrixaSimulator::Options options;
    int open, list, download;
    const char* log;
  };
  auto with = [](auto change) {
    CBrixaSimulator::Options o;
    change(o);
    return o;
  };
  const Case cases[] = {
      {"silent", with([](auto& o) { o.silent = true; }), -3, 0, 0, "Cannot display main menu"},
      {"listing cut short", with([](auto& o) { o.cutListingAfter = 400; }), 0, 0, -20, "Trace read, result = -20"},
      {"bad XMODEM sums: the serial comes from the listing", with([](auto& o) { o.badBlocks = true; }), 0, 0, 0,
       "Invalid sequence or checksum, seq = 1"},
      {"no serial record: the serial comes from the listing", with([](auto& o) { o.noSerialRecord = true; }), 0, 0,
       0, "XModem Trace read, result = -20"},
      {"a line of 5000 bytes in the listing", with([](auto& o) { o.insertLine = std::string(5000, 'Z') + "\r\n"; }),
       0, 0, 0, "DEVICE->PC: ZZZZ"},
      {"a garbled trace table", with([](auto& o) { o.tableRows = "1 xx-10-10 02:14:58\r\n\x01\xff 3 -- ::\r\n"; }),
       0, 0, -1001, "number of traces: 0"},
      // Last: the simulator closes the line.
      {"line pulled mid-listing", with([](auto& o) { o.hangupAfter = 300; }), 0, 0, -20, "Trace read, result = -20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetLineTimeout(1500);
    ASSERT_EQ(Connect({SourceTrace()}, c.options), c.open);
    if (c.open == 0) {
      std::string list;
      EXPECT_EQ(m_driver->Answer("DevReadFlightList", list), c.list);
      EXPECT_EQ(Download(0, "A.IGC"), c.download);
      std::string info;
      m_driver->Answer("DevInfo", info);
      if (c.download == 0) EXPECT_EQ(info, "dev=EW-A/B/C\r\nsn=20513B0417");
    }
    EXPECT_NE(Log().find(c.log), std::string::npos) << Log().substr(0, 20000);
    EXPECT_EQ(FlightFiles(), c.open == 0 && c.download == 0 ? 1u : 0u);
    m_driver.reset();
    m_sim.reset();
    if (c.options.hangupAfter >= 0) m_pty.ReleaseMaster();  // the simulator closed it
    std::filesystem::remove_all(Host("SDMMC/Flights"));
    std::filesystem::create_directories(Host("SDMMC/Flights"));
  }
}

TEST_F(BrixaLibrary, CancelAndWrongIdsLeaveTheLinkWorking) {
  ASSERT_EQ(Connect({SourceTrace(), SourceTrace()}), 0);
  EXPECT_EQ(Download(7, "X.IGC"), -1001);
  EXPECT_EQ(Download(-1, "X.IGC"), -1001);
  ProgressLog::Reset();
  ProgressLog::cancelCode = 0;
  ProgressLog::cancelPercent = 30;
  EXPECT_EQ(Download(1, "B.IGC"), -11);
  EXPECT_EQ(FlightFiles(), 0u);
  ProgressLog::Reset();
  EXPECT_EQ(Download(0, "A.IGC"), 0) << Log();
  EXPECT_EQ(FlightFiles(), 1u);
  // The same trace again is answered from what was read.
  const int listings = m_sim->Listings();
  EXPECT_EQ(Download(0, "A2.IGC"), 0);
  EXPECT_EQ(m_sim->Listings(), listings);
  EXPECT_EQ(ReadHostFile("SDMMC/Flights/A2.IGC"), ReadHostFile("SDMMC/Flights/A.IGC"));
}

TEST_F(BrixaLibrary, DeletesEveryTraceAndSwitchesOff) {
  ASSERT_EQ(Connect({SourceTrace(), SourceTrace()}), 0);
  std::string list;
  ASSERT_EQ(m_driver->Answer("DevReadFlightList", list), 0);
  EXPECT_EQ(m_driver->Get<int (*)(int)>("DevGetCaps")(2000), 1);
  std::string answer;
  int needed = 0;
  EXPECT_EQ(m_driver->ReadFlight("del_all_flights", 256, answer, needed), 0);
  for (int i = 0; i < 250 && m_sim->Traces() > 0; ++i) plat::Sleep(20);
  EXPECT_EQ(m_sim->Traces(), 0);
  EXPECT_EQ(m_driver->Get<LoadedDriver::IntFn>("DevShutDown")(), 0);
  for (int i = 0; i < 250 && !m_sim->SwitchedOff(); ++i) plat::Sleep(20);
  EXPECT_TRUE(m_sim->SwitchedOff());
}

}  // namespace
}  // namespace mvtest
