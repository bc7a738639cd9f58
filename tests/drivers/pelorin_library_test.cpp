// The Pelorin library through the host's road against the GP940/941
// simulator: the flight list and a flight's bytes across the ring's wrap,
// waypoints with routes and the declaration there and back, and recorders
// that misbehave.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "drivers/framework/codec/DrvTextCodec.h"
#include "tests/drivers/support/norvik_declaration.h"
#include "tests/drivers/support/sim_library.h"
#include "tools/recorder-sim/pelorin/PelorinSimulator.h"

namespace mvtest {
namespace {

constexpr double kArcSecond = kNvkRad / 3600;

class PelorinLibrary : public SimLibraryTest<CPelorinSimulator> {
 protected:
  PelorinLibrary() : SimLibraryTest("pelorin/libPelorin.so", "Pelorin.dll", "TMP/Pelorin.LOG", "9600bps") {}
  // The recorder holding the real flight (or none), and the library opened on it.
  int Connect(const CPelorinSimulator::Options& options = {}, bool flight = true) {
    return SimLibraryTest::Connect(options, flight ? 1 : 0, options.hangupAfterReads >= 0);
  }
};

TEST_F(PelorinLibrary, ListsTheFlightAndCopiesItsBytesAcrossTheRingsWrap) {
  ASSERT_EQ(Connect(), 0) << Log();
  std::string info;
  EXPECT_EQ(m_driver->Answer("DevInfo", info), 0);
  // Batteries 0x1A2C and 0x1234 at 0.686 mV a step.
  EXPECT_EQ(info, "dev=GP941, Ver:20.05, Ram:1.0 MB, Seal: OK, DataBat: 4.60 V, LinkBat: 3.20 V\r\nsn=K7Q");
  std::string list;
  ASSERT_EQ(m_driver->Answer("DevReadFlightList", list), 0) << Log();
  // Taken off at the first fix, landed 264 whole minutes later; K7Q in base 36.
  EXPECT_EQ(list, "flid,file,date,tkf,lnd,plt,aircraft\r\n1,0ASZK7Q1.ZAN,28.10.10,01:14:58,05:38:58,,\r\n");
  ASSERT_EQ(Download("1", "0ASZK7Q1.ZAN"), 0) << Log();
  EXPECT_EQ(ReadHostFile("SDMMC/Flights/0ASZK7Q1.ZAN"), m_file) << "the recorder's bytes, from page 15 round to 6";
  EXPECT_EQ(Download("2", "X.ZAN"), -1001);
  EXPECT_EQ(Download("zero", "X.ZAN"), -1001);
  EXPECT_EQ(FlightFiles(), 1u);
  EXPECT_EQ(m_driver->Get<LoadedDriver::IntFn>("DevStatus")(), 0);
  EXPECT_EQ(m_driver->Get<LoadedDriver::IntFn>("DevClose")(), 0);
  EXPECT_EQ(m_driver->Get<LoadedDriver::IntFn>("DevStatus")(), -9);
  EXPECT_EQ(Download("1", "Y.ZAN"), -9);
}

TEST_F(PelorinLibrary, ADirectoryBeyondTheMemoryOrWithoutTakeoffGivesNoFlight) {
  ASSERT_EQ(Connect(), 0);
  // Flight 2 from page 200 of 16, flight 3 without a take-off.
  m_sim->SetDirectoryEntry(1, {0, 2, 29, 10, 10, 8, 0, 0, 0, 1, 0, 9, 0, 10, 200, 0, 0, 3, 0, 0});
  m_sim->SetDirectoryEntry(2, {0, 3, 30, 10, 10, 8, 0, 0, 0xFF, 0xFF, 0, 9, 0, 10, 7, 0, 0, 7, 0, 9});
  std::string list;
  ASSERT_EQ(m_driver->Answer("DevReadFlightList", list), 0) << Log();
  EXPECT_EQ(list,
            "flid,file,date,tkf,lnd,plt,aircraft\r\n1,0ASZK7Q1.ZAN,28.10.10,01:14:58,05:38:58,,\r\n"
            "2,0ATZK7Q1.ZAN,29.10.10,08:01:00,08:09:00,,\r\n");
  EXPECT_EQ(Download("2", "B.ZAN"), -1005);
  EXPECT_EQ(FlightFiles(), 0u);
}

// "ShowAllLogs" is the library's own setting in DLLCFG.XML: on, an entry
// without a take-off is listed from its start to its end and named by its start.
TEST_F(PelorinLibrary, ShowAllLogsFromTheLibrarysSettingsListsEntriesWithoutTakeoff) {
  ASSERT_EQ(Connect(), 0);
  m_driver.reset();  // the library writes its settings
  const std::string cfgPath = Host("Program Files/mVentora/DLLCFG.XML");
  std::string cfg = ReadHostFile("Program Files/mVentora/DLLCFG.XML");
  const size_t key = cfg.find("<SHOWALLLOGS>");
  ASSERT_NE(key, std::string::npos) << cfg;
  const size_t zero = cfg.find('0', key);
  ASSERT_NE(zero, std::string::npos) << cfg;
  cfg[zero] = '1';
  std::ofstream(cfgPath, std::ios::binary | std::ios::trunc) << cfg;
  Restart();
  ASSERT_EQ(Connect(), 0);
  m_sim->SetDirectoryEntry(1, {0, 3, 30, 10, 10, 8, 0, 0, 0xFF, 0xFF, 0, 9, 0, 10, 7, 0, 0, 7, 0, 9});
  std::string list;
  ASSERT_EQ(m_driver->Answer("DevReadFlightList", list), 0) << Log();
  EXPECT_NE(list.find("\r\n2,0AUZK7Q1.ZAN,30.10.10,08:00:00,08:10:00,,\r\n"), std::string::npos) << list;
}

// A short answer waits out the answer's time (5 s), then the command goes
// again to drain the line before the next try.
TEST_F(PelorinLibrary, AMemoryReadAByteShortIsDrainedAndTriedAgain) {
  CPelorinSimulator::Options options;
  options.shortReads = 1;
  ASSERT_EQ(Connect(options), 0) << Log();
  std::string list;
  EXPECT_EQ(m_driver->Answer("DevReadFlightList", list), 0) << Log();
  EXPECT_NE(list.find("0ASZK7Q1.ZAN"), std::string::npos);
  const std::string log = Log();
  const size_t timeout = log.find("Timeout, expected 2000 chars, got 1999");
  ASSERT_NE(timeout, std::string::npos) << log;
  EXPECT_LT(timeout, log.find("DEVICE->PC (flush2): ")) << log;
  EXPECT_LT(log.find("DEVICE->PC (flush2): "), log.find("  retry: 2, cs1=256, cs2=256")) << log;
}

// A line that held bytes delivers them late, in bursts, after each answer:
// they are drained before the next command instead of being read as its
// answer (an invented flight list, a flight of foreign bytes).
TEST_F(PelorinLibrary, BytesALineDeliversLateAreDrainedBeforeTheNextCommand) {
  CPelorinSimulator::Options options;
  options.lateReads = 4;
  ASSERT_EQ(Connect(options), 0) << Log();
  std::string list;
  ASSERT_EQ(m_driver->Answer("DevReadFlightList", list), 0) << Log();
  EXPECT_EQ(list, "flid,file,date,tkf,lnd,plt,aircraft\r\n1,0ASZK7Q1.ZAN,28.10.10,01:14:58,05:38:58,,\r\n");
  ASSERT_EQ(Download("1", "A.ZAN"), 0) << Log();
  EXPECT_EQ(ReadHostFile("SDMMC/Flights/A.ZAN"), m_file);
}

TEST_F(PelorinLibrary, MemoryReadsShortEveryTryEndTheListing) {
  CPelorinSimulator::Options options;
  options.shortReads = 5;  // three tries and the two drains between them
  ASSERT_EQ(Connect(options), 0) << Log();
  std::string list;
  EXPECT_EQ(m_driver->Answer("DevReadFlightList", list), -20) << Log();
  EXPECT_NE(Log().find("Error reading flights from device: -20"), std::string::npos);
}

TEST_F(PelorinLibrary, AnUnpluggedRecorderEndsTheDownloadWithoutAFile) {
  CPelorinSimulator::Options options;
  options.hangupAfterReads = 40;
  ASSERT_EQ(Connect(options), 0) << Log();
  std::string list;
  EXPECT_EQ(m_driver->Answer("DevReadFlightList", list), 0) << Log();
  const int rc = Download("1", "H.ZAN");
  EXPECT_LT(rc, 0);
  EXPECT_NE(Log().find("Error reading flights from device: " + std::to_string(rc)), std::string::npos) << Log();
  EXPECT_EQ(FlightFiles(), 0u);
}

TEST_F(PelorinLibrary, ACancelledDownloadLeavesNoFileAndTheLinkWorking) {
  ASSERT_EQ(Connect(), 0);
  std::string list;
  ASSERT_EQ(m_driver->Answer("DevReadFlightList", list), 0) << Log();
  ProgressLog::cancelCode = 0;
  ProgressLog::cancelPercent = 30;
  EXPECT_EQ(Download("1", "C.ZAN"), -11);
  EXPECT_NE(Log().find("Error reading flights from device: -11"), std::string::npos);
  EXPECT_EQ(FlightFiles(), 0u);
  ProgressLog::Reset();
  ASSERT_EQ(Download("1", "C.ZAN"), 0) << Log();
  EXPECT_EQ(ReadHostFile("SDMMC/Flights/C.ZAN"), m_file);
}

// Nine identification tries, each within 1000 ms and 2000 ms apart.
TEST_F(PelorinLibrary, ASilentRecorderIsNotFound) {
  CPelorinSimulator::Options options;
  options.silent = true;
  EXPECT_EQ(Connect(options), -20);
  EXPECT_EQ(m_driver->Get<LoadedDriver::IntFn>("DevStatus")(), -9);
}

TEST_F(PelorinLibrary, AnIdentificationOfElevenCharactersIsNotARecorder) {
  CPelorinSimulator::Options options;
  options.id = "K7Q00120.05";
  EXPECT_EQ(Connect(options), -20);
  EXPECT_NE(Log().find("Timeout, expected 12 chars, got 11"), std::string::npos) << Log();
  std::string info;
  EXPECT_EQ(m_driver->Answer("DevInfo", info), 0);
  EXPECT_EQ(info, "") << "neither a name nor a serial";
}

// The host upper-cases the names (capability 3006); a route's empty first
// point comes back with an empty last one.
TEST_F(PelorinLibrary, WaypointsAndRoutesAreKeptAndReadBack) {
  ASSERT_EQ(Connect({}, false), 0);
  const std::string text =
      "name,code,country,lat,lon,elev,style,rwdir,rwlen,rwwidth,freq,desc,userdata,pics\r\n"
      "\"HOME\",,,4630.000N,00715.500E,500.0m,0,,,,,\"GRASS\",,\r\n"
      "\"TURN ONE-A\",,,4645.250N,00730.100E,1001.0m,0,,,,,,,\r\n"
      "\"FIELDX\",,,3350.100S,07040.050W,-3.0m,0,,,,,,,\r\n"
      "-----Related Tasks-----\r\n"
      "\"A\",\"???\",\"HOME\",\"TURN ONE-A\",\"FIELDX\",\"???\"\r\n"
      "\"B\",\"FIELDX\",\"HOME\"\r\n";
  ASSERT_EQ(m_driver->Write("DevWriteWaypoints", text), 0) << Log();
  EXPECT_NE(std::find(ProgressLog::calls.begin(), ProgressLog::calls.end(), std::make_pair(100, 0)),
            ProgressLog::calls.end()) << "36 steps to the end";
  std::string back;
  ASSERT_EQ(m_driver->Answer("DevReadWaypoints", back), 0) << Log();
  CDrvWaypointSet sent, got;
  ASSERT_TRUE(CDrvTextCodec().ReadCup(text, sent));
  ASSERT_TRUE(CDrvTextCodec().ReadCup(back, got)) << back;
  ASSERT_EQ(got.waypoints.size(), 3u) << back;
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(got.waypoints[i].name, sent.waypoints[i].name) << i;
    EXPECT_EQ(got.waypoints[i].description, sent.waypoints[i].description) << i;
    EXPECT_NEAR(got.waypoints[i].latitude, sent.waypoints[i].latitude, 1e-9) << i;
    EXPECT_NEAR(got.waypoints[i].longitude, sent.waypoints[i].longitude, 1e-9) << i;
    EXPECT_EQ(got.waypoints[i].elevation, sent.waypoints[i].elevation) << i;
  }
  ASSERT_EQ(got.routes.size(), 2u) << back;
  EXPECT_EQ(got.routes[0].name, L"Route 1");
  EXPECT_EQ(got.routes[0].points, (std::vector<int>{-1, 0, 1, 2, -1}));
  EXPECT_EQ(got.routes[1].name, L"Route 2");
  EXPECT_EQ(got.routes[1].points, (std::vector<int>{2, 0}));
  // The recorder's record: HOME at 46 30 00 N, 7 15 30 E, 500 m.
  const std::vector<uint8_t> record = m_sim->Memory(0, 20480, 31);
  EXPECT_EQ((std::vector<uint8_t>(record.begin() + 12, record.begin() + 22)),
            (std::vector<uint8_t>{46, 30, 0, 0, 7, 15, 30, 0, 0xF4, 0x01}));
}

TEST_F(PelorinLibrary, ADeclarationIsKeptAndReadBack) {
  ASSERT_EQ(Connect({}, false), 0);
  CDrvDeclaration sent = SampleNorvikDeclaration(3);
  std::string text;
  ASSERT_TRUE(CDrvTextCodec().WriteDeclaration(sent, text));
  ASSERT_EQ(m_driver->Write("DevWriteDecl", text), 0) << Log();
  const std::vector<uint8_t> header = m_sim->Header();
  EXPECT_EQ(std::string(header.begin(), header.begin() + 10), "JOHN DOE  ");
  EXPECT_EQ(std::string(header.begin() + 120, header.end()), "D-1234    XY        ");
  std::string back;
  ASSERT_EQ(m_driver->Answer("DevReadDecl", back), 0) << Log();
  CDrvDeclaration got;
  ASSERT_TRUE(CDrvTextCodec().ReadDeclaration(back, got)) << back;
  EXPECT_EQ(got.pilot, sent.pilot);
  EXPECT_EQ(got.gliderType, sent.gliderType);
  EXPECT_EQ(got.gliderId, sent.gliderId);
  EXPECT_EQ(got.competitionId, sent.competitionId);
  EXPECT_EQ(got.competitionClass, sent.competitionClass);
  EXPECT_EQ(got.flightDate, sent.flightDate);
  EXPECT_GT(got.declarationTime, sent.flightDate - 365 * 30) << "the recorder's clock at the write";
  ASSERT_EQ(got.points.size(), sent.points.size()) << back;
  for (size_t i = 0; i < sent.points.size(); ++i) {
    EXPECT_EQ(got.points[i].name, sent.points[i].name) << i;
    EXPECT_NEAR(got.points[i].latitude, sent.points[i].latitude, 0.5 * kArcSecond) << i;
    EXPECT_NEAR(got.points[i].longitude, sent.points[i].longitude, 0.5 * kArcSecond) << i;
  }
}

TEST_F(PelorinLibrary, ADeclarationReadBackDifferentFails) {
  CPelorinSimulator::Options options;
  options.headerEchoDiffers = true;
  ASSERT_EQ(Connect(options, false), 0);
  std::string text;
  ASSERT_TRUE(CDrvTextCodec().WriteDeclaration(SampleNorvikDeclaration(2), text));
  EXPECT_EQ(m_driver->Write("DevWriteDecl", text), -12) << Log();
  EXPECT_TRUE(m_sim->TaskBody().empty()) << "the task is not written after a bad header";
  CDrvDeclaration many = SampleNorvikDeclaration(19);
  ASSERT_TRUE(CDrvTextCodec().WriteDeclaration(many, text));
  EXPECT_EQ(m_driver->Write("DevWriteDecl", text), -24) << "21 points do not fit the task";
}

// The host's limit (capability 3002) is the recorder's: a longer list is
// refused whole rather than cut.
TEST_F(PelorinLibrary, MoreWaypointsThanTheMemoryHoldsAreRefusedWhole) {
  ASSERT_EQ(Connect({}, false), 0);
  std::string text = "name,lat,lon,elev\r\n";
  for (int i = 0; i < 998; ++i) text += "\"P" + std::to_string(i) + "\",4630.000N,00715.500E,500.0m\r\n";
  const int reads = m_sim->MemoryReads();
  EXPECT_EQ(m_driver->Write("DevWriteWaypoints", text), -24) << Log();
  EXPECT_EQ(m_sim->Memory(0, 20480, 31), std::vector<uint8_t>(31, 0)) << "nothing written";
  EXPECT_EQ(m_sim->MemoryReads(), reads);
}

}  // namespace
}  // namespace mvtest
