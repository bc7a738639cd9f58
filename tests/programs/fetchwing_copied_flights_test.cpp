// The recorder wizard with the libraries whose recorders hand over a flight
// as they hold it (Pelorin: the GP940/941's raw memory; Halvex: the
// instrument's IGC text) against the recorder simulator serving a real
// flight: the file the wizard writes is the source file, byte for byte.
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

struct SFamily {
  const char *mode, *library, *device, *log;
  const char *file, *takeoff, *landing;
};

const SFamily kPelorin = {"pelorin", "pelorin/libPelorin.so", "Zander GP940/941", "TMP/Pelorin.LOG",
                          "0ASZK7Q1.ZAN", "01:14:58", "05:38:58"};
const SFamily kHalvex = {"halvex", "halvex/libHalvex.so",
                         "Braeuniger Compeo/Competino/+, Flytec 5030/5020/6030/6020", "TMP/HALVEX.LOG",
                         "0ASX9IX1.igc", "01:14:58", "05:39:55"};

class FetchwingCopiedFlights : public WizardRun {
 protected:
  void SetUp() override {
    WizardRun::SetUp();
    plat::RegKey debug;
    ASSERT_EQ(debug.Create(plat::RegHive::LocalMachine, L"SOFTWARE\\Skarvel\\Debug"), 0);
    ASSERT_EQ(debug.SetDword(L"LogWriteFlags", 0), 0);
  }
  void StartFamily(const SFamily& family, const std::vector<std::string>& options = {}) {
    const std::string library = fs::path(family.library).filename().string();
    fs::copy_file(BinaryDir() + "/drivers/" + family.library, Host("Program Files/mVentora/" + library),
                  fs::copy_options::overwrite_existing);
    fs::remove_all(Host("My Documents/Flights"));
    std::vector<std::string> arguments{family.mode, "--root", m_root, "--port", "COM5", m_source};
    arguments.insert(arguments.end(), options.begin(), options.end());
    m_sim = std::make_unique<CProgramRun>(arguments, BinaryDir() + "/tools/recorder-sim/recorder-sim");
    ASSERT_TRUE(m_sim->WaitFor("/dev/pts/", 20000)) << m_sim->Output();
  }
  static std::vector<std::string> Steps(const SFamily& family) {
    return {std::string("device ") + family.device, "interface COM5:", "wait-next", "actions 1", "tap-key next",
            "wait-page Downloadflight", "wait-next", "print", "folder \\My Documents\\Flights", "select 0", "tap-key next",
            "answer yes", "wait-status Flights downloaded.", "tap-key exit"};
  }
  std::vector<fs::path> Flights() const {
    std::vector<fs::path> files;
    if (fs::exists(Host("My Documents/Flights")))
      for (const auto& e : fs::directory_iterator(Host("My Documents/Flights"))) files.push_back(e.path());
    return files;
  }

  const std::string m_source = TestDataDir() + "/igc/0asljd01.igc";
};

TEST_F(FetchwingCopiedFlights, ListsAndCopiesTheFlightAsTheRecorderHoldsIt) {
  std::ifstream in(m_source, std::ios::binary);
  const std::string source((std::istreambuf_iterator<char>(in)), {});
  for (const SFamily& family : {kPelorin, kHalvex}) {
    SCOPED_TRACE(family.mode);
    StartFamily(family);
    ASSERT_EQ(Run(Steps(family)), 0) << m_output << ReadHostFile(family.log).substr(0, 4000);
    EXPECT_NE(m_output.find("28.10.10"), std::string::npos) << m_output;
    EXPECT_NE(m_output.find(family.takeoff), std::string::npos) << m_output;
    EXPECT_NE(m_output.find(family.landing), std::string::npos) << m_output;
    const std::vector<fs::path> files = Flights();
    ASSERT_EQ(files.size(), 1u) << m_output;
    EXPECT_EQ(files[0].filename(), family.file);
    EXPECT_EQ(ReadHostFile(std::string("My Documents/Flights/") + family.file), source);
  }
}

// The instrument's line goes quiet in the middle of the flight, without the
// XON that ends every answer: the pilot gets an error, and no file that
// looks like the flight, neither in the folder nor on the card.
TEST_F(FetchwingCopiedFlights, AHalvexLineThatGoesQuietMidFlightKeepsNoFile) {
  StartFamily(kHalvex, {"--quiet-after", "1416"});
  std::vector<std::string> steps = Steps(kHalvex);
  steps.erase(steps.end() - 2, steps.end());
  steps.insert(steps.end(), {"answer ok", "print", "tap-key exit"});
  ASSERT_EQ(Run(steps), 0) << m_output << ReadHostFile(kHalvex.log).substr(0, 4000);
  EXPECT_NE(m_output.find("message: An error has occured, when communicating with device. External code (-17)"),
            std::string::npos)
      << m_output;
  EXPECT_EQ(m_output.find("Flights downloaded."), std::string::npos) << m_output;
  EXPECT_TRUE(Flights().empty());
  EXPECT_FALSE(fs::exists(Host(std::string("SDMMC/Flights/") + kHalvex.file)));
}

TEST_F(FetchwingCopiedFlights, AWizardKilledMidDownloadLeavesNoFlightFile) {
  StartFamily(kPelorin);
  std::unique_ptr<CProgramRun> wizard = Start(Steps(kPelorin));
  bool reading = false;
  for (int i = 0; i < 1200 && !reading; ++i) {
    reading = ReadHostFile(kPelorin.log).find("flight bytes:") != std::string::npos;
    if (!reading) plat::Sleep(50);
  }
  ASSERT_TRUE(reading) << ReadHostFile(kPelorin.log).substr(0, 4000);
  wizard->Kill();
  EXPECT_TRUE(Flights().empty());
}

}  // namespace
}  // namespace mvtest
