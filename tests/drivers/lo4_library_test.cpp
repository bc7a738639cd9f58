// The LO4 library through the host's road against the logger simulator:
// the flights come back as their sources, waypoints and tasks as they were
// sent, and hostile answers end in the link's codes with no file written.
#include <gtest/gtest.h>

#include "tests/drivers/support/lo4_library.h"
#include "tests/drivers/support/source_flight.h"

namespace mvtest {
namespace {

TEST_F(Lo4Library, TellsItsTextsCapabilitiesAndExportsWithoutConnecting) {
  StartLogger();
  std::string version;
  int needed = 0;
  EXPECT_EQ(m_driver->Get<LoadedDriver::TextFn>("Version")(nullptr, 0, &needed), 250);
  EXPECT_EQ(m_driver->Answer("Version", version), 0);
  EXPECT_EQ(version,
            "desc=LX4000,LX500,LX5000,LX400 (LO4 logger)\r\n"
            "param=AUTO,38400bps,19200bps,9600bps,4800bps,2400bps\r\n"
            "intf=AUTO,COMx\r\ndefintf=AUTO\r\ndefparam=19200bps");
  EXPECT_EQ(needed, int(version.size()) + 1);
  std::string caps;
  EXPECT_EQ(m_driver->Answer("DevGetStringCaps", caps), 0);
  EXPECT_EQ(caps, "allch=ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_ \r\nwpoutfmt=name,lat,lon,elev,style,rwdir,freq\r\n");
  auto getCaps = m_driver->Get<int (*)(int)>("DevGetCaps");
  const int table[][2] = {{2000, 1}, {2001, -1}, {3001, 1}, {3002, 600}, {3003, 8}, {3004, 100}, {3005, 10}, {3006, 1}};
  for (const auto& row : table) EXPECT_EQ(getCaps(row[0]), row[1]) << row[0];
  for (const char* absent : {"DevInfo", "DevWriteDecl", "DevReadRoutes", "DevShutDown"}) EXPECT_FALSE(m_driver->Has(absent)) << absent;
  EXPECT_EQ(m_driver->Get<LoadedDriver::IntFn>("DevStatus")(), -9);
  EXPECT_EQ(m_driver->Get<LoadedDriver::IntFn>("DevClose")(), 0);
  EXPECT_EQ(m_driver->Get<LoadedDriver::IntFn>("DevClose")(), 0);
}

TEST_F(Lo4Library, ListsAndDownloadsBothFlightsAsTheirSources) {
  Connect();
  EXPECT_EQ(m_driver->Get<LoadedDriver::IntFn>("DevStatus")(), 0);
  std::string list;
  ASSERT_EQ(List(list), 0);
  // The real flight: 01:14:58 to 05:39:55 on 28.10.10; its first record is 0,
  // the short one follows its 4020 fixes, date and landing records.
  EXPECT_EQ(list,
            "flid,file,date,tkf,lnd\r\n"
            "0,0ASfLO41.IGC,28.10.10, 1:14:58, 5:39:55\r\n"
            "4022,0ATfLO41.IGC,29.10.10,12:00:00,12:00:20\r\n");
  ASSERT_EQ(Download(0, "A.IGC"), 0);
  ASSERT_EQ(Download(4022, "B.IGC"), 0);
  CSourceFlight back;
  std::string error;
  const std::pair<const char*, const CSourceFlight*> files[] = {{"A.IGC", &m_real}, {"B.IGC", &m_short}};
  for (const auto& [name, source] : files) {
    ASSERT_TRUE(ReadSourceFlight(Host(std::string("SDMMC/Flights/") + name), back, error)) << error;
    ExpectSameFixes(back, *source, false);
    for (size_t i = 0; i < source->fixes.size(); ++i) ASSERT_EQ(back.fixes[i].valid, source->fixes[i].valid) << i;
    EXPECT_EQ(back.day, source->day);
  }
  const std::string igc = ReadHostFile("SDMMC/Flights/B.IGC");
  EXPECT_EQ(igc.substr(0, 94),
            "AFILLO4\r\nHFDTE291010\r\nHFDTM255GPSDATUM:UNKNOWN\r\nHFGPSGPS:LO4 to IGC Converter Ventora.DLL\r\nB12");
  EXPECT_EQ(igc.find("\r\nG"), std::string::npos) << "the logger's memory carries no security record";
  EXPECT_EQ(m_sim->Collisions(), 0);
}

// The logger keeps seconds of the day: a flight through midnight lists and
// downloads times of day, and the fixes after it fall on the next day.
TEST_F(Lo4Library, AFlightThroughMidnightKeepsTimesOfDay) {
  CSourceFlight midnight;
  std::string error;
  ASSERT_TRUE(ParseSourceFlight("HFDTE311210\r\n"
                                "B2359504612345N00712345EA0050000500\r\n"
                                "B0000004612400N00712400EA0051000510\r\n"
                                "B0000104612455N00712455EA0052000520\r\n",
                                midnight, error))
      << error;
  CLo4MemoryBuilder builder;
  CLo4FlightPlan plan;
  plan.flight = midnight;
  ASSERT_TRUE(builder.Add(plan));
  Connect({}, builder.Memory());
  std::string list;
  ASSERT_EQ(List(list), 0);
  EXPECT_EQ(list, "flid,file,date,tkf,lnd\r\n0,0CVfLO41.IGC,31.12.10,23:59:50, 0:00:10\r\n");
  ASSERT_EQ(Download(0, "M.IGC"), 0);
  const std::string igc = ReadHostFile("SDMMC/Flights/M.IGC");
  EXPECT_NE(igc.find("\r\nB000010"), std::string::npos) << igc;
  CSourceFlight back;
  ASSERT_TRUE(ParseSourceFlight(igc, back, error)) << error;
  ExpectSameFixes(back, midnight, false);
}

// A fix a second from 10:00:00 on 29.10.10, moving north.
CSourceFlight LongFlight(int fixes) {
  CSourceFlight flight;
  flight.day = 29, flight.month = 10, flight.year = 10;
  const int64_t start = DaysFromCivil(2010, 10, 29) * 86400 + 36000;
  for (int i = 0; i < fixes; ++i) {
    CSourceFix fix;
    fix.time = start + i;
    fix.latitude = 2760000 + 10 * i, fix.longitude = 427000;
    fix.gnssAltitude = fix.pressureAltitude = 1000 + i % 500;
    flight.fixes.push_back(fix);
  }
  return flight;
}

// The logger writes a flight longer than what is free over its oldest
// records, the flight's own start too: the list shows what is left (from the
// oldest fix kept, the date lost with the start) and the download gives it
// marked as cut off. A flight of 7632 records keeps all but its first 1489
// records; after the real flight a long one leaves that flight's last fixes.
TEST_F(Lo4Library, AFlightOverTheRingsEndKeepsWhatIsLeftMarkedCutOff) {
  const CSourceFlight longest = LongFlight(7630), following = LongFlight(3000);
  const struct {
    std::vector<const CSourceFlight*> flights;
    const char* firstRow;  // the cut one
    int flid;
    const CSourceFlight* cut;
    size_t keptFrom;  // its first fix kept
  } cases[] = {
      {{&longest}, "1489,000fLO41.IGC,--.--.--,10:24:48,12:07:09", 1489, &longest, 1488},
      {{&m_real, &following}, "881,000fLO41.IGC,--.--.--, 2:12:11, 5:39:55", 881, &m_real, 880},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.firstRow);
    CLo4MemoryBuilder builder;
    for (const CSourceFlight* flight : c.flights) {
      CLo4FlightPlan plan;
      plan.flight = *flight;
      ASSERT_TRUE(builder.Add(plan));
    }
    Connect({}, builder.Memory());
    std::string list;
    ASSERT_EQ(List(list), 0);
    EXPECT_EQ(list.substr(0, list.find("\r\n", 25) + 2), std::string("flid,file,date,tkf,lnd\r\n") + c.firstRow + "\r\n");
    ASSERT_EQ(Download(c.flid, "C.IGC"), 251);
    std::string igc = ReadHostFile("SDMMC/Flights/C.IGC");
    EXPECT_NE(igc.find("\r\nLFILFLIGHT CUT OFF: ITS START WAS OVERWRITTEN IN THE LOGGER'S RING\r\n"), std::string::npos)
        << igc.substr(0, 400);
    // The date went with the start; the fixes are the source's last ones.
    const size_t date = igc.find("HFDTE\r\n");
    ASSERT_NE(date, std::string::npos) << igc.substr(0, 400);
    igc.insert(date + 5, c.cut->day == 28 ? "281010" : "291010");
    CSourceFlight back, kept = *c.cut;
    kept.fixes.erase(kept.fixes.begin(), kept.fixes.begin() + static_cast<long>(c.keptFrom));
    std::string error;
    ASSERT_TRUE(ParseSourceFlight(igc, back, error)) << error;
    ExpectSameFixes(back, kept, false);
    m_driver.reset();
    m_sim->Stop();
  }
}

TEST_F(Lo4Library, FlightsAcrossTheEndOfTheRingAndTheAnswerInTheBuffer) {
  Connect({}, TwoFlights(6000));
  std::string list;
  ASSERT_EQ(List(list), 0);
  EXPECT_NE(list.find("\r\n6000,0ASfLO41.IGC,28.10.10"), std::string::npos) << list;
  std::string answer;
  int needed = 0;
  EXPECT_EQ(m_driver->ReadFlight("flid=6000", 64, answer, needed), -6);
  ASSERT_GT(needed, 64);
  EXPECT_EQ(m_driver->ReadFlight("flid=6000", size_t(needed), answer, needed), 0);
  CSourceFlight back;
  std::string error;
  ASSERT_TRUE(ParseSourceFlight(answer, back, error)) << error;
  ExpectSameFixes(back, m_real, false);
  EXPECT_EQ(FlightFiles(), 0u) << "no file without a file name";
  EXPECT_EQ(m_driver->ReadFlight("flid=6144", 1 << 20, answer, needed), -1001);
}

TEST_F(Lo4Library, WaypointsAndATaskComeBackAsSent) {
  Connect();
  const std::string cup =
      "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\r\n"
      "\"Lienz\",LI,AT,4630.000N,01245.000E,500m,5,230,900m,122.500,\"Airfield\"\r\n"
      "\"Hochstein\",HO,AT,4645.000N,01252.500E,2057m,1,,,,\"Summit, west\"\r\n"
      "\"Field 3\",F3,AT,4607.500S,00715.000W,1500ft,3,90,,,\r\n"
      "\"Bad\",BA,AT,9500.000N,01200.000E,100m,1,,,,\r\n"
      "-----Related Tasks-----\r\n"
      "\"Task 1\",\"???\",\"Lienz\",\"Hochstein\",\"Nowhere\",\"Field 3\",\"Lienz\",\"???\"\r\n"
      "\"Task 2\",\"???\",\"Nowhere\",\"Bad\",\"???\"\r\n";
  ASSERT_EQ(m_driver->Write("DevWriteWaypoints", cup), 0);
  std::string text;
  ASSERT_EQ(m_driver->Answer("DevReadWaypoints", text), 0);
  // Coordinates that single precision holds exactly come back to the digit.
  EXPECT_EQ(text,
            "name,lat,lon,elev,style,rwdir,freq\r\n"
            "LIENZ   ,4630.000N,01245.000E,1640ft,5,230,122.500\r\n"
            "HOCHSTEI,4645.000N,01252.500E,6748ft,1,0,\r\n"
            "FIELD 3 ,4607.500S,00715.000W,1500ft,3,90,\r\n"
            "-------Related Tasks------\r\n"
            ",\"???\",\"LIENZ   \",\"HOCHSTEI\",\"FIELD 3 \",\"LIENZ   \",\"???\"\r\n");
  // The logger keeps the image: the first record is an airfield.
  EXPECT_EQ(Peek([](const CLo4Simulator& sim) { return sim.WaypointMemory()[0]; }), 2);
  ASSERT_EQ(m_driver->Write("DevWriteWaypoints", ""), 0);
  ASSERT_EQ(m_driver->Answer("DevReadWaypoints", text), 0);
  EXPECT_EQ(text, "name,lat,lon,elev,style,rwdir,freq\r\n-------Related Tasks------\r\n");
}

TEST_F(Lo4Library, KeepAwakeSyncsBetweenTransfersAndNeverDuring) {
  CLo4Simulator::Options options;
  options.paceMs = 10;  // a slow logger: a third of a second a block
  Connect(options);
  const int before = m_sim->Syncs();
  bool synced = false;
  for (int i = 0; i < 400 && !synced; ++i, plat::Sleep(25)) synced = m_sim->Syncs() > before + 2;
  EXPECT_TRUE(synced) << "the worker keeps the logger awake";
  std::string list;
  ASSERT_EQ(List(list), 0);
  // A worker that syncs inside a block eats its bytes: blocks fail again and
  // again. A loaded machine may stall the logger past the block's pause rule
  // once; the retry's sync then meets the rest of the abandoned block.
  const int commands = m_sim->Commands();
  EXPECT_LE(commands, 4);
  if (commands == 3) EXPECT_EQ(m_sim->Collisions(), 0);
  ASSERT_EQ(List(list), 0);
  EXPECT_EQ(m_sim->Commands(), commands) << "the kept list is answered without the logger";
}

// A hostile or broken logger: each answer ends in its code, the list is not
// made, and no download can write a file.
TEST_F(Lo4Library, HostileAnswersEndInTheLinkCodesAndWriteNothing) {
  struct Case {
    const char* what;
    CLo4Simulator::Options options;
    int code;
  };
  Case cases[] = {{"bad CRC on every block", {}, -12},
                  {"a block that stops half-way", {}, -13},
                  {"commands without blocks", {}, -14},
                  {"a line pulled inside the memory", {}, 0}};
  cases[0].options.badCrcBlocks = 1000;
  cases[1].options.stopAfter = 16000;
  cases[2].options.muteBlocks = true;
  cases[3].options.hangupAfter = 40000;
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartLogger(c.options);
    ASSERT_EQ(Open(), 0);
    std::string list;
    const int rc = List(list);
    if (c.code != 0) EXPECT_EQ(rc, c.code);
    else EXPECT_TRUE(rc == -9 || rc == -13 || rc == -14) << rc;
    EXPECT_EQ(Download(0, "A.IGC"), -1001);
    EXPECT_EQ(FlightFiles(), 0u);
    m_driver.reset();
    m_sim->Stop();
  }
}

// The waypoint memory against a hostile logger: each direction ends in its
// code after its three tries, and a failed read keeps the image it had.
TEST_F(Lo4Library, HostileWaypointAnswersEndInTheLinkCodes) {
  const std::string cup = "name,lat,lon\r\nA,4630.000N,01245.000E\r\n";
  struct Case {
    const char* what;
    CLo4Simulator::Options options;
    int write, read;
  };
  Case cases[] = {{"a NAK for the written memory", {}, -12, 0},
                  {"a bad CRC on every block", {}, 0, -12},
                  {"no block after the command", {}, 0, -14},
                  {"a block that stops half-way", {}, 0, -13}};
  cases[0].options.refuseWrites = true;
  cases[1].options.badCrcBlocks = 1000;
  cases[2].options.muteBlocks = true;
  cases[3].options.stopAfter = 9000;
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    Connect(c.options);
    EXPECT_EQ(m_driver->Write("DevWriteWaypoints", cup), c.write);
    std::string text;
    EXPECT_EQ(m_driver->Answer("DevReadWaypoints", text), c.read);
    if (c.read == 0) EXPECT_EQ(text, "name,lat,lon,elev,style,rwdir,freq\r\n-------Related Tasks------\r\n");
    m_driver.reset();
    m_sim->Stop();
  }
}

TEST_F(Lo4Library, ASingleBadBlockIsReadAgain) {
  CLo4Simulator::Options options;
  options.badCrcBlocks = 2;
  Connect(options);
  std::string list;
  ASSERT_EQ(List(list), 0);
  EXPECT_EQ(m_sim->Commands(), 5);
  EXPECT_EQ(Download(0, "A.IGC"), 0);
}

TEST_F(Lo4Library, ASilentLoggerIsNotConnectedAndCancelStopsARead) {
  CLo4Simulator::Options silent;
  silent.silent = true;
  StartLogger(silent);
  EXPECT_EQ(m_driver->Open("intf=COM5:;param=19200bps;timeout=300"), -9);
  std::string list;
  EXPECT_EQ(List(list), -9);
  m_driver.reset();
  m_sim->Stop();
  Connect();
  ProgressLog::Reset();
  ProgressLog::cancelCode = 0;
  ProgressLog::cancelPercent = 40;
  EXPECT_EQ(List(list), -11);
  EXPECT_EQ(Download(0, "A.IGC"), -1001);
  ProgressLog::Reset();
  EXPECT_EQ(List(list), 0) << "the link works on";
  EXPECT_EQ(Download(0, "A.IGC"), 0);
}

TEST_F(Lo4Library, TheSearchFindsThePortAndBeginsThereNextTime) {
  plat::RegKey ports;
  ASSERT_EQ(ports.Create(plat::RegHive::LocalMachine, L"SOFTWARE\\Skarvel\\Ports"), 0);
  ASSERT_EQ(ports.SetString(L"COM7", L"/nonexistent/tty7"), 0);
  StartLogger();
  ASSERT_EQ(m_driver->Open("intf=AUTO;param=9600bps;autointf=COM7:,COM5:"), 0);
  const size_t first = Log().size();
  ASSERT_EQ(m_driver->Get<LoadedDriver::IntFn>("DevClose")(), 0);
  ASSERT_EQ(m_driver->Open("intf=AUTO;param=AUTO;autointf=COM7:,COM5:"), 0);
  const std::string again = Log().substr(first);
  // The remembered rate text is "9600BPS", which no rate of a full search equals.
  EXPECT_NE(again.find("PortOpen ENTRY: Port = [COM5:], BaudRate = 38400"), std::string::npos) << again;
  EXPECT_EQ(again.find("Port = [COM7:]"), std::string::npos) << "the port that answered is tried first";
  std::string version;
  ASSERT_EQ(m_driver->Answer("Version", version), 0);
  EXPECT_NE(version.find("defintf=AUTO\r\ndefparam=AUTO"), std::string::npos) << version;
}

TEST_F(Lo4Library, DeleteAllFlightsEmptiesTheLogger) {
  Connect();
  std::string list, answer;
  ASSERT_EQ(List(list), 0);
  int needed = 0;
  EXPECT_EQ(m_driver->ReadFlight("del_all_flights", 256, answer, needed), 0);
  ASSERT_EQ(List(list), 0);
  EXPECT_EQ(list, "flid,file,date,tkf,lnd\r\n");
}

}  // namespace
}  // namespace mvtest
