// The end of a flight as the pilot meets it: a flight that closed itself
// after its landing is summed up at the exit; a storage card that fills
// during the flight leaves a file of whole lines that the exit calls
// incomplete (status 1); a stop in the air with lines waiting for room keeps
// them, and the next start writes them first.
//
// The card is a 64 KiB file system of its own (tmpfs in a mount namespace)
// where the machine lets a test make one; else a file-size limit stands for it.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "igc/security/IgcSecurity.h"
#include "input/feeder/NmeaFeeder.h"
#include "tests/programs/support/program_run.h"
#include "tests/programs/support/sample_flight.h"
#include "tests/support/test_paths.h"

using mvtest::Holds;

namespace {

namespace fs = std::filesystem;

bool CanMountSmallCard() {
  static const bool can = std::system("unshare -rm sh -c 'mount -t tmpfs -o size=64k tmpfs /mnt' >/dev/null 2>&1") == 0;
  return can;
}

class MventoraFlightEnd : public testing::Test {
 protected:
  void SetUp() override { m_root = mvtest::MakeTempDir("mventora-flight-end"); }
  void TearDown() override { fs::remove_all(m_root); }

  // mventora on the sample of the path at the speed, the card full at 64
  // KiB; the program's pid in ROOT/pid; the card's files after the run in
  // Card(). A shell's run: SIGINT would be ignored by its background job.
  std::vector<std::string> OnSmallCard(const std::string& sample, const std::string& speed) const {
    const std::string run = mvtest::MventoraPath() + " --root " + m_root + " --sample " + sample + " --speed " + speed +
                            " & echo $! >" + m_root + "/pid; wait $!";
    if (!CanMountSmallCard())
      return {"-c", "trap '' XFSZ; ulimit -f 64; " + run};
    const std::string card = m_root + "/Sample";
    return {"-c", "mkdir -p " + card + " " + m_root + "/card && exec unshare -rm sh -c 'mount -t tmpfs -o size=64k tmpfs " +
                      card + " && { " + run + "; s=$?; cp -a " + card + "/. " + m_root + "/card/; exit $s; }'"};
  }
  std::string Card() const { return CanMountSmallCard() ? m_root + "/card" : m_root + "/Sample"; }

  std::vector<std::string> FlightFiles(const std::string& card) const {
    std::vector<std::string> files;
    if (fs::exists(card + "/Flights"))
      for (const auto& entry : fs::directory_iterator(card + "/Flights")) files.push_back(entry.path().string());
    return files;
  }

  std::string m_root;
};

// Ten minutes on the ground after the landing: the flight closes itself
// 150 s after the touchdown, and the exit still tells it.
TEST_F(MventoraFlightEnd, AFlightThatClosedItselfIsSummedUpAtTheExit) {
  mvtest::CProgramRun run({"--root", m_root, "--sample",
                           mvtest::WriteSteadySampleThenGround(m_root + "/flight.nmea", 10), "--speed", "1000"});
  EXPECT_EQ(run.Finish(), 0) << run.Output();
  const std::string& output = run.Output();
  EXPECT_FALSE(Holds(output, "no flight: no take-off was seen")) << output;
  const int takeoff = mvtest::ClockSecondsAfter(output, "take-off");
  const int landing = mvtest::ClockSecondsAfter(output, "landing");
  const std::vector<mvtest::SRecorderFix> fixes = mvtest::RecorderFixes();
  // The take-off test begins at the first fix above 8 m/s (a fix each 4 s).
  EXPECT_NEAR(takeoff, mvtest::RecorderTakeOff(fixes).seconds, 8) << output;
  EXPECT_NEAR(landing, mvtest::RecorderTouchdown(fixes).seconds, 8) << output;
  EXPECT_TRUE(Holds(output, "mVentora: thermals ")) << output;
  EXPECT_TRUE(Holds(output, "mVentora: highest ")) << output;
  const std::vector<std::string> files = FlightFiles(m_root + "/Sample");
  ASSERT_EQ(files.size(), 1u) << output;
  EXPECT_TRUE(Holds(output, "mVentora: flight logged in \\Sample\\Flights\\" + fs::path(files[0]).filename().string()))
      << output;
  EXPECT_TRUE(VerifyIgcSecurityRecord(mvtest::ReadWholeFile(files[0])));
}

// The card fills in the air; the glider lands and the flight closes itself
// with lines still waiting: the exit says the file is incomplete, status 1.
TEST_F(MventoraFlightEnd, ACardThatFilledBeforeTheLandingMakesTheExitFail) {
  mvtest::CProgramRun run(OnSmallCard(mvtest::WriteSteadySampleThenGround(m_root + "/flight.nmea", 10), "1000"),
                          "/bin/sh");
  EXPECT_EQ(run.Finish(), 1) << run.Output();
  const std::string& output = run.Output();
  EXPECT_TRUE(Holds(output, "its lines wait until there is room")) << output;
  EXPECT_TRUE(Holds(output, "is incomplete: lines could not be written (")) << output;
  EXPECT_FALSE(Holds(output, "flight logged in")) << output;
  EXPECT_GT(mvtest::ClockSecondsAfter(output, "landing"), 0) << output;
  const std::vector<std::string> files = FlightFiles(Card());
  ASSERT_EQ(files.size(), 1u) << output;
  const std::string file = mvtest::ReadWholeFile(files[0]);
  ASSERT_GE(file.size(), 20000u) << output;
  EXPECT_EQ(file.substr(file.size() - 2), "\r\n");
  EXPECT_FALSE(Holds(file, "\r\nG"));
}

// The card fills in the air, the program is stopped there (SIGTERM, as
// SIGINT), room is made and the flight taken up: the lines that waited are
// in the file, in their place, and the closed file verifies.
TEST_F(MventoraFlightEnd, LinesWaitingForRoomAtAStopInTheAirAreWrittenAtTheNextStart) {
  constexpr int kCut = 5 * 3600;  // the card is full well before
  const std::string sample = mvtest::WriteSteadySamplePart(m_root + "/a.nmea", 0, kCut);
  int stop = 0;
  {
    mvtest::CProgramRun first(OnSmallCard(sample, "300"), "/bin/sh");
    ASSERT_TRUE(first.WaitFor("its lines wait until there is room", 180000)) << first.Output();
    // Two minutes of flight more wait as well: the minute line two after the last one.
    int lastMinute = -1;
    std::istringstream lines(first.Output());
    for (std::string line; std::getline(lines, line);)
      if (line.size() > 14 && line.compare(8, 6, " UTC  ") == 0 && line[2] == ':')
        lastMinute = std::stoi(line.substr(0, 2)) * 60 + std::stoi(line.substr(3, 2));
    ASSERT_GE(lastMinute, 0) << first.Output();
    stop = (lastMinute + 2) * 60;
    char minute[16];
    std::snprintf(minute, sizeof minute, "\n%02d:%02d:", stop / 3600, stop / 60 % 60);
    ASSERT_LT(stop, kCut - 120);
    ASSERT_TRUE(first.WaitFor(minute, 180000)) << first.Output();
    const int pid = std::stoi(mvtest::ReadWholeFile(m_root + "/pid"));
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    const int status = first.Finish();
    const std::string& output = first.Output();
    EXPECT_TRUE(Holds(output, "ended by a signal during the flight: the flight is kept")) << output;
    EXPECT_TRUE(Holds(output, "lines that wait for room on the card are kept")) << output;
    if (CanMountSmallCard()) {
      EXPECT_EQ(status, 0) << output;
    }
  }
  // Room: the card's files on a folder without a limit.
  if (CanMountSmallCard()) {
    fs::remove_all(m_root + "/Sample");
    fs::rename(Card(), m_root + "/Sample");
  }
  // The rest of the flight from a minute after the stop.
  mvtest::CProgramRun second({"--root", m_root, "--recover", "yes", "--sample",
                              mvtest::WriteSteadySamplePart(m_root + "/b.nmea", stop + 60, 24 * 3600), "--speed", "300"});
  EXPECT_EQ(second.Finish(), 0) << second.Output();
  const std::string& output = second.Output();
  EXPECT_TRUE(Holds(output, "lines kept at the last stop go into the flight file first")) << output;
  EXPECT_TRUE(Holds(output, "flight logged in")) << output;
  const std::vector<std::string> files = FlightFiles(m_root + "/Sample");
  ASSERT_EQ(files.size(), 1u) << output;
  const std::string file = mvtest::ReadWholeFile(files[0]);
  EXPECT_TRUE(VerifyIgcSecurityRecord(file));
  // A fix every 4 s from the take-off to the stop, none missing where the card was full.
  int last = -1, gaps = 0, fixes = 0;
  for (size_t at = file.find("\r\nB"); at != std::string::npos; at = file.find("\r\nB", at + 1)) {
    const std::string t = file.substr(at + 3, 6);
    const int seconds = std::stoi(t.substr(0, 2)) * 3600 + std::stoi(t.substr(2, 2)) * 60 + std::stoi(t.substr(4, 2));
    if (seconds > stop + 30) break;
    if (last >= 0 && seconds - last > 8) ++gaps;
    last = seconds;
    ++fixes;
  }
  EXPECT_GE(last, stop - 60) << "the fixes up to the stop";
  EXPECT_EQ(gaps, 0) << fixes;
}

// An empty device root on a read-only file system, the receiver on the port
// from the take-off to the landing, then the exit: what cannot be made says
// why ("Read-only file system", never "No such file or directory"), the
// sound files too, and the new profile's demonstration files keep their
// folder.
TEST_F(MventoraFlightEnd, AReadOnlyEmptyCardSaysWhyNothingIsMade) {
  if (!CanMountSmallCard()) GTEST_SKIP() << "no file system of its own can be mounted here";
  CNmeaFeeder feeder;
  ASSERT_TRUE(feeder.Open(m_root + "/gps"));
  const std::string card = m_root + "/card";
  fs::create_directories(card);
  mvtest::CProgramRun run({"-c", "exec unshare -rm sh -c 'mount -t tmpfs -o ro tmpfs " + card + " && exec " +
                                     mvtest::MventoraPath() + " --root " + card + " --port " + m_root + "/gps'"},
                          "/bin/sh");
  ASSERT_TRUE(run.WaitFor("reading the port", 60000)) << run.Output();
  SFeederOptions options;
  options.speed = 0;
  options.waitForReader = true;
  feeder.Start(CNmeaFeeder::ReadLog(mvtest::WriteSteadySampleThenGround(m_root + "/flight.nmea", 3)), options);
  ASSERT_TRUE(run.WaitFor("mVentora: landing", 300000)) << run.Output();
  feeder.Wait();
  run.Signal(SIGINT);
  const int status = run.Finish();
  const std::string& output = run.Output();
  // The settings store, the settings and the profile.
  for (const char* file : {"/Program Files/mVentora/MQVGLOB.XML", "/Program Files/mVentora/GLOBAL.XML",
                           "/My Documents/mVentora/Default.xml"}) {
    EXPECT_TRUE(Holds(output, "cannot save " + card + file + ": Read-only file system")) << file << "\n" << output;
    EXPECT_FALSE(Holds(output, "cannot save " + card + file + ": No such file or directory")) << file;
  }
  EXPECT_TRUE(Holds(output, "sound files could not be put beside the program: Read-only file system")) << output;
  EXPECT_TRUE(Holds(output, "\\My Documents\\mVentora\\demo.")) << output;
  EXPECT_EQ(status, 1) << output;
}

// The line with fields replaced (field 1 is the first after the name), its
// checksum made anew.
std::string WithFields(const std::string& line, const std::vector<std::pair<size_t, std::string>>& replaced) {
  std::vector<std::string> fields;
  for (size_t from = 1, comma;; from = comma + 1) {
    comma = line.find_first_of(",*", from);
    fields.push_back(line.substr(from, comma - from));
    if (comma == std::string::npos || line[comma] == '*') break;
  }
  for (const auto& [field, text] : replaced) fields.at(field) = text;
  std::string body;
  for (const std::string& field : fields) body += (body.empty() ? "" : ",") + field;
  return mvtest::WithChecksum(body);
}

// The steady sample up to `to` (seconds of the day), each of its GGA lines
// given to `change`, which returns the lines that stand for it.
template <typename Change>
std::string WriteChangedSample(const std::string& path, int to, Change change) {
  std::istringstream steady(mvtest::ReadWholeFile(mvtest::WriteSteadySamplePart(path + ".steady", 0, to)));
  std::ofstream out(path);
  for (std::string line; std::getline(steady, line);) {
    if (line.rfind("$GPGGA,", 0) != 0) {
      out << line << '\n';
      continue;
    }
    for (const std::string& changed : change(line)) out << changed << '\n';
  }
  return path;
}

// A receiver whose every GGA says -99 999 999 m: the altitude is refused
// (a line in the program log), the good fixes still make the flight.
TEST_F(MventoraFlightEnd, AnAbsurdAltitudeInEveryCycleStillLetsTheFlightBeLogged) {
  const std::string absurd = WriteChangedSample(m_root + "/absurd.nmea", 3 * 3600, [](const std::string& gga) {
    return std::vector<std::string>{WithFields(gga, {{9, "-99999999"}})};
  });
  mvtest::CProgramRun run({"--root", m_root, "--sample", absurd, "--speed", "1000"});
  EXPECT_EQ(run.Finish(), 0) << run.Output();
  const std::string& output = run.Output();
  EXPECT_TRUE(Holds(output, "mVentora: take-off")) << output;
  EXPECT_TRUE(Holds(output, "mVentora: flight logged in")) << output;
  const std::string log = mvtest::ProgramLog(output);
  EXPECT_TRUE(Holds(log, "input: a GPS altitude (m) of -1e+08 is out of range: refused")) << log.substr(0, 3000);
}

// A glider standing still whose receiver says 99 999 kn in each RMC, with a
// GGA now and then beyond 180 degrees east or 99 999 km below the sea: no
// take-off, no flight file, and each kind of value refused has its own line
// in the program log.
TEST_F(MventoraFlightEnd, AbsurdSpeedsOfAStandingGliderMakeNoFlight) {
  std::istringstream standing(mvtest::ReadWholeFile(mvtest::WriteStandingGlider(m_root + "/standing.nmea", 5, {})));
  const std::string path = m_root + "/absurd.nmea";
  std::ofstream out(path);
  for (std::string line; std::getline(standing, line);) {
    if (line.rfind("$GPRMC,", 0) == 0) {
      out << WithFields(line, {{7, "99999.0"}}) << '\n';
      continue;
    }
    out << line << '\n' << WithFields(line, {{4, "18100.000"}}) << '\n' << WithFields(line, {{9, "-99999999"}}) << '\n';
  }
  out.close();
  mvtest::CProgramRun run({"--root", m_root, "--sample", path, "--speed", "1000"});
  EXPECT_EQ(run.Finish(), 0) << run.Output();
  const std::string& output = run.Output();
  EXPECT_FALSE(Holds(output, "mVentora: take-off")) << output;
  EXPECT_TRUE(Holds(output, "no take-off was seen")) << output;
  EXPECT_TRUE(FlightFiles(m_root + "/Sample").empty()) << output;
  const std::string log = mvtest::ProgramLog(output);
  for (const char* refused : {"input: a ground speed (km/h) of 185316 is out of range: refused",
                              "input: a longitude (degrees) of 181 is out of range: refused",
                              "input: a GPS altitude (m) of -1e+08 is out of range: refused"})
    EXPECT_TRUE(Holds(log, refused)) << refused << "\n" << log.substr(0, 3000);
}

// A faulty device on the receiver's line sends a GGA of its own after the
// receiver's in every cycle, its time standing still at 12:00:00, its
// altitude -99 999 999 m (refused, a line in the program log) or a plausible
// one: the take-off is seen and every fix of the receiver from the take-off
// on is in the flight file, none of the faulty sentence's.
TEST_F(MventoraFlightEnd, AStuckSentenceInEveryCycleLosesNoFixOfTheFlight) {
  constexpr int kTo = 2 * 3600;  // in the air
  const int takeoff = mvtest::RecorderTakeOff(mvtest::RecorderFixes()).seconds;
  for (const char* altitude : {"-99999999", "777.0"}) {
    SCOPED_TRACE(altitude);
    const std::string root = m_root + "/" + altitude;
    fs::create_directories(root);
    const std::string sample = WriteChangedSample(root + "/stuck.nmea", kTo, [&](const std::string& gga) {
      return std::vector<std::string>{gga, WithFields(gga, {{1, "120000.00"}, {9, altitude}})};
    });
    std::vector<std::string> sent;  // the receiver's fixes from a minute after the take-off
    for (const std::string& line : CNmeaFeeder::ReadLog(sample)) {
      if (line.rfind("$GPGGA,", 0) != 0 || line.rfind("$GPGGA,120000", 0) == 0) continue;
      const std::string time = line.substr(7, 6);
      if (std::stoi(time.substr(0, 2)) * 3600 + std::stoi(time.substr(2, 2)) * 60 + std::stoi(time.substr(4, 2)) >=
          takeoff + 60)
        sent.push_back(time);
    }
    ASSERT_GT(sent.size(), 100u);
    CNmeaFeeder feeder;
    ASSERT_TRUE(feeder.Open(root + "/gps"));
    mvtest::CProgramRun run({"--root", root, "--port", root + "/gps"});
    ASSERT_TRUE(run.WaitFor("reading the port", 60000)) << run.Output();
    SFeederOptions options;
    options.speed = 0;
    options.waitForReader = true;
    feeder.Start(CNmeaFeeder::ReadLog(sample), options);
    feeder.Wait();
    std::string igc;
    const auto fileHolds = [&](const std::string& part) {
      for (const std::string& file : FlightFiles(root + "/SDMMC")) igc = mvtest::ReadWholeFile(file);
      return Holds(igc, part);
    };
    // The last fix sent reached the file (or the minute line after it came).
    for (int waited = 0; waited < 600 && !fileHolds("\r\nB" + sent.back()); ++waited) run.WaitFor("\n99:", 100);
    run.Signal(SIGINT);
    EXPECT_EQ(run.Finish(), 0) << run.Output();
    const std::string& output = run.Output();
    EXPECT_TRUE(Holds(output, "mVentora: take-off")) << output;
    fileHolds("");
    std::vector<std::string> missing;
    for (const std::string& time : sent)
      if (!Holds(igc, "\r\nB" + time)) missing.push_back(time);
    EXPECT_TRUE(missing.empty()) << missing.size() << " of " << sent.size() << " fixes missing, the first "
                                 << (missing.empty() ? "" : missing[0]) << "\n" << output;
    EXPECT_FALSE(Holds(igc, "\r\nB120000")) << "the stuck sentence's fix";
    std::istringstream records(igc);
    for (std::string line; std::getline(records, line);)
      EXPECT_FALSE(line.size() > 35 && line[0] == 'B' && line.substr(30, 5) == "00777") << "its altitude: " << line;
    if (std::string(altitude) == "-99999999") {
      const std::string log = mvtest::ProgramLog(output);
      EXPECT_TRUE(Holds(log, "input: a GPS altitude (m) of -1e+08 is out of range: refused")) << log.substr(0, 3000);
    }
  }
}

}  // namespace
