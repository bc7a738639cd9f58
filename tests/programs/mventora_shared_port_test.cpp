// One recorder on one line that both feeds mventora its fixes and holds the
// flights: the recorder simulator (Norvik mode, a receiver too) on the
// pseudo-terminal that is the GPS input (no --simulator). Every transfer and
// the terminal get the port for themselves and give it back: the flights and
// the declaration arrive whole, the fixes come back after, and the pilot sees
// the transfer's box, never "No GPS data!".
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "drivers/framework/codec/DrvTextCodec.h"
#include "tests/programs/support/menu_steps.h"
#include "tests/programs/support/program_run.h"
#include "tests/programs/support/sample_flight.h"
#include "tests/programs/support/wizard_run.h"
#include "tests/support/idle_clock.h"
#include "tests/support/test_paths.h"
#include "wizard/settings/WizardSettings.h"

namespace mvtest {
namespace {

namespace fs = std::filesystem;

std::string MventoraSharedPortTestFixture(const std::string& name) {
  std::ifstream in(FixturesDir() + "/norvik/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The number after the last line "PREFIX N" of the output; -1 without one.
long LastNumberAfter(const std::string& output, const std::string& prefix) {
  const std::vector<std::string> lines = LinesAfter(output, prefix);
  return lines.empty() ? -1 : std::atol(lines.back().c_str());
}

// The seconds of the day of the text's $GPRMC sentences whose checksum is right.
std::vector<int> WholeRmcSeconds(const std::string& text) {
  std::vector<int> seconds;
  const std::regex sentence("\\$(GPRMC,(\\d{2})(\\d{2})(\\d{2})[^*$\\s]*)\\*([0-9A-F]{2})");
  for (std::sregex_iterator it(text.begin(), text.end(), sentence), end; it != end; ++it) {
    unsigned sum = 0;
    for (char c : (*it)[1].str()) sum ^= static_cast<unsigned char>(c);
    if (sum != std::stoul((*it)[5].str(), nullptr, 16)) continue;
    seconds.push_back(std::stoi((*it)[2]) * 3600 + std::stoi((*it)[3]) * 60 + std::stoi((*it)[4]));
  }
  return seconds;
}

// The download chosen from the menu; the dialog offers the GPS input's port,
// the recorder's.
const std::string kMventoraSharedPortTestOpenDownload = OpenDownloadSteps();
// The fixes are there before anything is lent: the line marks where the
// program's fixes began.
const char* const kFirstFix = "wait-fix\nprint-fix\n";

class MventoraSharedPort : public WizardRun {
 protected:
  void SetUp() override {
    WizardRun::SetUp();
    fs::create_directories(Host("SDMMC/Flights"));
    InstallProfile();
  }
  // The recorder that is the receiver too, serving the two sample flights.
  void StartRecorder(std::vector<std::string> options = {}) {
    options.push_back("--gps");
    StartSimulator(options);
  }
  std::unique_ptr<CProgramRun> StartProgram(const std::string& script, std::vector<std::string> options = {}) {
    const std::string path = Host("script.txt");
    std::ofstream(path) << script;
    options.insert(options.begin(), {"--root", m_root, "--headless", "--script", path});
    return std::make_unique<CProgramRun>(options);
  }
  int RunProgram(const std::string& script, std::vector<std::string> options = {}) {
    std::unique_ptr<CProgramRun> run = StartProgram(script, std::move(options));
    const int status = run->Finish();
    m_output = run->Output();
    return status;
  }
  // The sample profile (its task) with a pilot, reading the recorder's line
  // (COM5), taking the recorded dates of 2010 as they come; the declaration's
  // dialog stays open after the upload.
  void InstallProfile() {
    const fs::path path = fs::path(InstallSampleData(m_root)) / "Default.xml";
    std::ifstream in(path);
    std::string profile((std::istreambuf_iterator<char>(in)), {});
    in.close();
    profile.insert(profile.find("</CONFIG>"), "<LOGER><PILOT>JANE ROE</PILOT></LOGER>\n");
    const std::string port = "<COMPARAMS></COMPARAMS>", hardware = "<HARDWARE>";
    profile.replace(profile.find(port), port.size(),
                    "<COMPARAMS>COM5:4800,N,8,1</COMPARAMS><CHECKGPSDATEROLLOVER>0</CHECKGPSDATEROLLOVER>");
    profile.replace(profile.find(hardware), hardware.size(), hardware + "<AUTOCLOSEUPLOAD>0</AUTOCLOSEUPLOAD>");
    std::ofstream(path) << profile;
  }
  // What the program said once its fixes came.
  std::string AfterFirstFix() const {
    const size_t at = m_output.find("fix ");
    return at == std::string::npos ? std::string() : m_output.substr(at);
  }
  void ExpectNoDataNeverShown() const {
    EXPECT_FALSE(Holds(AfterFirstFix(), "No GPS data")) << m_output;
    EXPECT_FALSE(Holds(AfterFirstFix(), "no fix since")) << m_output;
  }
  void ExpectBothFlights() const {
    // Each the recorder's image converted (the reference files were read
    // back through the IGC reader with their fixes).
    for (const char* name : {"3B5L1011.IGC", "3B5L1012.IGC"})
      EXPECT_TRUE(ReadHostFile(std::string("SDMMC/Flights/") + name) == MventoraSharedPortTestFixture(name)) << name << "\n" << m_output;
  }
};

TEST_F(MventoraSharedPort, DownloadsEveryFlightFromTheReceiversOwnLineAndTheFixesComeBack) {
  StartRecorder();
  const int status = RunProgram(std::string(kFirstFix) + kMventoraSharedPortTestOpenDownload +
                                "wait-text downloaded.\nprint\nsoftkey 1\nwait-fix\nprint-fix\n" + kSaveAndExit);
  ASSERT_EQ(status, 0) << m_output;
  EXPECT_TRUE(Holds(m_output, "2023 downloaded.\n")) << m_output;
  ExpectBothFlights();
  ExpectNoDataNeverShown();
  EXPECT_EQ(LinesAfter(m_output, "fix ").size(), 2u) << m_output;
}

// Closing the dialog in the middle of a flight cancels it; the port comes
// back to the Reader (fixes again) and a second download gets it all.
TEST_F(MventoraSharedPort, ACancelledDownloadLeavesThePortWorking) {
  StartRecorder({"--pace", "20"});
  const int status = RunProgram(std::string(kFirstFix) + kMventoraSharedPortTestOpenDownload +
                                "wait-text Downloading flight 3B5L1012\nwait-progress 10\nprint\nsoftkey 1\n"
                                "wait-fix\nprint-fix\n" + ChooseDownloadSteps() +
                                "wait-text downloaded.\nprint\nsoftkey 1\nwait-fix\nprint-fix\n" + kSaveAndExit);
  ASSERT_EQ(status, 0) << m_output;
  EXPECT_TRUE(Holds(m_output, "  Downloading flight 3B5L1012.IGC\n")) << m_output;
  EXPECT_TRUE(Holds(m_output, "2023 downloaded.\n")) << m_output;
  ExpectBothFlights();
  ExpectNoDataNeverShown();
}

// The task editor's Upload on the receiver's line: the recorder holds the
// sample task with the pilot's name, as the wizard reads it back. On the
// small landscape screen the dialog's last box is within reach: ticked by a
// tap, it is kept for the next upload.
TEST_F(MventoraSharedPort, TheTaskEditorsUploadReachesTheRecorder) {
  StartRecorder();
  const int status = RunProgram(std::string(kFirstFix) +
                                "wait-drivers\nbutton 5\nwait-dialog menu\nchoose Task\nwait-dialog task\npress Upload\n"
                                "wait-dialog device transfer\nwait-text Declaration uploaded.\nprint\n"
                                "press Close when upload is completed\nprint\n"
                                "softkey 1\nwait-dialog task\nsoftkey 1\nwait-fix\nprint-fix\n" + kSaveAndExit,
                                {"--screen", "480x272"});
  ASSERT_EQ(status, 0) << m_output;
  ExpectNoDataNeverShown();
  EXPECT_TRUE(Holds(m_output, "  [x] Close when upload is completed\n")) << m_output;
  const std::string profile = ReadHostFile("My Documents/mVentora/Default.xml");
  EXPECT_TRUE(Holds(profile, "<AUTOCLOSEUPLOAD>-1</AUTOCLOSEUPLOAD>")) << profile;
  // The wizard reads the recorder's declaration back into a file.
  PresetSettings([](CWizardSettings& s) { s.fileDecl = L"\\My Documents\\Task.dcl"; });
  std::vector<std::string> steps = ConnectSteps();
  steps.insert(steps.end(), {"actions 9", "tap-key next", "wait-status Declaration downloaded.", "tap-key exit"});
  ASSERT_EQ(Run(steps), 0) << m_output;
  CDrvDeclaration back;
  const std::string text = ReadHostFile("My Documents/Task.dcl");
  ASSERT_TRUE(CDrvTextCodec().ReadDeclaration(text, back)) << text;
  EXPECT_EQ(back.pilot, L"JANE ROE") << text;
  // The profile's task: COR 14, NORTH, SOUTH, COR 14 (degrees and minutes).
  struct SPoint {
    const wchar_t* name;
    double latitude, longitude;
  };
  const auto radians = [](int degrees, double minutes) { return (degrees + minutes / 60.0) * 3.14159265358979323846 / 180.0; };
  const SPoint expected[] = {{L"COR 14", -radians(35, 58.983), radians(146, 20.784)},
                             {L"NORTH", -radians(35, 20.434), radians(146, 16.420)},
                             {L"SOUTH", -radians(36, 45.930), radians(145, 54.566)},
                             {L"COR 14", -radians(35, 58.983), radians(146, 20.784)}};
  ASSERT_EQ(back.points.size(), 6u) << "take-off, four points, landing\n" << text;
  for (size_t i = 0; i < 4; ++i) {
    const std::wstring& name = back.points[i + 1].name;
    EXPECT_EQ(name.substr(0, name.find_last_not_of(L' ') + 1), expected[i].name) << i;
    EXPECT_NEAR(back.points[i + 1].latitude, expected[i].latitude, radians(0, 0.001)) << i;
    EXPECT_NEAR(back.points[i + 1].longitude, expected[i].longitude, radians(0, 0.001)) << i;
  }
}

// "Terminal..." on the Hardware page shows every sentence the recorder sends
// while it is open, whole; once it closes the port is the reader's again at
// once: the fixes the recorder sends from then on are taken.
TEST_F(MventoraSharedPort, TheTerminalShowsTheLineAndTheFixesComeBackAfter) {
  StartRecorder({"--gps-report"});
  std::unique_ptr<CProgramRun> run = StartProgram(
      std::string(kFirstFix) +
      "button 5\nwait-dialog menu\nchoose Settings\nwait-dialog menu\nchoose Hardware\nwait-dialog settings\n"
      "press Terminal...\nanswer yes\nwait-dialog terminal\nwait-text $GPRMC\nprint\nwait-file \\heard\nprint\n"
      "softkey 1\nwait-dialog settings\nprint-clock\nwait-fix\nprint-fix\nsoftkey 2\nwait-page 0\n" + kSaveAndExit);
  ASSERT_TRUE(run->WaitFor("dialog terminal\n", 180000)) << run->Output();
  // The recorder sends a fix a second of the shared clock: the terminal has several to show.
  WaitIdleClock(5000);
  {
    // The clock stands while the terminal closes and the port opens again:
    // the recorder sends nothing meanwhile, however long that takes.
    IdleClockHold hold;
    MakeHostFile("heard", "");
    ASSERT_TRUE(run->WaitFor("\nclock ", 180000)) << run->Output();
  }
  const int status = run->Finish();
  m_output = run->Output();
  ASSERT_EQ(status, 0) << m_output;
  const std::string shown = m_output.substr(m_output.rfind("dialog terminal\n"));
  const std::vector<int> seconds = WholeRmcSeconds(shown);
  ASSERT_GE(seconds.size(), 3u) << shown;
  for (size_t i = 1; i < seconds.size(); ++i) EXPECT_EQ(seconds[i], seconds[i - 1] + 1) << i << "\n" << shown;
  const long fix = LastNumberAfter(m_output, "fix ");
  ASSERT_GT(fix, 0) << m_output;
  char taken[16];
  std::snprintf(taken, sizeof taken, "%02ld%02ld%02ld", fix % 86400 / 3600, fix % 3600 / 60, fix % 60);
  ASSERT_TRUE(m_sim->WaitFor(std::string("gps: sent ") + taken, 20000)) << m_sim->Output();
  // What the recorder sent after the terminal's last sentence: a loaded
  // machine may keep it from a second or two, never the program from a fix.
  // The first is the terminal's when it came as the terminal closed; the
  // next ends the cycle before it.
  std::vector<int> after;
  for (const std::string& sent : LinesAfter(m_sim->Output(), "gps: sent ")) {
    const int second = std::stoi(sent.substr(0, 2)) * 3600 + std::stoi(sent.substr(2, 2)) * 60 + std::stoi(sent.substr(4, 2));
    const int since = (second - seconds.back() + 86400) % 86400;
    if (since >= 1 && since < 43200) after.push_back(second);
  }
  const auto at = std::find(after.begin(), after.end(), fix % 86400);
  ASSERT_NE(at, after.end()) << m_sim->Output();
  EXPECT_LE(at - after.begin(), 2) << m_sim->Output() << m_output;
  ExpectNoDataNeverShown();
}

// In flight, a replayed flight on the recorder's line: the declaration sent
// from the task editor neither splits the flight file nor ends it, and the
// fixes after the upload go on in it.
TEST_F(MventoraSharedPort, ADeclarationInFlightKeepsTheFlightFileWhole) {
  // The sample flight's first 10 minutes (a fix each 4 s, the tow from the
  // tenth on), played five fixes a second: twenty times its pace.
  std::ifstream in(TestDataDir() + "/igc/0asljd01.igc");
  std::string cut;
  int fixes = 0;
  for (std::string line; std::getline(in, line) && fixes < 150;) {
    fixes += line[0] == 'B';
    cut += line + "\n";
  }
  MakeHostFile("flight.igc", cut);
  StartRecorder({"--gps-flight", Host("flight.igc"), "--gps-every", "200"});
  const std::string file = "SDMMC/Flights/2010-10-28-XQW-QVM-01.igc";
  const int status = RunProgram(std::string(kFirstFix) + "wait-file \\SDMMC\\Flights\\2010-10-28-XQW-QVM-01.igc\nprint-fix\n"
                                "wait-drivers\nbutton 5\nwait-dialog menu\nchoose Task\nwait-dialog task\npress Upload\n"
                                "wait-dialog device transfer\nwait-text Declaration uploaded.\n"
                                "softkey 1\nwait-dialog task\nsoftkey 1\nwait-fix\nprint-fix\n"
                                "wait-fix\nwait-fix\nwait-fix\nprint-fix\n" + kSaveAndExit);
  ASSERT_EQ(status, 0) << m_output;
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(Host("SDMMC/Flights"))) files.push_back(entry.path().filename());
  ASSERT_EQ(files.size(), 1u) << m_output;
  EXPECT_EQ(files[0], "2010-10-28-XQW-QVM-01.igc");
  // Its B records run on to a fix after the upload. The recorder's fixes
  // while the port was lent are lost (the flight played twenty times its
  // pace makes seconds of them minutes), but no hole reaches the 5 minutes
  // that end a flight.
  std::ifstream flight(Host(file), std::ios::binary);
  long last = -1, widest = 0;
  for (std::string line; std::getline(flight, line);) {
    if (line.size() < 7 || line[0] != 'B') continue;
    const long t = std::stol(line.substr(1, 2)) * 3600 + std::stol(line.substr(3, 2)) * 60 + std::stol(line.substr(5, 2));
    if (last >= 0) widest = std::max(widest, t - last);
    last = t;
  }
  const std::vector<std::string> seen = LinesAfter(m_output, "fix ");
  ASSERT_EQ(seen.size(), 4u) << m_output;
  EXPECT_LT(widest, 300) << m_output;
  EXPECT_GE(last, std::atol(seen[2].c_str()) % 86400) << m_output;
  ExpectNoDataNeverShown();
}

}  // namespace
}  // namespace mvtest
