// The Kestra library against the traffic device simulator serving real IGC
// files: downloads give back the source files, the declaration and task go
// to the device and to the card's configuration file and come back, and
// hostile answers end in errors with no file written.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "drivers/framework/app/DrvMessageBox.h"
#include "drivers/host/DriverMessageBox.h"
#include "platform/os/thread/sync.h"
#include "tests/drivers/support/kestra_library.h"
#include "tests/drivers/support/source_flight.h"

namespace mvtest {
namespace {

// The boxes the library showed through the host while it lives; each answered OK.
struct ShownBoxes {
  // Texts and types in the order shown, so that tests can compare the whole list.
  std::vector<std::pair<std::wstring, unsigned>> shown;
  ShownBoxes() {
    // The handler keeps a pointer to this object, so the object must stay where it was made for as
    // long as the handler is set.
    SetDriverMessageBoxHandler([this](const std::wstring& text, const std::wstring&, unsigned type) {
      shown.emplace_back(text, type);
      return kDrvAnswerOk;
    });
  }
  // Takes the handler away before the list is gone. A box shown later would otherwise write into a
  // destroyed object.
  ~ShownBoxes() { SetDriverMessageBoxHandler(nullptr); }
  using Box = std::pair<std::wstring, unsigned>;
};

// Reads in binary mode so that the CR LF line ends stay as they are for the byte comparisons. A
// file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Take-off, three task points and landing. FAR lies south and west, so both of those hemisphere
// letters make the trip as well.
const std::string kDeclaration =
    "HFPLTPILOT:Jane Roe\r\nHFGTYGLIDERTYPE:ASW 28\r\nHFGIDGLIDERID:D-4711\r\nHFCIDCOMPETITIONID:JR\r\n"
    "HFCCLCOMPETITIONCLASS:Club\r\n"
    "C000000000000000000000002\r\nC4630000N00715000ETAKEOFF\r\n"
    "C4630000N00715000EHOME\r\nC4645500N00730250ETURN1\r\nC4700000S01000000WFAR\r\n"
    "C4630000N00715000ELANDING\r\n";
// The same task as the device takes it, take-off and landing included.
const std::vector<std::string> kTaskPoints = {"4630000N,00715000E,TAKEOFF", "4630000N,00715000E,HOME",
                                              "4645500N,00730250E,TURN1", "4700000S,01000000W,FAR",
                                              "4630000N,00715000E,LANDING"};

TEST_F(KestraLibrary, ListsAndDownloadsTheSourceFlights) {
  CKestraSimulator::Options options;
  options.textRate = 19200;  // binary mode at 38400 after the switch
  ASSERT_EQ(Connect({SimFlight(0), SimFlight(1)}, options), 0) << Log();
  std::string info;
  EXPECT_EQ(m_driver->Answer("DevInfo", info), 0);
  EXPECT_EQ(info, "dev=Kestra HW:1.1, SW:7.2.1\r\nsn=DD4711");
  std::string list;
  ASSERT_EQ(m_driver->Answer("DevReadFlightList", list), 0) << Log();
  // The first and last fixes of the two files.
  EXPECT_EQ(list,
            "flid,file,date,tkf,lnd,plt,aircraft\r\n"
            "0,0asljd01.igc,28.10.10,01:14:58,05:39:55,Hans-Chr Christensen,\r\n"
            "1,0asljd01-4s.igc,28.10.10,03:20:48,05:39:24,Hans-Chr Christensen,\r\n");
  // This library counts flights from 0, in the order of the list.
  for (int i = 0; i < 2; ++i) {
    const std::string name = "F" + std::to_string(i) + ".IGC";
    ASSERT_EQ(Download(i, name), 0) << Log();
    // Comparing inside EXPECT_TRUE keeps a failure from printing two whole flight files.
    const std::string igc = ReadHostFile("SDMMC/Flights/" + name);
    // The device's own file, security record and all, without its end-of-file byte.
    EXPECT_TRUE(igc == ReadFile(Source(i))) << i;
    // Both texts are parsed as well, so a difference is reported by fix and not just as unequal
    // files.
    CSourceFlight want, back;
    std::string error;
    ASSERT_TRUE(ReadSourceFlight(Source(i), want, error)) << error;
    ASSERT_TRUE(ParseSourceFlight(igc, back, error)) << error;
    ExpectSameFixes(back, want, true);
  }
  EXPECT_GT(ProgressLog::Count(0), 100);
}

// The simulator starts in binary mode, where it does not take text commands. Opening must find it,
// switch it back to text and still be able to download afterwards.
TEST_F(KestraLibrary, ADeviceLeftInBinaryModeIsBroughtBack) {
  CKestraSimulator::Options options;
  options.startInBinary = true;
  options.textRate = 19200;  // found in binary mode at 57600, back in text mode at the port's rate
  ASSERT_EQ(Connect({SimFlight(1)}, options), 0) << Log();
  EXPECT_NE(Log().find("Forcefully opened Kestra binary mode at 57600"), std::string::npos) << Log();
  EXPECT_FALSE(m_sim->InBinary());
  ASSERT_EQ(Download(0, "B.IGC"), 0) << Log();
  EXPECT_TRUE(ReadHostFile("SDMMC/Flights/B.IGC") == ReadFile(Source(1)));
}

TEST_F(KestraLibrary, AFailedBlockIsFetchedAgainInARepeatPass) {
  CKestraSimulator::Options options;
  // Block 7 comes with a wrong CRC. The download goes on, fetches the block in a later pass and
  // must end with the same file as an undisturbed one.
  options.badCrcBlock = 7;
  ASSERT_EQ(Connect({SimFlight(1)}, options), 0) << Log();
  ASSERT_EQ(Download(0, "R.IGC"), 0) << Log();
  EXPECT_TRUE(ReadHostFile("SDMMC/Flights/R.IGC") == ReadFile(Source(1)));
  const std::string log = Log();
  // The equal file alone would not show that anything had gone wrong on the way, so the log must
  // name the failed block, the repeat pass and the cleared error.
  EXPECT_NE(log.find("Block 7 transfer error"), std::string::npos);
  EXPECT_NE(log.find("Retry 0"), std::string::npos);
  EXPECT_NE(log.find("last error cleared, done"), std::string::npos);
}

// What the device answers wrong, and what the library must make of it: an
// error code and no flight file.
TEST_F(KestraLibrary, HostileAnswersEndInErrorsWithoutAFile) {
  // One fault and the results expected from open, list and download.
  struct Case {
    const char* name;
    CKestraSimulator::Options options;
    int open, list, download;
  };
  // Makes a full set of options from a function that changes a few, so that each row names just
  // its own fault.
  const auto with = [](auto set) {
    CKestraSimulator::Options o;
    set(o);
    return o;
  };
  // Rows that fail at open have 0 for the other two results, which are then not looked at. A
  // download of -99 means that it is not tried.
  const Case cases[] = {
      {"silent", with([](auto& o) { o.silent = true; }), -19, 0, 0},
      {"old firmware", with([](auto& o) { o.swVersion = "2.1.4"; }), -3, 0, 0},
      {"no serial", with([](auto& o) { o.serial.clear(); }), -3, 0, 0},
      // Binary mode is entered once: the second call finds the record refused.
      {"bad CRCs", with([](auto& o) { o.badCrcAlways = true; }), 0, -9, -20},
      {"no ACKs", with([](auto& o) { o.refuseAll = true; }), 0, -9, -20},
      {"record info short", with([](auto& o) { o.shortInfo = true; }), 0, -20, -99},
      {"retry of another size", with([](auto& o) { o.badCrcBlock = 5, o.resizeBlock = 2; }), 0, 0, -20},
      {"unplugged mid-transfer", with([](auto& o) { o.hangUpAtBlock = 3; }), 0, 0, -20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Connect({SimFlight(1)}, c.options), c.open) << Log();
    // With no open device there is nothing to list or download, and just the check for files is
    // left.
    if (c.open == 0) {
      std::string list;
      EXPECT_EQ(m_driver->Answer("DevReadFlightList", list), c.list) << Log();
      if (c.download != -99) EXPECT_EQ(Download(0, "H.IGC"), c.download) << Log();
    }
    EXPECT_EQ(FlightFiles(), 0u);
  }
}

TEST_F(KestraLibrary, ADeviceFallingSilentMidTransferEndsTheDownload) {
  CKestraSimulator::Options options;
  // Unlike the unplugged case, the line stays up and simply no more answers come, so the download
  // has to end through its waiting time.
  options.silentFromBlock = 4;
  ASSERT_EQ(Connect({SimFlight(1)}, options), 0) << Log();
  EXPECT_EQ(Download(0, "S.IGC"), -20) << Log();
  EXPECT_EQ(FlightFiles(), 0u);
}

TEST_F(KestraLibrary, NewerFirmwareIsTakenAndAnEmptyRecorderListsNothing) {
  ShownBoxes boxes;
  // 2.1.5 is the lowest version tried that is accepted, and 2.1.4 below is refused. 10.0 shows
  // that the parts are compared as numbers, since as text it would sort before 2.1.5.
  for (const char* version : {"10.0", "2.1.5", "3.0"}) {
    CKestraSimulator::Options options;
    options.swVersion = version;
    EXPECT_EQ(Connect({}, options), 0) << version << Log();
  }
  std::string list;
  EXPECT_EQ(m_driver->Answer("DevReadFlightList", list), 0) << Log();
  // Without flights the answer is quite empty and lacks even the heading row.
  EXPECT_EQ(list, "");
  // Checked before the old firmware is tried, so the box found at the end can only come from that
  // refusal.
  EXPECT_TRUE(boxes.shown.empty());
  CKestraSimulator::Options old;
  old.swVersion = "2.1.4";
  EXPECT_EQ(Connect({}, old), -3);
  const std::vector<ShownBoxes::Box> refused = {{L"Unsupported firmware", kDrvBoxOk}};
  EXPECT_EQ(boxes.shown, refused);
}

TEST_F(KestraLibrary, ACancelEndsTheDownloadWithoutAFile) {
  ASSERT_EQ(Connect({SimFlight(0)}), 0) << Log();
  // Progress is reported under code 0 during a download, and the callback answers with a cancel at
  // 30 percent.
  ProgressLog::cancelCode = 0;
  ProgressLog::cancelPercent = 30;
  EXPECT_EQ(Download(0, "C.IGC"), -11) << Log();
  EXPECT_EQ(FlightFiles(), 0u);
}

TEST_F(KestraLibrary, TheDeclarationGoesToTheDeviceAndThePilotComesBack) {
  ASSERT_EQ(Connect({}), 0) << Log();
  ASSERT_EQ(m_driver->Write("DevWriteDecl", kDeclaration), 0) << Log();
  const std::map<std::string, std::string> pilot = {{"PILOT", "Jane Roe"},
                                                    {"GLIDERTYPE", "ASW 28"},
                                                    {"GLIDERID", "D-4711"},
                                                    {"COMPID", "JR"},
                                                    {"COMPCLASS", "Club"}};
  // The whole map is compared, so a missing or an extra field fails as well.
  EXPECT_EQ(m_sim->PilotData(), pilot);
  EXPECT_EQ(m_sim->TaskPoints(), kTaskPoints);
  // The restart has no answer: wait until the device has it.
  for (int i = 0; i < 400 && m_sim->Restarts() == 0; ++i) plat::Sleep(25);
  EXPECT_EQ(m_sim->Restarts(), 1);
  // The task is read back after the upload and compared. No warning in the log means that the two
  // agreed.
  EXPECT_EQ(Log().find("different than uploaded"), std::string::npos);
  std::string back;
  ASSERT_EQ(m_driver->Answer("DevReadDecl", back), 0) << Log();
  // The records come back with HP in front where HF was sent.
  for (const char* line : {"HPPLTPILOT:Jane Roe", "HPGTYGLIDERTYPE:ASW 28", "HPGIDGLIDERID:D-4711",
                           "HPCIDCOMPETITIONID:JR", "HPCCLCOMPETITIONCLASS:Club"})
    EXPECT_NE(back.find(line), std::string::npos) << line << "\n" << back;
}

TEST_F(KestraLibrary, TaskLimitsAndDeviceAnswersOfTheDeclaration) {
  // Take-off and nine points of ten-character names make 180; a four-character one goes past 183.
  std::string decl = "HFPLTPILOT:Jane Roe\r\nC000000000000000000000011\r\nC4630000N00715000ETAKEOFFXYZ\r\n";
  // The digit makes each name ten characters long, and a point counts 8 more than its name. Ten
  // points make 10 * 18 = 180, and LAST would add 12 to reach 192.
  for (int i = 0; i < 9; ++i) decl += "C4630000N00715000EPOINT0000" + std::to_string(i) + "\r\n";
  const std::string tooLong = decl + "C4630000N00715000ELAST\r\nC4630000N00715000ELANDING\r\n";
  ShownBoxes boxes;
  ASSERT_EQ(Connect({}), 0) << Log();
  EXPECT_EQ(m_driver->Write("DevWriteDecl", tooLong), -6) << Log();
  // Points are sent as they are counted, so the ten that fit have already reached the device when
  // the error is found.
  EXPECT_EQ(m_sim->TaskPoints().size(), 10u) << "the points before the limit went out";
  EXPECT_NE(Log().find("ERROR: Task too long, max 183 chars"), std::string::npos);
  // Only take-off and landing: no task at all.
  EXPECT_EQ(m_driver->Write("DevWriteDecl", "HFPLTPILOT:Solo\r\nC4630000N00715000ETAKEOFF\r\n"
                                            "C4630000N00715000ELANDING\r\n"),
            0);
  // The pilot is still written when there is no task.
  EXPECT_EQ(m_sim->PilotData()["PILOT"], "Solo");
  // The ten points of the earlier upload are still there, so a declaration without a task neither
  // sends points nor clears the old ones.
  EXPECT_EQ(m_sim->TaskPoints().size(), 10u);

  CKestraSimulator::Options echo;
  // The device reports a latitude that differs from the one sent. The upload still returns 0, and
  // the pilot is told by a box and a log line.
  echo.echoLatitudeOffset = 1;
  ASSERT_EQ(Connect({}, echo), 0);
  EXPECT_EQ(m_driver->Write("DevWriteDecl", kDeclaration), 0) << Log();
  EXPECT_NE(Log().find("Warning: Declared task is different than uploaded task!"), std::string::npos);
  const std::vector<ShownBoxes::Box> warned = {{L"Warning: Declared task is different than uploaded task!",
                                                kDrvBoxIconError}};
  // Exactly one box so far: the task that was too long was reported by its code and the log alone.
  EXPECT_EQ(boxes.shown, warned);

  CKestraSimulator::Options noTask;
  noTask.noTask = true;
  ASSERT_EQ(Connect({}, noTask), 0);
  EXPECT_EQ(m_driver->Write("DevWriteDecl", kDeclaration), 0) << Log();
  EXPECT_NE(Log().find("Task declaration not supported on this device."), std::string::npos);
  // The list still holds the earlier warning, so just the last box is looked at.
  EXPECT_EQ(boxes.shown.back(), ShownBoxes::Box(L"Task declaration not supported on this device.", kDrvBoxOk));
  EXPECT_TRUE(m_sim->TaskPoints().empty());
}

TEST_F(KestraLibrary, TheCardsConfigurationFileHoldsTheDeclaration) {
  ASSERT_TRUE(Load());
  // With param=FILE the library works on a configuration file in the card's folder, and no device
  // simulator is started.
  ASSERT_EQ(m_driver->Open("intf=\\SDMMC;param=FILE"), 0) << Log();
  std::string info;
  EXPECT_EQ(m_driver->Answer("DevInfo", info), 0);
  EXPECT_EQ(info, "dev=Kestra HW:N/A, SW:N/A\r\nsn=CARD");
  std::string list;
  // There is no recorder to ask for flights in this mode, so the list ends in an error while the
  // declaration calls work.
  EXPECT_EQ(m_driver->Answer("DevReadFlightList", list), -21);
  ASSERT_EQ(m_driver->Write("DevWriteDecl", kDeclaration), 0) << Log();
  const std::string file = ReadHostFile("SDMMC/kestracfg.txt");
  // Searching backwards from position 0 can match just at the start, so this checks that the file
  // begins with the heading.
  EXPECT_EQ(file.rfind("// KESTRA configuration file created with Fetchwing\r\n", 0), 0u) << file;
  const size_t pilot = file.find("\r\n\r\n// Pilot\r\n$PFLAC,S,PILOT,Jane Roe\r\n\r\n// Glider type\r\n");
  EXPECT_NE(pilot, std::string::npos) << file;
  EXPECT_NE(file.find("// Competition class\r\n$PFLAC,S,COMPCLASS,Club\r\n\r\n\r\n// Task declaration\r\n"
                      "$PFLAC,S,NEWTASK,Task\r\n$PFLAC,S,ADDWP,4630000N,00715000E,TAKEOFF\r\n"),
            std::string::npos)
      << file;
  const std::string last = "\r\n$PFLAC,S,ADDWP,4630000N,00715000E,LANDING\r\n";
  // Compares the end of the file: the landing is the last line and nothing follows it. The file
  // must be at least as long as the expected ending, or the position wraps and compare throws.
  EXPECT_EQ(file.compare(file.size() - last.size(), last.size(), last), 0) << file;
  std::string back;
  ASSERT_EQ(m_driver->Answer("DevReadDecl", back), 0) << Log();
  EXPECT_NE(back.find("HPPLTPILOT:Jane Roe"), std::string::npos) << back;
  // The points are read from the file just written and must come back as C records in their old
  // order, with FAR still south and west.
  EXPECT_NE(back.find("C4630000N00715000ETAKEOFF\r\nC4630000N00715000EHOME\r\nC4645500N00730250ETURN1\r\n"
                      "C4700000S01000000WFAR\r\nC4630000N00715000ELANDING\r\n"),
            std::string::npos)
      << back;
}

}  // namespace
}  // namespace mvtest
