// The recorder wizard end to end: the real program, driven headless by its
// script, talking through the Norvik library to the recorder simulator on a
// pseudo-terminal.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "core/text/DayNumber.h"
#include "drivers/framework/codec/DrvTextCodec.h"
#include "igc/FlightInfo.h"
#include "igc/IgcFix.h"
#include "igc/IgcFlight.h"
#include "platform/os/text/text.h"
#include "tests/drivers/support/norvik_declaration.h"
#include "tests/drivers/support/source_flight.h"
#include "tests/programs/support/wizard_run.h"
#include "tests/support/test_paths.h"
#include "wizard/settings/WizardSettings.h"

namespace mvtest {
namespace {

namespace fs = std::filesystem;

std::string FetchwingTestFixture(const std::string& name) {
  std::ifstream in(FixturesDir() + "/norvik/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> FetchwingTestJoin(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// To the flight list with the flights read.
std::vector<std::string> FlightListSteps() {
  return FetchwingTestJoin(ConnectSteps(), {"actions 1", "tap-key next", "wait-page Downloadflight", "wait-next", "print"});
}

class Fetchwing : public WizardRun {
 protected:
  // The simulator serving a source flight, and the wizard's download of it.
  std::string DownloadSource(const std::string& source) {
    m_sim = std::make_unique<CProgramRun>(std::vector<std::string>{"norvik", "--root", m_root, "--port", "COM5", source},
                                          BinaryDir() + "/tools/recorder-sim/recorder-sim");
    EXPECT_TRUE(m_sim->WaitFor("/dev/pts/", 20000)) << m_sim->Output();
    EXPECT_EQ(Run(FetchwingTestJoin(FlightListSteps(), {"folder \\My Documents\\Flights", "select 0", "tap-key next", "answer yes",
                                           "wait-status Flights downloaded.", "tap-key exit"})),
              0)
        << m_output;
    std::string name;
    if (fs::exists(Host("My Documents/Flights")))
      for (const auto& e : fs::directory_iterator(Host("My Documents/Flights")))
        if (e.path().extension() == ".IGC") name = e.path().filename().string();
    return name;
  }
};

TEST_F(Fetchwing, ListsAndDownloadsTwoFlightsThatMatchTheRecordersImages) {
  StartSimulator();
  const int status = Run(FetchwingTestJoin(FlightListSteps(), {"folder \\My Documents\\Flights", "select all", "tap-key next",
                                                  "answer yes", "wait-status Flights downloaded.", "print", "tap-key exit"}));
  ASSERT_EQ(status, 0) << m_output;
  // The list as the page shows it, newest first (the sort key's default).
  EXPECT_NE(m_output.find("  row | 05.11.23 | JANE ROE | 14:00:00 | 14:46:36 | 00:46:36\n"
                          "  row | 05.11.23 | JOHN DOE | 10:00:00 | 10:07:56 | 00:07:56\n"),
            std::string::npos)
      << m_output;
  EXPECT_NE(m_output.find("message: Folder does not exist."), std::string::npos) << m_output;
  // Each file is the recorder's image converted: the reference files were read
  // back through the IGC reader with their fixes and pilot.
  for (const char* name : {"3B5L1011.IGC", "3B5L1012.IGC"}) {
    EXPECT_EQ(ReadHostFile(std::string("My Documents/Flights/") + name), FetchwingTestFixture(name)) << name;
    EXPECT_EQ(ReadHostFile(std::string("SDMMC/Flights/") + name), FetchwingTestFixture(name)) << name << " on the card";
  }
  EXPECT_NE(ReadHostFile("Program Files/mVentora/FWCGLOB.XML").find("<FOLDERS0>\\My Documents\\Flights</FOLDERS0>"),
            std::string::npos)
      << "the folder is kept for the next run";
}

// A recorder that never answers (this one waits for a variometer's
// pass-through): after a few seconds the page says so, even while one open
// attempt (11 s here) still runs; another rate cancels that attempt, and the
// tries go on until the recorder answers.
TEST_F(Fetchwing, ARecorderThatNeverAnswersIsNamedOnThePage) {
  StartSimulator({"--vario"});
  const int status = Run({"interface COM5:", "param 19200bps", "wait-text No recorder answers on COM5: at 19200bps.",
                          "param 38400bps", "wait-text No recorder answers on COM5: at 38400bps.", "print",
                          "vario on", "wait-next", "print", "tap-key exit"});
  ASSERT_EQ(status, 0) << m_output;
  EXPECT_NE(ReadHostFile("TMP/NORVIK.LOG").find("DevOpen [COM5:] [19200BPS] = -11"), std::string::npos)
      << "the attempt at 19200 was cancelled, not waited for";
  const size_t said = m_output.find("  No recorder answers on COM5: at 38400bps.\n");
  ASSERT_NE(said, std::string::npos) << m_output;
  const size_t answered = m_output.find("  Device: Colibri\n", said);
  ASSERT_NE(answered, std::string::npos) << m_output;
  EXPECT_EQ(m_output.find("No recorder answers", answered), std::string::npos) << "gone once it answers";
}

// An afternoon flight at UTC+10..+13 goes through 00:00 UTC. Downloaded, its
// B records are the source's (times of day, positions, altitudes: compared as
// text, not through the converter), and the program's own reader takes every
// fix, the last ones on the next day.
TEST_F(Fetchwing, AFlightThroughMidnightComesBackFixForFix) {
  std::string source = "AXXX001\r\nHFDTE051123\r\nHFPLTPILOTINCHARGE:JOHN DOE\r\n";
  std::vector<std::string> fixes;
  for (int t = 23 * 3600 + 58 * 60, i = 0; t <= 24 * 3600 + 2 * 60; t += 4, ++i) {
    char record[64];
    std::snprintf(record, sizeof record, "B%02d%02d%02d46%05dN007%05dEA%05d%05d", t / 3600 % 24, t / 60 % 60, t % 60,
                  30000 + 7 * i, 15000 + 3 * i, 1000 + i, 1050 + i);
    fixes.push_back(record);
    source += std::string(record) + "\r\n";
  }
  MakeHostFile("midnight.igc", source);
  const std::string name = DownloadSource(Host("midnight.igc"));
  ASSERT_FALSE(name.empty()) << m_output;
  std::vector<std::string> got;
  std::istringstream lines(ReadHostFile("My Documents/Flights/" + name));
  for (std::string line; std::getline(lines, line);)
    if (line.rfind('B', 0) == 0) got.push_back(line.substr(0, 35));
  EXPECT_EQ(got, fixes);
  CFlightInfo info;
  CIgcFlight flight(&info, nullptr);
  info.Unlock(ITF_LOCK_EXCLUSIVE);
  flight.Unlock(ITF_LOCK_EXCLUSIVE);
  int reserved = 0;
  ASSERT_EQ(flight.ReadTaskFromFile(plat::Utf8ToWide("\\My Documents\\Flights\\" + name), reserved), 1)
      << plat::WideToUtf8(flight.GetReadError());
  ASSERT_EQ(flight.GetFixCount(), static_cast<int>(fixes.size()));
  const CIgcFix* last = flight.GetFix(flight.GetFixCount() - 1);
  EXPECT_NEAR(last->time, MakeDate(2023, 11, 6) + MakeTime(0, 2, 0, 0), 1e-6);
}

// A pilot's letter above 0x7E: the recorder keeps it as its 8-bit text, the
// list shows it, and the file's header has it in UTF-8.
TEST_F(Fetchwing, APilotNameWithAnUmlautComesBackInUtf8) {
  MakeHostFile("umlaut.igc", "AXXX001\r\nHFDTE051123\r\nHFPLTPILOTINCHARGE:J\xC3\x96RG\r\n"
                             "B1000004630000N00715000EA0100001050\r\nB1000044630010N00715010EA0100101051\r\n");
  const std::string name = DownloadSource(Host("umlaut.igc"));
  ASSERT_FALSE(name.empty()) << m_output;
  EXPECT_NE(m_output.find("| J\xC3\x96RG |"), std::string::npos) << m_output;
  EXPECT_NE(ReadHostFile("My Documents/Flights/" + name).find("\r\nHFPLTPILOT:J\xC3\x96RG\r\n"), std::string::npos)
      << ReadHostFile("My Documents/Flights/" + name);
}

// The real flight: every fix as the source has it (the flight memory keeps
// thousandths of a minute and whole metres), and the source's pilot and
// glider in the recorder's fields of 19, 12, 8 and 4 characters.
TEST_F(Fetchwing, TheRealFlightComesBackFixForFixWithItsGlider) {
  const std::string name = DownloadSource(TestDataDir() + "/igc/0asljd01.igc");
  ASSERT_FALSE(name.empty()) << m_output;
  CSourceFlight source, back;
  std::string error;
  ASSERT_TRUE(ReadSourceFlight(TestDataDir() + "/igc/0asljd01.igc", source, error)) << error;
  ASSERT_TRUE(ReadSourceFlight(Host("My Documents/Flights/" + name), back, error)) << error;
  EXPECT_EQ(back.pilot, "Hans-Chr Christense");
  EXPECT_EQ(back.gliderType, "ASG 29E");
  EXPECT_EQ(back.gliderId, "PH-1422");
  EXPECT_EQ(back.competitionId, "FA");
  ExpectSameFixes(back, source, true);
}

TEST_F(Fetchwing, AHardwareKeyJumpsToItsActionWhateverIsChecked) {
  StartSimulator();
  // 200 is no jump key; 193 (HWKey1) jumps to the flight list although only
  // the declaration is checked.
  const int status = Run(FetchwingTestJoin(ConnectSteps(), {"actions 9", "key 200", "print", "key 193", "wait-page Downloadflight",
                                               "wait-next", "print", "tap-key exit"}));
  ASSERT_EQ(status, 0) << m_output;
  const size_t first = m_output.find("page ");
  EXPECT_EQ(m_output.compare(first, 27, "page Establishingconnection"), 0) << m_output;
  EXPECT_NE(m_output.find("page Downloadflight\n"), std::string::npos) << m_output;
}

TEST_F(Fetchwing, AFileAlreadyThereIsReplacedOnlyWhenThePilotSaysSo) {
  StartSimulator();
  MakeHostFile("My Documents/Flights/3B5L1012.IGC", "kept");
  // No keeps the page and the file; yes downloads over it.
  const int status = Run(FetchwingTestJoin(FlightListSteps(), {"folder \\My Documents\\Flights", "select 0", "tap-key next", "answer no",
                                                  "wait-page Downloadflight", "wait-next", "tap-key next", "answer yes",
                                                  "wait-status Flights downloaded.", "tap-key exit"}));
  ASSERT_EQ(status, 0) << m_output;
  EXPECT_NE(m_output.find("message: File 3B5L1012.IGC already exists. Do you want to replace it?\n"
                          "message: File 3B5L1012.IGC already exists."),
            std::string::npos)
      << m_output;
  EXPECT_EQ(ReadHostFile("My Documents/Flights/3B5L1012.IGC"), FetchwingTestFixture("3B5L1012.IGC"));
  EXPECT_FALSE(fs::exists(Host("My Documents/Flights/3B5L1011.IGC"))) << "only the selected flight";
}

// Two selected flights already there: one question for both; No to all keeps
// the page and the files, Yes to all downloads both over them.
TEST_F(Fetchwing, SeveralFilesAlreadyThereAreAnsweredForAllAtOnce) {
  StartSimulator();
  MakeHostFile("My Documents/Flights/3B5L1011.IGC", "kept");
  MakeHostFile("My Documents/Flights/3B5L1012.IGC", "kept");
  const int status = Run(FetchwingTestJoin(FlightListSteps(), {"folder \\My Documents\\Flights", "select all", "tap-key next",
                                                  "answer no-to-all", "wait-page Downloadflight", "wait-next", "tap-key next",
                                                  "answer yes-to-all", "wait-status Flights downloaded.", "tap-key exit"}));
  ASSERT_EQ(status, 0) << m_output;
  EXPECT_EQ(ReadHostFile("My Documents/Flights/3B5L1011.IGC"), FetchwingTestFixture("3B5L1011.IGC"));
  EXPECT_EQ(ReadHostFile("My Documents/Flights/3B5L1012.IGC"), FetchwingTestFixture("3B5L1012.IGC"));
}

TEST_F(Fetchwing, UploadsWaypointsAndADeclarationAndReadsThemBackEqual) {
  StartSimulator();
  const CDrvDeclaration sent = SampleNorvikDeclaration(2);
  std::string declaration;
  ASSERT_TRUE(CDrvTextCodec().WriteDeclaration(sent, declaration));
  MakeHostFile("My Documents/Task.dcl", declaration);
  const char kWaypoints[] =
      "name,code,country,lat,lon,elev,style,rwdir,rwlen,rwwidth,freq,desc,userdata,pics\r\n"
      "\"LAUNCHES\",,,4630.000N,00715.000E,500.0m,5,270,800.0m,30.0m,\"123.500\",,,\r\n"
      "\"TURN1\",,,4645.500N,00730.250E,1000m,1,,,,,\"a turn point\",,\r\n";
  MakeHostFile("My Documents/Up.cup", kWaypoints);
  PresetSettings([&sent](CWizardSettings& s) {
    s.cupUpload = {L"\\My Documents\\Up.cup"};
    s.cupDownload = {L"\\My Documents\\Back.cup"};
    s.fileDecl = L"\\My Documents\\Task.dcl";
    s.pilot = sent.pilot;
    s.registration = sent.gliderId;
    s.competitionClass = sent.competitionClass;
  });
  // The files the history holds are taken; the pilot page as the pilot left it.
  const int status = Run(FetchwingTestJoin(ConnectSteps(), {"actions 6,10", "tap-key next", "file \\My Documents\\Up.cup", "tap-key next",
                                               "wait-status Upload completed.", "tap-key next", "wait-page UploadTasks",
                                               "tap-key next", "answer no", "tap-key next",
                                               "wait-status Declaration uploaded.", "tap-key next",
                                               "wait-page Establishingconnection", "wait-next", "actions 5,9", "tap-key next",
                                               "file \\My Documents\\Back.cup", "tap-key next",
                                               "wait-status Download completed.", "tap-key next",
                                               "wait-status Declaration downloaded.", "tap-key exit"}));
  ASSERT_EQ(status, 0) << m_output;
  // The recorder keeps eight characters of a name and whole feet.
  EXPECT_EQ(ReadHostFile("My Documents/Back.cup"),
            "name,code,country,lat,lon,elev,style,rwdir,rwlen,rwwidth,freq,desc,userdata,pics\r\n"
            "\"LAUNCHES\",,,4630.000N,00715.000E,499.9m,5,270,,,\"123.500\",,,\r\n"
            "\"TURN1   \",,,4645.500N,00730.250E,1000.0m,1,,,,,,,\r\n");
  CDrvDeclaration back;
  ASSERT_TRUE(CDrvTextCodec().ReadDeclaration(ReadHostFile("My Documents/Task.dcl"), back));
  EXPECT_EQ(back.pilot, sent.pilot);
  EXPECT_EQ(back.gliderId, sent.gliderId);
  EXPECT_EQ(back.competitionClass, sent.competitionClass);
  ASSERT_EQ(back.points.size(), sent.points.size());
  for (size_t i = 0; i < sent.points.size(); ++i) {
    EXPECT_EQ(back.points[i].name.substr(0, back.points[i].name.find_last_not_of(L' ') + 1), sent.points[i].name);
    EXPECT_NEAR(back.points[i].latitude, sent.points[i].latitude, 1e-6) << i;
  }
}

// A fresh install has no destination file yet: the waypoint page asks for
// one (an empty name is refused), the folder is made on the pilot's word and
// the recorder's waypoints land in the file the pilot named.
TEST_F(Fetchwing, AFreshInstallDownloadsWaypointsIntoTheFileThePilotNames) {
  StartSimulator();
  const int status = Run(FetchwingTestJoin(ConnectSteps(), {"actions 5", "tap-key next", "file ", "tap-key next", "answer ok",
                                               "file \\My Documents\\Waypoints\\Recorder.txt", "tap-key next",
                                               "answer yes", "wait-status Download completed.", "tap-key exit"}));
  ASSERT_EQ(status, 0) << m_output;
  EXPECT_NE(m_output.find("message: Invalid filename"), std::string::npos) << m_output;
  EXPECT_NE(m_output.find("message: Folder does not exist. Do you want to create it?"), std::string::npos) << m_output;
  EXPECT_EQ(m_output.find("External code"), std::string::npos) << m_output;
  // A download is always CUP text: the typed extension is replaced.
  EXPECT_EQ(ReadHostFile("My Documents/Waypoints/Recorder.cup").rfind("name,code,country,lat,lon", 0), 0u) << m_output;
}

// No waypoints yet: the task page offers the options sheet, whose Files page
// loads the file at once; the task options give the declaration its name,
// task time and take-off.
TEST_F(Fetchwing, TheOptionsSheetLoadsWaypointsAndNamesTheDeclaredTask) {
  StartSimulator();
  MakeHostFile("My Documents/turn.cup",
               "name,code,country,lat,lon,elev,style,rwdir,rwlen,rwwidth,freq,desc\r\n"
               "\"ALPHA\",,,4630.000N,00700.000E,1000.0m,1,,,,,\r\n"
               "\"BRAVO\",,,4640.500N,00710.250E,900.0m,1,,,,,\r\n");
  PresetSettings([](CWizardSettings& s) { s.fileDecl = L"\\My Documents\\Task.dcl"; });
  const int status = Run(FetchwingTestJoin(
      ConnectSteps(),
      {"actions 10", "tap-key next", "wait-page UploadTasks", "field 1014 Jane Pilot", "tap-key next", "answer yes",
       "wait-dialog settings", "set 1026 \\My Documents\\turn.cup", "sheet-page 2", "set 1074 Ridge run",
       "set 1180 75", "set 1008 BRAVO", "set 1015 nonsense", "set 1009 Home field", "set 1017 garbage", "softkey 1",
       "answer ok", "wait-dialog settings", "set 1017", "softkey 1", "wait-page Uploadflightdeclaration", "type al", "arrow down", "type b", "tap-key next",
       "wait-status Declaration uploaded.", "tap-key exit"}));
  ASSERT_EQ(status, 0) << m_output;
  // A landing field that is no waypoint needs coordinates that read.
  EXPECT_NE(m_output.find("message: Invalid entry on page [Task options]!"), std::string::npos) << m_output;
  // The take-off named after a waypoint is that waypoint, whatever its fields said.
  const std::string sent = ReadHostFile("My Documents/Task.dcl");
  for (const char* line : {"HPPLTPILOT:Jane Pilot\r\n", "C4640500N00710250EBRAVO\r\n", "C4630000N00700000EALPHA::1000\r\n",
                           "TSK,TaskTime=4500s", "NAME,Ridge run\r\n"})
    EXPECT_NE(sent.find(line), std::string::npos) << line << "\n" << sent;
  EXPECT_NE(ReadHostFile("Program Files/mVentora/FWCGLOB.XML").find("turn.cup"), std::string::npos);
}

// "Options" opens the sheet at its Units page: OK gives the wizard the page's
// units (the task options write coordinates in the chosen style), Cancel
// keeps them, and the settings file keeps the chosen names for the next start.
TEST_F(Fetchwing, TheUnitsPageGivesTheWizardItsUnits) {
  MakeHostFile("My Documents/turn.cup",
               "name,code,country,lat,lon,elev,style,rwdir,rwlen,rwwidth,freq,desc\r\n"
               "\"BRAVO\",,,4640.500N,00710.250E,900.0m,1,,,,,\r\n");
  PresetSettings([](CWizardSettings& s) { s.fileWaypoints = L"\\My Documents\\turn.cup"; });
  const int status = Run({"tap-key options", "wait-dialog settings", "select 1023 nm", "select 1027 DDdddd",
                          "softkey 1", "tap-key options", "wait-dialog settings", "press Imperial", "softkey 2",
                          "tap-key options", "wait-dialog settings", "print", "sheet-page 2", "select 1008 BRAVO",
                          "print", "softkey 2", "tap-key exit"});
  ASSERT_EQ(status, 0) << m_output;
  EXPECT_NE(m_output.find("sheet  Options  - Units\n  Distance\n  nm\n  Altitude\n  m\n"), std::string::npos)
      << "the page opened again shows the units taken; the cancelled Imperial is not\n" << m_output;
  EXPECT_NE(m_output.find("  Longitude\n  E007.1708\u00b0\n  Latitude\n  N46.6750\u00b0\n"), std::string::npos) << m_output;
  const std::string file = ReadHostFile("Program Files/mVentora/FWCGLOB.XML");
  EXPECT_NE(file.find("<DISTANCE>nm</DISTANCE>"), std::string::npos) << file;
  EXPECT_NE(file.find("<LATLONMASK>DDdddd</LATLONMASK>"), std::string::npos) << file;
}

// The language package dropped beside the wizard offers German on the UI
// page; choosing it makes the pages again in German at once, and the next
// start comes up in it.
TEST_F(Fetchwing, AnotherLanguageRebuildsThePagesAndStaysForTheNextStart) {
  fs::copy_file(BinaryDir() + "/programs/fetchwing/fwnLocale.zip", Host("Program Files/mVentora/fwnLocale.zip"));
  ASSERT_EQ(Run({"print", "tap-key options", "wait-dialog settings", "sheet-page 3", "print", "select 1008 Deutsch",
                 "softkey 1", "wait-page Establishingconnection", "print", "tap-key exit"}),
            0)
      << m_output;
  EXPECT_FALSE(fs::exists(Host("Program Files/mVentora/fwnLocale.zip"))) << "unpacked at the start";
  EXPECT_NE(m_output.find("  Language\n  English\n"), std::string::npos) << m_output;
  const size_t english = m_output.find("page Establishingconnection\n  Device type\n");
  const size_t german = m_output.find("page Establishingconnection\n  Gerätetyp\n");
  ASSERT_NE(english, std::string::npos) << m_output;
  ASSERT_NE(german, std::string::npos) << m_output;
  EXPECT_LT(english, german) << m_output;
  EXPECT_NE(ReadHostFile("Program Files/mVentora/FWCGLOB.XML").find(">de_DE<"), std::string::npos);
  ASSERT_EQ(Run({"print", "tap-key exit"}), 0) << m_output;
  EXPECT_NE(m_output.find("language de_DE"), std::string::npos) << m_output;
  EXPECT_NE(m_output.find("page Establishingconnection\n  Gerätetyp\n"), std::string::npos) << m_output;
}

// Two commands no menu item sends, answered by the frame: the about box
// names the wizard; the device test shows the first library's version and
// what its open on COM1: (nothing there) answered.
TEST_F(Fetchwing, TheFrameAnswersTheAboutAndDeviceTestCommands) {
  ASSERT_EQ(Run({"frame-command 57664", "wait-dialog about", "print", "softkey 1", "frame-command 32771", "answer ok",
                 "answer ok", "print", "tap-key exit"}),
            0)
      << m_output;
  EXPECT_NE(m_output.find("dialog About\n  Fetchwing (Ver "), std::string::npos) << m_output;
  const size_t version = m_output.find("message: ");
  ASSERT_NE(version, std::string::npos) << m_output;
  EXPECT_NE(m_output.find("message: DevOpen: -", version), std::string::npos) << m_output;
  EXPECT_EQ(m_output.find("Device open"), std::string::npos) << m_output;
  EXPECT_NE(m_output.find("page Establishingconnection"), std::string::npos) << "the wizard goes on\n" << m_output;
}

// The splash carries the start-up step by step before the first page shows;
// another waypoint file named in the options brings it back for the load.
TEST_F(Fetchwing, TheSplashShowsTheStartUpAndAWaypointFileLoadedAgain) {
  MakeHostFile("My Documents/turn.cup",
               "name,code,country,lat,lon,elev,style,rwdir,rwlen,rwwidth,freq,desc\r\n"
               "\"BRAVO\",,,4640.500N,00710.250E,900.0m,1,,,,,\r\n");
  ASSERT_EQ(Run({"print", "tap-key options", "wait-dialog settings", "sheet-page 1", "set 1026 \\My Documents\\turn.cup",
                 "softkey 1", "wait-page Establishingconnection", "tap-key exit"}),
            0)
      << m_output;
  size_t at = 0;
  for (const char* line : {"splash: Loading settings... (9%)", "splash: Enumerating ports... (18%)",
                           "splash: Loading devices... (27%)", "driver libraries: 1",
                           "splash: Loading waypoints... (36%)", "page Establishingconnection",
                           "splash: Loading waypoints... (33%)"}) {
    at = m_output.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << m_output;
  }
  EXPECT_EQ(m_output.find("splash:", at + 1), std::string::npos) << m_output;
}

// "Left&&Right switches settings pages" on the UI page: on (as it starts), the
// right arrow turns the options sheet to its next page; cleared, it does not,
// and the settings file keeps the choice.
TEST_F(Fetchwing, TheArrowsTurnTheOptionPagesOnlyWhileTheUiPageSaysSo) {
  ASSERT_EQ(Run({"tap-key options", "wait-dialog settings", "arrow right", "print", "sheet-page 3", "check 1231 off",
                 "softkey 1", "wait-page Establishingconnection", "tap-key options", "wait-dialog settings",
                 "arrow right", "print", "softkey 2", "wait-page Establishingconnection", "tap-key exit"}),
            0)
      << m_output;
  const size_t turned = m_output.find("sheet  Options  - Files\n");
  ASSERT_NE(turned, std::string::npos) << m_output;
  EXPECT_NE(m_output.find("sheet  Options  - Units\n", turned), std::string::npos) << m_output;
  EXPECT_NE(ReadHostFile("Program Files/mVentora/FWCGLOB.XML").find("<PROPSHEETCURSORS>0<"), std::string::npos);
}

// The pickers: the Files option page's "..." names the waypoint file, the
// flight page's "..." takes the folder of the IGC file chosen, and "Browse"
// names a new destination file of a waypoint download.
TEST_F(Fetchwing, TheFileDialogPicksTheWaypointFileTheFlightFolderAndTheDestination) {
  StartSimulator();
  MakeHostFile("My Documents/turn.cup",
               "name,code,country,lat,lon,elev,style,rwdir,rwlen,rwwidth,freq,desc\r\n"
               "\"BRAVO\",,,4640.500N,00710.250E,900.0m,1,,,,,\r\n");
  MakeHostFile("My Documents/Old/a.igc", "AXXX\r\n");
  const int status = Run(FetchwingTestJoin(
      {"tap-key options", "wait-dialog settings", "sheet-page 1", "press ...", "wait-dialog fileopen",
       "set 1003 \\My Documents\\turn.cup", "softkey 1", "wait-dialog settings", "print", "softkey 1"},
      FetchwingTestJoin(ConnectSteps(),
           {"actions 1,5", "tap-key next", "wait-page Downloadflight", "wait-next", "press ...", "wait-dialog fileopen",
            "set 1003 \\My Documents\\Old\\a.igc", "softkey 1", "print", "select none", "tap-key next",
            "wait-status Flights downloaded.", "tap-key next", "wait-page Download", "press Browse", "wait-dialog fileopen",
            "set 1003 \\My Documents\\Picked", "softkey 1", "print", "tap-key next", "wait-status Download completed.",
            "tap-key exit"})));
  ASSERT_EQ(status, 0) << m_output;
  EXPECT_NE(m_output.find("  \\My Documents\\turn.cup\n"), std::string::npos) << m_output;
  EXPECT_NE(m_output.find("page Downloadflight\n  Save flights to folder\n  \\My Documents\\Old\n"), std::string::npos)
      << m_output;
  EXPECT_NE(m_output.find("  \\My Documents\\Picked.cup\n"), std::string::npos) << m_output;
  EXPECT_EQ(ReadHostFile("My Documents/Picked.cup").rfind("name,code,country,lat,lon", 0), 0u) << m_output;
  EXPECT_NE(ReadHostFile("Program Files/mVentora/FWCGLOB.XML").find("turn.cup"), std::string::npos);
}

// "Load" on the task page: a task of the waypoint file becomes the declared
// task; a held row opens its point, a dragged row moves its point.
TEST_F(Fetchwing, TheTaskPageLoadsAStoredTask) {
  StartSimulator();
  MakeHostFile("My Documents/turn.cup",
               "name,code,country,lat,lon,elev,style,rwdir,rwlen,rwwidth,freq,desc\r\n"
               "\"ALPHA\",ALP,,4630.000N,00700.000E,1000.0m,1,,,,,\r\n"
               "\"BRAVO\",BRV,,4640.500N,00710.250E,900.0m,1,,,,,\r\n"
               "\"CHARLIE\",CHA,,4635.000N,00720.000E,800.0m,1,,,,,\r\n"
               "-----Related Tasks-----\r\n"
               "\"Ridge\",\"ALPHA\",\"ALPHA\",\"CHARLIE\",\"BRAVO\",\"ALPHA\",\"ALPHA\"\r\n");
  PresetSettings([](CWizardSettings& s) {
    s.fileWaypoints = L"\\My Documents\\turn.cup";
    s.fileDecl = L"\\My Documents\\None.dcl";
  });
  const int status = Run(FetchwingTestJoin(ConnectSteps(), {"actions 10", "tap-key next", "wait-page UploadTasks", "tap-key next",
                                               "wait-page Uploadflightdeclaration", "press Load",
                                               "wait-dialog taskcopy", "softkey 1", "print", "hold-row 1022 1",
                                               "wait-dialog taskpoint", "print", "softkey 2",
                                               "wait-dialog Uploadflightdeclaration", "drag-row 1022 0 2", "print",
                                               "tap-key exit"}));
  ASSERT_EQ(status, 0) << m_output;
  const size_t page = m_output.find("page Uploadflightdeclaration");
  ASSERT_NE(page, std::string::npos) << m_output;
  const size_t charlie = m_output.find("CHARLIE", page), bravo = m_output.find("BRAVO", page);
  EXPECT_NE(m_output.find("ALPHA", page), std::string::npos) << m_output;
  ASSERT_NE(charlie, std::string::npos) << m_output;
  EXPECT_LT(charlie, bravo) << "the route's order\n" << m_output;
  // A tap-and-hold on the second row edits that point.
  const size_t editor = m_output.find("dialog ", page);
  ASSERT_NE(editor, std::string::npos) << m_output;
  EXPECT_NE(m_output.find("  CHARLIE\n", editor), std::string::npos) << m_output;
  // The first row dragged onto the third: its point moves there.
  const size_t dragged = m_output.find("page Uploadflightdeclaration", editor);
  ASSERT_NE(dragged, std::string::npos) << m_output;
  EXPECT_NE(m_output.find("  row | 1 | CHARLIE |  |  | \n  row | 2 | BRAVO |  |  | \n  row | 3 | ALPHA |  |  | ", dragged),
            std::string::npos)
      << m_output.substr(dragged);
}

// "Keyb" on the task page docks the keyboard at the bottom: the point list
// ends above it while it is up and is whole again after; the name typed
// there chooses the point's waypoint as keys typed on the list do.
TEST_F(Fetchwing, TheTaskListMakesRoomForTheKeyboard) {
  StartSimulator();
  MakeHostFile("My Documents/turn.cup",
               "name,code,country,lat,lon,elev,style,rwdir,rwlen,rwwidth,freq,desc\r\n"
               "\"ALPHA\",ALP,,4630.000N,00700.000E,1000.0m,1,,,,,\r\n"
               "\"BRAVO\",BRV,,4640.500N,00710.250E,900.0m,1,,,,,\r\n");
  PresetSettings([](CWizardSettings& s) {
    s.fileWaypoints = L"\\My Documents\\turn.cup";
    s.fileDecl = L"\\My Documents\\None.dcl";
  });
  const int status = Run(FetchwingTestJoin(ConnectSteps(), {"actions 10", "tap-key next", "wait-page UploadTasks", "tap-key next",
                                               "wait-page Uploadflightdeclaration", "measure 1022", "tap-key keyboard",
                                               "wait-dialog Keyboard", "input-panel", "measure-under 1022", "press B",
                                               "softkey 1", "wait-page Uploadflightdeclaration", "input-panel",
                                               "measure 1022", "print", "tap-key exit"}));
  ASSERT_EQ(status, 0) << m_output;
  std::vector<std::vector<int>> lists;
  for (size_t at = m_output.find("measure 1022: "); at != std::string::npos; at = m_output.find("measure 1022: ", at + 1)) {
    std::istringstream line(m_output.substr(at + 14));
    std::vector<int> r(4);
    line >> r[0] >> r[1] >> r[2] >> r[3];
    lists.push_back(r);
  }
  ASSERT_EQ(lists.size(), 3u) << m_output;
  const size_t up = m_output.find("input panel: ");
  ASSERT_NE(up, std::string::npos) << m_output;
  std::istringstream line(m_output.substr(up + 13));
  int left = -1, top = -1, right = -1, bottom = -1;
  ASSERT_TRUE(line >> left >> top >> right >> bottom) << m_output;
  EXPECT_LT(top, lists[0][3]) << "the keyboard covers the list's lower part\n" << m_output;
  EXPECT_EQ(lists[1][1], lists[0][1]);
  EXPECT_LE(lists[1][3], top) << m_output;
  EXPECT_NE(m_output.find("input panel: down", up), std::string::npos) << m_output;
  EXPECT_EQ(lists[2], lists[0]);
  EXPECT_NE(m_output.find("  row | 1 | BRAVO "), std::string::npos) << m_output;
}

// A missing declaration file and nothing typed: no task, and an empty
// declaration would clear the recorder's one.
TEST_F(Fetchwing, ADeclarationWithoutATaskStopsWithAnErrorAndSendsNothing) {
  StartSimulator();
  PresetSettings([](CWizardSettings& s) { s.fileDecl = L"\\My Documents\\None.dcl"; });
  const int status = Run(FetchwingTestJoin(ConnectSteps(), {"actions 10", "tap-key next", "wait-page UploadTasks", "tap-key next",
                                               "answer no", "tap-key next",
                                               "answer ok", "print", "tap-key exit"}));
  ASSERT_EQ(status, 0) << m_output;
  // Nothing failed on the line: the pilot is told what the task lacks.
  EXPECT_NE(m_output.find("message: The task is too short: a declaration needs at least two points."),
            std::string::npos)
      << m_output;
  EXPECT_EQ(m_output.find("External code"), std::string::npos) << m_output;
  EXPECT_EQ(m_output.find("Declaration uploaded."), std::string::npos) << m_output;
}

TEST_F(Fetchwing, ExitDuringADownloadLeavesNoPartialFile) {
  StartSimulator({"--pace", "20"});
  const int status = Run(FetchwingTestJoin(FlightListSteps(), {"folder \\My Documents\\Flights", "select 0", "tap-key next", "answer yes",
                                                  "wait-progress 10", "tap-key exit"}));
  ASSERT_EQ(status, 0) << m_output;
  EXPECT_TRUE(fs::is_directory(Host("My Documents/Flights")));
  EXPECT_TRUE(fs::is_empty(Host("My Documents/Flights")))
      << "nothing under the final name, no piece left behind";
  EXPECT_FALSE(fs::exists(Host("SDMMC/Flights/3B5L1012.IGC")));
}

TEST_F(Fetchwing, AnUnpluggedRecorderGivesAClearErrorNotAHang) {
  StartSimulator();
  std::unique_ptr<CProgramRun> run =
      Start(FetchwingTestJoin(FlightListSteps(), {"wait-file \\unplugged", "folder \\My Documents\\Flights", "select all", "tap-key next",
                                     "answer yes", "answer ok", "print", "tap-key exit"}));
  ASSERT_TRUE(run->WaitFor("page Downloadflight", 60000)) << run->Output();
  Unplug();
  MakeHostFile("unplugged", "");
  EXPECT_EQ(run->Finish(), 0) << run->Output();
  EXPECT_NE(run->Output().find("message: An error has occured, when communicating with device. External code (-"),
            std::string::npos)
      << run->Output();
  EXPECT_EQ(run->Output().find("Flights downloaded."), std::string::npos) << run->Output();
  EXPECT_NE(run->Output().find("The flight 3B5L1012.IGC was not saved."), std::string::npos)
      << "not a download still running: " << run->Output();
}

TEST_F(Fetchwing, AtItsEndTheWizardStartsOnlyTheMainProgram) {
  const struct {
    const char* commandLine;
    bool started;
  } cases[] = {
      {"\\Program Files\\mVentora\\mventora", true},
      {"\"\\Program Files\\mVentora\\mventora\"", true},
      {"\\Program Files\\mVentora\\other", false},
      {"", false},
  };
  for (const char* program : {"mventora", "other"}) {
    const std::string path = Host(std::string("Program Files/mVentora/") + program);
    std::ofstream(path) << "#!/bin/sh\ntouch \"$MVENTORA_ROOT/started-" << program << "\"\n";
    fs::permissions(path, fs::perms::owner_all);
  }
  for (const auto& c : cases) {
    fs::remove(Host("started-mventora"));
    fs::remove(Host("started-other"));
    std::vector<std::string> arguments;
    if (*c.commandLine) arguments.push_back(c.commandLine);
    ASSERT_EQ(Run({"tap-key exit"}, arguments), 0) << m_output;
    // Started after the wizard ended: a loaded machine may take seconds to run it.
    for (int i = 0; i < 3000 && c.started && !fs::exists(Host("started-mventora")); ++i) usleep(20000);
    EXPECT_EQ(fs::exists(Host("started-mventora")), c.started) << c.commandLine << "\n" << m_output;
    EXPECT_FALSE(fs::exists(Host("started-other"))) << c.commandLine;
  }
}

TEST_F(Fetchwing, ASecondStartOnTheSameRootEndsWithMinusTwo) {
  std::unique_ptr<CProgramRun> first = Start({"wait-file \\done", "tap-key exit"});
  ASSERT_TRUE(first->WaitFor("driver libraries:", 30000)) << first->Output();
  EXPECT_EQ(Run({"tap-key exit"}), 254) << m_output;
  EXPECT_NE(m_output.find("fetchwing already runs on this device root"), std::string::npos) << m_output;
  MakeHostFile("done", "");
  EXPECT_EQ(first->Finish(), 0) << first->Output();
}

}  // namespace
}  // namespace mvtest
