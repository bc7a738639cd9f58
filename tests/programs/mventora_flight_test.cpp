// The whole sample flight through the real mventora: the flight computer sees
// take-off and touchdown where the recorder's own fixes put them, and its
// thermals and record values are those of the flight.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/programs/support/program_run.h"
#include "tests/programs/support/sample_flight.h"
#include "tests/support/test_paths.h"
#include "tests/support/text_pattern.h"

namespace {

namespace fs = std::filesystem;

// The number after the prefix in the first line that starts with it.
double NumberAfter(const std::string& output, const std::string& prefix, const std::string& before) {
  const std::vector<std::string> lines = mvtest::LinesAfter(output, "mVentora: " + prefix);
  mvtest::Groups m;
  if (lines.empty()) return -1e9;
  const std::string line = prefix + lines[0];
  if (!mvtest::Search(line, before + R"( (-?[0-9.]+))", &m)) return -1e9;
  return std::stod(m[1]);
}

TEST(MventoraFlight, TakeOffTouchdownThermalsAndRecordsOfTheSampleFlight) {
  const std::string root = mvtest::MakeTempDir("mventora-flight");
  mvtest::CProgramRun run(
      {"--root", root, "--sample", mvtest::WriteSteadySample(root), "--speed", "300"});
  ASSERT_EQ(run.Finish(), 0) << run.Output();
  const std::string& output = run.Output();
  fs::remove_all(root);

  // Said when it happens, then summed up at the end; one fix is 4 s in the sample.
  // Played 300 times faster than real time, the logger's flying state may
  // follow a fix late on a busy machine: within two fixes.
  EXPECT_EQ(mvtest::LinesAfter(output, "mVentora: take-off").size(), 2u) << output;
  const std::vector<mvtest::SRecorderFix> fixes = mvtest::RecorderFixes();
  EXPECT_NEAR(mvtest::ClockSecondsAfter(output, "take-off"), mvtest::RecorderTakeOff(fixes).seconds, 8) << output;
  EXPECT_NEAR(mvtest::ClockSecondsAfter(output, "landing"), mvtest::RecorderTouchdown(fixes).seconds, 8) << output;

  // A pilot's figures for this flight: a dozen and more thermals of one to
  // three metres a second, the recorder's highest GPS altitude (1664 m).
  const double thermals = NumberAfter(output, "thermals", "thermals");
  EXPECT_GE(thermals, 10) << output;
  EXPECT_LE(thermals, 40) << output;
  const double average = NumberAfter(output, "thermals", "average climb");
  EXPECT_GT(average, 1.0) << output;
  EXPECT_LT(average, 3.0) << output;
  EXPECT_NEAR(NumberAfter(output, "highest", "highest"), 1664, 10) << output;
  EXPECT_LT(NumberAfter(output, "best climb", "best climb"), 6.0) << output;
  EXPECT_GT(NumberAfter(output, "worst sink", "worst sink"), -6.0) << output;
  // No notice storm: only the flight's own events, each told once or twice:
  // the task's start zone, start, each turnpoint, final glide and finish, the
  // restricted area on its track (its warning told again as the distance
  // shrinks, since every fix reaches the warnings), the gear before landing.
  const std::string own =
      R"( (Inside start zone|Task started at .*|Task changing to (SOUTH|COR 14)\.|Task on final glide!|Two minutes!|)"
      R"(Task finished at .*|R SAMPLE \(Ground\): H\.dist\..*|Check gear!))";
  std::map<std::string, int> notices;
  for (const std::string& notice : mvtest::LinesAfter(output, "mVentora: notice:")) {
    ++notices[notice];
    EXPECT_TRUE(mvtest::FullMatch(notice, own)) << notice;
  }
  EXPECT_GE(notices.size(), 6u) << output;
  for (const auto& [notice, count] : notices) EXPECT_LE(count, 2) << notice;
}

}  // namespace
