// The loader tool as a user runs it: one file of each kind, its counts, and
// what it answers for a file it cannot load.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "tests/support/test_paths.h"

namespace {

struct LoaderRun {
  int status = -1;
  std::string out;
};

// Standard output only, or with its messages (standard error) after it.
LoaderRun RunLoader(const std::string& args, bool messages = false) {
  LoaderRun run;
  const std::string command =
      mvtest::BinaryDir() + "/tools/mvload/mvload " + args + (messages ? " 2>&1" : " 2>/dev/null");
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe)) run.out += buffer;
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string Real(const std::string& name) { return mvtest::TestDataDir() + "/" + name; }

struct KindCase {
  const char* args;      // after the real data folder
  const char* expected;  // a line the output must hold, counted in the file by hand
};

// Waypoint files of two formats (told by extension), airspace, a flight and an
// NMEA log; the kind word overrides the extension.
const KindCase kKinds[] = {
    {"waypoints/waypoints.cup", "waypoints: 5\n"},
    {"waypoints/waypoints_ozi.wpt", "waypoints: 5\n"},
    {"airspace/AirspaceAus-DAA.txt", "airspaces: 662\n"},
    {"igc/0asljd01.igc", "fixes: 4020\n"},
    {"nmea/flight-0asljd01.nmea", "position sentences: 8040\n"},
    {"nmea/flight-0asljd01.nmea", "lines: 12060\n"},
};

TEST(MvLoad, EachKindGivesItsCounts) {
  for (const KindCase& c : kKinds) {
    const LoaderRun run = RunLoader(Real(c.args));
    EXPECT_EQ(run.status, 0) << c.args;
    EXPECT_NE(run.out.find(c.expected), std::string::npos) << c.args << " gave:\n" << run.out;
  }
}

TEST(MvLoad, TheKindWordWinsOverTheExtension) {
  const std::string dir = mvtest::MakeTempDir("mvload");
  std::ifstream in(Real("airspace/openair.txt"), std::ios::binary);
  std::ofstream(dir + "/airspace.dat", std::ios::binary) << in.rdbuf();
  const LoaderRun run = RunLoader("--kind airspace " + dir + "/airspace.dat");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("airspaces: 26\n"), std::string::npos) << run.out;
}

TEST(MvLoad, WhatCannotBeLoadedIsAFailure) {
  const std::string dir = mvtest::MakeTempDir("mvload");
  EXPECT_EQ(RunLoader(dir + "/missing.igc").status, 1);
  EXPECT_EQ(RunLoader(dir + "/missing.vtm").status, 1);
  EXPECT_EQ(RunLoader(dir + "/no/such/folder/missing.cup").status, 1);
  EXPECT_FALSE(std::filesystem::exists(dir + "/no")) << "a missing folder is not made";
  EXPECT_EQ(RunLoader("--kind pictures " + Real("igc/0asljd01.igc")).status, 2) << "unknown kind";
  EXPECT_EQ(RunLoader("").status, 2) << "no file";
}

// Random bytes under a text format's name hold no file of that kind: the
// loader says so, not only "0" of everything.
TEST(MvLoad, RandomBytesUnderATextNameAreSaidToBeNoText) {
  const std::string dir = mvtest::MakeTempDir("mvload");
  std::mt19937 random(3);
  std::string bytes(100000, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  for (const char* name : {"random.txt", "random.cup", "random.wpt"}) {
    std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
    const LoaderRun run = RunLoader(dir + "/" + name, true);
    EXPECT_EQ(run.status, 1) << name << "\n" << run.out;
    EXPECT_NE(run.out.find(std::string("mvload: ") + name + " holds binary data, not the text file its name says"),
              std::string::npos)
        << run.out;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
