// The flight logger on synthetic flights: take-off and landing, the file it
// writes and its names, and what happens when the card refuses lines.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>

#include "core/geo/UnitConverter.h"
#include "igc/FlightStats.h"
#include "igc/security/IgcSecurity.h"
#include "input/fix/BackupSource.h"
#include "input/fix/CarriedAltitude.h"
#include "tests/igc/support/logger_fixture.h"
#include "tests/support/child_process.h"

namespace {
using mvtest::FlightFix;

// Seconds of the day of the B records, in file order.
std::vector<int> BSeconds(const std::vector<std::string>& lines) {
  std::vector<int> seconds;
  for (const std::string& line : lines)
    if (line.size() > 7 && line[0] == 'B')
      seconds.push_back(std::stoi(line.substr(1, 2)) * 3600 + std::stoi(line.substr(3, 2)) * 60 +
                        std::stoi(line.substr(5, 2)) - 36000);
  return seconds;
}

int IndexOf(const std::vector<std::string>& lines, const std::string& line) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == line) return int(i);
  return -1;
}

// The bytes of the covered lines of a file, digested: what its mirror must hold.
std::string MirrorOf(const std::string& file) {
  CIgcDigest digest;
  size_t start = 0;
  for (size_t end; (end = file.find("\r\n", start)) != std::string::npos; start = end + 2) {
    const std::string line = file.substr(start, end + 2 - start);
    if (IsIgcDigestLine(line)) digest.Update(line);
  }
  uint8_t d[kIgcDigestSize], mirror[kIgcMirrorSize];
  digest.Current(d);
  MakeIgcMirror(d, mirror);
  return std::string(reinterpret_cast<char*>(mirror), kIgcMirrorSize);
}

class IgcLogger : public mvtest::LoggerTest {};
}  // namespace

TEST_F(IgcLogger, WholeFlightIsOneVerifiedFile) {
  FlyWholeFlight(400);
  EXPECT_EQ(Logger().GetState(), 0);
  ASSERT_EQ(FlightFiles(), std::vector<std::string>{"Flights/2024-05-03-XQW-QVM-01.igc"});
  const std::string file = FlightFile();
  EXPECT_TRUE(VerifyIgcSecurityRecord(file));
  const std::vector<std::string> lines = Lines(file);
  EXPECT_EQ(file.substr(file.size() - 2), "\r\n");
  for (const std::string& line : lines) EXPECT_LE(line.size(), 76u) << line;
  EXPECT_EQ(lines[0], "AXQW000");
  EXPECT_EQ(lines[1], "HFDTEDATE:030524,01");
  EXPECT_EQ(lines[2], "HFPLTPILOTINCHARGE:Ana Test");
  EXPECT_NE(IndexOf(lines, "I033638FXA3943GSP4446TRT"), -1);
  EXPECT_NE(IndexOf(lines, "J020810WDI1115WVE"), -1);
  // The replay begins with the oldest fix of the history; the take-off was
  // confirmed on the fix more than 10 s after the first fast one (second 20).
  const std::vector<int> seconds = BSeconds(lines);
  ASSERT_FALSE(seconds.empty());
  EXPECT_EQ(seconds.front(), 0);
  for (size_t i = 1; i < seconds.size(); ++i) ASSERT_EQ(seconds[i], seconds[i - 1] + 1);
  const int takeoff = IndexOf(lines, "LXQWTAKEOFF,GSP");
  ASSERT_GT(takeoff, 0);
  EXPECT_EQ(BSeconds({lines[size_t(takeoff - 1)]}), std::vector<int>{31});
  // Landed at 401: the note, then 150 s of countdown before the close.
  const int finish = IndexOf(lines, "LXQWFINISH");
  ASSERT_GT(finish, 0);
  EXPECT_EQ(BSeconds({lines[size_t(finish + 1)]}), std::vector<int>{401});
  EXPECT_EQ(seconds.back(), 551);
  EXPECT_EQ(lines[lines.size() - 2].substr(0, 3), "G00");
  // The first B record: 10:00:00, the fix's position, pressure and GNSS altitude, FXA, GSP, TRT.
  EXPECT_EQ(lines[size_t(IndexOf(lines, "J020810WDI1115WVE") + 1)], "B1000004550197N01127549EA003800040000900000040");
  // The countdown message counts down from 150 after 30 s of it.
  ASSERT_FALSE(host.countdowns.empty());
  EXPECT_EQ(host.countdowns.front(), 150 - 31);
  EXPECT_EQ(host.countdowns.back(), 0);
}

TEST_F(IgcLogger, OneByteChangedFailsTheCheck) {
  FlyWholeFlight(100);
  std::string file = FlightFile();
  ASSERT_TRUE(VerifyIgcSecurityRecord(file));
  const size_t b = file.find("\r\nB100100");
  file[b + 12] = file[b + 12] == '1' ? '2' : '1';
  EXPECT_FALSE(VerifyIgcSecurityRecord(file));
}

TEST_F(IgcLogger, TakeOffLostBeforeConfirmationStartsAgain) {
  Feed(0, 5, 25);
  Feed(6, 6, 0);
  Feed(7, 16, 25);
  EXPECT_EQ(Logger().GetState(), 0);
  Feed(17, 18, 25);
  EXPECT_EQ(Logger().GetState(), 2);
}

TEST_F(IgcLogger, SecondFlightOfTheDayCountsOnAndNeverOverwrites) {
  MakeHostFile("Flights/2024-05-03-XQW-QVM-02.igc", "a flight of its own\r\n");
  FlyWholeFlight(100);
  Feed(400, 420, 0);
  for (int s = 500; s < 900; ++s) Logger().LogFix(FlightFix(s, s < 700 ? 25 : 0), true, 1);
  const std::vector<std::string> files = FlightFiles();
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[2], "Flights/2024-05-03-XQW-QVM-03.igc");
  EXPECT_EQ(ReadHostFile("Flights/2024-05-03-XQW-QVM-02.igc"), "a flight of its own\r\n");
  const std::vector<std::string> lines = Lines(ReadHostFile(files[2]));
  EXPECT_EQ(lines[1], "HFDTEDATE:030524,03");
  EXPECT_TRUE(VerifyIgcSecurityRecord(ReadHostFile(files[2])));
}

TEST_F(IgcLogger, NoFreeNameLeavesEveryFileAndTellsThePilotOnce) {
  for (int n = 1; n <= 100; ++n) {
    char name[64];
    std::snprintf(name, sizeof name, "Flights/2024-05-03-XQW-QVM-%02d.igc", n);
    MakeHostFile(name, "flight " + std::to_string(n));
  }
  Feed(0, 19, 0);
  Feed(20, 60, 25);
  EXPECT_EQ(Logger().GetState(), 2) << "the flight is seen without its file";
  EXPECT_EQ(host.noFileName, 1);
  EXPECT_EQ(FlightFiles().size(), 100u);
  EXPECT_EQ(ReadHostFile("Flights/2024-05-03-XQW-QVM-100.igc"), "flight 100");
  EXPECT_EQ(ReadHostFile("Flights/2024-05-03-XQW-QVM-99.igc"), "flight 99");
  EXPECT_EQ(ReadHostFile("Flights/2024-05-03-XQW-QVM-01.igc"), "flight 1");
}

TEST_F(IgcLogger, SerialIsWrittenAlikeInNameAndARecord) {
  host.serialKnown = true;
  host.serial = 46656 * 2 + 7417;  // beyond three base-36 digits
  FlyWholeFlight(60);
  ASSERT_EQ(FlightFiles(), std::vector<std::string>{"Flights/2024-05-03-XQW-5Q1-01.igc"});
  EXPECT_EQ(Lines(FlightFile())[0], "AXQW5Q1");
}

TEST_F(IgcLogger, WithoutTheLivePortNoFileIsWritten) {
  Feed(0, 19, 0, 2);
  Feed(20, 60, 25, 2);
  EXPECT_EQ(Logger().GetState(), 2);
  EXPECT_TRUE(FlightFiles().empty());
}

TEST_F(IgcLogger, ClockGoingBack) {
  Feed(0, 19, 0);
  Feed(20, 700, 25);
  // 200 s back: one note, then nothing until the clock has passed 700 again.
  Feed(500, 701, 25);
  // 400 s back: one note, and logging goes on at once.
  Feed(301, 305, 25);
  const std::vector<std::string> lines = Lines(FlightFile());
  const int first = IndexOf(lines, "LXQWCLOCKJUMP:CJLEN=200");
  ASSERT_GT(first, 0);
  EXPECT_EQ(BSeconds({lines[size_t(first + 1)]}), std::vector<int>{701});
  const int second = IndexOf(lines, "LXQWCLOCKJUMP:CJLEN=400");
  ASSERT_GT(second, first);
  std::vector<int> after = BSeconds(std::vector<std::string>(lines.begin() + second, lines.end()));
  EXPECT_EQ(after, (std::vector<int>{301, 302, 303, 304, 305}));
}

TEST_F(IgcLogger, TwoDimensionalFixHasNoGnssAltitude) {
  Feed(0, 19, 0);
  Feed(20, 40, 25);
  CGpsFix fix = FlightFix(41, 25);
  fix.quality = fix::k2D;
  Logger().LogFix(fix, true, 1);
  const std::vector<std::string> lines = Lines(FlightFile());
  EXPECT_EQ(lines.back().substr(0, 7), "B100041");
  EXPECT_EQ(lines.back().substr(30, 5), "00000");
}

// Seconds 45-54 come from the backup receiver, which has no instruments: a
// note at each switch; its B records go on at once, without the primary's
// held pressure altitude, airspeed, heading, climb and FXA.
TEST_F(IgcLogger, ASwitchOfTheGpsSourceIsNotedAndDropsTheHeldInstrumentValues) {
  const auto fixAt = [](int s) {
    CGpsFix fix = FlightFix(s, s < 20 ? 0 : 25);
    fix.flags &= ~(fix::kNoAirspeed | fix::kNoHeading);
    fix.airspeed = 27;
    fix.heading = 1.0;
    fix.vario = 1.5;
    if (s >= 45 && s < 55) {
      fix.flags |= fix::kFromBackupSource | fix::kNoPressureAltitude | fix::kNoAirspeed | fix::kNoHeading | fix::kNoVario;
      fix.pressureAltitude = fix.airspeed = fix.heading = fix.vario = fix.hdop = fix::kUnset;
    }
    return fix;
  };
  for (int s = 0; s <= 70; ++s) Logger().LogFix(fixAt(s), true, 1);
  const std::vector<std::string> lines = Lines(FlightFile());
  ASSERT_NE(IndexOf(lines, "I063638FXA3943TAS4448GSP4951HDT5254TRT5558VAT"), -1);
  const int secondary = IndexOf(lines, "LXQWGPS SOURCE=SECONDARY");
  const int primary = IndexOf(lines, "LXQWGPS SOURCE=PRIMARY");
  ASSERT_GT(secondary, 0);
  ASSERT_GT(primary, secondary);
  EXPECT_EQ(BSeconds({lines[size_t(secondary + 1)]}), std::vector<int>{45});
  EXPECT_EQ(BSeconds({lines[size_t(primary + 1)]}), std::vector<int>{55});
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("GPS SOURCE") != l.npos; }), 2);
  // pressure, FXA, TAS, GSP, HDT, TRT, VAT of a record by its second.
  struct Row {
    int second;
    const char* pressure;
    const char* fxa;
    const char* tas;
    const char* hdt;
    const char* vat;
  };
  const Row rows[] = {
      {44, "00424", "009", "09720", "057", "0015"},
      {45, "00000", "999", "00000", "000", "0000"},
      {54, "00000", "999", "00000", "000", "0000"},
      {55, "00435", "009", "09720", "057", "0015"},
  };
  for (const Row& row : rows) {
    std::string record;
    for (const std::string& line : lines)
      if (line.size() >= 58 && line[0] == 'B' && BSeconds({line})[0] == row.second) record = line;
    ASSERT_FALSE(record.empty()) << row.second;
    EXPECT_EQ(record.substr(25, 5), row.pressure) << record;
    EXPECT_EQ(record.substr(35, 3), row.fxa) << record;
    EXPECT_EQ(record.substr(38, 5), row.tas) << record;
    EXPECT_EQ(record.substr(43, 5), "09000") << "the ground speed is the receiver's own\n" << record;
    EXPECT_EQ(record.substr(48, 3), row.hdt) << record;
    EXPECT_EQ(record.substr(51, 3), "040") << "the track is the receiver's own\n" << record;
    EXPECT_EQ(record.substr(54, 4), row.vat) << record;
  }
}

// An altitude a fix lacks is never made up (neither 0 nor an older one) and
// never holds the fix back: it is written as the format's 00000. A restart's
// first fixes have no pressure yet and the trace's old GNSS altitude; an
// instrument unplugged leaves fixes without pressure.
TEST_F(IgcLogger, AFixWithoutAnAltitudeIsWrittenWithTheFormatsNone) {
  const auto fixAt = [](int s) {
    CGpsFix fix = FlightFix(s, s < 20 ? 0 : 25);
    if (s < 3) {
      fix.pressureAltitude = fix::kUnset;
      fix.flags |= fix::kNoPressureAltitude | fix::kGpsAltitudeCarried;
    }
    if (s == 30) fix.flags |= fix::kGpsAltitudeCarried;
    if (s >= 40 && s <= 50) {
      fix.pressureAltitude = fix::kUnset;
      fix.flags |= fix::kNoPressureAltitude;
    }
    return fix;
  };
  for (int s = 0; s <= 60; ++s) Logger().LogFix(fixAt(s), true, 1);
  const std::vector<std::string> lines = Lines(FlightFile());
  std::vector<int> seconds;
  for (const std::string& line : lines) {
    if (line.size() < 35 || line[0] != 'B') continue;
    const int s = BSeconds({line})[0];
    seconds.push_back(s);
    const CGpsFix fix = fixAt(s);
    const bool noPressure = s < 3 || (s >= 40 && s <= 50), noGnss = s < 3 || s == 30;
    char field[8];
    std::snprintf(field, sizeof field, "%05d", noGnss ? 0 : static_cast<int>(fix.gpsAltitude));
    EXPECT_EQ(line.substr(30, 5), field) << line;
    std::snprintf(field, sizeof field, "%05d", noPressure ? 0 : static_cast<int>(fix.gpsAltitude - 20));
    EXPECT_EQ(line.substr(25, 5), field) << line;
  }
  std::vector<int> every(61);
  for (int s = 0; s <= 60; ++s) every[size_t(s)] = s;
  EXPECT_EQ(seconds, every);
}

// A card that takes no more bytes: the line is kept and written once the
// card takes it again; the mirror covers exactly what the file holds.
TEST_F(IgcLogger, RefusedLinesAreRetriedAndTheMirrorMatchesTheFile) {
  const bool ok = mvtest::RunInChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    Feed(0, 19, 0);
    Feed(20, 40, 25);
    const auto size = std::filesystem::file_size(Host("Flights/2024-05-03-XQW-QVM-01.igc"));
    rlimit limit{rlim_t(size + 100), RLIM_INFINITY};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
    Feed(41, 60, 25);
    const std::string stuck = FlightFile();
    const bool mirrorMatches = ReadHostFile("Recover/mqv_log.rcv") == MirrorOf(stuck);
    // The part of a line the card took is cut off again: the file ends on a whole line.
    const bool wholeLines = stuck.size() >= 2 && stuck.substr(stuck.size() - 2) == "\r\n";
    const bool toldOnce = host.writeFailures == 1 && host.writeRecoveries == 0 && host.reason == L"File too large";
    limit.rlim_cur = RLIM_INFINITY;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
    Feed(61, 100, 25);
    Feed(101, 300, 0);
    const std::string file = FlightFile();
    std::vector<int> seconds = BSeconds(Lines(file));
    bool everySecondOnce = seconds.size() == 252;
    for (size_t i = 0; i < seconds.size(); ++i) everySecondOnce = everySecondOnce && seconds[i] == int(i);
    const bool toldBack = host.writeRecoveries == 1;
    std::fprintf(stderr, "mirror %d whole %d told %d (%d) back %d every second %d (%zu) verified %d\n", mirrorMatches,
                 wholeLines, toldOnce, host.writeFailures, toldBack, everySecondOnce, seconds.size(),
                 VerifyIgcSecurityRecord(file));
    return mirrorMatches && wholeLines && toldOnce && toldBack && everySecondOnce && VerifyIgcSecurityRecord(file) &&
           Logger().GetLastClose() == igclog::kComplete;
  });
  EXPECT_TRUE(ok);
}

// A card still full when the flight ends: the file ends on its last whole
// line without G lines, and the close says it is incomplete and why.
TEST_F(IgcLogger, CardFullAtTheEndLeavesWholeLinesAndNoCompleteClaim) {
  const bool ok = mvtest::RunInChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    Feed(0, 19, 0);
    Feed(20, 40, 25);
    const auto size = std::filesystem::file_size(Host("Flights/2024-05-03-XQW-QVM-01.igc"));
    rlimit limit{rlim_t(size + 120), RLIM_INFINITY};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
    Feed(41, 90, 25);
    Logger().Finish(true);
    const std::string file = FlightFile();
    const std::vector<std::string> lines = Lines(file);
    const bool whole = file.substr(file.size() - 2) == "\r\n";
    const bool noG = !lines.empty() && lines.back()[0] != 'G';
    std::fprintf(stderr, "whole %d no G %d close %d trouble %ls\n", whole, noG, Logger().GetLastClose(),
                 Logger().GetFileTrouble().c_str());
    return whole && noG && Logger().GetLastClose() == igclog::kIncomplete &&
           Logger().GetFileTrouble() == L"File too large" &&
           Logger().GetLastClosedPath() == L"\\Flights\\2024-05-03-XQW-QVM-01.igc";
  });
  EXPECT_TRUE(ok);
}

// Without a storage card no flight file can be made: the pilot is told once
// why, the flight is still seen (take-off does not wait for the file), the
// name is not used up, and the file comes once the card is in.
TEST_F(IgcLogger, MissingCardIsToldOnceAndTheFlightGoesOn) {
  host.settings.folderFlights = L"\\SDMMC\\Flights\\";
  Feed(0, 19, 0);
  Feed(20, 80, 25);
  EXPECT_EQ(Logger().GetState(), 2);
  EXPECT_EQ(Logger().GetTakeOffTime(), mvtest::FlightTime(20));
  EXPECT_EQ(host.cannotCreate, 1);
  EXPECT_EQ(host.reason, L"no storage card is in");
  std::filesystem::create_directories(Host("SDMMC"));
  Feed(81, 82, 25);
  EXPECT_EQ(Logger().GetState(), 2);
  EXPECT_EQ(host.writeRecoveries, 1);
  const std::string path = "SDMMC/Flights/2024-05-03-XQW-QVM-01.igc";
  ASSERT_TRUE(std::filesystem::exists(Host(path)));
  Feed(83, 300, 0);
  const std::string file = ReadHostFile(path);
  EXPECT_TRUE(VerifyIgcSecurityRecord(file));
  const std::vector<std::string> lines = Lines(file);
  // The history's last minute of fixes from before the card came in, then the take-off note.
  const std::vector<int> seconds = BSeconds(lines);
  ASSERT_FALSE(seconds.empty());
  EXPECT_LE(seconds.front(), 82 - igclog::kHistorySize + 1);
  for (size_t i = 1; i < seconds.size() && seconds[i] <= 100; ++i) EXPECT_EQ(seconds[i], seconds[i - 1] + 1);
  EXPECT_NE(IndexOf(lines, "LXQWTAKEOFF,GSP"), -1);
  EXPECT_EQ(Logger().GetLastClose(), igclog::kComplete);
}

// A flight whose file never could be made closes as one without a file.
TEST_F(IgcLogger, FlightWithoutAFileClosesAsSuch) {
  host.settings.folderFlights = L"\\SDMMC\\Flights\\";
  FlyWholeFlight(100);
  EXPECT_EQ(Logger().GetState(), 0);
  EXPECT_EQ(Logger().GetLastClose(), igclog::kNoFile);
  EXPECT_EQ(Logger().GetFileTrouble(), L"no storage card is in");
}

// Closed with statistics: the block before the G lines, read back by the
// statistics reader, and not covered by the security record.
TEST_F(IgcLogger, StatisticsBlockBeforeTheSecurityRecord) {
  host.withStatistics = true;
  FlyWholeFlight(100);
  const std::string file = FlightFile();
  EXPECT_TRUE(VerifyIgcSecurityRecord(file));
  const std::vector<std::string> lines = Lines(file);
  const int first = IndexOf(lines, "LMQV::TKOFFLAND:1,20240503100020,20240503100500");
  ASSERT_GT(first, 0);
  EXPECT_EQ(lines[size_t(first + 1)], "LMQV::TKOFFLANDALT:1,420,430");
  EXPECT_EQ(lines[lines.size() - 3], "LMQV::ENDINFO");
  CFlightStats stats;
  CUnitConverter units;
  for (const std::string& line : lines) stats.ParseRecord(std::wstring(line.begin(), line.end()), units);
  EXPECT_EQ(stats.GetLandingTime(), mvtest::FlightTime(300));
  EXPECT_EQ(stats.maxAltitude, 1234);
}

// Altitude calibration: every flight goes to the one name given at the start,
// an earlier file of it moved aside (never overwritten).
TEST_F(IgcLogger, CalibrationFlightsTakeTheirNameAndMoveAnEarlierFileAside) {
  Logger().SetCalibration(L"2024-05-03-XQW-QVM-04.igc");
  MakeHostFile("Flights/2024-05-03-XQW-QVM-04.IGC", "an earlier calibration\r\n");
  MakeHostFile("Flights/2024-05-03-XQW-QVM-04.IGC.1", "the one before\r\n");
  FlyWholeFlight(100);
  const std::vector<std::string> files = FlightFiles();
  ASSERT_EQ(files, (std::vector<std::string>{"Flights/2024-05-03-XQW-QVM-04.IGC", "Flights/2024-05-03-XQW-QVM-04.IGC.1",
                                             "Flights/2024-05-03-XQW-QVM-04.IGC.2"}));
  EXPECT_EQ(ReadHostFile(files[1]), "the one before\r\n");
  EXPECT_EQ(ReadHostFile(files[2]), "an earlier calibration\r\n");
  EXPECT_TRUE(VerifyIgcSecurityRecord(ReadHostFile(files[0])));
}

// Calibrating, a flight low (below 700 m) whose climb has settled has landed,
// however fast it moves; otherwise the speed keeps it flying.
TEST_F(IgcLogger, CalibrationLandsLowAndStillFlights) {
  for (const bool calibrating : {false, true}) {
    NewLogger();
    if (calibrating) Logger().SetCalibration(L"");
    host.hasAverageVario = false;
    Feed(0, 19, 0);
    Feed(20, 60, 25);
    ASSERT_EQ(Logger().GetState(), 2);
    host.hasAverageVario = true;
    host.averageVario = -0.2;
    for (int second = 61; second <= 70; ++second) {
      CGpsFix fix = FlightFix(second, 25);
      fix.vario = -0.2;  // a climb carried
      Logger().LogFix(fix, true, 1);
    }
    const std::vector<std::string> lines = Lines(FlightFile());
    EXPECT_EQ(IndexOf(lines, "LXQWFINISH") != -1, calibrating) << calibrating;
    EXPECT_EQ(FlightFiles().front(), "Flights/2024-05-03-XQW-QVM-01.igc") << "without a name, the usual one";
    DropLogger();
    std::filesystem::remove_all(Host("Flights"));
    std::filesystem::remove_all(Host("Recover"));
  }
}
