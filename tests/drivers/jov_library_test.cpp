// The Jov library through the host's road against the GPS-NAV recorder
// simulator: found, its flights listed and downloaded as the source flights,
// waypoints, tasks and the declaration there and back, and recorders that
// misbehave.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "core/text/BinaryText.h"
#include "drivers/framework/device/DrvResult.h"
#include "tests/drivers/support/jov_library.h"

namespace mvtest {
namespace {

// Fix by fix to the recorder's resolution: a 24-bit circle (1.29 thousandths
// of a minute) rounded, then truncated to thousandths in the B record.
void ExpectSourceFixes(const CSourceFlight& back, const CSourceFlight& source) {
  // The sizes are checked first and fatally, because the loop indexes both flights by the source's
  // count. A fatal failure here leaves this helper, while the calling test goes on.
  ASSERT_EQ(back.fixes.size(), source.fixes.size());
  for (size_t i = 0; i < source.fixes.size(); ++i) {
    const CSourceFix &b = back.fixes[i], &s = source.fixes[i];
    ASSERT_EQ(b.time, s.time) << i;
    // Rounding to the 24-bit circle moves a value by up to about 0.64 thousandths, and truncation
    // then drops the fraction. A source value of 1000 held as 999.36 comes back as 999, and one
    // held as 1000.64 comes back as 1000, so a difference of 1 is the most to accept.
    ASSERT_LE(std::abs(b.latitude - s.latitude), 1) << i;
    ASSERT_LE(std::abs(b.longitude - s.longitude), 1) << i;
    ASSERT_EQ(b.gnssAltitude, s.gnssAltitude) << i;
    ASSERT_EQ(b.pressureAltitude, s.pressureAltitude) << i;
    ASSERT_EQ(b.valid, s.valid) << i;
  }
}

// Gives the time of day as hh:mm:ss from a count of seconds, whatever day the count falls in.
std::string Clock(int64_t t) {
  char text[16];
  // The remainder of a negative number is negative in C++, so a day is added and the remainder
  // taken again: -1 becomes 86399, shown as 23:59:59.
  const int64_t s = (t % 86400 + 86400) % 86400;
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", int(s / 3600), int(s / 60 % 60), int(s % 60));
  return text;
}

// The list row a pilot should see for a source flight: date, take-off and landing.
std::string Row(int flid, const std::string& file, const CSourceFlight& f) {
  // The year is cut to two digits, so 28 October 2010 gives 28.10.10.
  char date[16];
  std::snprintf(date, sizeof date, "%02d.%02d.%02d", f.day, f.month, f.year % 100);
  // Take-off and landing are the times of the first and last fixes. The row ends in a comma
  // because the aircraft column is left empty.
  return std::to_string(flid) + "," + file + "," + date + "," + Clock(f.fixes.front().time) + "," +
         Clock(f.fixes.back().time) + ",JOHN DOE,\r\n";
}

// Rebuilds the binary image carried in the IGC text: the LBIN lines are joined in file order, the
// padding is cut off, the alphabet is changed to the decoder's and the whole is decoded at once.
std::vector<uint8_t> LbinImage(const std::string& igc) {
  std::istringstream in(igc);
  std::string line, text;
  while (std::getline(in, line))
    if (line.rfind("LBIN", 0) == 0) {
      // getline takes away the line feed but leaves the carriage return, hence the one extra
      // character after the tag and its 72 characters.
      EXPECT_EQ(line.size(), 4u + 72u + 1u) << "72 characters and the CR";
      text += line.substr(4, 72);
    }
  // The last line is filled up with spaces that are no part of the encoding, so they go before
  // decoding. With no LBIN line at all, npos + 1 wraps to 0 and the empty text stays empty.
  text.erase(text.find_last_not_of(" \r") + 1);
  std::replace(text.begin(), text.end(), '/', '*');  // the program's own alphabet
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(Base64Decode(text, bytes));
  return bytes;
}

TEST_F(JovLibrary, FoundAndItsFlightsListedAndDownloadedAsTheirSources) {
  StartRecorder();
  ASSERT_EQ(Open(), 0) << Log();
  std::string info;
  EXPECT_EQ(m_driver->Answer("DevInfo", info), 0);
  EXPECT_EQ(info, "dev=GPS-NAV\r\nsn=CZZZ");
  std::string list;
  ASSERT_EQ(m_driver->Answer("DevReadFlightList", list), 0) << Log();
  EXPECT_EQ(list, "flid,file,date,tkf,lnd,plt,aircraft\r\n" + Row(1, "0ASCZZZ1.IGC", m_real) +
                      Row(2, "47FCZZZ1.IGC", m_short));

  const CSourceFlight* sources[] = {&m_real, &m_short};
  for (int flid = 1; flid <= 2; ++flid) {
    SCOPED_TRACE(flid);
    const std::string name = "F" + std::to_string(flid);
    // A full transfer log is long, so a failure prints its last 3000 characters, where the error
    // is.
    ASSERT_EQ(Download(flid, name + ".IGC"), 0) << Log().substr(Log().size() > 3000 ? Log().size() - 3000 : 0);
    const std::string igc = ReadHostFile("SDMMC/Flights/" + name + ".IGC");
    CSourceFlight back;
    std::string error;
    ASSERT_TRUE(ParseSourceFlight(igc, back, error)) << error;
    // Flight numbers start at 1 and the array at 0.
    ExpectSourceFixes(back, *sources[flid - 1]);
    EXPECT_EQ(igc.substr(0, 10), "ACAMCZZZ\r\n");
    for (const char* header : {"HFPLTPilot: JOHN DOE\r\n", "HFGTYGliderType: ASW 28\r\n", "HFCIDCompetitionID: XY\r\n",
                               "HFRFWFIRMWAREVERSION: 5.30\r\n", "HFRHWHARDWAREVERSION: 2.25 \r\n",
                               "HFSITSite: SIM SITE\r\n", "HFUNTUnits: km,m,m/s\r\n", "I033638FXA3941ENL4247REX\r\n"})
      EXPECT_NE(igc.find(header), std::string::npos) << header;
    // The image inside the file is the raw file beside it, and holds the
    // recorder's flight memory as it was.
    const std::string raw = ReadHostFile("SDMMC/Flights/" + name + ".jov");
    // The decoded image is compared byte for byte with the .jov file, so a fault in line
    // splitting, padding or alphabet shows up here.
    const std::vector<uint8_t> image = LbinImage(igc);
    EXPECT_EQ(std::string(image.begin(), image.end()), raw);
    const std::vector<uint8_t> memory = Peek([&](CJovSimulator& s) { return s.Flights()[size_t(flid) - 1]; });
    // The flight's records start 164 bytes into the image, after the summary. The size check has
    // to come first, because std::equal reads memory.size() bytes from that offset without looking
    // at the image's end.
    ASSERT_GE(image.size(), 164 + memory.size());
    EXPECT_TRUE(std::equal(memory.begin(), memory.end(), image.begin() + 164));
  }
  EXPECT_NE(ReadHostFile("SDMMC/Flights/F1.IGC").find("HFDTE281010\r\n"), std::string::npos);
  // The invalid fix: FXA 15 x 3, ENL 2 (the third fix), REX digits 000 and status 128.
  EXPECT_NE(ReadHostFile("SDMMC/Flights/F2.IGC").find("WV0002001530045002000128\r\n"), std::string::npos)
      << ReadHostFile("SDMMC/Flights/F2.IGC").substr(0, 1500);
}

// A download before the port is opened gives -9. Once it is open, numbers that match none of the
// two stored flights give -1001, and neither error leaves a file.
TEST_F(JovLibrary, FlightNumbersOutsideTheMemoryAndAClosedPort) {
  StartRecorder();
  EXPECT_EQ(Download(1, "A.IGC"), -9) << "not opened";
  ASSERT_EQ(Open(), 0) << Log();
  // 0 lies just below the first flight number and 3 just above the last one held.
  for (int flid : {0, 17, 3}) EXPECT_EQ(Download(flid, "A.IGC"), -1001) << flid;
  EXPECT_EQ(FlightFiles(), 0u);
}

// The progress callback cancels the first flight at 10 percent. The second download runs on the
// same connection, so it shows that the cancelled transfer left nothing behind that upsets the
// next one.
TEST_F(JovLibrary, ACancelInTheMiddleLeavesNoFile) {
  StartRecorder();
  ASSERT_EQ(Open(), 0) << Log();
  ProgressLog::cancelCode = kProgressFlight;
  ProgressLog::cancelPercent = 10;
  EXPECT_EQ(Download(1, "C.IGC"), -11);
  EXPECT_EQ(FlightFiles(), 0u);
  // The cancel settings are static members and outlast the call, so they are set back to a code
  // that does not stop the second download.
  ProgressLog::cancelCode = -100;
  EXPECT_EQ(Download(2, "D.IGC"), 0) << "the link is usable again";
}

// One kind of misbehaviour and the results expected from opening and from downloading while it
// lasts.
struct HostileCase {
  const char* what;
  void (*set)(CJovSimulator::Options&);
  int open, download;
  int flid = 2;  // the short flight; the real one where many chunks are needed
};

TEST_F(JovLibrary, MisbehavingRecordersGiveErrorsAndNoFile) {
  // Faults in the first exchange already fail the open, and the download then gives -9 as on a
  // port never opened. Faults in the flight data let the open succeed and show up in the download.
  // Overlong answers are tolerated, so both calls give 0.
  const HostileCase cases[] = {
      {"silent", [](CJovSimulator::Options& o) { o.silent = true; }, -20, -9},
      {"answers cut short", [](CJovSimulator::Options& o) { o.shortAnswers = true; }, -20, -9},
      {"noise for answers", [](CJovSimulator::Options& o) { o.noise = true; }, -12, -9},
      {"wrong head checksums", [](CJovSimulator::Options& o) { o.badHeads = true; }, -12, -9},
      {"wrong chunk checksums", [](CJovSimulator::Options& o) { o.badChunks = true; }, 0, -12},
      {"a block beyond the memory", [](CJovSimulator::Options& o) { o.claimedBlockSize = 0xFFFFFF; }, 0, -1001},
      {"60000 waypoints told", [](CJovSimulator::Options& o) { o.claimedWaypoints = 60000; }, 0, -1001},
      {"unplugged mid-transfer", [](CJovSimulator::Options& o) { o.hangupAfterChunks = 20; }, 0, -6, 1},
      {"answers longer than asked", [](CJovSimulator::Options& o) { o.overlongAnswers = true; }, 0, 0},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.what);
    CJovSimulator::Options options;
    // Each case starts from default options and changes the one setting it names.
    c.set(options);
    StartRecorder(options);
    ASSERT_EQ(Open(), c.open) << Log().substr(0, 3000);
    EXPECT_EQ(Download(c.flid, "H.IGC"), c.download) << Log().substr(0, 3000);
    // The overlong case succeeds and leaves its file, so the count is checked just for the failing
    // cases.
    if (c.download != 0) {
      EXPECT_EQ(FlightFiles(), 0u);
    }
    // The folder is emptied between cases, so that a file left by one cannot be counted against
    // the next.
    std::filesystem::remove_all(Host("SDMMC/Flights"));
    std::filesystem::create_directories(Host("SDMMC/Flights"));
  }
}

}  // namespace
}  // namespace mvtest
