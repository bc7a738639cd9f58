// The recorder wizard with the Brixa library against the barograph
// simulator (recorder-sim brixa) serving a real flight as a trace.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/os/registry/registry.h"
#include "tests/programs/support/wizard_run.h"
#include "tests/support/test_paths.h"
#include "tools/recorder-sim/flights/IgcFlight.h"

namespace mvtest {
namespace {

namespace fs = std::filesystem;

class FetchwingBrixa : public WizardRun {
 protected:
  void SetUp() override {
    WizardRun::SetUp();
    fs::copy_file(BinaryDir() + "/drivers/brixa/libBrixa.so", Host("Program Files/mVentora/libBrixa.so"));
    // A listing logs a line per sample: no waiting for the disk.
    plat::RegKey debug;
    ASSERT_EQ(debug.Create(plat::RegHive::LocalMachine, L"SOFTWARE\\Skarvel\\Debug"), 0);
    ASSERT_EQ(debug.SetDword(L"LogWriteFlags", 0), 0);
  }
};

TEST_F(FetchwingBrixa, ListsAndDownloadsTheTraceAsTheSourceFlight) {
  const std::string source = TestDataDir() + "/igc/0asljd01.igc";
  CProgramRun sim({"brixa", "--root", m_root, "--port", "COM5", source},
                  BinaryDir() + "/tools/recorder-sim/recorder-sim");
  ASSERT_TRUE(sim.WaitFor("/dev/pts/", 20000)) << sim.Output();
  std::vector<std::string> steps = {"device EW Avionics A,B,C Flight Recorder", "interface COM5:", "wait-next", "actions 1", "next",
                                    "wait-page Downloadflight", "wait-next", "print",
                                    "folder \\My Documents\\Flights", "select 0", "next", "answer yes",
                                    "wait-status Flights downloaded.", "exit"};
  ASSERT_EQ(Run(steps), 0) << m_output << ReadHostFile("TMP/BRIXA.LOG").substr(0, 6000);
  // The trace's date and its take-off and landing in the recorder's clock,
  // an hour ahead of the source's UTC (01:14:58 to 05:39:55).
  EXPECT_NE(m_output.find("28.10.10"), std::string::npos) << m_output;
  EXPECT_NE(m_output.find("02:14:58"), std::string::npos) << m_output;
  EXPECT_NE(m_output.find("06:39:55"), std::string::npos) << m_output;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(Host("My Documents/Flights"))) files.push_back(e.path());
  ASSERT_EQ(files.size(), 1u) << m_output;
  CSourceFlight want, back;
  std::string error;
  ASSERT_TRUE(ReadSourceFlight(source, want, error)) << error;
  ASSERT_TRUE(ReadSourceFlight(files[0].string(), back, error)) << error;
  ASSERT_EQ(back.fixes.size(), want.fixes.size());
  // The listing prints hundredths of a minute and whole metres.
  const auto hundredths = [](int32_t v) { return (v < 0 ? -1 : 1) * ((std::abs(v) + 5) / 10 * 10); };
  for (size_t i = 0; i < want.fixes.size(); ++i) {
    ASSERT_EQ(back.fixes[i].time, want.fixes[i].time) << i;
    ASSERT_EQ(back.fixes[i].latitude, hundredths(want.fixes[i].latitude)) << i;
    ASSERT_EQ(back.fixes[i].longitude, hundredths(want.fixes[i].longitude)) << i;
    ASSERT_EQ(back.fixes[i].pressureAltitude, want.fixes[i].pressureAltitude) << i;
    ASSERT_EQ(back.fixes[i].gnssAltitude, want.fixes[i].gnssAltitude) << i;
  }
}

}  // namespace
}  // namespace mvtest
