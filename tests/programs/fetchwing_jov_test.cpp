// The recorder wizard with the Jov library against the GPS-NAV recorder
// simulator (recorder-sim gpsnav) holding the real flight.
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

class FetchwingJov : public WizardRun {
 protected:
  void SetUp() override {
    WizardRun::SetUp();
    fs::copy_file(BinaryDir() + "/drivers/jov/libJov.so", Host("Program Files/mVentora/libJov.so"));
    plat::RegKey debug;
    ASSERT_EQ(debug.Create(plat::RegHive::LocalMachine, L"SOFTWARE\\Skarvel\\Debug"), 0);
    ASSERT_EQ(debug.SetDword(L"LogWriteFlags", 0), 0);
    m_sim = std::make_unique<CProgramRun>(
        std::vector<std::string>{"gpsnav", "--root", m_root, "--port", "COM5", TestDataDir() + "/igc/0asljd01.igc"},
        BinaryDir() + "/tools/recorder-sim/recorder-sim");
    ASSERT_TRUE(m_sim->WaitFor("/dev/pts/", 20000)) << m_sim->Output();
  }
};

TEST_F(FetchwingJov, DownloadsTheFlightAsItsSource) {
  const std::vector<std::string> steps = {"device Cambridge GPS-NAV (Model 10,20 & 25)",
                                          "interface COM5:", "wait-next", "actions 1", "next",
                                          "wait-page Downloadflight", "wait-next", "print",
                                          "folder \\My Documents\\Flights", "select 0", "next", "answer yes",
                                          "wait-status Flights downloaded.", "exit"};
  ASSERT_EQ(Run(steps), 0) << m_output << ReadHostFile("TMP/JOV.LOG").substr(0, 4000);
  std::vector<fs::path> igc;
  for (const auto& e : fs::directory_iterator(Host("My Documents/Flights")))
    if (e.path().extension() == ".IGC") igc.push_back(e.path());
  ASSERT_EQ(igc.size(), 1u) << m_output;
  EXPECT_EQ(igc[0].filename(), "0ASCZZZ1.IGC");
  EXPECT_TRUE(fs::exists(fs::path(igc[0]).replace_extension(".jov"))) << "the raw image beside it";
  CSourceFlight source, back;
  std::string error;
  ASSERT_TRUE(ReadSourceFlight(TestDataDir() + "/igc/0asljd01.igc", source, error)) << error;
  ASSERT_TRUE(ReadSourceFlight(igc[0].string(), back, error)) << error;
  ASSERT_EQ(back.fixes.size(), source.fixes.size());
  for (size_t i = 0; i < source.fixes.size(); ++i) {
    ASSERT_EQ(back.fixes[i].time, source.fixes[i].time) << i;
    ASSERT_LE(std::abs(back.fixes[i].latitude - source.fixes[i].latitude), 1) << i;
    ASSERT_LE(std::abs(back.fixes[i].longitude - source.fixes[i].longitude), 1) << i;
    ASSERT_EQ(back.fixes[i].gnssAltitude, source.fixes[i].gnssAltitude) << i;
  }
}

}  // namespace
}  // namespace mvtest
