// The Jov302 library through the host's road against the Cambridge 302
// recorder simulator: found at the asked rate, its flights listed and copied
// as the recorder's own files, waypoints and the declaration there and back,
// a CNv, and recorders that misbehave.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "drivers/framework/codec/DrvTextCodec.h"
#include "drivers/framework/device/DrvResult.h"
#include "platform/os/registry/registry.h"
#include "tests/drivers/support/driver_library.h"
#include "tests/drivers/support/norvik_declaration.h"
#include "tests/drivers/support/pty_pair.h"
#include "tests/support/test_paths.h"
#include "tools/recorder-sim/jov302/C302Simulator.h"

namespace mvtest {
namespace {

// Runs the built library against a simulated recorder over a pseudo-terminal pair mapped as COM5.
// A test calls StartRecorder first, then Open; the other helpers use the simulator and driver that
// StartRecorder creates.
class Jov302Library : public DriverLibraryTest {
 protected:
  void SetUp() override {
    DriverLibraryTest::SetUp();
    std::filesystem::create_directories(Host("SDMMC/Flights"));
    // The flag is stored as a number, since the log ignores one stored as text, and before
    // StartRecorder loads the library. With 0 the log does not wait for the storage after its
    // lines.
    plat::RegKey debug;
    ASSERT_EQ(debug.Create(plat::RegHive::LocalMachine, L"SOFTWARE\\Skarvel\\Debug"), 0);
    ASSERT_EQ(debug.SetDword(L"LogWriteFlags", 0), 0);
    std::ifstream in(TestDataDir() + "/igc/0asljd01.igc", std::ios::binary);
    m_file.assign(std::istreambuf_iterator<char>(in), {});
  }
  void TearDown() override {
    // The driver goes first, while the recorder and the line still exist. m_sim is null if the
    // test ended before a simulator was made.
    m_driver.reset();
    if (m_sim) m_sim->Stop();
    DriverLibraryTest::TearDown();
  }
  // The recorder with the real flight twice (two on one day), the library loaded.
  void StartRecorder(const CC302Simulator::Options& options = {}) {
    // A test may call this repeatedly, so the previous driver and simulator are shut down before
    // the line they use is replaced.
    m_driver.reset();
    if (m_sim) m_sim->Stop();
    m_line = std::make_unique<PtyPair>();
    ASSERT_TRUE(m_line->MapAs(L"COM5"));
    m_sim = std::make_unique<CC302Simulator>(options);
    ASSERT_TRUE(m_sim->AddFlight(m_file));
    ASSERT_TRUE(m_sim->AddFlight(m_file));
    m_sim->Start(m_line->Master());
    // The master is released only after Start has been given it, and only for a recorder that is
    // to hang up; a negative count means it stays connected. Peek hands the master to Start again,
    // so it is not for use with such a recorder.
    if (options.hangupAfterBlocks >= 0) m_line->ReleaseMaster();
    m_driver = std::make_unique<LoadedDriver>(Install(BinaryDir() + "/drivers/jov302/libJov302.so", "Jov302.dll"));
    ASSERT_TRUE(m_driver->IsLoaded());
  }
  int Open(int rate = 19200) { return m_driver->Open("intf=COM5:;param=" + std::to_string(rate) + "bps"); }
  int Download(int flid, const std::string& file) {
    std::string answer;
    int needed = 0;
    return m_driver->ReadFlight("flid=" + std::to_string(flid) + ";file=\\SDMMC\\Flights\\" + file, 256, answer,
                                needed);
  }
  // Reads the simulator's state while it is stopped, so fn does not race with its serving of the
  // line. The result is held by value before the restart on the same master, and the driver's open
  // session is left alone.
  template <typename Fn>
  auto Peek(Fn fn) {
    m_sim->Stop();
    auto value = fn(*m_sim);
    m_sim->Start(m_line->Master());
    return value;
  }
  // Cut to the first 4000 characters to keep failure messages readable; a search for a later line
  // would miss it.
  std::string Log() const { return ReadHostFile("TMP/JOV302.LOG").substr(0, 4000); }
  // Counts every directory entry, so a partly written file left by a failed download shows up too.
  // SetUp creates the directory, without which the iterator would throw.
  size_t FlightFiles() const {
    return std::distance(std::filesystem::directory_iterator(Host("SDMMC/Flights")), {});
  }

  // Serves both as the flight put into the simulator and as the text a download must match.
  std::string m_file;
  // Members are destroyed in reverse order, so the driver goes before the simulator and the
  // simulator before the line, as in TearDown.
  std::unique_ptr<PtyPair> m_line;
  std::unique_ptr<CC302Simulator> m_sim;
  std::unique_ptr<LoadedDriver> m_driver;
};

TEST_F(Jov302Library, FoundAtTheRateItsFlightsListedAndCopiedAsStored) {
  StartRecorder();
  ASSERT_EQ(Open(), 0) << Log();
  EXPECT_EQ(Peek([](CC302Simulator& s) { return s.Rate(); }), 19200);
  std::string info;
  EXPECT_EQ(m_driver->Answer("DevInfo", info), 0);
  EXPECT_EQ(info, "dev=JOV302\r\nsn=J7Q (302SIM)");
  std::string list;
  // In 0asCJ7Q2 the characters 0, a and s stand for 2010, month 10 and day 28, J7Q is the serial
  // number DevInfo gave, and the last digit is the flight of the day. The newest flight has flid 0
  // but the highest day number, 2.
  ASSERT_EQ(m_driver->Answer("DevReadFlightList", list), 0) << Log();
  // Two flights of 28 October 2010: counted from the last.
  EXPECT_EQ(list,
            "flid,file,date,tkf,lnd,plt,aircraft\r\n"
            "0,0asCJ7Q2.igc,28.10.10,01:14:58,05:39:55,Hans-Chr Christensen,\r\n"
            "1,0asCJ7Q1.igc,28.10.10,01:14:58,05:39:55,Hans-Chr Christensen,\r\n");
  ASSERT_EQ(Download(1, "F.IGC"), 0) << Log();
  EXPECT_EQ(ReadHostFile("SDMMC/Flights/F.IGC"), m_file) << "the recorder's own file, byte for byte";
  // Both numbers lie past the two stored flights yet get different codes. Neither may leave a
  // file, so the count below is still one, from F.IGC.
  EXPECT_EQ(Download(64, "G.IGC"), -1001);
  EXPECT_EQ(Download(5, "G.IGC"), -18) << "no such flight";
  EXPECT_EQ(FlightFiles(), 1u);
  EXPECT_EQ(m_driver->Get<LoadedDriver::IntFn>("DevClose")(), 0);
  EXPECT_EQ(Peek([](CC302Simulator& s) { return s.Rate(); }), 4800) << "the close brings it back";
}

TEST_F(Jov302Library, MisbehavingRecordersGiveErrorsAndNoFile) {
  const struct {
    const char* what;
    void (*set)(CC302Simulator::Options&);
    int open, download;
  } cases[] = {
      {"silent", [](CC302Simulator::Options& o) { o.silent = true; }, -20, -9},
      {"answers cut short", [](CC302Simulator::Options& o) { o.shortAnswers = true; }, -20, -9},
      {"wrong sums", [](CC302Simulator::Options& o) { o.badSums = true; }, 0, -12},
      {"unplugged mid-flight", [](CC302Simulator::Options& o) { o.hangupAfterBlocks = 30; }, 0, -6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CC302Simulator::Options options;
    c.set(options);
    StartRecorder(options);
    ASSERT_EQ(Open(), c.open) << Log();
    // The download is tried even where the open failed and must then return an error of its own.
    // Wrong sums do not stop the open; they only show here, as -12. The directory is shared by the
    // cases, so a file left by an earlier one would also fail the count.
    EXPECT_EQ(Download(0, "H.IGC"), c.download) << Log();
    EXPECT_EQ(FlightFiles(), 0u);
  }
}

// Busy with its new rate, the recorder lets the first wake-up pass: the next
// try wakes it (a single try failed the open now and then).
TEST_F(Jov302Library, ARecorderThatMissesAWakeUpAfterARateChangeIsWokenAgain) {
  CC302Simulator::Options options;
  options.missWakesAfterRate = 1;
  StartRecorder(options);
  ASSERT_EQ(Open(), 0) << Log();
  // The close changes the rate once more, from 19200 to 4800, and must get through to this
  // recorder as well.
  EXPECT_EQ(m_driver->Get<LoadedDriver::IntFn>("DevClose")(), 0);
  EXPECT_EQ(Peek([](CC302Simulator& s) { return s.Rate(); }), 4800) << Log();
}

TEST_F(Jov302Library, WaypointsAreKeptAndReadBack) {
  StartRecorder();
  ASSERT_EQ(Open(), 0) << Log();
  const std::string text =
      "name,code,country,lat,lon,elev,style,rwdir,rwlen,rwwidth,freq,desc,userdata,pics\r\n"
      "\"HOME\",,,4630.000N,00715.000E,500.0m,5,,,,,\"grass strip\",,\r\n"
      "\"A LONG TURNPOINT\",,,4645.512N,00730.250E,1000.0m,1,,,,,,,\r\n"
      "\"FIELDX\",,,3350.125S,07040.001W,20.0m,4,,,,,,,\r\n";
  ASSERT_EQ(m_driver->Write("DevWriteWaypoints", text), 0) << Log();
  std::string back;
  ASSERT_EQ(m_driver->Answer("DevReadWaypoints", back), 0) << Log();
  // Both sides are read by the same codec, sent from the text itself, so its thousandths of a
  // minute are already rounded and 1e-9 is enough tolerance.
  CDrvWaypointSet sent, got;
  ASSERT_TRUE(CDrvTextCodec().ReadCup(text, sent));
  ASSERT_TRUE(CDrvTextCodec().ReadCup(back, got)) << back;
  ASSERT_EQ(got.waypoints.size(), 3u) << back;
  // Names are cut to twelve characters: A LONG TURNPOINT keeps A LONG TURNP, blanks counted.
  const wchar_t* names[] = {L"HOME", L"A LONG TURNP", L"FIELDX"};
  const int styles[] = {3, 1, 4};  // an airfield comes back as the recorder's airfield style
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(got.waypoints[i].name, names[i]);
    EXPECT_NEAR(got.waypoints[i].latitude, sent.waypoints[i].latitude, 1e-9) << i;
    EXPECT_NEAR(got.waypoints[i].longitude, sent.waypoints[i].longitude, 1e-9) << i;
    EXPECT_EQ(got.waypoints[i].elevation, sent.waypoints[i].elevation) << i;
    EXPECT_EQ(got.waypoints[i].style, styles[i]) << i;
  }
  EXPECT_EQ(got.waypoints[0].description, L"grass strip");
}

TEST_F(Jov302Library, ADeclarationIsKeptAndReadBack) {
  StartRecorder();
  ASSERT_EQ(Open(), 0) << Log();
  CDrvDeclaration sent = SampleNorvikDeclaration(3);
  std::string text;
  ASSERT_TRUE(CDrvTextCodec().WriteDeclaration(sent, text));
  ASSERT_EQ(m_driver->Write("DevWriteDecl", text), 0) << Log();
  // The recorder holds a single text here, while gliderId and competitionId must come back below
  // as two separate fields.
  EXPECT_EQ(Peek([](CC302Simulator& s) { return s.GliderId(); }), "D-1234 XY");
  std::string back;
  ASSERT_EQ(m_driver->Answer("DevReadDecl", back), 0) << Log();
  CDrvDeclaration got;
  ASSERT_TRUE(CDrvTextCodec().ReadDeclaration(back, got)) << back;
  EXPECT_EQ(got.pilot, sent.pilot);
  EXPECT_EQ(got.gliderType, sent.gliderType);
  EXPECT_EQ(got.gliderId, sent.gliderId);
  EXPECT_EQ(got.competitionId, sent.competitionId);
  ASSERT_EQ(got.points.size(), sent.points.size()) << back;
  // The first and last points are counted but not compared. Writing i + 1 < size() rather than i <
  // size() - 1 avoids the unsigned wrap on an empty list.
  for (size_t i = 1; i + 1 < sent.points.size(); ++i) {
    EXPECT_EQ(got.points[i].name, sent.points[i].name) << i;
    // Here sent has not been through the text, so its coordinates may be finer than the stored
    // ones. The tolerance is half a thousandth of a minute, the most that rounding to three
    // decimals can lose: about 0.9 m of latitude.
    EXPECT_NEAR(got.points[i].latitude, sent.points[i].latitude, 0.0005 / 60 * kNvkRad) << i;
    EXPECT_NEAR(got.points[i].longitude, sent.points[i].longitude, 0.0005 / 60 * kNvkRad) << i;
  }
}

TEST_F(Jov302Library, ACnvTakesOnlyADeclaration) {
  CC302Simulator::Options options;
  // This text is the one difference from the default recorder. It appears in brackets after the
  // serial number, and the device name changes from JOV302 to CNv.
  options.second = "CNV01";
  StartRecorder(options);
  ASSERT_EQ(Open(), 0) << Log();
  std::string info, text;
  EXPECT_EQ(m_driver->Answer("DevInfo", info), 0);
  EXPECT_EQ(info, "dev=CNv\r\nsn=J7Q (CNV01)");
  // -21 is the code the device base class gives for whatever a device does not provide; info only
  // receives the unused answers.
  EXPECT_EQ(m_driver->Answer("DevReadFlightList", info), -21);
  EXPECT_EQ(m_driver->Answer("DevReadWaypoints", info), -21);
  EXPECT_EQ(m_driver->Answer("DevReadDecl", info), -21);
  EXPECT_EQ(Download(0, "C.IGC"), -21);
  ASSERT_TRUE(CDrvTextCodec().WriteDeclaration(SampleNorvikDeclaration(2), text));
  EXPECT_EQ(m_driver->Write("DevWriteDecl", text), 0) << Log();
  EXPECT_EQ(Peek([](CC302Simulator& s) { return s.Task().size(); }), 2u);
  EXPECT_EQ(Peek([](CC302Simulator& s) { return s.PilotName(); }), "JOHN DOE") << "no pilot record on a CNv";
}

}  // namespace
}  // namespace mvtest
