// The Qel library through the host's road: against the recorder simulator
// on a pty (flights, the declaration both ways, hostile answers), against
// the Nano's storage card as a folder, and the bus devices' firmware update.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "drivers/framework/codec/DrvTextCodec.h"
#include "drivers/qel/firmware/QelFirmwareFile.h"
#include "platform/os/registry/registry.h"
#include "platform/os/thread/sync.h"
#include "tests/drivers/support/driver_library.h"
#include "tests/drivers/support/norvik_declaration.h"
#include "tests/drivers/support/pty_pair.h"
#include "tests/drivers/support/source_flight.h"
#include "tests/support/test_paths.h"
#include "tools/recorder-sim/qel/QelSimulator.h"

namespace mvtest {
namespace {

using Bus = CQelSimulator::BusDevice;
using FlashFn = int (*)(const char*, const char*);

// Runs the built library, loaded through LoadedDriver as the host would, against a simulated
// recorder on a pseudo-terminal mapped as COM5, or against a folder standing for the card. A test
// calls StartRecorder, or just Load for the card, then Open, and then makes its requests. m_file
// holds the bytes of a real flight and is both what the recorder serves and what a download must
// equal.
class QelLibrary : public DriverLibraryTest {
 protected:
  void SetUp() override {
    DriverLibraryTest::SetUp();
    // FlightFiles walks this folder, and directory_iterator throws on a missing one, so it has to
    // exist before a test that downloads nothing counts its files.
    std::filesystem::create_directories(Host("SDMMC/Flights"));
    plat::RegKey debug;
    ASSERT_EQ(debug.Create(plat::RegHive::LocalMachine, L"SOFTWARE\\Skarvel\\Debug"), 0);
    ASSERT_EQ(debug.SetDword(L"LogWriteFlags", 0), 0);
    // Binary mode keeps the line ends as they are, since downloads are compared with m_file byte
    // for byte.
    std::ifstream in(TestDataDir() + "/igc/0asljd01.igc", std::ios::binary);
    m_file.assign(std::istreambuf_iterator<char>(in), {});
  }
  void TearDown() override {
    // The library goes first, while the simulator still holds the other end of the line; the
    // simulator is stopped before the base class clears up.
    m_driver.reset();
    if (m_sim) m_sim->Stop();
    DriverLibraryTest::TearDown();
  }
  // The recorder with the real flight under two names, the library loaded.
  void StartRecorder(const CQelSimulator::Options& options = {}) {
    // The hostile cases call this again and again in one test. The old library and simulator must
    // let go of the line before m_line is replaced below, because the assignment destroys the old
    // PtyPair.
    m_driver.reset();
    if (m_sim) m_sim->Stop();
    m_line = std::make_unique<PtyPair>();
    // ASSERT macros may stand only in functions returning void, and a failure leaves this helper,
    // not the test that called it.
    ASSERT_TRUE(m_line->MapAs(L"COM5"));
    m_sim = std::make_unique<CQelSimulator>(options);
    ASSERT_TRUE(m_sim->AddFlight("0ASLJD01.IGC", m_file));
    // The same bytes under a second name: the two can be told apart in the list and in the
    // requests, not by their content.
    ASSERT_TRUE(m_sim->AddFlight("0ASLJD02.IGC", m_file));
    m_sim->Start(m_line->Master());
    // A pseudo-terminal hangs up only when its last master descriptor is closed, so the PtyPair
    // gives its hold up where the simulator is to pull the line. This comes after Start, which is
    // handed that same end. A negative count means no pull.
    if (options.hangupAfterLines >= 0) m_line->ReleaseMaster();
    Load();
  }
  void Load() {
    m_driver = std::make_unique<LoadedDriver>(Install(BinaryDir() + "/drivers/qel/libQel.so", "Qel.dll"));
    ASSERT_TRUE(m_driver->IsLoaded());
  }
  // The default reaches the simulated recorder; the card test passes a folder and param=FILE
  // instead.
  int Open(const std::string& request = "intf=COM5:;param=115200bps") { return m_driver->Open(request); }
  // Returns the result code alone and drops the text answer. The file is named by the host's path:
  // Download(2, "F.IGC") asks for flid=2;file=\SDMMC\Flights\F.IGC, which the test then finds
  // under Host("SDMMC/Flights").
  int Download(int flid, const std::string& file) {
    std::string answer;
    int needed = 0;
    return m_driver->ReadFlight("flid=" + std::to_string(flid) + ";file=\\SDMMC\\Flights\\" + file, 256, answer,
                                needed);
  }
  // Cut to the first 6000 characters to keep failure messages readable. Logged searches the whole
  // log, so a text can be found there and still not show here.
  std::string Log() const { return ReadHostFile("TMP/QEL.LOG").substr(0, 6000); }
  bool Logged(const std::string& text) const { return ReadHostFile("TMP/QEL.LOG").find(text) != std::string::npos; }
  size_t FlightFiles() const {
    // A default-made directory_iterator is the end, so the distance is the number of entries in
    // the folder.
    return std::distance(std::filesystem::directory_iterator(Host("SDMMC/Flights")), {});
  }
  // Compares the decoded fields instead of the text, so the library is free in how it writes the
  // answer. Used for the recorder and for the card folder alike.
  void ExpectDeclarationBack(const CDrvDeclaration& sent) {
    std::string back;
    ASSERT_EQ(m_driver->Answer("DevReadDecl", back), 0) << Log();
    CDrvDeclaration got;
    ASSERT_TRUE(CDrvTextCodec().ReadDeclaration(back, got)) << back;
    EXPECT_EQ(got.pilot, sent.pilot);
    EXPECT_EQ(got.gliderType, sent.gliderType);
    EXPECT_EQ(got.gliderId, sent.gliderId);
    EXPECT_EQ(got.competitionId, sent.competitionId);
    EXPECT_EQ(got.competitionClass, sent.competitionClass);
    EXPECT_EQ(got.taskNumber, sent.taskNumber);
    // Must stop here on a mismatch: the loop indexes got.points by the size of sent.points.
    ASSERT_EQ(got.points.size(), sent.points.size()) << back;
    for (size_t i = 0; i < sent.points.size(); ++i) {
      EXPECT_EQ(got.points[i].name, sent.points[i].name) << i;
      // 0.0005 / 60 is half a thousandth of a minute in degrees, the most that rounding to three
      // decimals of a minute can shift a coordinate; kNvkRad brings it to the unit of the fields.
      EXPECT_NEAR(got.points[i].latitude, sent.points[i].latitude, 0.0005 / 60 * kNvkRad) << i;
      EXPECT_NEAR(got.points[i].longitude, sent.points[i].longitude, 0.0005 / 60 * kNvkRad) << i;
      // A point sent without a zone gets the library's default one on the way, so only zones that
      // were given are compared.
      if (!sent.points[i].zone.empty()) EXPECT_EQ(got.points[i].zone, sent.points[i].zone) << i;
    }
  }
  // The sample task with zones of its own on the start and the last turn point.
  static CDrvDeclaration DeclarationWithZones(int turnPoints) {
    CDrvDeclaration d = SampleNorvikDeclaration(turnPoints);
    d.points[1].zone = L"Style=2,R1=1.000km,A1=45,R2=0.000km,A2=0,A12=0.0,SpeedStyle=0,Maxa=0m,Autonext=1";
    // Needs at least 2 turn points, or this overwrites the zone set on points[1]. The recorder's
    // key is the index less two: points[1] goes out as LQVMOZ=-1, and this one as LQVMOZ=1 with 3
    // turn points and as LQVMOZ=0 with 2.
    d.points[size_t(turnPoints)].zone =
        L"Style=1,R1=0.500km,A1=180,R2=0.000km,A2=0,A12=0.0,SpeedStyle=3,Maxa=0m,Line=1,Autonext=0";
    return d;
  }

  std::string m_file;
  // Members are destroyed in reverse order, so the line outlives the simulator and the library
  // that use it. Keep it declared before them.
  std::unique_ptr<PtyPair> m_line;
  std::unique_ptr<CQelSimulator> m_sim;
  std::unique_ptr<LoadedDriver> m_driver;
};

TEST_F(QelLibrary, ListsAndDownloadsTheRecordersOwnFile) {
  StartRecorder();
  ASSERT_EQ(Open(), 0) << Log();
  std::string info;
  EXPECT_EQ(m_driver->Answer("DevInfo", info), 0);
  EXPECT_EQ(info, "dev=NANO3 3.12\r\nsn=SN4711,HW2.1");
  std::string list;
  // Over the line the pilot and aircraft columns stay empty, while the same flight read from the
  // card folder fills both.
  ASSERT_EQ(m_driver->Answer("DevReadFlightList", list), 0) << Log();
  EXPECT_EQ(list,
            "flid,file,date,tkf,lnd,plt,aircraft\r\n"
            "1,0ASLJD01.IGC,28.10.10,01:14:58,05:39:55,,\r\n"
            "2,0ASLJD02.IGC,28.10.10,01:14:58,05:39:55,,\r\n");
  ASSERT_EQ(Download(2, "F.IGC"), 0) << Log();
  const std::string igc = ReadHostFile("SDMMC/Flights/F.IGC");
  EXPECT_EQ(igc, m_file) << "the recorder's own file, line by line";
  CSourceFlight want, back;
  std::string error;
  ASSERT_TRUE(ParseSourceFlight(m_file, want, error)) << error;
  ASSERT_TRUE(ParseSourceFlight(igc, back, error)) << error;
  ExpectSameFixes(back, want, true);
  // 4185 lines: the first alone, then chunks of 50.
  EXPECT_EQ(m_sim->Requests("PLXVC,FLIGHT,R,0ASLJD02.IGC"), 1 + 84);
  // Flight numbers run from 1, so with two flights 3 is past the end and 0 before the start.
  // Neither leaves a G.IGC, as the count of files shows.
  EXPECT_EQ(Download(3, "G.IGC"), -1001);
  EXPECT_EQ(Download(0, "G.IGC"), -1001);
  EXPECT_EQ(FlightFiles(), 1u);
  EXPECT_EQ(m_driver->Get<LoadedDriver::IntFn>("DevStatus")(), 0);
  EXPECT_EQ(m_driver->Get<LoadedDriver::IntFn>("DevClose")(), 0);
  // The same -9 that requests give on a link which is not open.
  EXPECT_EQ(m_driver->Get<LoadedDriver::IntFn>("DevStatus")(), -9);
}

TEST_F(QelLibrary, ADeclarationGoesAsLinesAndComesBack) {
  StartRecorder();
  ASSERT_EQ(Open(), 0) << Log();
  const CDrvDeclaration sent = DeclarationWithZones(3);
  std::string text;
  // The host hands over the codec's text form; turning it into the recorder's lines is the
  // library's work, checked on what the simulator kept.
  ASSERT_TRUE(CDrvTextCodec().WriteDeclaration(sent, text));
  ASSERT_EQ(m_driver->Write("DevWriteDecl", text), 0) << Log();
  const std::vector<std::string> kept = m_sim->Declaration();
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(kept.front(), "HPPLTPILOT:JOHN DOE");
  EXPECT_EQ(kept.back(), "LQVMCreatedByFetchwing:Nov 15 2024");
  // Every inner point's zone under the recorder's key, the default one too.
  ASSERT_GE(kept.size(), 15u);
  const std::vector<std::string> zones(kept.begin() + 11, kept.begin() + 14);
  // The middle point was given no zone and goes out with the default, Style=5 and a radius of
  // 0.010km; the outer two carry the texts from DeclarationWithZones.
  EXPECT_EQ(zones, (std::vector<std::string>{
                       "LQVMOZ=-1,Style=2,R1=1.000km,A1=45,R2=0.000km,A2=0,A12=0.0,SpeedStyle=0,Maxa=0m,Autonext=1",
                       "LQVMOZ=0,Style=5,R1=0.010km,A1=180,R2=0.000km,A2=0,A12=0.0,SpeedStyle=3,Maxa=0m,Autonext=1",
                       "LQVMOZ=1,Style=1,R1=0.500km,A1=180,R2=0.000km,A2=0,A12=0.0,SpeedStyle=3,Maxa=0m,Line=1,"
                       "Autonext=0"}));
  // As many write requests as lines kept: on a good line nothing is sent twice.
  EXPECT_EQ(m_sim->Requests("PLXVC,DECL,W,"), int(kept.size()));
  ExpectDeclarationBack(sent);
}

TEST_F(QelLibrary, TheCardFolderServesFlightsAndTheDeclaration) {
  // The flights lie in the root of the card and downloads go to its Flights folder, so a
  // downloaded copy does not stand beside the sources.
  MakeHostFile("SDMMC/0ASLJD01.IGC", m_file);
  MakeHostFile("SDMMC/SHORT.IGC", "AXXX\r\nHFDTE281010\r\nB0114583600030S14620710EA0009900137\r\n");
  Load();
  ASSERT_EQ(Open("intf=\\SDMMC;param=FILE"), 0) << Log();
  std::string info;
  EXPECT_EQ(m_driver->Answer("DevInfo", info), 0);
  // No version and no serial number, unlike the answer over the line, as there is no recorder to
  // ask.
  EXPECT_EQ(info, "dev=Nano");
  std::string back;
  EXPECT_EQ(m_driver->Answer("DevReadDecl", back), 0) << "no declaration file: an empty one";
  std::string list;
  ASSERT_EQ(m_driver->Answer("DevReadFlightList", list), 0) << Log();
  EXPECT_EQ(list,
            "flid,file,date,tkf,lnd,plt,aircraft\r\n"
            "1,0ASLJD01.IGC,28.10.10,01:14:58,05:39:55,Hans-Chr Christensen,ASG 29E\r\n")
      << "a file of one fix is no flight";
  ASSERT_EQ(Download(1, "A.IGC"), 0) << Log();
  ASSERT_EQ(Download(1, "B.IGC"), 0) << Log();
  EXPECT_EQ(ReadHostFile("SDMMC/Flights/A.IGC"), m_file);
  EXPECT_EQ(ReadHostFile("SDMMC/Flights/B.IGC"), m_file) << "each download holds only its own file";
  const CDrvDeclaration sent = DeclarationWithZones(2);
  std::string text, kept;
  ASSERT_TRUE(CDrvTextCodec().WriteDeclaration(sent, text));
  ASSERT_TRUE(CDrvTextCodec().WriteRecorderDeclaration(sent, kept));
  ASSERT_EQ(m_driver->Write("DevWriteDecl", text), 0) << Log();
  EXPECT_EQ(ReadHostFile("SDMMC/system/decl"), kept);
  // The expected file comes from the codec itself, so this ties it to a text written by hand: with
  // 2 turn points the last has index 2 and therefore key 0.
  EXPECT_NE(kept.find("LQVMOZ=0,Style=1,R1=0.500km"), std::string::npos) << kept;
  ExpectDeclarationBack(sent);
  // A card folder takes no rate; a closed link no transfer.
  m_driver->Get<LoadedDriver::IntFn>("DevClose")();
  EXPECT_EQ(m_driver->Answer("DevReadFlightList", list), -9);
}

// What the recorder answers wrong, and what the library must make of it.
TEST_F(QelLibrary, HostileAnswersEndInErrorsWithoutAFile) {
  struct Case {
    const char* name;
    // A lambda without captures converts to this plain function pointer, which also fixes its
    // auto& parameter as Options&.
    void (*set)(CQelSimulator::Options&);
    int open, list, download;
    const char* log;
  };
  // A download of 0 marks what the library gets over by itself: noise and one line out of order
  // still give the whole file. A wrong number on the first flight line hurts only the download,
  // since open and list ask for no flight lines, while an absurd logbook size already fails the
  // list.
  const Case cases[] = {
      {"silent", [](auto& o) { o.silent = true; }, -20, -9, -9, "DoNMEACmd failed: lines received: 0"},
      {"wrong checksums", [](auto& o) { o.badChecksums = true; }, -12, -9, -9, "result: -12"},
      {"noise before each line", [](auto& o) { o.noise = true; }, 0, 0, 0, "  cleanup: 4"},
      {"a line without end", [](auto& o) { o.endlessLine = true; }, -20, -9, -9, "DoNMEACmd failed"},
      {"the first flight line numbered 2", [](auto& o) { o.firstBlockNumber = 2; }, 0, 0, -12,
       "Flight read, result = -12"},
      {"a flight line out of order once", [](auto& o) { o.skipFlightLine = 70; }, 0, 0, 0, "Flushing PLXVC,FLIGHT,A"},
      {"a logbook beyond any memory", [](auto& o) { o.logbookSize = 2000000000; }, 0, -20, -20,
       "beyond what a recorder keeps"},
      // The chunk is asked again on a line that is gone.
      {"line pulled mid-flight", [](auto& o) { o.hangupAfterLines = 300; }, 0, 0, -8, "Write ERROR (SendNMEA)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CQelSimulator::Options options;
    c.set(options);
    StartRecorder(options);
    ASSERT_EQ(Open(), c.open) << Log();
    std::string list;
    EXPECT_EQ(m_driver->Answer("DevReadFlightList", list), c.list) << Log();
    EXPECT_EQ(Download(1, "H.IGC"), c.download) << Log();
    if (c.download == 0) {
      EXPECT_EQ(ReadHostFile("SDMMC/Flights/H.IGC"), m_file);
    }
    EXPECT_TRUE(Logged(c.log)) << Log();
    // A download that fails halfway must leave no part of a file behind.
    EXPECT_EQ(FlightFiles(), c.download == 0 ? 1u : 0u);
    // SetUp runs once for the whole table, so the folder is emptied here, or the H.IGC of one case
    // would be counted in the next.
    std::filesystem::remove_all(Host("SDMMC/Flights"));
    std::filesystem::create_directories(Host("SDMMC/Flights"));
  }
}

TEST_F(QelLibrary, ADeclarationReadBackIncompleteIsAskedAgain) {
  CQelSimulator::Options options;
  options.declarationCut = true;
  StartRecorder(options);
  ASSERT_EQ(Open(), 0) << Log();
  std::string text;
  ASSERT_TRUE(CDrvTextCodec().WriteDeclaration(SampleNorvikDeclaration(1), text));
  ASSERT_EQ(m_driver->Write("DevWriteDecl", text), 0) << Log();
  std::string back;
  // Writing succeeds and only the way back is cut. The library asks three times in all and then
  // reports -20 instead of handing over part of a declaration.
  EXPECT_EQ(m_driver->Answer("DevReadDecl", back), -20);
  EXPECT_EQ(m_sim->Requests("PLXVC,DECL,R"), 3);
}

// Puts bus devices on the simulated line in place of flights. Tests call StartBus once and then
// Flash, without Open, since Flash is given the port itself.
class QelFirmware : public QelLibrary {
 protected:
  // The recorder line with bus devices of the types, and the library.
  void StartBus(const std::vector<int>& types, const CQelSimulator::LoaderOptions& loader = {}) {
    m_line = std::make_unique<PtyPair>();
    ASSERT_TRUE(m_line->MapAs(L"COM5"));
    m_sim = std::make_unique<CQelSimulator>(CQelSimulator::Options());
    // The numbers differ per device and contain the bytes F8 and FF, which are in the range that
    // travels escaped.
    for (size_t i = 0; i < types.size(); ++i) m_sim->AddBusDevice(types[i], uint32_t(0xA0F8FF00u + i));
    // Set before Start so that the options hold from the first frame on.
    m_sim->SetLoaderOptions(loader);
    m_sim->Start(m_line->Master());
    if (loader.hangupAfterBlocks >= 0) m_line->ReleaseMaster();
    Load();
    // Possible only after Load, as the function is looked up in the loaded library. The tests that
    // count phases or cancel depend on this callback.
    m_driver->Get<int (*)(void*)>("SetProgress")(reinterpret_cast<void*>(&ProgressLog::Callback));
  }
  int Flash(const std::string& file) {
    // The temporary path string lives until the end of the whole expression, so the pointer stays
    // valid during the call.
    return m_driver->Get<FlashFn>("Flash")(("\\SDMMC\\" + file).c_str(), "COM5:115200");
  }
  // The first byte from 0xF8 up comes at i = 35: 245 + 4 = 249. The i >> 3 part makes neighbouring
  // stretches of 128 bytes differ, so a block lost, doubled or swapped changes the image.
  static std::vector<uint8_t> Image(size_t n) {
    std::vector<uint8_t> image(n);
    // Bytes from 0xF8 up too, which travel escaped.
    for (size_t i = 0; i < n; ++i) image[i] = uint8_t(i * 7 + (i >> 3));
    return image;
  }
};

TEST_F(QelFirmware, AGoodImageIsProgrammedIntoEveryDeviceOfItsType) {
  const std::vector<uint8_t> image = Image(300);
  MakeHostFile("SDMMC/fw.bin", qel::MakeFirmwareFile("VIBL", image));  // the second code of type 1
  // Devices 0 and 2 are of type 1 and must be programmed; device 1 of type 2 lies between them to
  // show that it is passed over.
  StartBus({1, 2, 1});
  ASSERT_EQ(Flash("fw.bin"), 0) << Log();
  // The last frame may still be on its way to the simulator.
  std::vector<Bus> bus;
  // Waits up to 500 times 10 ms, 5 seconds, for the last device to leave its loader, and goes on
  // at once when it has.
  for (int i = 0; i < 500; ++i) {
    bus = m_sim->BusDevices();
    if (bus[2].state != Bus::State::kLoader) break;
    plat::Sleep(10);
  }
  for (size_t i : {0u, 2u}) {
    EXPECT_EQ(bus[i].state, Bus::State::kVerified) << i;
    EXPECT_EQ(bus[i].image, image) << i;
    EXPECT_EQ(bus[i].blocks.size(), 3u) << "300 bytes go as three blocks";
  }
  EXPECT_EQ(bus[1].state, Bus::State::kRunning) << "a device of another type is not touched";
  // The first two phases belong to the update as a whole, the other two to a device. A count of 3
  // there would mean that the type 2 device was programmed as well.
  for (int phase : {5000, 5001}) EXPECT_EQ(ProgressLog::Count(phase), 1) << phase;
  for (int phase : {5002, 5003}) EXPECT_EQ(ProgressLog::Count(phase), 2) << "once for each device " << phase;
}

TEST_F(QelFirmware, DamagedTruncatedOrForeignFilesAreRefusedBeforeSending) {
  const std::string good = qel::MakeFirmwareFile("VIND", Image(1000));
  std::string damaged = good;
  // The header takes 512 bytes, so byte 700 lies in the image behind it, and one flipped bit has
  // to be enough.
  damaged[700] ^= 0x10;
  std::string wrongCrc = good;
  // Here the image is intact and a header byte is changed; the result is the same -1006.
  wrongCrc[4] ^= 1;
  // The results fall into three groups: -1005 when no file or nothing beyond a header can be read,
  // -1006 when header and data do not agree, and -1004 when the file is sound but its device code
  // is unknown.
  const struct {
    const char* name;
    std::string file;
    int result;
  } cases[] = {
      {"damaged", damaged, -1006},
      {"truncated", good.substr(0, good.size() - 9), -1006},
      {"header only", good.substr(0, 512), -1005},
      {"short header", good.substr(0, 100), -1005},
      {"wrong CRC", wrongCrc, -1006},
      {"foreign device", qel::MakeFirmwareFile("ZZZZ", Image(1000)), -1004},
  };
  StartBus({1});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MakeHostFile("SDMMC/fw.bin", c.file);
    EXPECT_EQ(Flash("fw.bin"), c.result) << Log();
  }
  EXPECT_EQ(Flash("missing.bin"), -1005);
  EXPECT_EQ(m_line->ReadMaster(100), "") << "not a byte went to the line";
  EXPECT_EQ(m_sim->BusDevices()[0].state, Bus::State::kRunning);
  // A cancel while the file is read sends nothing either.
  MakeHostFile("SDMMC/fw.bin", good);
  // The file is the good one, so nothing but the cancel can stop this update.
  ProgressLog::cancelCode = 0;
  EXPECT_EQ(Flash("fw.bin"), -11);
  EXPECT_EQ(m_sim->BusDevices()[0].state, Bus::State::kRunning);
}

TEST_F(QelFirmware, AnUnplugMidUpdateIsReportedAndTheDeviceWaitsInItsLoader) {
  MakeHostFile("SDMMC/fw.bin", qel::MakeFirmwareFile("SBOX", Image(128 * 20)));
  CQelSimulator::LoaderOptions loader;
  // The image is 20 blocks of 128 bytes, so the line goes after a quarter of it.
  loader.hangupAfterBlocks = 5;
  StartBus({2}, loader);
  EXPECT_EQ(Flash("fw.bin"), -1008) << Log();
  EXPECT_EQ(m_sim->BusDevices()[0].state, Bus::State::kLoader) << "never marked as running a half image";
  EXPECT_TRUE(Logged("it waits in its loader; run the update again")) << Log();
}

TEST_F(QelFirmware, NoDeviceOfTheTypeIsReportedAsNone) {
  // VIND is a code of type 1 and the bus has only a type 2 device: the file is accepted and the
  // search finds nobody to give it to.
  MakeHostFile("SDMMC/fw.bin", qel::MakeFirmwareFile("VIND", Image(200)));
  StartBus({2});
  EXPECT_EQ(Flash("fw.bin"), -10) << Log();
  EXPECT_TRUE(Logged("UpdateFirmware, device not found")) << Log();
  EXPECT_EQ(m_sim->BusDevices()[0].state, Bus::State::kRunning);
}

}  // namespace
}  // namespace mvtest
