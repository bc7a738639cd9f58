// The recorder wizard with the Kestra library against the traffic device
// simulator (recorder-sim kestra): a flight downloaded as its source file,
// the declaration sent to the device and to the card's configuration file
// and read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "drivers/framework/codec/DrvTextCodec.h"
#include "drivers/framework/data/DrvData.h"
#include "platform/os/registry/registry.h"
#include "tests/programs/support/program_run.h"
#include "tests/programs/support/wizard_run.h"
#include "tests/support/test_paths.h"
#include "wizard/settings/WizardSettings.h"

namespace mvtest {
namespace {

namespace fs = std::filesystem;

// The four pilot and glider lines and the class line hold the same values that SendAndReadBack
// puts in the settings. Coordinates are degrees, minutes and thousandths of a minute: 4645500N is
// 46 degrees 45.500 minutes north.
const char kDeclaration[] =
    "HFPLTPILOT:Jane Roe\r\nHFGTYGLIDERTYPE:ASW 28\r\nHFGIDGLIDERID:D-4711\r\nHFCIDCOMPETITIONID:JR\r\n"
    "HFCCLCOMPETITIONCLASS:Club\r\nC000000000000000000000002\r\nC4630000N00715000ETAKEOFF\r\n"
    "C4630000N00715000EHOME\r\nC4645500N00730250ETURN1\r\nC4700000S01000000WFAR\r\n"
    "C4630000N00715000ELANDING\r\n";

// SetUp prepares the library and the card folder but starts no simulator. Tests that go over COM5
// call StartKestra first; the card test goes without it.
class FetchwingKestra : public WizardRun {
 protected:
  void SetUp() override {
    WizardRun::SetUp();
    // copy_file makes no parent folders and throws when the target exists, so the program folder
    // must be there and hold no copy yet.
    fs::copy_file(BinaryDir() + "/drivers/kestra/libKestra.so", Host("Program Files/mVentora/libKestra.so"));
    fs::create_directories(Host("SDMMC"));
    // A download logs a few lines per block: no waiting for the disk.
    plat::RegKey debug;
    ASSERT_EQ(debug.Create(plat::RegHive::LocalMachine, L"SOFTWARE\\Skarvel\\Debug"), 0);
    ASSERT_EQ(debug.SetDword(L"LogWriteFlags", 0), 0);
  }
  // Both sides meet through the same root and the name COM5. The wait for a /dev/pts/ path holds
  // the test back until the simulator has reported its terminal, so call this before running the
  // wizard.
  void StartKestra() {
    m_sim = std::make_unique<CProgramRun>(
        std::vector<std::string>{"kestra", "--root", m_root, "--port", "COM5", TestDataDir() + "/igc/0asljd01.igc"},
        BinaryDir() + "/tools/recorder-sim/recorder-sim");
    ASSERT_TRUE(m_sim->WaitFor("/dev/pts/", 20000)) << m_sim->Output();
  }
  // Sends the task of the declaration file with the pilot's data as the
  // pilot left them on the pilot page, and reads it back into the same file.
  void SendAndReadBack(const std::string& interface) {
    MakeHostFile("My Documents/Task.dcl", kDeclaration);
    PresetSettings([](CWizardSettings& s) {
      s.fileDecl = L"\\My Documents\\Task.dcl";
      s.pilot = L"Jane Roe";
      s.gliderType = L"ASW 28";
      s.registration = L"D-4711";
      s.cn = L"JR";
      s.competitionClass = L"Club";
    });
    // One wizard run does both ways: action 10 sends, then the wizard returns to the connection
    // page and action 9 reads back. Waiting for each status text keeps the next key from being
    // tapped before the transfer has ended.
    const int status =
        Run({"device Kestra", "interface " + interface, "wait-next", "actions 10", "tap-key next", "wait-page UploadTasks",
             "tap-key next", "answer no", "tap-key next", "wait-status Declaration uploaded.", "tap-key next", "wait-page Establishingconnection", "wait-next",
             "actions 9", "tap-key next", "wait-status Declaration downloaded.", "tap-key exit"});
    ASSERT_EQ(status, 0) << m_output << ReadHostFile("TMP/KESTRA.LOG").substr(0, 6000);
  }
};

TEST_F(FetchwingKestra, ListsAndDownloadsTheFlightAsItsSourceFile) {
  StartKestra();
  // The "yes" agrees to make the Flights folder, which does not exist yet. "print" puts the flight
  // list in the output, where the times are looked for.
  const std::vector<std::string> steps = {"device Kestra", "interface COM5:", "wait-next", "actions 1", "tap-key next",
                                          "wait-page Downloadflight", "wait-next", "print",
                                          "folder \\My Documents\\Flights", "select 0", "tap-key next", "answer yes",
                                          "wait-status Flights downloaded.", "tap-key exit"};
  ASSERT_EQ(Run(steps), 0) << m_output << ReadHostFile("TMP/KESTRA.LOG").substr(0, 6000);
  // The first and last fixes of the source file.
  for (const char* text : {"28.10.10", "01:14:58", "05:39:55"})
    EXPECT_NE(m_output.find(text), std::string::npos) << text << "\n" << m_output;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(Host("My Documents/Flights"))) files.push_back(e.path());
  // The iterator lists every entry, so a leftover temporary file would fail this count as well.
  ASSERT_EQ(files.size(), 1u) << m_output;
  // Comparing inside EXPECT_TRUE keeps two whole flight files out of the failure message.
  EXPECT_TRUE(ReadWholeFile(files[0].string()) == ReadWholeFile(TestDataDir() + "/igc/0asljd01.igc")) << files[0];
}

TEST_F(FetchwingKestra, AWizardKilledMidDownloadLeavesNoFile) {
  StartKestra();
  // "print" runs once the progress has reached 20, and the wait for a file that nobody makes then
  // keeps the wizard alive until it is killed.
  std::unique_ptr<CProgramRun> run =
      Start({"device Kestra", "interface COM5:", "wait-next", "actions 1", "tap-key next", "wait-page Downloadflight",
             "wait-next", "folder \\My Documents\\Flights", "select 0", "tap-key next", "answer yes", "wait-progress 20",
             "print", "wait-file \\never"});
  ASSERT_TRUE(run->WaitFor("page ", 120000)) << run->Output();
  run->Kill();
  run->Finish();
  // is_empty throws on a missing folder, so this also needs the wizard to have made Flights before
  // it was killed.
  EXPECT_TRUE(fs::is_empty(Host("My Documents/Flights"))) << "nothing under the final name, no piece left behind";
  // The card's folder may be missing or empty; exists goes first because is_empty would throw on a
  // missing one.
  EXPECT_FALSE(fs::exists(Host("SDMMC/Flights")) && !fs::is_empty(Host("SDMMC/Flights")));
}

TEST_F(FetchwingKestra, TheDeclarationGoesToTheDeviceAndItsPilotComesBack) {
  StartKestra();
  SendAndReadBack("COM5:");
  CDrvDeclaration back;
  ASSERT_TRUE(CDrvTextCodec().ReadDeclaration(ReadHostFile("My Documents/Task.dcl"), back));
  EXPECT_EQ(back.pilot, L"Jane Roe");
  EXPECT_EQ(back.gliderType, L"ASW 28");
  EXPECT_EQ(back.gliderId, L"D-4711");
  EXPECT_EQ(back.competitionId, L"JR");
  EXPECT_EQ(back.competitionClass, L"Club");
}

TEST_F(FetchwingKestra, TheCardsConfigurationFileTakesTheWholeDeclaration) {
  SendAndReadBack("\\SDMMC");
  // The digits of the C line pass over unchanged: C4645500N00730250ETURN1 becomes
  // 4645500N,00730250E,TURN1.
  EXPECT_NE(ReadHostFile("SDMMC/kestracfg.txt").find("$PFLAC,S,ADDWP,4645500N,00730250E,TURN1\r\n"),
            std::string::npos);
  CDrvDeclaration sent, back;
  // Both texts go through the same codec, so values are compared and a different line layout does
  // no harm.
  ASSERT_TRUE(CDrvTextCodec().ReadDeclaration(kDeclaration, sent));
  ASSERT_TRUE(CDrvTextCodec().ReadDeclaration(ReadHostFile("My Documents/Task.dcl"), back));
  EXPECT_EQ(back.pilot, sent.pilot);
  EXPECT_EQ(back.competitionClass, sent.competitionClass);
  // Must stop the test on a mismatch, as the loop indexes both lists by the length of one.
  ASSERT_EQ(back.points.size(), sent.points.size());
  for (size_t i = 0; i < sent.points.size(); ++i) {
    EXPECT_EQ(back.points[i].name, sent.points[i].name) << i;
    // The file's smallest step, 0.001 minute, is about 1.7e-5 degrees or 2.9e-7 radians, so a slip
    // of a single step exceeds the tolerance in either unit.
    EXPECT_NEAR(back.points[i].latitude, sent.points[i].latitude, 1e-7) << i;
    EXPECT_NEAR(back.points[i].longitude, sent.points[i].longitude, 1e-7) << i;
  }
}

}  // namespace
}  // namespace mvtest
