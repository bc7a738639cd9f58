// The recorder wizard with the Pelorin library against the GP940/941
// simulator (recorder-sim pelorin) holding a real flight in its ring.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/os/registry/registry.h"
#include "platform/os/thread/sync.h"
#include "tests/programs/support/wizard_run.h"
#include "tests/support/test_paths.h"

namespace mvtest {
namespace {

namespace fs = std::filesystem;

// SetUp leaves a simulator running on COM5 with m_source loaded, so each test only has to run
// Steps, to the end or up to a kill, and then look at what Flights finds.
class FetchwingPelorin : public WizardRun {
 protected:
  void SetUp() override {
    WizardRun::SetUp();
    fs::copy_file(BinaryDir() + "/drivers/pelorin/libPelorin.so", Host("Program Files/mVentora/libPelorin.so"));
    plat::RegKey debug;
    ASSERT_EQ(debug.Create(plat::RegHive::LocalMachine, L"SOFTWARE\\Skarvel\\Debug"), 0);
    ASSERT_EQ(debug.SetDword(L"LogWriteFlags", 0), 0);
    m_sim = std::make_unique<CProgramRun>(
        std::vector<std::string>{"pelorin", "--root", m_root, "--port", "COM5", m_source},
        BinaryDir() + "/tools/recorder-sim/recorder-sim");
    ASSERT_TRUE(m_sim->WaitFor("/dev/pts/", 20000)) << m_sim->Output();
  }
  // Ends with the wizard's own exit; the kill test starts the same steps and cuts them short. The
  // "yes" agrees to make the folder, so the steps expect it to be missing.
  std::vector<std::string> Steps() const {
    return {"device Zander GP940/941", "interface COM5:", "wait-next", "actions 1", "next",
            "wait-page Downloadflight", "wait-next", "print", "folder \\My Documents\\Flights", "select 0", "next",
            "answer yes", "wait-status Flights downloaded.", "exit"};
  }
  // A missing folder counts as no flights, since directory_iterator would throw on it. Every entry
  // is listed, temporary files too.
  std::vector<fs::path> Flights() const {
    std::vector<fs::path> files;
    if (fs::exists(Host("My Documents/Flights")))
      for (const auto& e : fs::directory_iterator(Host("My Documents/Flights"))) files.push_back(e.path());
    return files;
  }

  // Set when the fixture is constructed, so it is ready when SetUp hands it to the simulator.
  const std::string m_source = TestDataDir() + "/igc/0asljd01.igc";
};

TEST_F(FetchwingPelorin, ListsAndCopiesTheFlightAsTheRecorderHoldsIt) {
  ASSERT_EQ(Run(Steps()), 0) << m_output << ReadHostFile("TMP/PELORIN.LOG").substr(0, 4000);
  EXPECT_NE(m_output.find("28.10.10"), std::string::npos) << m_output;
  EXPECT_NE(m_output.find("01:14:58"), std::string::npos) << m_output;
  EXPECT_NE(m_output.find("05:38:58"), std::string::npos) << m_output;
  const std::vector<fs::path> files = Flights();
  ASSERT_EQ(files.size(), 1u) << m_output;
  EXPECT_EQ(files[0].filename(), "0ASZK7Q1.ZAN");
  std::ifstream in(m_source, std::ios::binary);
  const std::string source((std::istreambuf_iterator<char>(in)), {});
  // The copy must match byte for byte, so both files are compared as raw text and not as parsed
  // fixes.
  EXPECT_EQ(ReadHostFile("My Documents/Flights/0ASZK7Q1.ZAN"), source);
}

TEST_F(FetchwingPelorin, AWizardKilledMidDownloadLeavesNoFlightFile) {
  std::unique_ptr<CProgramRun> wizard = Start(Steps());
  bool reading = false;
  // Polls the library's log while the wizard runs, up to 1200 times 50 ms, about a minute, until
  // the line on the flight's bytes shows that the transfer was reached.
  for (int i = 0; i < 1200 && !reading; ++i) {
    reading = ReadHostFile("TMP/PELORIN.LOG").find("flight bytes:") != std::string::npos;
    if (!reading) plat::Sleep(50);
  }
  // Without that line the kill would come too early and the empty folder would prove nothing.
  ASSERT_TRUE(reading) << ReadHostFile("TMP/PELORIN.LOG").substr(0, 4000);
  wizard->Kill();
  EXPECT_TRUE(Flights().empty());
}

}  // namespace
}  // namespace mvtest
