// The Tessar library through the host's road against the receiver simulator:
// found at its speed, waypoints and routes there and back, the real flight
// back out of a track, and receivers that misbehave.
#include <gtest/gtest.h>

#include <cmath>

#include "drivers/framework/codec/DrvTextCodec.h"
#include "drivers/framework/device/DrvResult.h"
#include "tests/drivers/support/source_flight.h"
#include "tests/drivers/support/tessar_library.h"

namespace mvtest {

// Each case on a line of its own: the receiver misbehaves in the middle of
// the track, the download ends in the error and no file is left.
void TessarLibrary::RunHostile(const HostileCase& c) {
  CTessarSimulator::Options options;
  c.set(options);
  PtyPair pty;
  StartReceiverOn(pty, options);
  if (options.hangupAfter >= 0) pty.ReleaseMaster();
  ASSERT_EQ(Open("9600bps"), 0) << c.what << Log();
  if (options.shortRecords) {
    std::string list;
    EXPECT_EQ(m_driver->Answer("DevReadFlightList", list), 0);
    EXPECT_EQ(list, "") << "no track with a point to list";
  }
  EXPECT_EQ(Download(0, "T.IGC"), c.result) << c.what << "\n" << Log().substr(0, 4000);
  EXPECT_EQ(FlightFiles(), 0u) << c.what;
  m_driver.reset();
  m_sim->Stop();
  m_sim.reset();
}

namespace {

constexpr char kSampleWaypoints[] =
    "name,code,country,lat,lon,elev,style,rwdir,rwlen,rwwidth,freq,desc,userdata,pics\r\n"
    "\"Home\",,DE,4630.000N,00715.000E,500.0m,5,270,800.0m,30.0m,\"123.500\",\"grass strip\",,\r\n"
    "\"Turn-1\",,,4645.500N,00730.250E,1000.0m,1,,,,,\"a turn point\",,\r\n"
    "\"Peak\",,,3523.300S,14703.300E,1523.0m,7,,,,,,,\r\n";

CDrvWaypointSet TessarLibraryReadCup(const std::string& text) {
  CDrvWaypointSet set;
  EXPECT_TRUE(CDrvTextCodec().ReadCup(text, set)) << text;
  return set;
}

TEST_F(TessarLibrary, FoundAtItsSpeedOnAutoAndTheLineRaised) {
  CTessarSimulator::Options options;
  options.rate = 19200;
  StartReceiver(options);
  ASSERT_EQ(Open(), 0) << Log();
  std::string info;
  EXPECT_EQ(m_driver->Answer("DevInfo", info), 0);
  EXPECT_EQ(info, "dev=TESSAR SIM 60\r\nsn=3456789012");
  EXPECT_EQ(m_sim->Rate(), 57600) << "COMMaxSpeed after contact";
  EXPECT_NE(Log().find("Baudrate changed ok"), std::string::npos);
  EXPECT_EQ(m_driver->Get<LoadedDriver::IntFn>("DevClose")(), 0);
  EXPECT_EQ(m_sim->Rate(), 9600) << "the close brings it back";
  EXPECT_EQ(m_driver->Get<LoadedDriver::IntFn>("DevStatus")(), kDrvNotConnected);
}

TEST_F(TessarLibrary, WaypointsSentAndReadBackEqual) {
  StartReceiver();
  ASSERT_EQ(Open("9600bps"), 0) << Log();
  ASSERT_EQ(m_driver->Write("DevWriteWaypoints", kSampleWaypoints), 0) << Log();
  EXPECT_EQ(ProgressLog::Count(kProgressWriteWaypoints), 1);
  std::string back;
  ASSERT_EQ(m_driver->Answer("DevReadWaypoints", back), 0) << Log();
  const CDrvWaypointSet sent = TessarLibraryReadCup(kSampleWaypoints), got = TessarLibraryReadCup(back);
  ASSERT_EQ(got.waypoints.size(), sent.waypoints.size()) << back;
  const wchar_t* names[] = {L"HOME", L"TURN1", L"PEAK"};  // what a name may hold on the receiver
  for (size_t i = 0; i < sent.waypoints.size(); ++i) {
    const CDrvWaypoint &s = sent.waypoints[i], &g = got.waypoints[i];
    EXPECT_EQ(g.name, names[i]);
    EXPECT_NEAR(g.latitude, s.latitude, 1e-7) << i;
    EXPECT_NEAR(g.longitude, s.longitude, 1e-7) << i;
    EXPECT_NEAR(g.elevation, s.elevation, 0.05) << i;
    EXPECT_EQ(g.style, s.style) << i;
    EXPECT_EQ(g.country, s.country) << i;
    EXPECT_EQ(g.userData.substr(0, 4), L"108,") << "the receiver's record comes along";
  }
  EXPECT_EQ(got.waypoints[0].description, L"GRASS STRIP");
  // Sent back as read, each goes as the record it came as.
  const std::vector<std::vector<uint8_t>> records = [&] {
    m_sim->Stop();
    auto r = m_sim->Waypoints();
    m_sim->Start(m_pty.Master());
    return r;
  }();
  ASSERT_EQ(m_driver->Write("DevWriteWaypoints", back), 0);
  m_sim->Stop();
  EXPECT_EQ(m_sim->Waypoints(), records);
}

// The acknowledgement names only the packet's type: one that comes after the
// host's wait has the waypoint sent again. The receiver keeps one waypoint a
// name, so the repeat overwrites itself and each comes back once, in order.
TEST_F(TessarLibrary, AWaypointSentAgainAfterALateAcknowledgementIsKeptOnce) {
  CTessarSimulator::Options options;
  options.lateAckWaypoint = 1;
  StartReceiver(options);
  ASSERT_EQ(Open("9600bps"), 0) << Log();
  ASSERT_EQ(m_driver->Write("DevWriteWaypoints", kSampleWaypoints), 0) << Log();
  EXPECT_EQ(m_sim->LateAcks(), 1);
  EXPECT_NE(Log().find("no response, write retry 1"), std::string::npos) << "the host sent it again";
  std::string back;
  ASSERT_EQ(m_driver->Answer("DevReadWaypoints", back), 0) << Log();
  const CDrvWaypointSet got = TessarLibraryReadCup(back);
  std::vector<std::wstring> names;
  for (const CDrvWaypoint& wp : got.waypoints) names.push_back(wp.name);
  EXPECT_EQ(names, (std::vector<std::wstring>{L"HOME", L"TURN1", L"PEAK"})) << back;
}

TEST_F(TessarLibrary, ARouteSentAndReadBackEqual) {
  StartReceiver();
  ASSERT_EQ(Open("9600bps"), 0) << Log();
  const std::string text = std::string(kSampleWaypoints) +
                           "-----Related Tasks-----\r\n"
                           "\"Hike\",\"???\",\"Home\",\"Turn-1\",\"Peak\",\"???\"\r\n"
                           "\"Short\",\"???\",\"Home\"\r\n";
  ASSERT_EQ(m_driver->Write("DevWriteRoutes", text), 0) << Log();
  std::string back;
  ASSERT_EQ(m_driver->Answer("DevReadRoutes", back), 0) << Log();
  const CDrvWaypointSet got = TessarLibraryReadCup(back);
  ASSERT_EQ(got.routes.size(), 2u) << back;
  EXPECT_EQ(got.routes[0].name, L"HIKE");
  ASSERT_EQ(got.routes[0].points.size(), 5u) << back;
  EXPECT_EQ(got.routes[0].points.front(), -1);
  EXPECT_EQ(got.routes[0].points.back(), -1);
  const wchar_t* names[] = {L"HOME", L"TURN1", L"PEAK"};
  const CDrvWaypointSet sent = TessarLibraryReadCup(kSampleWaypoints);
  for (int k = 0; k < 3; ++k) {
    const CDrvWaypoint& g = got.waypoints[static_cast<size_t>(got.routes[0].points[size_t(k) + 1])];
    EXPECT_EQ(g.name, names[k]);
    EXPECT_NEAR(g.latitude, sent.waypoints[size_t(k)].latitude, 1e-7);
  }
  EXPECT_EQ(got.routes[1].points, (std::vector<int>{-1, -1})) << "two points: a header alone";
}

// The receiver stores what it was sent, records as they came: a late
// acknowledgement of a route point has the host send the point again, and the
// receiver would keep it twice. The route goes again from its header, which
// starts it afresh on the receiver, so it ends as a clean upload leaves it.
TEST_F(TessarLibrary, ARoutePointSentAgainAfterALateAcknowledgementIsKeptOnce) {
  const std::string text = std::string(kSampleWaypoints) +
                           "-----Related Tasks-----\r\n"
                           "\"Hike\",\"???\",\"Home\",\"Turn-1\",\"Peak\",\"???\"\r\n"
                           "\"Back\",\"???\",\"Peak\",\"Home\",\"???\"\r\n";
  struct Case {
    const char* what;
    int linkType;
    int lateAck;  // -1: a clean upload
  };
  const Case cases[] = {{"links between the points", 210, -1}, {"links between the points", 210, 1},
                        {"no links", -1, -1},                   {"no links", -1, 1},
                        {"the second route's first point", -1, 3}};
  std::vector<CTessarSimulator::Route> clean;
  for (const Case& c : cases) {
    CTessarSimulator::Options options;
    options.routeLinkType = c.linkType;
    options.lateAckRoutePoint = c.lateAck;
    PtyPair pty;
    StartReceiverOn(pty, options, false);
    ASSERT_EQ(Open("9600bps"), 0) << c.what << Log();
    ASSERT_EQ(m_driver->Write("DevWriteRoutes", text), 0) << c.what << Log();
    m_sim->Stop();
    const std::vector<CTessarSimulator::Route>& stored = m_sim->Routes();
    ASSERT_EQ(stored.size(), 2u) << c.what;
    EXPECT_EQ(stored[0].points.size(), 3u) << c.what;
    EXPECT_EQ(stored[1].points.size(), 2u) << c.what;
    if (c.lateAck < 0) {
      clean = stored;
      continue;
    }
    EXPECT_EQ(m_sim->LateAcks(), 1) << c.what;
    ASSERT_EQ(clean.size(), stored.size());
    for (size_t r = 0; r < stored.size(); ++r) {
      EXPECT_TRUE(stored[r].header == clean[r].header) << c.what << " route " << r;
      EXPECT_TRUE(stored[r].points == clean[r].points) << c.what << " route " << r;
      EXPECT_TRUE(stored[r].links == clean[r].links) << c.what << " route " << r;
    }
  }
}

TEST_F(TessarLibrary, TheStoredTrackIsTheSourceFlight) {
  StartReceiver();
  ASSERT_EQ(Open(), 0) << Log();
  std::string list;
  ASSERT_EQ(m_driver->Answer("DevReadFlightList", list), 0) << Log();
  EXPECT_EQ(list, "flid,file,date,tkf,lnd,plt,aircraft\r\n0,0ASXKYC1.igc,28.10.10,01:14:58,05:39:55,,\r\n");
  ASSERT_EQ(Download(0, "T.IGC"), 0) << Log();
  CSourceFlight back;
  std::string error;
  ASSERT_TRUE(ParseSourceFlight(ReadHostFile("SDMMC/Flights/T.IGC"), back, error)) << error;
  EXPECT_EQ(back.day, m_source.day);
  EXPECT_EQ(back.year, m_source.year);
  ExpectSameFixes(back, m_source, false);
  EXPECT_EQ(ReadHostFile("SDMMC/Flights/T.IGC").substr(0, 13), "AXTS345678901") << "unit id as serial";
  EXPECT_EQ(Download(1, "U.IGC"), -1001);
  EXPECT_FALSE(std::filesystem::exists(Host("SDMMC/Flights/U.IGC")));
}

// A receiver that corrupts every fifth frame: each is NAKed and comes again,
// and the flight still comes whole.
TEST_F(TessarLibrary, CorruptFramesAreAskedForAgain) {
  CTessarSimulator::Options options;
  options.corruptEvery = 5;
  StartReceiver(options);
  ASSERT_EQ(Open("9600bps"), 0) << Log();
  ASSERT_EQ(Download(0, "T.IGC"), 0) << Log();
  EXPECT_GT(m_sim->Naks(), 0);
  CSourceFlight back;
  std::string error;
  ASSERT_TRUE(ParseSourceFlight(ReadHostFile("SDMMC/Flights/T.IGC"), back, error)) << error;
  ExpectSameFixes(back, m_source, false);
}

TEST_F(TessarLibrary, RecordsCutShortOrSizedBeyondTheirFramesGiveNoFlight) {
  const HostileCase cases[] = {
      {"records cut short", [](CTessarSimulator::Options& o) { o.shortRecords = true; }, -1001},
      {"sizes beyond the frame", [](CTessarSimulator::Options& o) { o.oversizeFrames = true; }, -13},
  };
  for (const auto& c : cases) RunHostile(c);
}

TEST_F(TessarLibrary, AFrameWithoutEndOrAPulledLineGiveNoFlight) {
  const HostileCase cases[] = {
      {"a frame that never ends", [](CTessarSimulator::Options& o) { o.endlessFrame = true; }, -13},
      {"unplugged mid-transfer", [](CTessarSimulator::Options& o) { o.hangupAfter = 500; }, -13},
  };
  for (const auto& c : cases) RunHostile(c);
}

TEST_F(TessarLibrary, ASilentReceiverIsNotFound) {
  CTessarSimulator::Options options;
  options.silent = true;
  StartReceiver(options);
  EXPECT_EQ(Open("9600bps"), -9);
  EXPECT_NE(Log().find("WaitForBlock timeout"), std::string::npos);
  EXPECT_EQ(m_driver->Get<LoadedDriver::IntFn>("DevStatus")(), kDrvNotConnected);
}

}  // namespace
}  // namespace mvtest
