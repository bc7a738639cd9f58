// The Dolvin library against the D recorder simulator serving a real flight:
// the download must give back the source flight's fixes to the trace's
// resolution, the declaration must come back as sent, and hostile answers
// must end in errors with no file written.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/os/thread/sync.h"
#include "tests/drivers/support/dolvin_library.h"

namespace mvtest {
namespace {

// The trace keeps hundredths of a minute and 5 m steps.
int32_t DolvinLibraryToHundredths(int32_t thousandths) {
  const int32_t magnitude = (std::abs(thousandths) + 5) / 10 * 10;
  return thousandths < 0 ? -magnitude : magnitude;
}
int ToFiveMetres(int metres) { return static_cast<int>(std::lround(metres / 5.0)) * 5; }

TEST_F(DolvinLibrary, ListsAndDownloadsTheSourceFlight) {
  ASSERT_EQ(Connect({SourceTrace()}), 0) << Log();
  std::string info;
  EXPECT_EQ(m_driver->Answer("DevInfo", info), 0);
  EXPECT_EQ(info, "dev=EW-D\r\nsn=EWR-D 20513D0417");
  std::string list;
  ASSERT_EQ(m_driver->Answer("DevReadFlightList", list), 0) << Log();
  // Recorder time, an hour ahead of UTC: 03:20:48 to 05:39:24 UTC.
  EXPECT_EQ(list, "flid,file,date,tkf,lnd,plt,aircraft\r\n0,0ASE79L1.igc,28.10.10,04:20:48,06:39:24,,\r\n");
  ASSERT_EQ(Download(0, "A.IGC"), 0) << Log();
  const std::string igc = ReadHostFile("SDMMC/Flights/A.IGC");
  CSourceFlight back;
  std::string error;
  ASSERT_TRUE(ParseSourceFlight(igc, back, error)) << error;
  ASSERT_EQ(back.fixes.size(), m_source.fixes.size());
  for (size_t i = 0; i < m_source.fixes.size(); ++i) {
    const CSourceFix &b = back.fixes[i], &s = m_source.fixes[i];
    ASSERT_EQ(b.time, s.time) << i;
    ASSERT_EQ(b.latitude, DolvinLibraryToHundredths(s.latitude)) << i;
    ASSERT_EQ(b.longitude, DolvinLibraryToHundredths(s.longitude)) << i;
    ASSERT_EQ(b.pressureAltitude, ToFiveMetres(s.pressureAltitude)) << i;
    ASSERT_EQ(b.gnssAltitude, ToFiveMetres(s.gnssAltitude)) << i;
    ASSERT_TRUE(b.valid) << i;
  }
  EXPECT_EQ(igc.rfind("AEWAD0417 EWR-D 205139850\r\nHFDTE281010\r\nHFFXA100\r\nHFPLTPilot:JOHN DOE\r\n"
                      "HFGTYGliderType:LS 4\r\nHFGIDGliderID:D-1234\r\nHFDTM100GPSDATUM:WGS 84\r\n"
                      "HFRFWFirmwareVersion:EWR-D\r\nHFRHWHardwareVersion:EWR-D\r\nHFFTYFRType:EW Avionics,D\r\n"
                      "HFGPSReceiverTypeSerial:GARMIN 12,81234567\r\nI013637REX\r\nLEWAK00\r\n",
                      0),
            0u)
      << igc.substr(0, 600);
  EXPECT_NE(igc.find("\r\nLEWAT-0000003600"), std::string::npos);
  EXPECT_NE(igc.find("\r\nL   C0 EW D\r\nL   C1 V2.04\r\n"), std::string::npos);
  EXPECT_TRUE(igc.size() > 20 && igc.compare(igc.size() - 19, 19, "G3C4D5E6F8091A2B3\r\n") == 0) << igc.substr(igc.size() - 200);
}

// The recorder samples at the flight's own interval: a fix off it goes to
// the nearest sample and a second one for a sample is not kept, so a source
// without a gap gets no fix without a position; a real gap (the GPS lost for
// 20 s) is kept as samples without one.
TEST_F(DolvinLibrary, SamplesAtTheFlightsIntervalAndKeepsOnlyRealGaps) {
  CSourceFlight source = m_source;
  source.fixes.resize(12);
  source.fixes[3].time += 1;                                         // a fix a second late
  source.fixes.insert(source.fixes.begin() + 6, source.fixes[5]);   // and a second one for a sample
  source.fixes[6].time += 1;
  for (size_t i = 9; i < source.fixes.size(); ++i) source.fixes[i].time += 20;  // the hole
  ASSERT_EQ(Connect({BuildDolvinTrace(source, CDolvinImageOptions())}), 0) << Log();
  ASSERT_EQ(Download(0, "G.IGC"), 0) << Log();
  CSourceFlight back;
  std::string error;
  ASSERT_TRUE(ParseSourceFlight(ReadHostFile("SDMMC/Flights/G.IGC"), back, error)) << error;
  std::vector<int64_t> withPosition, without;
  for (const CSourceFix& fix : back.fixes)
    (fix.valid ? withPosition : without).push_back(fix.time - m_source.fixes[0].time);
  EXPECT_EQ(withPosition, (std::vector<int64_t>{0, 4, 8, 12, 16, 20, 24, 28, 52, 56, 60, 64}));
  EXPECT_EQ(without, (std::vector<int64_t>{32, 36, 40, 44, 48}));
}

TEST_F(DolvinLibrary, DeclarationIsWrittenAndReadBack) {
  ASSERT_EQ(Connect({}), 0) << Log();
  const std::string sent =
      "HFPLTPILOT:Jane Roe\r\nHFGTYGLIDERTYPE:ASW 28\r\nHFGIDGLIDERID:D-4711\r\n"
      "C000000000000000000000001\r\nC0000000N00000000ETAKEOFF\r\n"
      "C4630000N00715000EHOMEFIELD\r\nC4645500N00730250ETURN1\r\nC4700000S01000000WFAR\r\n"
      "C0000000N00000000ELANDING\r\n";
  const int rc = m_driver->Write("DevWriteDecl", sent);
  ASSERT_EQ(rc, 0) << Log();
  // Three points: slots 0 and 1, the last in slot 5; names cut to six.
  EXPECT_EQ(m_sim->PointHex(0), "484F4D454649" "05" "2E" "0BB8" "07" "05DC");
  EXPECT_EQ(m_sim->PointHex(2), std::string(26, '0'));
  EXPECT_EQ(m_sim->PointHex(5), "464152000000" "0A" "2F" "0000" "0A" "0000");
  EXPECT_EQ(m_sim->PilotData().substr(0, 28), "Jane Roe    ASW 28  D-4711  ");
  EXPECT_EQ(m_sim->ClockSets(), 0) << "SetRTC 0 leaves the clock alone";
  std::string back;
  ASSERT_EQ(m_driver->Answer("DevReadDecl", back), 0) << Log();
  EXPECT_NE(back.find("Jane Roe"), std::string::npos) << back;
  EXPECT_NE(back.find("\r\nC4630000N00715000EHOMEFI\r\nC4645500N00730250ETURN1\r\nC4700000S01000000WFAR\r\n"),
            std::string::npos)
      << back;
}

TEST_F(DolvinLibrary, HostileAnswersEndInErrorsWithoutAFile) {
  struct Case {
    const char* name;
    CDolvinSimulator::Options options;
    int open, flid, download;
    const char* log;
  };
  auto with = [](auto change) {
    CDolvinSimulator::Options o;
    change(o);
    return o;
  };
  const Case cases[] = {
      {"silent", with([](auto& o) { o.silent = true; }), -3, 0, 0, "Sending # to device..."},
      {"not a D recorder", with([](auto& o) { o.deviceText = "EWR-A 20513A0417"; }), -3, 0, 0, "DevOpen [COM5:] [9600BPS] = -3"},
      {"a block that never sums", with([](auto& o) { o.badBlock = 3; }), 0, 0, -20, "Invalid sequence or checksum, seq = 4"},
      {"no end of transfer", with([](auto& o) { o.noEot = true; }), 0, 0, -20, "Trace read, result = -20"},
      {"blocks without end", with([](auto& o) { o.endlessBlocks = true; }), 0, 0, -20, "more data than the trace holds"},
      {"a trace count beyond the list", with([](auto& o) { o.listCount = 5; }), 0, 3, -1001, "wrong id - device!"},
      // Last: the simulator closes the line.
      {"line pulled mid-transfer", with([](auto& o) { o.hangupAfterBlocks = 20; }), 0, 0, -20, "Trace read, result = -20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Connect({SourceTrace()}, c.options), c.open) << Log();
    if (c.open == 0) {
      std::string list;
      m_driver->Answer("DevReadFlightList", list);
      EXPECT_EQ(Download(c.flid, "A.IGC"), c.download);
    }
    EXPECT_NE(Log().find(c.log), std::string::npos) << Log().substr(0, 20000);
    EXPECT_EQ(FlightFiles(), 0u);
    m_driver.reset();
    m_sim.reset();
    if (c.options.hangupAfterBlocks >= 0) m_pty->ReleaseMaster();  // the simulator closed it
    NewLine();
  }
}

TEST_F(DolvinLibrary, WrongIdsCancelDeleteAndSwitchOff) {
  ASSERT_EQ(Connect({SourceTrace(), SourceTrace()}), 0);
  EXPECT_EQ(Download(7, "X.IGC"), -1001);
  ProgressLog::Reset();
  ProgressLog::cancelCode = 0;
  ProgressLog::cancelPercent = 30;
  EXPECT_EQ(Download(1, "B.IGC"), -11);
  EXPECT_EQ(FlightFiles(), 0u);
  ProgressLog::Reset();
  EXPECT_EQ(Download(1, "B.IGC"), 0) << Log();
  std::string answer;
  int needed = 0;
  EXPECT_EQ(m_driver->ReadFlight("del_all_flights", 256, answer, needed), 0);
  EXPECT_EQ(m_sim->Traces(), 0);
  EXPECT_EQ(m_driver->Get<LoadedDriver::IntFn>("DevShutDown")(), 0);
  for (int i = 0; i < 250 && !m_sim->SwitchedOff(); ++i) plat::Sleep(20);
  EXPECT_TRUE(m_sim->SwitchedOff());
}

}  // namespace
}  // namespace mvtest
