// The exported interface of a driver library, through dlopen as the programs
// call it, on the test library built from the framework alone.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/lists/KeyValueList.h"
#include "drivers/framework/app/DrvMessageBox.h"
#include "drivers/host/DriverMessageBox.h"
#include "drivers/framework/flights/FlightListTable.h"
#include "tests/drivers/support/driver_library.h"

namespace mvtest {
namespace {

// Drives a driver library purely through its exported functions and checks return codes, reported
// sizes, progress calls, log text and the files left in the host folder. SetUp loads a freshly
// installed test library; a test then usually opens a port with a semicolon-separated request,
// whose extra keys such as answer, faillist or breakat steer how the test device behaves, and
// calls further exports by name. The tests share the static ProgressLog record and the host
// folder, so some reset the record before the step they measure. Settings and log outlive a load,
// so tests about them drop m_driver and load the library again.
class DriverInterface : public DriverLibraryTest {
 protected:
  void SetUp() override {
    DriverLibraryTest::SetUp();
    m_driver = std::make_unique<LoadedDriver>(InstallTestDriver());
    ASSERT_TRUE(m_driver->IsLoaded());
  }
  // Unloading saves the settings, so the library has to go before the base fixture is torn down.
  void TearDown() override {
    m_driver.reset();
    DriverLibraryTest::TearDown();
  }
  // Must not be called between a reset of m_driver and the next load, since the pointer is then
  // null.
  const LoadedDriver& D() const { return *m_driver; }
  std::string Log() const { return ReadHostFile("TMP/TESTDRV.LOG"); }
  std::string FlightList() const {
    std::string text;
    EXPECT_EQ(D().Answer("DevReadFlightList", text), 0);
    return text;
  }
  // A failed ASSERT here ends only this helper; the calling test still runs on. The extra text is
  // appended as it stands, so it has to bring its own leading semicolon.
  void OpenCom3(const std::string& extra = "") const {
    ASSERT_EQ(D().Open("intf=COM3:;param=19200bps;answer=COM3:@19200BPS" + extra), 0);
  }

  std::unique_ptr<LoadedDriver> m_driver;
};

// The needed size is the text length plus one for the closing zero, and it is reported whether or
// not the buffer suffices. A buffer of exactly the text length is therefore one byte short: it
// gets the text without its last character, and the call answers 250.
TEST_F(DriverInterface, VersionTextFollowsTheTextBufferRule) {
  const std::string full =
      "desc=Test recorder,Test recorder II\r\nparam=AUTO,19200bps,9600bps\r\nintf=AUTO,FILEx,COMx\r\n"
      "defintf=AUTO\r\ndefparam=AUTO";
  const int length = static_cast<int>(full.size());
  auto version = D().Get<LoadedDriver::TextFn>("Version");
  struct Case {
    int size;
    int result;
    std::string text;
  } cases[] = {
      {0, 250, ""},
      {length, 250, full.substr(0, size_t(length) - 1)},
      {length + 1, 0, full},
      {length + 50, 0, full},
  };
  for (const Case& c : cases) {
    // One byte more than the library is told about, so that size 0 still gives a valid vector. The
    // filling of x makes a missing closing zero show up in the comparison.
    std::vector<char> buf(size_t(c.size) + 1, 'x');
    int needed = 0;
    EXPECT_EQ(version(c.size ? buf.data() : nullptr, c.size, &needed), c.result) << c.size;
    EXPECT_EQ(needed, length + 1);
    if (c.size) {
      EXPECT_EQ(std::string(buf.data()), c.text) << c.size;
    }
  }
}

TEST_F(DriverInterface, StringCapsAndCapabilities) {
  std::string caps;
  EXPECT_EQ(D().Answer("DevGetStringCaps", caps), 0);
  EXPECT_EQ(caps,
            "allch=ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 \r\n"
            "wpoutfmt=name,code,country,lat,lon,elev,style,rwdir,rwlen,rwwidth,freq,desc,userdata,pics");
  auto getCaps = D().Get<int (*)(int)>("DevGetCaps");
  EXPECT_EQ(getCaps(3002), 100);
  EXPECT_EQ(getCaps(4711), -1);
}

// The request spells port and rate in lower case, while the answer key names them in upper case;
// the log line proves that the device saw the upper-case form. The automatic search, by contrast,
// passes the rate on as the param list spells it.
TEST_F(DriverInterface, DirectOpenUsesUpperCaseTextsAndRemembersThem) {
  auto status = D().Get<LoadedDriver::IntFn>("DevStatus");
  EXPECT_EQ(status(), -9);
  ASSERT_EQ(D().Open("intf=com3:;param=9600bps;answer=COM3:@9600BPS"), 0);
  EXPECT_EQ(status(), 0);
  EXPECT_NE(Log().find("TestOpen COM3: 9600BPS 5000\r\n"), std::string::npos);
  // The whole record is compared, so one additional progress call during a direct open would fail
  // here.
  EXPECT_EQ(ProgressLog::calls, (std::vector<std::pair<int, int>>{{0, 1000}, {0, 1}}));
  std::string info;
  EXPECT_EQ(D().Answer("DevInfo", info), 0);
  EXPECT_EQ(info, "dev=TestRecorder\r\nsn=42");

  // The values outlive the library: they are in DLLCFG.XML under its own name.
  m_driver.reset();
  EXPECT_NE(ReadHostFile("Program Files/mVentora/DLLCFG.XML").find("TESTDRV"), std::string::npos);
  // Loaded under the same file name, because the remembered values are filed by library name;
  // another name would find a different section.
  LoadedDriver again(InstallTestDriver());
  std::string version;
  again.Answer("Version", version);
  EXPECT_NE(version.find("defintf=COM3:\r\ndefparam=9600BPS"), std::string::npos);
}

TEST_F(DriverInterface, TwoLibrariesKeepSeparateSections) {
  ASSERT_EQ(D().Open("intf=COM2:;param=19200bps;answer=COM2:@19200BPS"), 0);
  m_driver.reset();
  {
    LoadedDriver other(InstallTestDriver("Other.dll"));
    ASSERT_EQ(other.Open("intf=COM4:;param=9600bps;answer=COM4:@9600BPS"), 0);
  }
  LoadedDriver first(InstallTestDriver());
  std::string version;
  first.Answer("Version", version);
  EXPECT_NE(version.find("defintf=COM2:"), std::string::npos) << version;
  // Both libraries are loaded at this point, so each must find its own section while the other is
  // present too.
  LoadedDriver other(InstallTestDriver("Other.dll"));
  other.Answer("Version", version);
  EXPECT_NE(version.find("defintf=COM4:"), std::string::npos) << version;
}

// With no answer key no port ever responds, so the search runs to its end: 20 passes over 4 ports
// and 2 rates make 160 tries, each reported with progress code 2.
TEST_F(DriverInterface, AutoSearchWithoutAnswerTriesEveryHostPortAndRate) {
  EXPECT_EQ(D().Open("intf=AUTO;param=AUTO"), -10);
  // "FILEx" adds nothing, "COMx" the four default ports; two rates, 20 passes.
  EXPECT_EQ(ProgressLog::Count(2), 20 * 4 * 2);
  EXPECT_EQ(ProgressLog::calls.back(), std::make_pair(0, 1));
  EXPECT_NE(Log().find("TestOpen COM4: 9600bps 1500"), std::string::npos);
}

// The first search finds COM8: at 9600bps after starting from COM7:. The second must make that
// pair its very first try, yet the defaults given by Version stay AUTO: a search result is not
// stored as the user's choice.
TEST_F(DriverInterface, AutoSearchStartsWhereTheLastOneSucceeded) {
  const std::string request = "intf=AUTO;param=AUTO;autointf=COM7:,COM8:;answer=COM8:@9600bps";
  ASSERT_EQ(D().Open(request), 0);
  // The log grows while the library stays loaded, so its present length marks where the second
  // search begins.
  const size_t before = Log().size();
  ASSERT_EQ(D().Open(request), 0);
  const std::string second = Log().substr(before);
  EXPECT_EQ(second.find("TestOpen"), second.find("TestOpen COM8: 9600bps 1500"));
  std::string version;
  D().Answer("Version", version);
  EXPECT_NE(version.find("defintf=AUTO\r\ndefparam=AUTO"), std::string::npos);
}

TEST_F(DriverInterface, AutoSearchStopsAtCancel) {
  ProgressLog::cancelCode = 2;
  EXPECT_EQ(D().Open("intf=AUTO;param=AUTO"), -11);
  EXPECT_EQ(ProgressLog::Count(2), 1);
  // Clears the cancel code as well as the record, so the second cancellation can only come from
  // the cancelopen key. That one takes effect before the first try, hence no call with code 2.
  ProgressLog::Reset();
  EXPECT_EQ(D().Open("intf=AUTO;param=AUTO;cancelopen=1"), -11);
  EXPECT_EQ(ProgressLog::Count(2), 0);
}

// An existing folder given as interface skips the port search even though param is AUTO; the log
// shows FILE and -1 where a port would have its rate.
TEST_F(DriverInterface, StorageCardFolderOpensDirectlyAsFile) {
  std::filesystem::create_directories(Host("SDMMC"));
  EXPECT_EQ(D().Open("intf=\\SDMMC;param=AUTO;answer=\\SDMMC"), 0);
  EXPECT_NE(Log().find("TestOpen \\SDMMC FILE -1"), std::string::npos);
}

TEST_F(DriverInterface, FlightListQuotesTextsAndReadsBack) {
  OpenCom3();
  const std::string text = FlightList();
  EXPECT_EQ(text,
            "flid,file,date,tkf,lnd,plt,aircraft\r\n"
            "0,4B5X0421.IGC,05.11.24,10:00:00,12:30:00,\"Doe, John\",\r\n"
            "1,4B5X0422.IGC,05.11.24,23:10:00,00:40:00,\"Ann \"\"Bee\"\"\",\r\n");
  CFlightListTable table;
  // Widens byte by byte, which is right only while the list is plain ASCII, as it is here.
  table.SetText(std::wstring(text.begin(), text.end()));
  CFlightListRow row;
  // Rows count from 1 while flid counts from 0, so row 1 is the flight with flid 0.
  ASSERT_EQ(table.GetFlight(1, row), 0);
  EXPECT_EQ(row.pilot, L"Doe, John");
  EXPECT_EQ(row.aircraft, L"");
  ASSERT_EQ(table.GetFlight(2, row), 0);
  EXPECT_EQ(row.pilot, L"Ann \"Bee\"");
  // The list carries a single date, so a landing clock time earlier than take-off must be read as
  // the next day: 23:10 to 00:40 is 90 minutes, or 1.5/24 of a day.
  EXPECT_NEAR(row.landing - row.takeoff, 1.5 / 24, 1e-6);
}

TEST_F(DriverInterface, FailedFlightListLeavesNeededAlone) {
  OpenCom3(";faillist=1");
  // An arbitrary start value that the call would not produce by itself, so that any write to
  // needed is noticed.
  int needed = 77;
  char buf[16];
  EXPECT_EQ(D().Get<LoadedDriver::TextFn>("DevReadFlightList")(buf, sizeof buf, &needed), -12);
  EXPECT_EQ(needed, 77);
}

// The presence of the key decides, not its value: even with 0 all flights go. The list read
// afterwards is empty and needs 1 byte, the closing zero.
TEST_F(DriverInterface, DeleteAllFlightsNeedsOnlyTheKey) {
  OpenCom3();
  std::string answer;
  int needed = 0;
  EXPECT_EQ(D().ReadFlight("del_all_flights=0", 64, answer, needed), 0);
  EXPECT_EQ(needed, -1);
  int n = 0;
  char buf[8];
  EXPECT_EQ(D().Get<LoadedDriver::TextFn>("DevReadFlightList")(buf, sizeof buf, &n), 0);
  EXPECT_EQ(n, 1);
  EXPECT_STREQ(buf, "");
}

TEST_F(DriverInterface, FlightIntoTheBufferAsksForMoreRoom) {
  OpenCom3();
  ProgressLog::Reset();
  std::string answer;
  int needed = 0;
  // A buffer that is too small is still filled, with 63 characters and a zero, while needed
  // reports the full size. The second call passes exactly that size and must succeed, so needed
  // already includes the zero.
  EXPECT_EQ(D().ReadFlight("flid=0", 64, answer, needed), -6);
  ASSERT_GT(needed, 64);
  EXPECT_EQ(answer.size(), 63u);
  EXPECT_EQ(D().ReadFlight("flid=0", size_t(needed), answer, needed), 0);
  EXPECT_EQ(answer.substr(0, 22), "AXTS042 TESTRECORDER\r\n");
  EXPECT_EQ(answer.size() + 1, size_t(needed));
  EXPECT_EQ(ProgressLog::calls.front(), std::make_pair(0, 2001));
  EXPECT_EQ(ProgressLog::calls.back(), std::make_pair(0, 1));
}

TEST_F(DriverInterface, FlightIntoAFileAnswersAnEmptyText) {
  OpenCom3();
  std::filesystem::create_directories(Host("Flights"));
  // Starts non-empty so that the check below proves the call really cleared it. The flight goes to
  // the file, and the answer needs only its closing zero.
  std::string answer = "x";
  int needed = 0;
  EXPECT_EQ(D().ReadFlight("flid=1;file=\\Flights\\A.IGC", 256, answer, needed), 0);
  EXPECT_EQ(needed, 1);
  EXPECT_EQ(answer, "");
  const std::string igc = ReadHostFile("Flights/A.IGC");
  EXPECT_EQ(igc.substr(0, 22), "AXTS042 TESTRECORDER\r\n");
  EXPECT_EQ(std::count(igc.begin(), igc.end(), '\n'), 102);
  // The raw data lands beside the requested file but under the name the device gave the flight,
  // not under A.IGC.
  EXPECT_EQ(ReadHostFile("Flights/4B5X0422.RAW"), "raw");
}

// A download that does not finish never replaces a good file and leaves no
// partial or temporary file behind.
TEST_F(DriverInterface, UnfinishedDownloadLeavesTheFolderAsItWas) {
  OpenCom3();
  // One row breaks the transfer by a request key, the other cancels through the progress callback.
  // A cancelPercent of -1 means no cancellation.
  struct Case {
    const char* extra;
    int cancelPercent;
    int result;
  } cases[] = {{";breakat=37", -1, -14}, {"", 50, -11}};
  for (const Case& c : cases) {
    MakeHostFile("Flights/A.IGC", "earlier flight");
    ProgressLog::Reset();
    if (c.cancelPercent >= 0) {
      ProgressLog::cancelCode = 0;
      ProgressLog::cancelPercent = c.cancelPercent;
    }
    std::string answer;
    int needed = 0;
    EXPECT_EQ(D().ReadFlight(std::string("flid=0;file=\\Flights\\A.IGC") + c.extra, 256, answer, needed),
              c.result);
    EXPECT_EQ(ReadHostFile("Flights/A.IGC"), "earlier flight");
    // Exactly one entry, the earlier flight. A leftover temporary or raw file would make it two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Host("Flights")), {}), 1);
  }
}

TEST_F(DriverInterface, UnwritableTargetIsReported) {
  OpenCom3();
  std::string answer;
  int needed = 0;
  EXPECT_EQ(D().ReadFlight("flid=0;file=\\NoSuchFolder\\A.IGC", 256, answer, needed), -22);
  EXPECT_FALSE(std::filesystem::exists(Host("NoSuchFolder")));
}

// Each name tries another way out: parent folders, the parent itself, a subfolder and a drive
// prefix. The list must show an empty file column for such a flight, and the download under the
// caller's own name must still work.
TEST_F(DriverInterface, DeviceFileNamesNeverLeaveTheTargetFolder) {
  for (const char* name : {"..\\..\\EVIL.IGC", "..", "SUB\\EVIL.IGC", "C:EVIL.IGC"}) {
    ASSERT_EQ(D().Open(std::string("intf=COM3:;param=19200bps;answer=COM3:@19200BPS;devname=") + name), 0);
    const std::string list = FlightList();
    EXPECT_NE(list.find("\r\n0,,05.11.24"), std::string::npos) << name << list;
    // Two levels deep, so that a name going up twice would land in the root folder, where the
    // search below still finds it.
    std::filesystem::create_directories(Host("SDMMC/Flights"));
    std::string answer;
    int needed = 0;
    EXPECT_EQ(D().ReadFlight("flid=0;file=\\SDMMC\\Flights\\A.IGC", 256, answer, needed), 0) << name;
    size_t files = 0;
    // Searches for EVIL anywhere in the name, because on this platform a backslash is an ordinary
    // character and SUB\EVIL.IGC could appear as one single file name.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_root))
      files += entry.is_regular_file() && entry.path().filename().string().find("EVIL") != std::string::npos;
    EXPECT_EQ(files, 0u) << name;
  }
  EXPECT_NE(Log().find("Device file name refused"), std::string::npos);
}

TEST_F(DriverInterface, WaypointsTravelBothWaysAndBadTextIsRefused) {
  OpenCom3();
  EXPECT_EQ(D().Write("DevWriteWaypoints", "name,lat,lon\r\nALPHA,47.5,11.25\r\nBETA,-1,2\r\n"), 0);
  EXPECT_EQ(ProgressLog::Count(3002), 1);
  std::string text;
  EXPECT_EQ(D().Answer("DevReadWaypoints", text), 0);
  // The values come back with five decimals whatever the input had, so 47.5 returns as 47.50000.
  EXPECT_EQ(text, "name,lat,lon\r\nALPHA,47.50000,11.25000\r\nBETA,-1.00000,2.00000\r\n");
  EXPECT_EQ(ProgressLog::Count(3003), 2);  // asked for the size, then read

  // A partial or empty list never reaches a device that erases itself first.
  const std::string bad[] = {"name,lat,lon\r\nGAMMA,1,2\r\nDELTA;x\r\n", "", "name,lat,lon\r\n", "garbage"};
  for (const std::string& t : bad) EXPECT_EQ(D().Write("DevWriteWaypoints", t), -23) << t;
  // ALPHA from the first write must still be there after four refused ones; this shows that the
  // text is checked before the device is touched.
  EXPECT_EQ(D().Answer("DevReadWaypoints", text), 0);
  EXPECT_NE(text.find("ALPHA"), std::string::npos);

  // Only up to the first zero byte counts.
  const char withZero[] = "name,lat,lon\r\nONE,1,1\r\n\0TWO,x";
  // The size passed covers the bytes behind the inner zero too. If they were parsed, the
  // incomplete row TWO,x would have the whole list refused with -23.
  EXPECT_EQ(D().Get<LoadedDriver::WriteFn>("DevWriteWaypoints")(withZero, sizeof withZero), 0);
}

// With routes available the codes are 3000 for writing and 3001 for reading, instead of 3002 and
// 3003. Reading counts twice because the size is asked for first.
TEST_F(DriverInterface, WaypointProgressCodesFollowTheRouteCapability) {
  OpenCom3(";withroutes=1");
  EXPECT_EQ(D().Write("DevWriteWaypoints", "name,lat,lon\r\nALPHA,1,2\r\n"), 0);
  std::string text;
  D().Answer("DevReadWaypoints", text);
  EXPECT_EQ(ProgressLog::Count(3000), 1);
  EXPECT_EQ(ProgressLog::Count(3001), 2);
}

TEST_F(DriverInterface, DeclarationTravelsBothWays) {
  OpenCom3();
  const std::string decl = "PILOT:Jo Doe\r\nGLIDER:LS8\r\nPOINT:TKF,47.00000,11.00000\r\nPOINT:TP1,47.50000,11.50000\r\n";
  EXPECT_EQ(D().Write("DevWriteDecl", decl), 0);
  EXPECT_EQ(D().Write("DevWriteDecl", "PILOT:x\r\nnonsense\r\n"), -23);
  std::string text;
  EXPECT_EQ(D().Answer("DevReadDecl", text), 0);
  EXPECT_EQ(text, decl);
  // Still one after two writes: the refused declaration never got as far as reporting progress.
  EXPECT_EQ(ProgressLog::Count(4000), 1);
  EXPECT_EQ(ProgressLog::Count(4001), 2);
  // A task point that stands nowhere never reaches the device; take-off and
  // landing are the device's to write.
  const std::string kept = "PILOT:Jo Doe\r\nGLIDER:LS8\r\nPOINT:TKF,0.00000,0.00000\r\nPOINT:TP1,0.80000,0.20000\r\n";
  const std::string empty = "POINT:EMPTY,0.00000,0.00000\r\n";
  const std::string landing = "POINT:LND,0.00000,0.00000\r\n";
  // Only EMPTY is dropped. TKF and LND stay although they are at 0,0 as well, and TP1 at 0.8,0.2
  // stays because its position is not zero.
  EXPECT_EQ(D().Write("DevWriteDecl", kept + empty + landing), 0);
  EXPECT_EQ(D().Answer("DevReadDecl", text), 0);
  EXPECT_EQ(text, kept + landing);
}

TEST_F(DriverInterface, LogHasHeaderAndOnlyTheLastLoad) {
  OpenCom3();
  const std::string first = Log();
  EXPECT_EQ(first.find("Log file flags: 0x80000000"), 10u);
  EXPECT_NE(first.find("Log file: \\TMP\\TESTDRV.LOG"), std::string::npos);
  EXPECT_NE(first.find("TestOpen COM3:"), std::string::npos);
  m_driver.reset();
  // A load in between that opens nothing; the log read at the end must stem from the third load
  // alone, with a header but no TestOpen line.
  m_driver = std::make_unique<LoadedDriver>(InstallTestDriver());
  m_driver.reset();
  LoadedDriver again(InstallTestDriver());
  std::string version;
  again.Answer("Version", version);
  EXPECT_EQ(Log().find("TestOpen"), std::string::npos);
  EXPECT_NE(Log().find("Log file flags"), std::string::npos);
}

// What a host lists: libraries whose Version gives a description and interfaces.
std::vector<std::wstring> ListedDrivers(const std::vector<std::wstring>& paths) {
  std::vector<std::wstring> listed;
  for (const std::wstring& path : paths) {
    // Lives for one round of the loop, so each library is unloaded before the next is tried.
    LoadedDriver driver(path);
    if (!driver.IsLoaded() || !driver.Has("Version")) continue;
    std::string text;
    if (driver.Answer("Version", text) != 0) continue;
    CKeyValueList pairs;
    pairs.Parse(std::wstring(text.begin(), text.end()));
    // The empty default makes a missing key and an empty value count alike: either keeps the
    // library off the list.
    if (!pairs.Get(L"desc", L"").empty() && !pairs.Get(L"intf", L"").empty()) listed.push_back(path);
  }
  return listed;
}

TEST_F(DriverInterface, OnlyDriversWithADescriptionAreListedAndMissingExportsHideActions) {
  InstallSampleLibrary();
  const std::wstring noDesc = Install(BinaryDir() + "/tests/libs/libmv_test_nodesc_driver.so", "NoDesc.dll");
  const std::wstring driver = InstallTestDriver("Listed.dll");
  EXPECT_EQ(ListedDrivers({L"\\Program Files\\mVentora\\Sample.dll", noDesc, driver}),
            std::vector<std::wstring>{driver});
  for (const char* name : {"DevReadRoutes", "DevWriteRoutes", "DevShutDown", "Flash"})
    EXPECT_FALSE(D().Has(name)) << name;
  for (const char* name : {"DevReadFlight", "DevWriteDecl", "SetFixedAlloc"}) EXPECT_TRUE(D().Has(name)) << name;
}


// A settings file that cannot be replaced (here a folder holds its name):
// the pilot is told in the host's box, the library logs the failure and
// tests whether the folder takes files.
TEST_F(DriverInterface, ASettingsFileThatDoesNotSaveIsLoggedAndItsFolderTested) {
  const struct {
    bool testFileBlocked;
    const char* line;
  } cases[] = {{false, "DLLCFG.XML.TMP created OK\r\n"}, {true, "DLLCFG.XML.TMP create failed, error "}};
  for (const auto& c : cases) {
    // Has to come before the folders are prepared, since unloading saves the settings and would
    // otherwise meet the blocked name too early.
    m_driver.reset();
    namespace fs = std::filesystem;
    const std::string folder = Host("Program Files/mVentora/");
    fs::remove_all(folder + "DLLCFG.XML");
    fs::remove_all(folder + "DLLCFG.XML.TMP");
    // The subfolder keeps the directory from being empty, so it cannot simply be removed or
    // replaced by a file.
    fs::create_directories(folder + "DLLCFG.XML/kept");
    if (c.testFileBlocked) fs::create_directories(folder + "DLLCFG.XML.TMP/kept");
    m_driver = std::make_unique<LoadedDriver>(InstallTestDriver());
    OpenCom3();
    std::vector<std::pair<std::wstring, unsigned>> shown;
    SetDriverMessageBoxHandler([&shown](const std::wstring& text, const std::wstring&, unsigned type) {
      shown.emplace_back(text, type);
      return kDrvAnswerOk;
    });
    // The save happens here, on unloading, which is why the handler is installed before and taken
    // away after. It refers to the local list shown and must not outlive it.
    m_driver.reset();
    SetDriverMessageBoxHandler(nullptr);
    EXPECT_EQ(shown, (std::vector<std::pair<std::wstring, unsigned>>{
                         {L"CVtxXmlDoc::Save error - \\Program Files\\mVentora\\DLLCFG.XML", kDrvBoxIconError}}));
    const std::string log = Log();
    EXPECT_NE(log.find("CVtxXmlDoc::Save failed for \\Program Files\\mVentora\\DLLCFG.XML\r\n"), std::string::npos)
        << log;
    EXPECT_NE(log.find(c.line), std::string::npos) << log;
    EXPECT_TRUE(fs::is_directory(folder + "DLLCFG.XML")) << "nothing written under the name";
    // When the test file could be created it stays behind as a regular file; in the blocked case
    // the name still belongs to the folder.
    EXPECT_EQ(fs::is_regular_file(folder + "DLLCFG.XML.TMP"), !c.testFileBlocked);
  }
}

}  // namespace
}  // namespace mvtest
