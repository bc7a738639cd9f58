// A flight cut by a killed program: the next start asks whether to take it
// up. Taken up, the flight goes on with its trace, wind, thermals,
// statistics, task and flight file; refused, the old flight file is closed
// with a G record that verifies and everything starts afresh.
#include <gtest/gtest.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "igc/security/IgcSecurity.h"
#include "input/feeder/NmeaFeeder.h"
#include "tests/programs/support/program_run.h"
#include "tests/programs/support/sample_flight.h"
#include "tests/support/test_paths.h"
#include "tests/support/text_pattern.h"

using mvtest::Holds;
using mvtest::ReadWholeFile;

namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

constexpr int kCut = 2 * 3600 + 30 * 60;  // 02:30:00 UTC, an hour and a quarter into the flight

// The first printed fix line (time, position, ... "wind" when one is known).
std::string FirstFixLine(const std::string& output) {
  mvtest::Groups m;
  return mvtest::Search(output, R"(\n(\d\d:\d\d:\d\d UTC  [^\n]*))", &m) ? m[1] : "";
}

class MventoraRecovery : public ::testing::Test {
 protected:
  void SetUp() override {
    Install();
    if (HasFatalFailure()) return;
    // The flight to 02:30, the program killed in the air before it ends.
    mvtest::CProgramRun first(
        {"--root", m_root, "--sample", mvtest::WriteSteadySamplePart(m_root + "/a.nmea", 0, kCut), "--speed", "300"});
    ASSERT_TRUE(first.WaitFor("\n02:29:", 120000)) << first.Output();
    EndFirstRun(first);
    m_first = first.Output();
    ASSERT_TRUE(Holds(m_first, "mVentora: take-off\n")) << m_first;
  }
  void Install() {
    m_root = mvtest::MakeTempDir("mventora-recovery");
    // A first short run installs the profile; its state files are then saved
    // every 200 ms instead of once a minute, and it holds a task.
    mvtest::CProgramRun install({"--root", m_root, "--sample", mvtest::WriteSteadySamplePart(m_root + "/s.nmea", 0, 4503),
                                 "--speed", "1000"});
    ASSERT_EQ(install.Finish(), 0) << install.Output();
    const fs::path profile = fs::path(m_root) / "My Documents" / "mVentora" / "Default.xml";
    std::string text = ReadWholeFile(profile);
    const size_t interval = text.find("<RECOVERYINTERVAL>60000<");
    ASSERT_NE(interval, std::string::npos);
    text.replace(interval, 24, "<RECOVERYINTERVAL>200<");
    const size_t from = text.find("<TASK>\n"), to = text.find("</TASK>", from);
    ASSERT_NE(to, std::string::npos);
    text.replace(from, to + 7 - from,
                 "<TASK>\n<NUMPOINTS>3</NUMPOINTS>\n"
                 "<POINT0>Name=COR 14,Lat=3558.983S,Lon=14620.784E,Elev=150m</POINT0>\n"
                 "<POINT1>Name=NORTH,Lat=3520.434S,Lon=14616.420E,Elev=150m</POINT1>\n"
                 "<POINT2>Name=COR 14,Lat=3558.983S,Lon=14620.784E,Elev=150m</POINT2>\n</TASK>");
    WriteFile(profile, text);
    fs::remove_all(fs::path(m_root) / "Sample" / "Flights");
  }
  void TearDown() override { fs::remove_all(m_root); }
  // A flat battery.
  virtual void EndFirstRun(mvtest::CProgramRun& run) { run.Kill(); }

  // The rest of the flight with the answer given; exit status into status.
  std::string Restart(const std::string& answer, int& status) {
    mvtest::CProgramRun run({"--root", m_root, "--recover", answer, "--sample",
                             mvtest::WriteSteadySamplePart(m_root + "/b.nmea", kCut, 24 * 3600), "--speed", "300"});
    status = run.Finish();
    return run.Output();
  }

  std::vector<fs::path> FlightFiles() const {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(m_root) / "Sample" / "Flights")) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
  }

  std::string m_root;
  std::string m_first;
};

TEST_F(MventoraRecovery, TakenUpTheFlightGoesOnWithItsStateAndItsFile) {
  int status = -1;
  const std::string output = Restart("yes", status);
  EXPECT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(output, "Would you like to attempt a recovery?")) << output;
  EXPECT_TRUE(Holds(output, "flight state recovered: trace, wind, thermals, statistics and task")) << output;
  EXPECT_TRUE(Holds(output, "flight logger continues the flight \\Sample\\Flights\\2010-10-28-XQW-QVM-01.igc")) << output;
  // The wind of the first hour is known from the first fix on; no second take-off.
  EXPECT_TRUE(Holds(FirstFixLine(output), "wind")) << output;
  EXPECT_FALSE(Holds(output, "mVentora: take-off\n")) << output;
  // The statistics kept the take-off of the first run.
  const std::vector<std::string> takeoff = mvtest::LinesAfter(output, "mVentora: take-off ");
  ASSERT_EQ(takeoff.size(), 1u) << output;
  EXPECT_LT(takeoff[0], "01:16") << output;
  EXPECT_TRUE(fs::exists(fs::path(m_root) / "Recovery" / "Recovery1.zip"));

  // One file holds the whole flight: fixes from both runs, one take-off, a G record that verifies.
  const std::vector<fs::path> files = FlightFiles();
  ASSERT_EQ(files.size(), 1u);
  const std::string igc = ReadWholeFile(files[0]);
  EXPECT_TRUE(Holds(igc, "\r\nB0200")) << igc.substr(0, 2000);
  EXPECT_TRUE(Holds(igc, "\r\nB0400")) << igc.substr(0, 2000);
  EXPECT_EQ(igc.find("LXQWTAKEOFF"), igc.rfind("LXQWTAKEOFF"));
  EXPECT_TRUE(VerifyIgcSecurityRecord(igc));
  // The run's end closed the flight: no state is left for another recovery
  // (the logger keeps its own files, which show no flight open).
  const std::set<std::string> loggers{"mqv_loger.rcv", "mqv_log.rcv"};
  for (const auto& entry : fs::directory_iterator(fs::path(m_root) / "Recovery")) {
    const std::string name = entry.path().filename().string();
    if (!loggers.count(name)) EXPECT_NE(name.rfind("mqv_", 0), 0u) << entry.path();
  }
}

TEST_F(MventoraRecovery, RefusedTheOldFileIsClosedAndEverythingStartsAfresh) {
  int status = -1;
  const std::string output = Restart("no", status);
  EXPECT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(output, "recovery: no")) << output;
  EXPECT_TRUE(Holds(output, "the unfinished flight \\Sample\\Flights\\2010-10-28-XQW-QVM-01.igc was finished")) << output;
  EXPECT_FALSE(Holds(FirstFixLine(output), "wind")) << output;
  EXPECT_TRUE(fs::exists(fs::path(m_root) / "Recovery" / "Recovery1.zip"));
  // The first run's flight file ends there and verifies.
  const std::vector<fs::path> files = FlightFiles();
  ASSERT_GE(files.size(), 1u);
  const std::string old = ReadWholeFile(files[0]);
  EXPECT_FALSE(Holds(old, "\r\nB0400")) << old.substr(0, 2000);
  EXPECT_EQ(old.substr(old.rfind("\r\n", old.size() - 3) + 2, 1), "G");
  EXPECT_TRUE(VerifyIgcSecurityRecord(old));
}

// Every state file of the flight is in the recovery folder, none at the
// device's top, and the archive the next start makes of them holds them all.
TEST_F(MventoraRecovery, EveryStateFileIsInTheRecoveryFolderAndItsArchive) {
  const char* const names[] = {"mqv_loger.rcv", "mqv_log.rcv", "mqv_task.rcv", "mqv_wind.rcv", "mqv_histbuf.rcv"};
  for (const char* name : names) {
    EXPECT_TRUE(fs::exists(fs::path(m_root) / "Recovery" / name)) << name;
    EXPECT_FALSE(fs::exists(fs::path(m_root) / name)) << name;
  }
  int status = -1;
  const std::string output = Restart("no", status);
  EXPECT_EQ(status, 0) << output;
  const std::string zip = ReadWholeFile(fs::path(m_root) / "Recovery" / "Recovery1.zip");
  for (const char* name : names) EXPECT_NE(zip.find(name), std::string::npos) << name;
}

// An older version kept the logger's and the task's state at the device's top
// with a profile that named no recovery folder: taken up, the flight still
// goes on in its file with its task, and the files now live in the folder.
TEST_F(MventoraRecovery, StateFilesAnOlderVersionLeftAtTheTopAreStillTakenUp) {
  for (const char* name : {"mqv_loger.rcv", "mqv_log.rcv", "mqv_task.rcv"})
    fs::rename(fs::path(m_root) / "Recovery" / name, fs::path(m_root) / name);
  const fs::path profile = fs::path(m_root) / "My Documents" / "mVentora" / "Default.xml";
  const std::string text = ReadWholeFile(profile);
  WriteFile(profile, mvtest::ReplaceAll(text, R"(<RECOVERFOLDER>[^<]*</RECOVERFOLDER>)", "<RECOVERFOLDER></RECOVERFOLDER>"));
  int status = -1;
  const std::string output = Restart("yes", status);
  EXPECT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(output, "flight state recovered: trace, wind, thermals, statistics and task")) << output;
  EXPECT_TRUE(Holds(output, "flight logger continues the flight \\Sample\\Flights\\2010-10-28-XQW-QVM-01.igc")) << output;
  EXPECT_EQ(FlightFiles().size(), 1u) << output;
  for (const char* name : {"mqv_loger.rcv", "mqv_log.rcv", "mqv_task.rcv"})
    EXPECT_FALSE(fs::exists(fs::path(m_root) / name)) << name;
}

// A settings store that could not keep the "flight in progress" flag (a
// read-only program folder): the flight logger's own state shows the flight
// left open, so the pilot is asked, and the flight goes on in its one file.
TEST_F(MventoraRecovery, WithoutTheStoresFlagTheLoggersStateStillTakesTheFlightUp) {
  fs::path store;
  for (const auto& entry : fs::recursive_directory_iterator(m_root))
    if (entry.path().filename() == "MQVGLOB.XML") store = entry.path();
  ASSERT_FALSE(store.empty());
  const std::string text = ReadWholeFile(store);
  const std::string cleared = mvtest::ReplaceAll(text, R"(<RECOVER>\s*1\s*</RECOVER>)", "<RECOVER>0</RECOVER>");
  ASSERT_NE(cleared, text) << text;
  WriteFile(store, cleared);

  int status = -1;
  const std::string output = Restart("yes", status);
  EXPECT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(output, "the flight logger's state shows a flight left open")) << output;
  EXPECT_TRUE(Holds(output, "recovery: yes")) << output;
  EXPECT_TRUE(Holds(output, "flight logger continues the flight \\Sample\\Flights\\2010-10-28-XQW-QVM-01.igc")) << output;
  EXPECT_EQ(FlightFiles().size(), 1u) << output;
}

// SIGINT or SIGTERM in the air is no pilot's end of the flight: the run ends
// as after a flat battery, and the next start continues the same file.
class MventoraRecoveryAfterSignal : public MventoraRecovery {
 protected:
  void EndFirstRun(mvtest::CProgramRun& run) override {
    run.Signal(SIGINT);
    EXPECT_EQ(run.Finish(), 0) << run.Output();
  }
};

TEST_F(MventoraRecoveryAfterSignal, TheFlightIsKeptAndContinued) {
  EXPECT_TRUE(Holds(m_first, "ended by a signal during the flight: the flight is kept")) << m_first;
  EXPECT_FALSE(Holds(m_first, "flight logged in")) << m_first;
  int status = -1;
  const std::string output = Restart("yes", status);
  EXPECT_EQ(status, 0) << output;
  EXPECT_TRUE(Holds(output, "flight logger continues the flight \\Sample\\Flights\\2010-10-28-XQW-QVM-01.igc")) << output;
  const std::vector<fs::path> files = FlightFiles();
  ASSERT_EQ(files.size(), 1u);
  const std::string igc = ReadWholeFile(files[0]);
  EXPECT_TRUE(Holds(igc, "\r\nB0200")) << igc.substr(0, 2000);
  EXPECT_TRUE(Holds(igc, "\r\nB0400")) << igc.substr(0, 2000);
  EXPECT_TRUE(VerifyIgcSecurityRecord(igc));
}

// The receiver on the port the whole time, the program killed in the air and
// started again on the same line, the flight taken up: every fix the
// receiver sends after the restart is in the one flight file, the first ones
// too (they come before any instrument's altitude).
class MventoraRecoveryOnThePort : public MventoraRecovery {
 protected:
  void SetUp() override { Install(); }
  void TearDown() override {
    m_feeder.Stop();
    MventoraRecovery::TearDown();
  }
  // The program on the receiver's port; the feed starts once it reads it.
  std::unique_ptr<mvtest::CProgramRun> StartOnThePort(std::vector<std::string> arguments, const std::string& sample) {
    arguments.insert(arguments.end(), {"--root", m_root, "--port", m_link});
    auto run = std::make_unique<mvtest::CProgramRun>(arguments);
    EXPECT_TRUE(run->WaitFor("reading the port", 60000)) << run->Output();
    SFeederOptions options;
    options.speed = 0;
    options.waitForReader = true;
    m_feeder.Start(CNmeaFeeder::ReadLog(sample), options);
    return run;
  }
  CNmeaFeeder m_feeder;
  std::string m_link;
};

TEST_F(MventoraRecoveryOnThePort, EveryFixAfterTheRestartIsInTheFile) {
  m_link = m_root + "/gps";
  ASSERT_TRUE(m_feeder.Open(m_link));
  {
    auto first = StartOnThePort({}, mvtest::WriteSteadySamplePart(m_root + "/a.nmea", 0, kCut));
    ASSERT_TRUE(first->WaitFor("\n02:29:", 120000)) << first->Output();
    first->Kill();
    m_feeder.Stop();
    ASSERT_TRUE(Holds(first->Output(), "mVentora: take-off\n")) << first->Output();
  }
  // Two minutes of flight after the restart, a fix each 4 s.
  const std::string rest = mvtest::WriteSteadySamplePart(m_root + "/b.nmea", kCut, kCut + 120);
  std::set<std::string> sent;
  for (const std::string& line : CNmeaFeeder::ReadLog(rest))
    if (line.rfind("$GPGGA,", 0) == 0) sent.insert(line.substr(7, 6));
  ASSERT_EQ(sent.size(), 30u);
  auto second = StartOnThePort({"--recover", "yes"}, rest);
  ASSERT_TRUE(second->WaitFor("flight logger continues the flight \\SDMMC\\Flights\\", 60000)) << second->Output();
  m_feeder.Wait();
  const fs::path flights = fs::path(m_root) / "SDMMC" / "Flights";
  std::string igc;
  const auto fileHolds = [&](const std::string& part) {
    for (const auto& entry : fs::directory_iterator(flights)) igc = ReadWholeFile(entry.path());
    return Holds(igc, part);
  };
  // The last fix sent reached the file (or the minute line after it came).
  for (int waited = 0; waited < 600 && !fileHolds("\r\nB" + *sent.rbegin()); ++waited) second->WaitFor("\n99:", 100);
  second->Signal(SIGINT);
  EXPECT_EQ(second->Finish(), 0) << second->Output();
  ASSERT_EQ(std::distance(fs::directory_iterator(flights), fs::directory_iterator()), 1);
  fileHolds("");
  for (const std::string& time : sent) EXPECT_TRUE(Holds(igc, "\r\nB" + time)) << time << "\n" << second->Output();
}

}  // namespace
