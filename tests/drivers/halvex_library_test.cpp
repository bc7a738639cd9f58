// The Halvex library through the host's road against the instrument
// simulator: identified, its flights listed and copied as the instrument
// sends them, waypoints with routes there and back, and instruments that
// misbehave.
#include <gtest/gtest.h>

#include "drivers/framework/codec/DrvTextCodec.h"
#include "tests/drivers/support/sim_library.h"
#include "tools/recorder-sim/halvex/HalvexSimulator.h"

namespace mvtest {
namespace {

class HalvexLibrary : public SimLibraryTest<CHalvexSimulator> {
 protected:
  HalvexLibrary() : SimLibraryTest("halvex/libHalvex.so", "Halvex.dll", "TMP/HALVEX.LOG", "57600bps") {}
  // The instrument with the real flight twice, and the library opened on it.
  int Connect(const CHalvexSimulator::Options& options = {}) {
    return SimLibraryTest::Connect(options, 2, options.hangupAfterLines >= 0);
  }
};

TEST_F(HalvexLibrary, IdentifiedItsFlightsListedAndCopiedAsSent) {
  ASSERT_EQ(Connect(), 0) << Log();
  // The identity request with the XOR of "PBRSNP," (0x21) and CR LF.
  EXPECT_NE(Log().find("PC->DEVICE: 24 50 42 52 53 4E 50 2C 2A 32 31 0D 0A "), std::string::npos) << Log();
  std::string info;
  EXPECT_EQ(m_driver->Answer("DevInfo", info), 0);
  EXPECT_EQ(info, "dev=Braeuniger Compeo/Competino/+, Flytec 5030/5020/6030/6020\r\nsn=12345");
  std::string list;
  ASSERT_EQ(m_driver->Answer("DevReadFlightList", list), 0) << Log();
  // Of two equal take-offs the one listed later stands first; 12345 is 9IX in base 36.
  EXPECT_EQ(list,
            "flid,file,date,tkf,lnd,plt,aircraft\r\n"
            "02,0ASX9IX1.igc,28.10.10,01:14:58,05:39:55,JOHN DOE,\r\n"
            "01,0ASX9IX2.igc,28.10.10,01:14:58,05:39:55,JOHN DOE,\r\n");
  ASSERT_EQ(Download("01", "A.IGC"), 0) << Log().substr(0, 4000);
  EXPECT_EQ(ReadHostFile("SDMMC/Flights/A.IGC"), m_file) << "the instrument's own text";
  EXPECT_EQ(Download("7", "B.IGC"), -20) << "no such track: no answer";
  EXPECT_EQ(FlightFiles(), 1u);
}

TEST_F(HalvexLibrary, AZeroByteInAFlightArrivesAsABlank) {
  CHalvexSimulator::Options options;
  options.zeroInFlight = true;
  ASSERT_EQ(Connect(options), 0) << Log();
  ASSERT_EQ(Download("1", "Z.IGC"), 0) << Log().substr(0, 4000);
  std::string want = m_file;
  want[4] = ' ';
  EXPECT_EQ(ReadHostFile("SDMMC/Flights/Z.IGC"), want);
}

TEST_F(HalvexLibrary, MisbehavingInstrumentsGiveErrorsAndNoFile) {
  const struct {
    const char* what;
    void (*set)(CHalvexSimulator::Options&);
    int open, list, download;
    const char* log;
  } cases[] = {
      {"silent", [](CHalvexSimulator::Options& o) { o.silent = true; }, -8, -9, -9,
       "Error: No XOFF after command $PBRSNP,*"},
      {"never pausing", [](CHalvexSimulator::Options& o) { o.noXoff = true; }, -8, -9, -9,
       "  open: error sending id command through COM"},
      {"a flight list line without its fields", [](CHalvexSimulator::Options& o) { o.flightLine = "$PBRTL,01*"; },
       0, -1000, 0, "Error parsing track"},
      {"unplugged mid-flight", [](CHalvexSimulator::Options& o) { o.hangupAfterLines = 300; }, 0, 0, -6,
       " RF: error receiving answer from COM device"},
      // The line stays open but goes quiet: the silence is no end of the flight.
      {"quiet mid-flight, no XON", [](CHalvexSimulator::Options& o) { o.quietAfterLines = 1416; }, 0, 0, -17,
       " RF: the answer ended without XON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CHalvexSimulator::Options options;
    c.set(options);
    ASSERT_EQ(Connect(options), c.open) << Log();
    std::string list;
    EXPECT_EQ(m_driver->Answer("DevReadFlightList", list), c.list) << Log();
    const int rc = Download("01", "H.IGC");
    if (c.download == -6) EXPECT_LT(rc, 0);
    else EXPECT_EQ(rc, c.download);
    EXPECT_NE(Log().find(c.log), std::string::npos) << Log().substr(0, 8000);
    EXPECT_EQ(FlightFiles(), rc == 0 ? 1u : 0u);
    Restart();
  }
}

// Waypoints and routes always travel together; the instrument's lists are
// deleted first. A route read back gains an empty point at each end.
TEST_F(HalvexLibrary, WaypointsAndRoutesAreKeptAndReadBack) {
  ASSERT_EQ(Connect(), 0);
  const std::string text =
      "name,code,country,lat,lon,elev,style,rwdir,rwlen,rwwidth,freq,desc,userdata,pics\r\n"
      "\"Home\",,,4630.000N,00715.500E,500.4m,0,,,,,,,\r\n"
      "\"A turn point with a long name\",,,4645.251N,00730.100E,1000.5m,0,,,,,,,\r\n"
      "\"FIELDX\",,,3350.100S,07040.050W,-3.0m,0,,,,,,,\r\n"
      "-----Related Tasks-----\r\n"
      "\"Task A\",\"???\",\"Home\",\"A turn point with a long name\",\"FIELDX\",\"???\"\r\n";
  ASSERT_EQ(m_driver->Write("DevWriteWaypoints", text), 0) << Log();
  EXPECT_EQ(m_sim->Deletes(), 10) << "a quick instrument takes all ten delete passes";
  const auto stored = m_sim->Waypoints();
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[1].name, "A turn point with");
  EXPECT_EQ(stored[0].altitude, "0500");
  EXPECT_EQ(stored[1].altitude, "1001");
  EXPECT_EQ(stored[2].altitude, "0000");
  EXPECT_EQ(stored[2].latitude + stored[2].north, "3350.100S");
  EXPECT_EQ(stored[2].longitude + stored[2].east, "07040.050W");
  std::string back;
  ASSERT_EQ(m_driver->Answer("DevReadWaypoints", back), 0) << Log();
  CDrvWaypointSet sent, got;
  ASSERT_TRUE(CDrvTextCodec().ReadCup(text, sent));
  ASSERT_TRUE(CDrvTextCodec().ReadCup(back, got)) << back;
  ASSERT_EQ(got.waypoints.size(), 3u) << back;
  const wchar_t* names[] = {L"Home", L"A turn point with", L"FIELDX"};
  const double elevations[] = {500, 1001, 0};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(got.waypoints[i].name, names[i]) << i;
    EXPECT_NEAR(got.waypoints[i].latitude, sent.waypoints[i].latitude, 1e-9) << i;
    EXPECT_NEAR(got.waypoints[i].longitude, sent.waypoints[i].longitude, 1e-9) << i;
    EXPECT_EQ(got.waypoints[i].elevation, elevations[i]) << i;
  }
  ASSERT_EQ(got.routes.size(), 1u) << back;
  EXPECT_EQ(got.routes[0].name, L"Task A");
  EXPECT_EQ(got.routes[0].points, (std::vector<int>{-1, 0, 1, 2, -1}));
}

// The delete passes go on until one takes as long as the first (70 to 110 %
// of it, over a second): the instrument has then caught up.
TEST_F(HalvexLibrary, DeletePassesEndWhenOneTakesAsLongAsTheFirst) {
  CHalvexSimulator::Options options;
  options.deleteDelaysMs = {1500, 1300};
  ASSERT_EQ(Connect(options), 0);
  const std::string text = "name,lat,lon,elev\r\n\"HOME\",4630.000N,00715.500E,500.0m\r\n";
  ASSERT_EQ(m_driver->Write("DevWriteWaypoints", text), 0) << Log();
  EXPECT_EQ(m_sim->Deletes(), 2);
  EXPECT_NE(Log().find("  Aborting delete loop!"), std::string::npos) << Log();
  EXPECT_EQ(m_sim->Waypoints().size(), 1u);
}

// The instrument's lists are deleted before an upload: a list longer than it
// keeps (capability 3002) is refused before anything is deleted.
TEST_F(HalvexLibrary, MoreWaypointsThanTheInstrumentKeepsAreRefusedBeforeTheDelete) {
  ASSERT_EQ(Connect(), 0);
  std::string text = "name,lat,lon,elev\r\n";
  for (int i = 0; i < 201; ++i) text += "\"P" + std::to_string(i) + "\",4630.000N,00715.500E,500.0m\r\n";
  EXPECT_EQ(m_driver->Write("DevWriteWaypoints", text), -24) << Log();
  EXPECT_EQ(m_sim->Deletes(), 0);
}

}  // namespace
}  // namespace mvtest
