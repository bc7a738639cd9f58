// The Sulvane library through the host's road against the XC Trainer
// simulator: the pilot starts each transfer on the instrument once the
// library listens (its log says it flushed the line). A flight received,
// listed and downloaded to the source's fixes, waypoints and the route there
// and back, and instruments that misbehave.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "drivers/framework/codec/DrvTextCodec.h"
#include "drivers/framework/device/DrvResult.h"
#include "platform/os/thread/sync.h"
#include "tests/drivers/support/sim_library.h"
#include "tools/recorder-sim/flights/IgcFlight.h"
#include "tools/recorder-sim/sulvane/SulvaneSimulator.h"

namespace mvtest {
namespace {

using Kind = CSulvaneSimulator::Kind;

// Goes on one character after each match, so overlapping matches count too.
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Plays both sides of a transfer that the instrument starts: the test thread waits inside a
// library call while m_pilot watches the log and then lets the simulator send. PressWhenListening
// must therefore come before the call it serves, and Call joins the thread afterwards.
class SulvaneLibrary : public SimLibraryTest<CSulvaneSimulator> {
 protected:
  SulvaneLibrary() : SimLibraryTest("sulvane/libSulvane.so", "Sulvane.dll", "TMP/SULVANE.LOG", "19200bps") {}
  void TearDown() override {
    // The thread uses m_sim and the log, so it has to end before the base class takes them down;
    // destroying a thread not yet joined would also end the program.
    if (m_pilot.joinable()) m_pilot.join();
    SimLibraryTest::TearDown();
  }
  int Connect(const CSulvaneSimulator::Options& options = {}) {
    return SimLibraryTest::Connect(options, 1, options.hangupAfterFixes >= 0);
  }
  // The pilot starts the transfer when the library has flushed the line
  // once more than now.
  void PressWhenListening(Kind kind) {
    // Assigning to a std::thread that is still joinable ends the program.
    if (m_pilot.joinable()) m_pilot.join();
    // Counted here and not in the thread: the caller enters the library right after this returns,
    // and a flush made before the count would be taken for an old one.
    const size_t before = Count(Log(), "flushed chars");
    m_pilot = std::thread([this, kind, before] {
      // Gives up after 3000 times 10 ms, 30 seconds, without a transfer; the library's own timeout
      // then decides the test's result.
      for (int i = 0; i < 3000; ++i) {
        if (Count(Log(), "flushed chars") > before) return m_sim->Transfer(kind);
        plat::Sleep(10);
      }
    });
  }
  // A data answer in a buffer large enough at once: each call is a transfer.
  int Call(const char* name, std::string& text) {
    // The vector starts zeroed, so a call that writes nothing gives an empty text.
    std::vector<char> buffer(1 << 20);
    int needed = 0;
    const int rc = m_driver->Get<LoadedDriver::TextFn>(name)(buffer.data(), static_cast<int>(buffer.size()), &needed);
    text = buffer.data();
    // The transfer has ended on the simulator's side too before the test goes on to look at it or
    // to start another.
    if (m_pilot.joinable()) m_pilot.join();
    return rc;
  }
  int ReceiveFlight(std::string& list) {
    PressWhenListening(Kind::kFlight);
    return Call("DevReadFlightList", list);
  }

  std::thread m_pilot;
};

const char kCupHeader[] = "name,code,country,lat,lon,elev,style,rwdir,rwlen,rwwidth,freq,desc,userdata,pics\r\n";

TEST_F(SulvaneLibrary, AFlightIsReceivedListedAndDownloadedToItsSourceFixes) {
  ASSERT_EQ(Connect(), 0) << Log();
  std::string info;
  EXPECT_EQ(m_driver->Answer("DevInfo", info), 0);
  // The serial number is known only from the header of a received flight, so before the first
  // transfer it is a slash, and afterwards the same request gives 1234.
  EXPECT_EQ(info, "dev=XC Trainer\r\nsn=/") << "nothing is asked at open";
  std::string list;
  ASSERT_EQ(ReceiveFlight(list), 0) << Log().substr(0, 4000);
  // Serial 1234 is 0YA in base 36; the landing is the last fix's time.
  EXPECT_EQ(list, "flid,file,date,tkf,lnd,plt,aircraft\r\n1,0ASI0YA1.igc,28.10.10,01:14:58,05:39:55,Unknown,\r\n");
  EXPECT_EQ(m_driver->Answer("DevInfo", info), 0);
  EXPECT_EQ(info, "dev=XC Trainer\r\nsn=1234");
  ASSERT_EQ(Download("1", "S.IGC"), 0) << Log().substr(0, 4000);
  const std::string file = ReadHostFile("SDMMC/Flights/S.IGC");
  const std::string header =
      "AACT1234\r\nHFDTE281010\r\nHFDTM100GPSDATUM:WGS 84\r\nHFRFWFirmwareVersion:1.21\r\n"
      "HFFTYFRType:Aircotec XC-Trainer\r\nB011458";
  // Compared as text just up to the time of the first fix; the positions behind it are rounded and
  // need the tolerance below.
  EXPECT_EQ(file.substr(0, header.size()), header);
  CSourceFlight source, back;
  std::string error;
  ASSERT_TRUE(ParseSourceFlight(m_file, source, error)) << error;
  ASSERT_TRUE(ParseSourceFlight(file, back, error)) << error;
  // Stops here on a different count, as the loop indexes both lists together.
  ASSERT_EQ(back.fixes.size(), source.fixes.size());
  // 1/24000 degree is 2.5 thousandths of a minute: each way rounded, within 1.75.
  for (size_t i = 0; i < source.fixes.size(); ++i) {
    const CSourceFix &b = back.fixes[i], &s = source.fixes[i];
    ASSERT_EQ(b.time, s.time) << i;
    // The values are whole thousandths of a minute, so being within 1.75 leaves a difference of 0
    // or 1.
    ASSERT_LE(std::abs(b.latitude - s.latitude), 1) << i;
    ASSERT_LE(std::abs(b.longitude - s.longitude), 1) << i;
    ASSERT_EQ(b.valid, s.valid) << i;
    ASSERT_EQ(b.gnssAltitude, s.gnssAltitude) << i;
    ASSERT_EQ(b.pressureAltitude, s.gnssAltitude) << i << ": one altitude, written twice";
  }
  ASSERT_EQ(Download("1", "T.IGC"), 0) << "the flight stays until the next transfer";
  EXPECT_EQ(ReadHostFile("SDMMC/Flights/T.IGC"), file);
}

// A download does not start a transfer: it writes the flight that the last list call received, and
// without one it ends with -20 even on an open link.
TEST_F(SulvaneLibrary, ADownloadWithoutAReceivedFlightWritesNoFile) {
  ASSERT_EQ(Connect(), 0) << Log();
  EXPECT_EQ(Download("1", "N.IGC"), -20);
  EXPECT_EQ(FlightFiles(), 0u);
}

TEST_F(SulvaneLibrary, MisbehavingInstrumentsGiveErrorsAndNoFlight) {
  // The header is 40 bytes long and a fix 30, so 40 + 29 stops one byte short of the first whole
  // fix. A bad fix at 50 discards the good ones before it, whereas a plain stall after whole fixes
  // keeps them, as the next test shows.
  const struct {
    const char* what;
    void (*set)(CSulvaneSimulator::Options&);
    int list;
    const char* log;
  } cases[] = {
      {"silent", [](CSulvaneSimulator::Options& o) { o.silent = true; }, -20, "  no flight header"},
      {"a header with a bad checksum", [](CSulvaneSimulator::Options& o) { o.badHeaderChecksum = true; }, -20,
       "  Invalid checksum, calculated = "},
      {"a fix with a bad checksum", [](CSulvaneSimulator::Options& o) { o.badFixAt = 50; }, -20,
       "  Invalid checksum, calculated = "},
      {"a fix that lost bytes", [](CSulvaneSimulator::Options& o) { o.shortFixAt = 50; }, -20,
       "  Invalid checksum, calculated = "},
      {"stalled inside the first fix", [](CSulvaneSimulator::Options& o) { o.stopAfterBytes = 40 + 29; }, -20,
       "  flight cut off before any fix"},
      {"unplugged mid-flight", [](CSulvaneSimulator::Options& o) { o.hangupAfterFixes = 300; }, -6,
       "Error reading flights from device: -6"},
      {"fixes without end", [](CSulvaneSimulator::Options& o) { o.endless = true; }, -20,
       "  more fixes than a flight holds"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CSulvaneSimulator::Options options;
    c.set(options);
    // Opening succeeds in every case because nothing is asked of the instrument then; the trouble
    // starts with the transfer.
    ASSERT_EQ(Connect(options), 0) << Log();
    std::string list;
    EXPECT_EQ(ReceiveFlight(list), c.list) << Log().substr(0, 4000);
    EXPECT_EQ(Download("1", "H.IGC"), -20) << "no part of a flight is a flight";
    EXPECT_NE(Log().find(c.log), std::string::npos) << Log().substr(Log().size() > 6000 ? Log().size() - 6000 : 0);
    EXPECT_EQ(FlightFiles(), 0u);
    Restart();
  }
}

// The line stalls for good (the instrument's cable, its battery): what came
// before is kept, marked cut off and said so, never taken as the whole flight.
TEST_F(SulvaneLibrary, AFlightShortOfItsAnnouncedCountIsKeptMarkedCutOff) {
  CSourceFlight source;
  std::string error;
  ASSERT_TRUE(ParseSourceFlight(m_file, source, error)) << error;
  // The count the header announces, and so the total expected in the mark and in the message.
  const long all = static_cast<long>(source.fixes.size());
  // 40 + 30 * 100 = 3040 bytes end exactly after fix 100. Another 13 bytes begin the next record,
  // which is dropped, so the count stays at 100 and only the reason given in the log changes.
  const struct {
    const char* what;
    long bytes;
    long fixes;
    const char* why;
  } cases[] = {
      {"between records", 40 + 30 * 100, 100, ""},
      {"inside a record", 40 + 30 * 100 + 13, 100, ", inside a record"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CSulvaneSimulator::Options options;
    options.stopAfterBytes = c.bytes;
    ASSERT_EQ(Connect(options), 0) << Log();
    std::string list;
    ASSERT_EQ(ReceiveFlight(list), 0) << Log().substr(0, 4000);
    // A result of its own and not a plain error: the file is written all the same, as the lines
    // below read it.
    EXPECT_EQ(Download("1", "H.IGC"), kDrvFlightCutOff);
    const std::string file = ReadHostFile("SDMMC/Flights/H.IGC");
    // A fix is a line starting with B; the line end before it keeps a B inside other lines from
    // being counted.
    EXPECT_EQ(Count(file, "\r\nB"), static_cast<size_t>(c.fixes));
    const std::string mark = "LACTFLIGHT CUT OFF: " + std::to_string(c.fixes) + " OF " + std::to_string(all) +
                             " FIXES RECEIVED\r\n";
    // The min keeps the unsigned subtraction from wrapping round when the file is shorter than the
    // mark.
    EXPECT_EQ(file.substr(file.size() - std::min(file.size(), mark.size())), mark);
    EXPECT_NE(Log().find("Message box: The flight 0ASI0YA1.igc is cut off: the line went silent after " +
                         std::to_string(c.fixes) + " of " + std::to_string(all) + " fixes" + c.why + "."),
              std::string::npos)
        << Log().substr(Log().size() > 3000 ? Log().size() - 3000 : 0);
    Restart();
  }
  // Silent right after the last announced fix: the whole flight, no mark.
  CSulvaneSimulator::Options options;
  // The line falls silent here as well, but on the last byte due, so silence alone must not mark a
  // flight.
  options.stopAfterBytes = 40 + 30 * all;
  ASSERT_EQ(Connect(options), 0) << Log();
  std::string list;
  ASSERT_EQ(ReceiveFlight(list), 0) << Log().substr(0, 4000);
  EXPECT_EQ(Download("1", "W.IGC"), 0);
  EXPECT_EQ(ReadHostFile("SDMMC/Flights/W.IGC").find("CUT OFF"), std::string::npos);
}

TEST_F(SulvaneLibrary, TheHeadersCountAllocatesNothingAndTheCallbacksCancelEnds) {
  CSulvaneSimulator::Options options;
  // The header claims 65535 fixes while the simulator sends those of the flight. The list must
  // still come out right, its times taken from the fixes that really arrived.
  options.fixesAnnounced = 0xFFFF;
  ASSERT_EQ(Connect(options), 0);
  std::string list;
  ASSERT_EQ(ReceiveFlight(list), 0) << Log().substr(0, 4000);
  EXPECT_NE(list.find("01:14:58,05:39:55"), std::string::npos) << list;
  // From here on the callback asks to stop at a progress step, which ends the second transfer with
  // -11.
  ProgressLog::cancelCode = kProgressStep;
  EXPECT_EQ(ReceiveFlight(list), -11);
  EXPECT_EQ(Download("1", "C.IGC"), -20) << "the flight before went with the new transfer";
}

TEST_F(SulvaneLibrary, WaypointsGoOutAsFramesAndComeBackEqual) {
  CSulvaneSimulator::Options options;
  // The simulator spoils the first frame it sends when the waypoints are read back; the library
  // has to refuse it and get it again.
  options.badFirstFrame = true;
  ASSERT_EQ(Connect(options), 0);
  const std::string text = std::string(kCupHeader) +
                           "\"HOME TP\",,CH,4612.345N,00730.000E,500.4m,1,,,,,,,\r\n"
                           "\"FIELD\",,,3350.100S,07040.050W,-3.6m,1,,,,,,,\r\n"
                           "\"LONGNAMEDPOINT\",,,0000.005N,00000.000E,0.0m,1,,,,,,,\r\n";
  ASSERT_EQ(m_driver->Write("DevWriteWaypoints", text), 0) << Log();
  const auto stored = m_sim->Waypoints();
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[0].name, "HOME TP");
  EXPECT_EQ(stored[0].country, "CH");
  // Positions are kept in thousandths of a minute: 46 * 60000 + 12345 = 2772345, and south and
  // west are negative, as in the next point.
  EXPECT_EQ(stored[0].latitude, 2772345);
  EXPECT_EQ(stored[0].longitude, 450000);
  EXPECT_EQ(stored[0].altitude, 500);
  EXPECT_EQ(stored[1].latitude, -2030100);
  EXPECT_EQ(stored[1].longitude, -4240050);
  // Altitudes are rounded to the nearest metre, not cut: -3.6 becomes -4 and 500.4 becomes 500.
  EXPECT_EQ(stored[1].altitude, -4);
  // The instrument's names hold 11 characters, so the last three of LONGNAMEDPOINT are lost; the
  // names expected back below are the short ones.
  EXPECT_EQ(stored[2].name, "LONGNAMEDPO");
  EXPECT_EQ(stored[2].latitude, 5);
  PressWhenListening(Kind::kWaypoints);
  std::string back;
  ASSERT_EQ(Call("DevReadWaypoints", back), 0) << Log();
  EXPECT_NE(Log().find("  invalid checksum "), std::string::npos) << "the spoiled first frame, sent again";
  CDrvWaypointSet sent, got;
  ASSERT_TRUE(CDrvTextCodec().ReadCup(text, sent));
  ASSERT_TRUE(CDrvTextCodec().ReadCup(back, got)) << back;
  ASSERT_EQ(got.waypoints.size(), 3u) << back;
  const wchar_t* names[] = {L"HOME TP", L"FIELD", L"LONGNAMEDPO"};
  const double elevations[] = {500, -4, 0};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(got.waypoints[i].name, names[i]) << i;
    // The file and the instrument both count in thousandths of a minute, so nothing is lost on the
    // way. The tolerance covers floating-point error and is far below one such step.
    EXPECT_NEAR(got.waypoints[i].latitude, sent.waypoints[i].latitude, 1e-9) << i;
    EXPECT_NEAR(got.waypoints[i].longitude, sent.waypoints[i].longitude, 1e-9) << i;
    EXPECT_EQ(got.waypoints[i].elevation, elevations[i]) << i;
  }
}

TEST_F(SulvaneLibrary, TheRoutesInnerPointsGoOutAndComeBack) {
  ASSERT_EQ(Connect(), 0);
  std::string text = std::string(kCupHeader) +
                     "\"HOME\",,,4612.345N,00730.000E,500.0m,1,,,,,,,\r\n"
                     "\"TP1\",,,4620.000N,00740.000E,900.0m,1,,,,,,,\r\n"
                     "\"TP2\",,,4630.000N,00720.000E,1200.0m,1,,,,,,,\r\n"
                     "-----Related Tasks-----\r\n"
                     "\"Task\",\"???\",\"HOME\",\"TP1\",\"TP2\",\"HOME\",\"???\"\r\n";
  ASSERT_EQ(m_driver->Write("DevWriteRoutes", text), 0) << Log();
  const auto route = m_sim->Route();
  ASSERT_EQ(route.size(), 4u);
  EXPECT_EQ(route[1].name, "TP1");
  EXPECT_EQ(route[3].name, "HOME");
  PressWhenListening(Kind::kRoute);
  std::string back;
  ASSERT_EQ(Call("DevReadRoutes", back), 0) << Log();
  CDrvWaypointSet got;
  ASSERT_TRUE(CDrvTextCodec().ReadCup(back, got)) << back;
  ASSERT_EQ(got.routes.size(), 1u) << back;
  EXPECT_EQ(got.routes[0].name, L"Route");
  // The open ends come back as -1 and the rest as indexes into the waypoints, so the second HOME
  // is index 0 again.
  EXPECT_EQ(got.routes[0].points, (std::vector<int>{-1, 0, 1, 2, 0, -1})) << "HOME found again, not added twice";
  ASSERT_EQ(got.waypoints.size(), 3u);
  EXPECT_EQ(got.waypoints[2].name, L"TP2");
  // Seventeen inner points do not fit the instrument's route: nothing goes.
  text = std::string(kCupHeader) + "\"HOME\",,,4612.345N,00730.000E,500.0m,1,,,,,,,\r\n"
         "-----Related Tasks-----\r\n\"Long\",\"???\"";
  for (int i = 0; i < 17; ++i) text += ",\"HOME\"";
  text += ",\"???\"\r\n";
  EXPECT_EQ(m_driver->Write("DevWriteRoutes", text), -24) << Log();
  // The four points stored earlier are still there: the overlong route was refused before anything
  // was sent.
  EXPECT_EQ(m_sim->Route().size(), 4u);
}

TEST_F(SulvaneLibrary, BadAcknowledgementsAndOverlongListsAreErrors) {
  CSulvaneSimulator::Options options;
  // Both options are set at once because one connection serves the whole test: the first meets the
  // writes, the second the route read at the end.
  options.badAck = true;
  options.routeAnnounced = 200;
  ASSERT_EQ(Connect(options), 0);
  const std::string one = std::string(kCupHeader) + "\"HOME\",,,4612.345N,00730.000E,500.0m,1,,,,,,,\r\n";
  EXPECT_EQ(m_driver->Write("DevWriteWaypoints", one), -12) << Log();
  std::string many = kCupHeader;
  for (int i = 0; i < 230; ++i) many += "\"P" + std::to_string(i) + "\",,,4612.345N,00730.000E,500.0m,1,,,,,,,\r\n";
  // With bad acknowledgements still on, a frame sent would have ended in -12. Getting -24 shows
  // that the 230 points were counted before the first one went out.
  EXPECT_EQ(m_driver->Write("DevWriteWaypoints", many), -24);
  PressWhenListening(Kind::kRoute);
  std::string back;
  // The announced count is judged by itself and named in the log, so the read ends with an error
  // and not with a shortened route.
  EXPECT_EQ(Call("DevReadRoutes", back), -20) << "a route of 200 points is no route of this instrument";
  EXPECT_NE(Log().find("  route of 200 points"), std::string::npos) << Log();
}

}  // namespace
}  // namespace mvtest
