// `mventora --replay`: an IGC file and a raw NMEA log played by the Reader's
// replay sources, without a pseudo-terminal, into the flight lines.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <iterator>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/programs/support/program_run.h"
#include "tests/programs/support/sample_flight.h"
#include "tests/support/test_paths.h"
#include "tests/support/text_pattern.h"

using mvtest::Holds;

namespace {
namespace fs = std::filesystem;

int CountMatches(const std::string& text, const char* pattern) {
  return static_cast<int>(mvtest::FindAll(text, pattern).size());
}

class MventoraReplay : public ::testing::Test {
 protected:
  void SetUp() override { m_root = mvtest::MakeTempDir("mventora-replay"); }
  void TearDown() override { fs::remove_all(m_root); }

  std::string Run(std::vector<std::string> arguments, int& status) {
    arguments.insert(arguments.begin(), {"--root", m_root});
    mvtest::CProgramRun run(arguments);
    status = run.Finish();
    return run.Output();
  }
  // The header and the first `fixes` B records of the sample flight; after
  // the B record numbered by a key of `badTimes` (1 the first), a copy of it
  // with that time (HHMMSS) in its place.
  std::string WriteShortIgc(int fixes, const std::map<int, std::string>& badTimes = {}) {
    std::ifstream in(mvtest::TestDataDir() + "/igc/0asljd01.igc");
    const fs::path path = fs::path(m_root) / "host" / "short.igc";
    fs::create_directories(path.parent_path());
    std::ofstream out(path);
    std::string line;
    for (int read = 0; read < fixes && std::getline(in, line);) {
      out << line << '\n';
      if (line[0] != 'B') continue;
      if (const auto bad = badTimes.find(++read); bad != badTimes.end()) out << 'B' << bad->second << line.substr(7) << '\n';
    }
    return path.string();
  }
  // The first minutes of the sample log with raw-log tick prefixes 100 ms
  // apart per second of flight: at ten times that pace a second takes 10 ms.
  std::string WriteTickedLog(int seconds) {
    std::ifstream in(mvtest::ProgramDataDir() + "/nmea/flight-0asljd01.nmea");
    const fs::path path = fs::path(m_root) / "host" / "in.log";
    fs::create_directories(path.parent_path());
    std::ofstream out(path);
    out << "NMEA input log\n----------\n";
    std::string line;
    for (int i = 0; i < seconds * 3 && std::getline(in, line); ++i) {
      char prefix[16];
      std::snprintf(prefix, sizeof prefix, "%08d: ", 100000 + i / 3 * 100);
      out << prefix << line << '\n';
    }
    return path.string();
  }

  std::string m_root;
};

const char* const kFlightLine = R"(\d\d:\d\d:\d\d UTC .* alt \d+ m  ground speed)";

TEST_F(MventoraReplay, AnIgcFileIsReplayedAtTheGivenSpeedToItsEnd) {
  int status = -1;
  const std::string output = Run({"--replay", WriteShortIgc(300), "--speed", "400"}, status);
  EXPECT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(output, "replaying ")) << output;
  EXPECT_TRUE(Holds(output, "at 400 times real time")) << output;
  const std::string log = mvtest::ProgramLog(output);
  EXPECT_TRUE(Holds(log, "hook SetIgcReplayFactory: registered")) << log;
  // 300 fixes, mostly 4 s apart: about twenty minutes of flight, a line each.
  EXPECT_GE(CountMatches(output, kFlightLine), 18) << output;
  EXPECT_TRUE(Holds(output, "01:14:58 UTC")) << output;  // the first fix of the file
  EXPECT_TRUE(Holds(output, "300 fixes received")) << output;
  // Start-up's other new parts say their state: the Bluetooth stack and the
  // driver libraries (a root without its own has those of the build).
  EXPECT_TRUE(Holds(output, "bluetooth: ")) << output;
  const std::string norvik =
      (std::filesystem::weakly_canonical(mvtest::BinaryDir() + "/drivers/norvik") / "libNorvik.so").string();
  EXPECT_TRUE(Holds(output, "driver library " + norvik + ": ")) << output;
}

// A headless replay without a script has no dialog anything could open: the
// driver libraries are never loaded (a scan of every library was a third of a
// short replay's cost), and none of them writes its log.
TEST_F(MventoraReplay, AHeadlessReplayWithoutAScriptLoadsNoDriverLibrary) {
  int status = -1;
  const std::string output = Run({"--headless", "--replay", WriteShortIgc(2), "--speed", "1000000"}, status);
  EXPECT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(output, "driver libraries: not listed")) << output;
  EXPECT_FALSE(Holds(output, "driver library ")) << output;
  for (const auto& entry : fs::directory_iterator(fs::path(m_root) / "TMP"))
    EXPECT_FALSE(entry.path().extension() == ".LOG") << entry.path() << " written by a driver library";
}

// The recorder's whole file as fast as the machine goes: take-off and
// touchdown where the recorder's own fixes put them. The file carries its
// climb rate, so the landing waits until the trace's mean climb settles
// (about 20 s after the roll ends).
TEST_F(MventoraReplay, TheRecordersFileTakesOffAndLandsWhereItsFixesDo) {
  int status = -1;
  const std::string output = Run({"--replay", mvtest::TestDataDir() + "/igc/0asljd01.igc", "--speed", "100000"}, status);
  EXPECT_EQ(status, 0) << output;
  const std::vector<mvtest::SRecorderFix> fixes = mvtest::RecorderFixes();
  EXPECT_NEAR(mvtest::ClockSecondsAfter(output, "take-off"), mvtest::RecorderTakeOff(fixes).seconds, 8) << output;
  EXPECT_NEAR(mvtest::ClockSecondsAfter(output, "landing"), mvtest::RecorderTouchdown(fixes).seconds + 20, 10) << output;
  // A whole flight, and still no flight file: only what a port brings in is
  // logged (the replay reads its own copy of the file in \TMP\Replay).
  for (const auto& entry : fs::recursive_directory_iterator(m_root))
    if (entry.path().parent_path() != fs::path(m_root) / "TMP" / "Replay")
      EXPECT_NE(entry.path().extension(), ".igc") << entry.path();
}

// At full speed the Reader hands the fixes on faster than they can be looked
// at one by one: the "Target" thread is woken once a batch of them, not once
// a fix (a switch of threads a fix made the run's cost vary with the load).
TEST_F(MventoraReplay, AFullSpeedReplayWakesTheTargetThreadOnceABatchOfFixes) {
  int status = -1;
  const std::string output =
      Run({"--headless", "--replay", mvtest::TestDataDir() + "/igc/0asljd01.igc", "--speed", "1000000"}, status);
  EXPECT_EQ(status, 0) << output;
  mvtest::Groups m;
  ASSERT_TRUE(mvtest::Search(output, R"(Target thread (\d+) \(woken (\d+) times\))", &m)) << output;
  const int fixes = std::stoi(m[1]), wakes = std::stoi(m[2]);
  EXPECT_GE(fixes, 4000) << output;
  EXPECT_LE(wakes, fixes / 8) << output;
}

// Each save on the card is a new file and two flushes: a second run that
// finds a file as it would write it (the registry's program place, the
// logger's recovery state, the replay's own copy of the flight) leaves it
// alone. The profile's loading mark is set and cleared each start, on purpose:
// a start cut off while loading is known at the next.
TEST_F(MventoraReplay, ASecondRunRewritesNoFileWithTheBytesItHeld) {
  int status = -1;
  const std::string flight = WriteShortIgc(1);
  std::string output = Run({"--headless", "--replay", flight, "--speed", "1000000"}, status);
  ASSERT_EQ(status, 0) << output;
  std::map<fs::path, std::string> held;
  const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(24 * 30);
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(m_root) / ""))
    if (entry.is_regular_file() && entry.path().parent_path() != fs::path(m_root) / "host") {
      std::ifstream in(entry.path(), std::ios::binary);
      held[entry.path()] = std::string(std::istreambuf_iterator<char>(in), {});
      fs::last_write_time(entry.path(), longAgo);
    }
  ASSERT_TRUE(held.count(fs::path(m_root) / "Windows" / "Registry.dat"));

  output = Run({"--headless", "--replay", flight, "--speed", "1000000"}, status);
  ASSERT_EQ(status, 0) << output;
  for (const auto& [path, content] : held) {
    if (path.filename() == "MQVGLOB.XML" || !fs::exists(path)) continue;
    std::ifstream in(path, std::ios::binary);
    if (std::string(std::istreambuf_iterator<char>(in), {}) != content) continue;
    EXPECT_TRUE(fs::last_write_time(path) == longAgo) << path << " was written again with what it held";
  }
}

// The flight lines and the flight's results a run prints.
struct SRunResults {
  std::vector<std::string> lines, results;
  std::string output;  // told when the runs differ
};

SRunResults CollectResults(const std::vector<std::string>& arguments) {
  const char* const result =
      R"(mVentora: ((take-off|landing|thermals|highest|best climb|worst sink|optimised distance|no landing)[^\n]*))";
  SRunResults collected;
  mvtest::CProgramRun run(arguments);
  EXPECT_EQ(run.Finish(), 0) << run.Output();
  const std::string& output = run.Output();
  for (const mvtest::Groups& m : mvtest::FindAll(output, kFlightLine)) collected.lines.push_back(m[0]);
  for (const mvtest::Groups& m : mvtest::FindAll(output, result)) collected.results.push_back(m[1]);
  collected.output = output;
  return collected;
}

// The flight played by `how` (an option taking the speed) at 60 times real
// time and as fast as it goes: every flight line and every result the same.
void ExpectTheSameAtSixtyAndFullSpeed(const std::string& root, const std::vector<std::string>& how,
                                      const char* fullSpeed, size_t results) {
  SRunResults runs[2];
  const char* const speeds[] = {"60", fullSpeed};
  for (int k = 0; k < 2; ++k) {
    std::vector<std::string> arguments{"--root", root + "/" + std::to_string(k), "--speed", speeds[k]};
    arguments.insert(arguments.end(), how.begin(), how.end());
    runs[k] = CollectResults(arguments);
  }
  EXPECT_GE(runs[0].lines.size(), 35u);
  const std::string both = "\nat 60 times:\n" + runs[0].output + "\nat full speed:\n" + runs[1].output;
  EXPECT_EQ(runs[0].lines, runs[1].lines) << both;
  ASSERT_GE(runs[0].results.size(), results) << both;
  EXPECT_EQ(runs[0].results, runs[1].results) << both;
}

// Forty minutes of the real flight: the flight computer gets the same fixes
// (a take-off, thermals, the highest point and the optimised distance).
TEST_F(MventoraReplay, AtSixtyTimesRealTimeAndAtFullSpeedTheFlightComesOutTheSame) {
  ExpectTheSameAtSixtyAndFullSpeed(m_root, {"--replay", WriteShortIgc(600)}, "1000000", 5);
}

// The sample through its pseudo-terminal, with the instrument's barometric
// altitude: its values age by the flight's own time, so forty minutes of it
// come out the same at 60 times real time and as fast as the line goes.
TEST_F(MventoraReplay, TheSampleThroughItsTerminalComesOutTheSameAtEverySpeed) {
  std::ifstream in(mvtest::ProgramDataDir() + "/nmea/flight-0asljd01.nmea");
  const std::string sample = m_root + "/forty-minutes.nmea";
  std::ofstream out(sample);
  std::string line;
  for (int records = 0; std::getline(in, line) && records <= 660;) {
    records += line.rfind("$GPRMC", 0) == 0;
    out << line << '\n';
  }
  out.close();
  ExpectTheSameAtSixtyAndFullSpeed(m_root, {"--sample", sample}, "0", 4);
}

// The GPS navbox tells how far the replay has read its file: from its start
// to its end (once the file is read the fix ages, so "<NF>" may stand there).
TEST_F(MventoraReplay, TheGpsNavboxShowsHowFarTheReplayHasRead) {
  const std::string script = m_root + "/progress.txt";
  std::ofstream(script) << "wait-navbox %\nprint\nwait-navbox 100%\nprint\n"
                           "command 57665\nwait-dialog close\npress Yes\n";
  mvtest::CProgramRun run(
      {"--root", m_root, "--headless", "--replay", WriteShortIgc(300), "--speed", "100", "--script", script});
  if (!run.WaitFor("100%\n", 240000)) run.Terminate();
  EXPECT_EQ(run.Finish(), 0) << run.Output();
  const std::vector<mvtest::Groups> shown = mvtest::FindAll(run.Output(), R"(\n  navbox GPS [-F][-S]: (?:FILE|<NF>) (\d+)%\n)");
  ASSERT_EQ(shown.size(), 2u) << run.Output();
  EXPECT_LT(std::stoi(shown[0][1]), 100) << run.Output();
  EXPECT_EQ(shown[1][1], "100") << run.Output();
}

// The replay indicator on the map and the replay dialog show the pace asked
// with --speed, not the profile's rate (20).
TEST_F(MventoraReplay, TheIndicatorAndTheDialogShowThePaceAsked) {
  const std::string script = m_root + "/pace.txt";
  std::ofstream(script) << "wait-symbol FileSym(\nprint\ntap-symbol FileSym\nwait-dialog filereader\nprint ids\nsoftkey 2\n"
                        << mvtest::kSaveAndExit;
  const std::string igc = WriteShortIgc(300);
  for (const char* speed : {"10", "50", "1000"}) {
    mvtest::CProgramRun run({"--root", m_root, "--headless", "--replay", igc, "--speed", speed, "--script", script});
    EXPECT_EQ(run.Finish(), 0) << run.Output();
    EXPECT_TRUE(Holds(run.Output(), std::string(" FileSym(") + speed + "x)")) << speed << "\n" << run.Output();
    // The rate field, with its ID for a script's set.
    EXPECT_TRUE(Holds(run.Output(), std::string("\n  Rate\n  ") + speed + " #1200\n")) << speed << "\n" << run.Output();
  }
}

TEST_F(MventoraReplay, ARawNmeaLogIsReplayedAtTenTimesItsRecordedPace) {
  int status = -1;
  const std::string output = Run({"--replay", WriteTickedLog(180)}, status);
  EXPECT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(output, "at its own pace")) << output;
  EXPECT_GE(CountMatches(output, kFlightLine), 3) << output;
}

// A record whose time is no time of day (a second 60, a minute 61, an hour
// 25) costs its own fix: every good fix of the file is replayed.
TEST_F(MventoraReplay, RecordsWithNoTimeOfDayCostOnlyTheirOwnFix) {
  int status = -1;
  const std::string output =
      Run({"--replay", WriteShortIgc(600, {{100, "013060"}, {300, "016100"}, {500, "250000"}}), "--speed", "1000"},
          status);
  EXPECT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(output, "600 fixes received")) << output;
  EXPECT_FALSE(Holds(output, "holds no fixes")) << output;
}

// Said before anything is started: no device root made, no sample installed.
TEST_F(MventoraReplay, AMissingReplayFileIsSaidAndTheRunFails) {
  int status = -1;
  const std::string output = Run({"--replay", m_root + "/host/nothing.igc"}, status);
  EXPECT_EQ(status, 2) << output;
  EXPECT_TRUE(Holds(output, "the replay file " + m_root + "/host/nothing.igc does not exist")) << output;
  EXPECT_FALSE(Holds(output, "device root")) << output;
  EXPECT_FALSE(fs::exists(fs::path(m_root) / "Program Files")) << output;
}

// A file without a single fix is read to its end at once, and said.
TEST_F(MventoraReplay, AFileWithoutFixesEndsTheRun) {
  const fs::path path = fs::path(m_root) / "host" / "empty.igc";
  fs::create_directories(path.parent_path());
  std::ofstream(path) << "AXXX001\r\nHFDTE281010\r\n";
  mvtest::CProgramRun run({"--root", m_root, "--replay", path.string(), "--speed", "100"});
  EXPECT_TRUE(run.WaitFor("the replay file holds no fixes", 120000)) << run.Output();
  if (!Holds(run.Output(), "holds no fixes")) run.Terminate();
  EXPECT_EQ(run.Finish(), 1) << run.Output();
}

// A folder or a FIFO where the file should be: said with its name, and the
// run ends instead of aborting or waiting for a writer for ever.
TEST_F(MventoraReplay, WhatIsNoRegularFileIsRefusedByName) {
  const std::string folder = m_root + "/host/flight.igc";
  const std::string fifo = m_root + "/host/feed.log";
  fs::create_directories(folder);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {folder, fifo}) {
    mvtest::CProgramRun run({"--root", m_root, "--replay", path});
    const bool said = run.WaitFor("not a regular file", 60000);
    if (!said) run.Kill();
    const int status = run.Finish();
    EXPECT_TRUE(said) << run.Output();
    EXPECT_EQ(status, 2) << run.Output();
    EXPECT_TRUE(Holds(run.Output(), fs::path(path).filename().string())) << run.Output();
  }
}

}  // namespace
