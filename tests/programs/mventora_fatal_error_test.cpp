// A fault in a handler of the running program, met in flight: the "FATAL
// ERROR" box shows the crash report and where it was written; once the pilot
// confirms it the program ends (status 3, as for any crash report that ends
// it), and the flight being logged is closed whole, its G record verifying.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "igc/security/IgcSecurity.h"
#include "platform/os/text/text.h"
#include "tests/programs/support/program_run.h"
#include "tests/programs/support/sample_flight.h"
#include "tests/support/test_paths.h"

using mvtest::Holds;

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  if (fs::exists(folder))
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
  return files;
}

TEST(MventoraFatalError, TheBoxShowsTheReportThenTheFlightIsClosedWhole) {
  const std::string root = mvtest::MakeTempDir("mventora-fatal-error");
  const std::string script = root + "/script.txt";
  // The fault waits for the test's word, given once the glider is in the air.
  std::ofstream(script) << "wait-file \\go\nraise-error\nbox-title\nanswer ok\n";
  mvtest::CProgramRun run({"--root", root, "--headless", "--sample", mvtest::WriteSteadySample(root), "--speed", "300",
                           "--script", script});
  ASSERT_TRUE(run.WaitFor("mVentora: take-off", 240000)) << run.Output();
  std::ofstream(root + "/go") << "";
  const bool ended = run.WaitForEnd(120000);
  if (!ended) run.Kill();
  ASSERT_TRUE(ended) << "the program did not end after the box\n" << run.Output();
  EXPECT_EQ(run.Finish(), 3) << run.Output();
  const std::string& output = run.Output();
  EXPECT_FALSE(Holds(output, "script:")) << output;
  EXPECT_TRUE(Holds(output, "box title: FATAL ERROR\n")) << output;
  EXPECT_TRUE(Holds(output, "message: Exception in thread MAIN code: 0xE06D7363 flags: 1")) << output;
  EXPECT_TRUE(Holds(output, " file: \\CrashDump\\")) << output;

  // The report is in the crash file the box names.
  const std::vector<fs::path> reports = FilesIn(fs::path(root) / "CrashDump");
  ASSERT_EQ(reports.size(), 1u) << output;
  EXPECT_EQ(reports[0].extension(), ".LOG");
  const std::string report = plat::WideToUtf8(plat::Utf16LeToWide(mvtest::ReadWholeFile(reports[0].string())));
  EXPECT_TRUE(Holds(report, "Exception in thread MAIN\n  code: 0xE06D7363\n")) << report;

  const std::vector<fs::path> flights = FilesIn(fs::path(root) / "Sample" / "Flights");
  ASSERT_EQ(flights.size(), 1u) << output;
  EXPECT_TRUE(Holds(output, "flight logged in \\Sample\\Flights\\" + flights[0].filename().string())) << output;
  EXPECT_TRUE(VerifyIgcSecurityRecord(mvtest::ReadWholeFile(flights[0].string())));
  fs::remove_all(root);
}

}  // namespace
