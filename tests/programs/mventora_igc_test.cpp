// The real mventora logs the whole sample flight: one IGC file that an
// independent reading accepts, at the recorder's positions, with take-off and
// landing where the recorder's own speeds put them, closed with a G record.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "igc/security/IgcSecurity.h"
#include "tests/programs/support/program_run.h"
#include "tests/programs/support/sample_flight.h"
#include "tests/support/test_paths.h"
#include "tests/support/text_pattern.h"

namespace {
std::vector<std::string> SplitCrLf(const std::string& file, bool& allEndInCrLf) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = file.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(file.substr(start, end - start));
  allEndInCrLf = start == file.size();
  for (const std::string& line : lines)
    allEndInCrLf = allEndInCrLf && line.find_first_of("\r\n") == std::string::npos;
  return lines;
}

// The last line equal to the text; -1 when none is.
int LastIndexOf(const std::vector<std::string>& lines, const std::string& line) {
  for (size_t i = lines.size(); i-- > 0;)
    if (lines[i] == line) return int(i);
  return -1;
}
}  // namespace

// The whole sample flight through the program: the flight logger writes one
// file that an independent reading accepts, whose positions are the
// receiver's, and whose G record verifies.
TEST(MventoraIgc, LogsTheSampleFlightIntoAVerifiedIgcFile) {
  // A device root in memory when there is one: the flight file is written
  // through to the disk line by line. The sample's flight goes to its own folder.
  std::string root = "/dev/shm/mventora-flight-" + std::to_string(getpid());
  if (!std::filesystem::create_directories(root)) root = mvtest::MakeTempDir("mventora-flight");
  // 4 h 25 min in 53 s: at most 80 fixes a second, well within what the Reader takes.
  mvtest::CProgramRun run({"--root", root, "--sample", mvtest::WriteSampleWithoutBarometer(root), "--speed", "300"});
  EXPECT_EQ(run.Finish(), 0) << run.Output();
  const std::string& output = run.Output();
  std::vector<std::string> files;
  const std::string folder = root + "/Sample/Flights";
  EXPECT_FALSE(std::filesystem::exists(root + "/SDMMC/Flights")) << "the pilot's own folder";
  if (std::filesystem::exists(folder))
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path().string());
  ASSERT_EQ(files.size(), 1u) << output;
  EXPECT_EQ(std::filesystem::path(files[0]).filename(), "2010-10-28-XQW-QVM-01.igc");
  std::ifstream in(files[0], std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), {});
  std::filesystem::remove_all(root);

  bool crlf = false;
  const std::vector<std::string> lines = SplitCrLf(file, crlf);
  EXPECT_TRUE(crlf);
  for (const std::string& line : lines) EXPECT_LE(line.size(), 76u) << line;
  for (const char* header : {"AXQW", "HFDTEDATE:281010,01", "HFPLTPILOTINCHARGE:", "HFGTYGLIDERTYPE:", "HFDTMGPSDATUM:WGS84",
                             "HFFTYFRTYPE:", "I0", "J020810WDI1115WVE"}) {
    bool found = false;
    for (const std::string& line : lines) found = found || line.rfind(header, 0) == 0;
    EXPECT_TRUE(found) << header;
  }

  // Every B record is an input fix, at the recorder's position to the
  // format's resolution, with the GNSS altitude of its own second (the
  // receiver sends it after the RMC that opens the second).
  const std::vector<mvtest::SRecorderFix> fixes = mvtest::RecorderFixes();
  std::map<std::string, const mvtest::SRecorderFix*> recorder;
  for (const mvtest::SRecorderFix& fix : fixes) recorder[fix.time] = &fix;
  std::vector<std::string> times;
  for (const std::string& line : lines) {
    if (line[0] != 'B') continue;
    times.push_back(line.substr(1, 6));
    const auto match = recorder.find(times.back());
    ASSERT_NE(match, recorder.end()) << line;
    EXPECT_EQ(line.substr(7, 17), match->second->position) << line;
    EXPECT_EQ(line.substr(30, 5), match->second->gnssAltitude) << line;
  }
  // Every input fix from the history before take-off to the end. Played this
  // fast, the Reader now and then takes only the second of two input cycles
  // that arrive within one of its steps: at most 2 in 100 go that way.
  EXPECT_GE(times.size() * 100, recorder.size() * 98) << times.size();
  EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
  EXPECT_EQ(std::adjacent_find(times.begin(), times.end()), times.end());

  // Take-off confirmed 10 s after the first fix faster than the start limit
  // (8 m/s); landing noted at the first fix slower than the finish limit
  // (4 m/s) after the last one faster than it. Within one fix of the
  // recorder's own file.
  int takeoff = -1;
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].rfind("LXQWTAKEOFF", 0) == 0) takeoff = int(i);
  ASSERT_GT(takeoff, 0);
  auto seconds = [](const std::string& t) {
    return std::stoi(t.substr(0, 2)) * 3600 + std::stoi(t.substr(2, 2)) * 60 + std::stoi(t.substr(4, 2));
  };
  const int confirmed = mvtest::RecorderTakeOff(fixes).seconds + 10;
  EXPECT_NEAR(seconds(lines[size_t(takeoff - 1)].substr(1, 6)), confirmed, 4);
  const int finish = LastIndexOf(lines, "LXQWFINISH");
  ASSERT_GT(finish, 0);
  EXPECT_NEAR(seconds(lines[size_t(finish + 1)].substr(1, 6)), mvtest::RecorderTouchdown(fixes).seconds, 4);

  // The statistics block holds the optimised distance the run printed and the
  // optimiser's triangle: "optimised distance 406.1 km with 5 turn points".
  mvtest::Groups printed;
  ASSERT_TRUE(mvtest::Search(output, R"(optimised distance ([0-9.]+) km with (\d) turn points)", &printed))
      << output;
  std::string opt, triangle;
  for (const std::string& line : lines) {
    if (line.rfind("LMQV::OPT:", 0) == 0) opt = line;
    if (line.rfind("LMQV::TRIANGLE:", 0) == 0) triangle = line;
  }
  mvtest::Groups o;
  ASSERT_TRUE(mvtest::FullMatch(opt, R"(LMQV::OPT:1,3,(\d+),5,(\d+),(\d),(\d+))", &o)) << opt;
  EXPECT_EQ(o[3], printed[2]);
  EXPECT_NEAR(std::stod(o[4]) / 1000, std::stod(printed[1]), 0.051);
  EXPECT_LE(std::stod(o[1]), std::stod(o[2])) << "more turn points never give less";
  mvtest::Groups t;
  ASSERT_TRUE(mvtest::FullMatch(triangle, R"(LMQV::TRIANGLE:1,(FAI|FAI_NO),(\d+),(-?\d+))", &t)) << triangle;
  EXPECT_GT(std::stod(t[2]), 0);

  // Closed at the program's end with the G record, which verifies; one byte
  // changed and it does not.
  EXPECT_EQ(lines.back()[0], 'G');
  EXPECT_TRUE(VerifyIgcSecurityRecord(file));
  std::string changed = file;
  changed[changed.find("\r\nB") + 10] ^= 1;
  EXPECT_FALSE(VerifyIgcSecurityRecord(changed));
}
