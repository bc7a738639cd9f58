// The recorder wizard with the Quorra library against the NT Easy recorder
// simulator (recorder-sim quorra) serving the real flight as a track.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/os/registry/registry.h"
#include "tests/programs/support/wizard_run.h"
#include "tests/support/test_paths.h"

namespace mvtest {
namespace {

namespace fs = std::filesystem;

// Takes the wizard through one whole flight download over COM5 and expects the saved file to
// equal, byte for byte, the flight the simulator serves. The fixture first puts the driver library
// where the test's host tree keeps its programs and sets the log flag in the registry; a failed
// assertion there keeps the test body from running. The test then starts the simulator, runs the
// scripted steps and looks into the flights folder.
class FetchwingQuorra : public WizardRun {
 protected:
  void SetUp() override {
    WizardRun::SetUp();
    fs::copy_file(BinaryDir() + "/drivers/quorra/libQuorra.so", Host("Program Files/mVentora/libQuorra.so"));
    plat::RegKey debug;
    ASSERT_EQ(debug.Create(plat::RegHive::LocalMachine, L"SOFTWARE\\Skarvel\\Debug"), 0);
    ASSERT_EQ(debug.SetDword(L"LogWriteFlags", 0), 0);
  }
};

TEST_F(FetchwingQuorra, ListsAndDownloadsTheTrackAsTheSourceFile) {
  const std::string source = TestDataDir() + "/igc/0asljd01.igc";
  // The simulator has to be up before the wizard looks for a recorder, and both sides must name
  // the same port, COM5.
  m_sim = std::make_unique<CProgramRun>(std::vector<std::string>{"quorra", "--root", m_root, "--port", "COM5", source},
                                        BinaryDir() + "/tools/recorder-sim/recorder-sim");
  ASSERT_TRUE(m_sim->WaitFor("/dev/pts/", 20000)) << m_sim->Output();
  ASSERT_EQ(Run({"device NT Easy Flight Recorder ", "interface COM5:", "wait-next", "actions 1", "tap-key next",
                 "wait-page Downloadflight", "wait-next", "print", "folder \\My Documents\\Flights", "select 0",
                 "tap-key next", "answer yes", "wait-status Flights downloaded.", "tap-key exit"}),
            0)
      << m_output << ReadHostFile("TMP/DUDUZU.LOG").substr(0, 4000);
  EXPECT_NE(m_output.find("28.10.10"), std::string::npos) << m_output;
  EXPECT_NE(m_output.find("01:14:58"), std::string::npos) << m_output;
  EXPECT_NE(m_output.find("05:39:55"), std::string::npos) << m_output;
  std::ifstream in(source, std::ios::binary);
  const std::string want{std::istreambuf_iterator<char>(in), {}};
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(Host("My Documents/Flights"))) files.push_back(e.path());
  ASSERT_EQ(files.size(), 1u) << m_output;
  // The name is not the source's 0asljd01 but follows the IGC short form: 0, A and S give 2010,
  // October and the 28th, the 28.10.10 found above.
  EXPECT_EQ(files[0].filename(), "0ASN0YA1.igc");
  EXPECT_EQ(ReadHostFile("My Documents/Flights/0ASN0YA1.igc"), want);
}

}  // namespace
}  // namespace mvtest
