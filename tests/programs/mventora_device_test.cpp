// The device transfer on the real mventora: "Download last flight" reaches the
// Norvik library and its recorder simulator on a pseudo-terminal mapped to
// COM5, downloads the newest date's flights into the flights folder, and ends
// cleanly when the pilot closes it mid-flight or the recorder is pulled.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "drivers/qel/firmware/QelFirmwareFile.h"
#include "platform/os/registry/registry.h"
#include "tests/programs/support/menu_steps.h"
#include "tests/programs/support/program_run.h"
#include "tests/programs/support/wizard_run.h"
#include "tests/support/test_paths.h"
#include "tests/support/text_pattern.h"

namespace mvtest {
namespace {

namespace fs = std::filesystem;

std::string MventoraDeviceTestFixture(const std::string& name) {
  std::ifstream in(FixturesDir() + "/norvik/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The download chosen from the menu, on the simulator's port.
const std::string kMventoraDeviceTestOpenDownload = OpenDownloadSteps() + "set 1003 COM5:\n";

class MventoraDevice : public WizardRun {
 protected:
  std::unique_ptr<CProgramRun> StartProgram(const std::string& script, const std::vector<std::string>& more = {}) {
    const std::string path = Host("script.txt");
    std::ofstream(path) << script;
    std::vector<std::string> args{"--root", m_root, "--headless", "--simulator", "--script", path};
    args.insert(args.end(), more.begin(), more.end());
    return std::make_unique<CProgramRun>(args);
  }
  int RunProgram(const std::string& script, const std::vector<std::string>& more = {}) {
    std::unique_ptr<CProgramRun> run = StartProgram(script, more);
    const int status = run->Finish();
    m_output = run->Output();
    return status;
  }
  std::string Profile() const { return ReadHostFile("My Documents/mVentora/Default.xml"); }
};

TEST_F(MventoraDevice, DownloadsEveryFlightOfTheNewestDateAsTheRecorderHoldsIt) {
  StartSimulator();
  MakeHostFile("SDMMC/Flights/3B5L1011.IGC", "an older copy");
  const int status = RunProgram(kMventoraDeviceTestOpenDownload + "wait-text downloaded.\nprint\nsoftkey 1\n" + kSaveAndExit);
  ASSERT_EQ(status, 0) << m_output;
  EXPECT_TRUE(Holds(m_output, "dialog device transfer\n")) << m_output;
  EXPECT_TRUE(Holds(m_output, "  Flights for ")) << m_output;
  EXPECT_TRUE(Holds(m_output, "2023 downloaded.\n")) << m_output;
  EXPECT_TRUE(Holds(m_output, "  Device: ")) << m_output;
  // Both flights of the date, each the recorder's image converted (the
  // reference files were read back through the IGC reader with their fixes).
  for (const char* name : {"3B5L1011.IGC", "3B5L1012.IGC"})
    EXPECT_TRUE(ReadHostFile(std::string("SDMMC/Flights/") + name) == MventoraDeviceTestFixture(name)) << name << "\n" << m_output;
  EXPECT_TRUE(Holds(Profile(), "<DEVDEFDEVICE>")) << Profile();
}

// On a small landscape screen the dialog shows whole what a download says,
// not only "Connecting ...": the flight being fetched, the date's flights
// downloaded, and the recorder's serial line with its versions.
TEST_F(MventoraDevice, ADownloadsLinesShowWholeOnASmallLandscapeScreen) {
  struct Case {
    const char* name;
    std::vector<std::string> pace;
    const char* steps;
    const char* status;
  };
  const Case cases[] = {
      {"under way", {"--pace", "20"}, "wait-text Downloading flight 3B5L1012\nwait-progress 10\n", "  Downloading flight 3B5L1012.IGC\n"},
      {"done", {}, "wait-text downloaded.\n", "2023 downloaded.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartSimulator(c.pace);
    const int status = RunProgram(kMventoraDeviceTestOpenDownload + c.steps + "check-layout\nprint\nsoftkey 1\n" +
                                      kSaveAndExit,
                                  {"--screen", "480x272"});
    ASSERT_EQ(status, 0) << m_output;
    EXPECT_TRUE(Holds(m_output, c.status)) << m_output;
    EXPECT_TRUE(Search(m_output, "\n  Serial: [^\n]+")) << m_output;
    EXPECT_TRUE(Search(m_output, "\nlayout device transfer \\([^\n]*\\) 480x272: whole\n")) << m_output;
    m_sim.reset();
    fs::remove_all(Host("SDMMC/Flights"));
  }
}

TEST_F(MventoraDevice, ClosingMidFlightLeavesNoFileUnderTheFinalName) {
  StartSimulator({"--pace", "20"});
  const int status = RunProgram(kMventoraDeviceTestOpenDownload + "wait-text Downloading flight 3B5L1012\nwait-progress 10\nprint\nsoftkey 1\n" + kSaveAndExit);
  ASSERT_EQ(status, 0) << m_output;
  EXPECT_TRUE(Holds(m_output, "  Downloading flight 3B5L1012.IGC\n")) << m_output;
  EXPECT_FALSE(fs::exists(Host("SDMMC/Flights/3B5L1012.IGC")));
  EXPECT_FALSE(fs::exists(Host("SDMMC/Flights/3B5L1011.IGC"))) << "no flight after the cancel";
}

TEST_F(MventoraDevice, AnUnpluggedRecorderGivesAClearErrorNotAHang) {
  StartSimulator({"--pace", "5"});
  std::unique_ptr<CProgramRun> run = StartProgram(kMventoraDeviceTestOpenDownload +
                                                  "wait-text Downloading flight 3B5L1012\nwait-progress 1\nprint\nwait-file \\unplugged\nanswer ok\n"
                                                  "print\nsoftkey 1\n" + kSaveAndExit);
  ASSERT_TRUE(run->WaitFor("  Downloading flight 3B5L1012.IGC\n", 90000)) << run->Output();
  Unplug();
  MakeHostFile("unplugged", "");
  EXPECT_EQ(run->Finish(), 0) << run->Output();
  EXPECT_TRUE(Holds(run->Output(), "message: An error has occured while communicating with device. External code (-"))
      << run->Output();
  EXPECT_FALSE(fs::exists(Host("SDMMC/Flights/3B5L1012.IGC")));
  EXPECT_TRUE(Holds(run->Output(), "  The flight 3B5L1012.IGC was not saved.\n")) << "not a download still running";
}

// "Download last flight" still connecting to a recorder that never answers
// (nothing on the line): a script step that fails, or SIGTERM, ends the run;
// the close waits for the library's job, then the window goes.
TEST_F(MventoraDevice, TheRunEndsWhileTheDialogStillConnects) {
  const std::string open = OpenDownloadSteps() + "wait-text Connecting\nprint\n";
  struct Case {
    const char* name;
    const char* lastStep;  // after the dialog connects
    bool signal;
    int status;
  };
  const Case cases[] = {{"a failed step", "tap-text never-shown\n", false, 3},
                        {"SIGTERM", "wait-file \\never\n", true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CProgramRun> run = StartProgram(open + c.lastStep);
    ASSERT_TRUE(run->WaitFor("  Connecting", 120000)) << run->Output();
    if (c.signal) run->Terminate();
    const bool ended = run->WaitForEnd(120000);
    if (!ended) run->Kill();
    ASSERT_TRUE(ended) << run->Output();
    EXPECT_EQ(run->Finish(), c.status) << run->Output();
  }
}

// The Qel library's firmware update from the dialog of "Download last flight":
// nothing goes to the devices before the pilot's yes; then the bus device on
// the recorder's line is programmed.
TEST_F(MventoraDevice, AFirmwareUpdateWaitsForThePilotsYes) {
  fs::copy_file(BinaryDir() + "/drivers/qel/libQel.so", Host("Program Files/mVentora/libQel.so"));
  m_sim = std::make_unique<CProgramRun>(std::vector<std::string>{"qel", "--root", m_root, "--port", "COM5", "--bus", "1"},
                                        BinaryDir() + "/tools/recorder-sim/recorder-sim");
  ASSERT_TRUE(m_sim->WaitFor("/dev/pts/", 20000)) << m_sim->Output();
  std::vector<uint8_t> image(300);
  for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t(i * 7);
  MakeHostFile("SDMMC/FIRMWARE", qel::MakeFirmwareFile("VIBL", image));
  // "Open File" starts on the storage card; a tap on the file chooses it.
  const std::string typeName = "press Update firmware...\nwait-dialog fileopen\ntap-row 1061 FIRMWARE\n";
  const int status = RunProgram(
      OpenDownloadSteps() + "select 1002 NORVIK - Nano, Sxxx varios\nset 1003 COM5:\n"
      "wait-text No flights found.\npress Update firmware...\nanswer ok\nselect 1004 115200bps\n"
      "wait-text No flights found.\n" + typeName + "answer no\nprint\n" + typeName +
      "answer yes\nwait-text Firmware updated.\nprint\nsoftkey 1\n" + kSaveAndExit);
  ASSERT_EQ(status, 0) << m_output;
  // "AUTO" is no speed for the loader's line: the pilot is sent to choose one.
  EXPECT_TRUE(Holds(m_output, "message: Choose the port's speed under Parameters first.")) << m_output;
  EXPECT_TRUE(Holds(m_output, "message: Update the firmware of the devices on COM5:115200")) << m_output;
  EXPECT_TRUE(Holds(m_output, " with \\SDMMC\\FIRMWARE?")) << m_output;
  // After the No the dialog still shows its download's end; after the Yes the update's.
  EXPECT_TRUE(Holds(m_output, "  No flights found.\n")) << m_output;
  EXPECT_TRUE(Holds(m_output, "  Firmware updated.\n")) << m_output;
  const std::string log = ReadHostFile("TMP/QEL.LOG");
  const size_t first = log.find("UpdateFirmware, file=");
  EXPECT_NE(first, std::string::npos) << log.substr(0, 3000);
  EXPECT_EQ(log.find("UpdateFirmware, file=", first + 1), std::string::npos) << "one update: the No sent nothing";
}

// A declaration with another pilot would erase the GPS-NAV's flights: the Jov
// library asks from its transfer thread and the box comes up on mventora's
// screen. Yes lets it through (a download then finds the recorder empty); No
// stops it and the flights stay.
TEST_F(MventoraDevice, TheRecordersEraseQuestionReachesThePilot) {
  fs::copy_file(BinaryDir() + "/drivers/jov/libJov.so", Host("Program Files/mVentora/libJov.so"));
  const std::string device = "select 1002 Cambridge GPS-NAV (Model 10,20 & 25)\nset 1003 COM5:\n";
  // The download on the menu first, the task's upload then.
  const std::string declare = "wait-drivers\n" + AddToMenuSteps("Download last flight") + MenuChoiceSteps("Task") +
                              "wait-dialog task\npress Upload\nwait-dialog device transfer\n" + device;
  const std::string download = "softkey 2\n" + ChooseDownloadSteps() + device;
  struct Case {
    const char* answer;
    const char* close;   // back to the task editor: an upload closes its dialog, a refusal leaves it open
    const char* after;   // the status the download reaches
    const char* result;  // the library's log of the declaration
  };
  const Case cases[] = {
      {"yes", "", "No flights found.", "Declaration written, result = 0"},
      {"no", "softkey 2\n", "Downloading flight", "Declaration written, result = -11"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    m_sim = std::make_unique<CProgramRun>(
        std::vector<std::string>{"gpsnav", "--root", m_root, "--port", "COM5", TestDataDir() + "/igc/0asljd01.igc"},
        BinaryDir() + "/tools/recorder-sim/recorder-sim");
    ASSERT_TRUE(m_sim->WaitFor("/dev/pts/", 20000)) << m_sim->Output();
    // The library's log is made anew at each load, and the download loads it
    // again unless it stayed preloaded as the largest library of the folder:
    // the log is read while the script waits between the two.
    std::unique_ptr<CProgramRun> run =
        StartProgram(declare + "answer " + c.answer + "\n" + c.close + "wait-dialog task\nprint\nwait-file \\declared\n" +
                     download + "wait-text " + c.after + "\nprint\nsoftkey 1\n" + kSaveAndExit);
    ASSERT_TRUE(run->WaitFor("dialog task\n", 180000)) << run->Output();
    const std::string log = ReadHostFile("TMP/JOV.LOG");
    MakeHostFile("declared", "");
    ASSERT_EQ(run->Finish(), 0) << run->Output();
    m_output = run->Output();
    EXPECT_TRUE(Holds(m_output, "message: Changing GPS-NAV configuration will erase 1 logs stored in recorder. Continue?"))
        << m_output;
    EXPECT_TRUE(Holds(log, c.result)) << log.substr(0, 4000);
    m_sim.reset();
    fs::remove(Host("TMP/JOV.LOG"));
    fs::remove(Host("declared"));
    // The next case starts as this one did: a profile that kept the device
    // and its port would let the dialog ask before the script sets the port.
    fs::remove(Host("My Documents/mVentora/Default.xml"));
  }
}

}  // namespace
}  // namespace mvtest
