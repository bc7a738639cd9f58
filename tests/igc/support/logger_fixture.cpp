/*
 * Supplies logger tests with a device root, synthetic fixes and access to the files written. SetUp
 * prepares the root and the state interval before it creates the logger, and TearDown undoes this
 * in reverse. In between, Feed pushes one fix per second into the logger, and the file helpers
 * read the result back from the Flights folder.
 */
#include "tests/igc/support/logger_fixture.h"

#include <unistd.h>

#include <algorithm>
#include <system_error>

#include "core/io/StateArchive.h"
#include "platform/os/fs/device_root.h"
#include "core/text/DayNumber.h"
#include "igc/DateTimeStamp.h"
#include "igc/FlightStats.h"

namespace mvtest {

// On false the caller's statistics stay untouched. Otherwise the stamps are added take-off first,
// then landing.
bool FakeLoggerHost::CollectStatistics(CFlightStats& stats, const CGpsFix&) {
  if (!withStatistics) return false;
  stats.Clear();
  stats.timeStamps.Add(FormatDateTimeStamp(FlightTime(20)));
  stats.timeStamps.Add(FormatDateTimeStamp(FlightTime(300)));
  stats.takeoffAltitude = 420;
  stats.landingAltitude = 430;
  stats.maxAltitude = 1234;
  stats.varioWindow = 60;
  stats.triangleDistance = stats.triangleClosing = 0;
  return true;
}

// Times are in days, and 36000 s is 10:00, so FlightTime(20) is 10:00:20.
double FlightTime(int seconds) { return MakeDate(2024, 5, 3) + (36000.0 + seconds) / 86400.0; }

// The position advances by the same step each second whatever the ground speed, so a standing fix
// differs from a flying one only in its speed field. The altitude is a sawtooth: 699 m at second
// 299, back to 400 m at second 300.
CGpsFix FlightFix(int second, double groundSpeed) {
  CGpsFix fix;
  fix.quality = fix::k3D;
  fix.time = FlightTime(second);
  fix.latitude = 0.8 + second * 1e-6;
  fix.longitude = 0.2 + second * 1e-6;
  fix.gpsAltitude = 400 + second % 300;
  fix.geoidSeparation = 0;
  fix.navigationAltitude = fix.gpsAltitude;
  fix.pressureAltitude = fix.gpsAltitude - 20;
  fix.groundSpeed = groundSpeed;
  fix.track = 0.7;
  fix.hdop = 1.2;
  fix.flags = fix::kNoAirspeed | fix::kNoHeading;
  return fix;
}

void LoggerTest::SetUp() {
  // A root in memory when there is one: the files are written through line
  // by line, which on a disk costs milliseconds and tells the tests nothing.
  static int count = 0;
  // Process id and counter keep the folders of parallel runs and of successive tests apart.
  const std::string memory = "/dev/shm/mv-logger-" + std::to_string(getpid()) + "-" + std::to_string(++count);
  std::error_code error;
  // create_directories returns true only for a newly made folder, so an existing one, like an
  // error, leads to the fallback.
  if (std::filesystem::create_directories(memory, error) && plat::SetDeviceRoot(memory) == 0)
    m_root = memory;
  else
    TempDeviceRoot::SetUp();
  // As in the program: the state file is written at most once a minute, and
  // forced when a flight begins or ends.
  CStateArchive::SetIntervalSource([]() -> uint32_t { return 60000; });
  NewLogger();
}

void LoggerTest::TearDown() {
  // The logger goes first, while its device root and interval source are still in place.
  m_logger.reset();
  CStateArchive::SetIntervalSource(nullptr);
  TempDeviceRoot::TearDown();
}

void LoggerTest::Feed(int first, int last, double groundSpeed, int readerMode) {
  for (int s = first; s <= last; ++s) m_logger->LogFix(FlightFix(s, groundSpeed), true, readerMode);
}

// With landing = 300 the seconds 0 to 19 stand, 20 to 300 fly at 25 m/s and 301 to 500 stand.
void LoggerTest::FlyWholeFlight(int landing) {
  Feed(0, 19, 0);
  Feed(20, landing, 25);
  Feed(landing + 1, landing + 200, 0);
}

std::vector<std::string> LoggerTest::FlightFiles() const {
  std::vector<std::string> files;
  if (!std::filesystem::exists(Host("Flights"))) return files;
  for (const auto& entry : std::filesystem::directory_iterator(Host("Flights")))
    files.push_back("Flights/" + entry.path().filename().string());
  // Directory iteration has no defined order; sorting gives tests a stable one.
  std::sort(files.begin(), files.end());
  return files;
}

// A wrong count is reported without stopping the test, so the empty list needs its own answer.
std::string LoggerTest::FlightFile() const {
  const std::vector<std::string> files = FlightFiles();
  EXPECT_EQ(files.size(), 1u);
  return files.empty() ? std::string() : ReadHostFile(files[0]);
}

// Splits at CR LF only. A closing CR LF adds no empty line, but an unterminated rest is kept:
// "A\r\nB" gives "A" and "B".
std::vector<std::string> LoggerTest::Lines(const std::string& bytes) const {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  if (start < bytes.size()) lines.push_back(bytes.substr(start));
  return lines;
}

}  // namespace mvtest
