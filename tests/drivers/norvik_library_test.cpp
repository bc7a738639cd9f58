// The Norvik library through the host's road: dlopen, the exports, a pty with
// the recorder simulator on its other end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/io/StrmHeap.h"
#include "drivers/framework/device/DrvResult.h"
#include "drivers/norvik/convert/NvkConverter.h"
#include "tests/drivers/support/driver_library.h"
#include "tests/drivers/support/pty_pair.h"
#include "tools/norvik-sim/sim/NorvikSimulator.h"
#include "tools/norvik-sim/sim/NvkImageBuilder.h"

namespace mvtest {
namespace {

SampleFlightPlan SecondFlight() {
  SampleFlightPlan plan;
  plan.flightNumber = 2;
  plan.takeoff = 14 * 3600;
  plan.pilot = "JANE ROE";
  plan.fixes = 700;  // more than one 8 KB range
  return plan;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

class NorvikLibrary : public DriverLibraryTest {
 protected:
  void SetUp() override {
    DriverLibraryTest::SetUp();
    ASSERT_GE(m_pty.Master(), 0);
    ASSERT_TRUE(m_pty.MapAs(L"COM5"));
    std::filesystem::create_directories(Host("SDMMC/Flights"));
  }
  void TearDown() override {
    m_driver.reset();
    if (m_sim) m_sim->Stop();
    DriverLibraryTest::TearDown();
  }
  // The simulator with the two sample flights, and the library connected to it.
  void Connect(CNorvikSimulator::Options options = {}, const std::string& extra = "", bool acrossRingEnd = false,
               const SampleFlightPlan& second = SecondFlight()) {
    m_images = {BuildSampleFlight({}), BuildSampleFlight(second)};
    m_sim = std::make_unique<CNorvikSimulator>(options);
    ASSERT_TRUE(m_sim->AddFlight(m_images[0]));
    ASSERT_TRUE(m_sim->AddFlight(m_images[1], acrossRingEnd));
    m_sim->Start(m_pty.Master());
    m_driver = std::make_unique<LoadedDriver>(Install(BinaryDir() + "/drivers/norvik/libNorvik.so", "Norvik.dll"));
    ASSERT_TRUE(m_driver->IsLoaded());
    ASSERT_EQ(m_driver->Open("intf=COM5:;param=19200bps;timeout=3000" + extra), 0);
  }
  int Download(int flid, const std::string& file) {
    std::string answer;
    int needed = 0;
    return m_driver->ReadFlight("flid=" + std::to_string(flid) + ";file=\\SDMMC\\Flights\\" + file, 256, answer,
                                needed);
  }
  std::string Log() const { return ReadHostFile("TMP/NORVIK.LOG"); }
  // Waits for the log to hold a text after a position (the keep-awake thread).
  bool LogShowsAfter(size_t from, const std::string& text) const {
    for (int i = 0; i < 400; ++i) {
      if (Log().find(text, from) != std::string::npos) return true;
      plat::Sleep(50);
    }
    return false;
  }
  size_t FlightFiles() const {
    return std::distance(std::filesystem::directory_iterator(Host("SDMMC/Flights")), {});
  }

  PtyPair m_pty;
  std::vector<std::vector<uint8_t>> m_images;
  std::unique_ptr<CNorvikSimulator> m_sim;
  std::unique_ptr<LoadedDriver> m_driver;
};

TEST_F(NorvikLibrary, ListsAndDownloadsTwoFlightsMatchingTheGoldenFiles) {
  Connect();
  std::string info;
  EXPECT_EQ(m_driver->Answer("DevInfo", info), 0);
  EXPECT_EQ(info, "dev=Colibri\r\nsn=1297");
  EXPECT_EQ(m_driver->Get<LoadedDriver::IntFn>("DevStatus")(), 0);
  std::string list;
  EXPECT_EQ(m_driver->Answer("DevReadFlightList", list), 0);
  EXPECT_EQ(list,
            "flid,file,date,tkf,lnd,plt,aircraft\r\n"
            "0,3B5L1011.IGC,05.11.23,10:00:00,10:07:56,JOHN DOE,\r\n"
            "1,3B5L1012.IGC,05.11.23,14:00:00,14:46:36,JANE ROE,\r\n");
  ASSERT_EQ(Download(0, "A.IGC"), 0);
  ASSERT_EQ(Download(1, "B.IGC"), 0);
  EXPECT_EQ(ReadHostFile("SDMMC/Flights/A.IGC"), ReadFile(FixturesDir() + "/norvik/3B5L1011.IGC"));
  EXPECT_EQ(ReadHostFile("SDMMC/Flights/B.IGC"), ReadFile(FixturesDir() + "/norvik/3B5L1012.IGC"));
  EXPECT_EQ(ReadHostFile("SDMMC/Flights/A.NVK"), Text(m_images[0]));
  EXPECT_EQ(ReadHostFile("SDMMC/Flights/B.NVK"), Text(m_images[1]));
  EXPECT_EQ(m_sim->Collisions(), 0);
}

TEST_F(NorvikLibrary, FlightAcrossTheEndOfTheMemoryRingReadsWhole) {
  Connect({}, "", true);
  ASSERT_EQ(Download(1, "B.IGC"), 0);
  EXPECT_EQ(ReadHostFile("SDMMC/Flights/B.NVK"), Text(m_images[1]));
  EXPECT_EQ(ReadHostFile("SDMMC/Flights/B.IGC"), ReadFile(FixturesDir() + "/norvik/3B5L1012.IGC"));
}

TEST_F(NorvikLibrary, CancelInTheMiddleLeavesNoFile) {
  Connect();
  ProgressLog::Reset();
  ProgressLog::cancelCode = 0;
  ProgressLog::cancelPercent = 30;
  EXPECT_EQ(Download(1, "B.IGC"), -11);
  EXPECT_EQ(FlightFiles(), 0u);
  ProgressLog::Reset();
  EXPECT_EQ(Download(0, "A.IGC"), 0);  // the link works on
}

TEST_F(NorvikLibrary, PullingTheLineFailsCleanly) {
  CNorvikSimulator::Options options;
  options.hangupAfter = 3000;
  Connect(options);
  m_pty.ReleaseMaster();  // the simulator closes it
  const int rc = Download(1, "B.IGC");
  EXPECT_LT(rc, 0);
  EXPECT_NE(rc, -6);  // never "give me a bigger buffer"
  EXPECT_EQ(FlightFiles(), 0u);
}

TEST_F(NorvikLibrary, KeepAwakeNeverTalksDuringATransfer) {
  CNorvikSimulator::Options options;
  options.paceMs = 15;  // a slow recorder: a block takes about a second
  Connect(options);
  ASSERT_TRUE(LogShowsAfter(0, "  keep awake"));
  ASSERT_EQ(Download(0, "A.IGC"), 0);
  const size_t after = Log().size();
  EXPECT_EQ(m_sim->Collisions(), 0);
  EXPECT_TRUE(LogShowsAfter(after, "  keep awake"));
}

TEST_F(NorvikLibrary, RecorderBehindAVarioIsReachedThroughPassThrough) {
  CNorvikSimulator::Options options;
  options.behindVario = true;
  Connect(options, ";vario=on;timeout=1000");
  EXPECT_NE(Log().find("$PFLX0,COLIBRI*"), std::string::npos);
  std::string info;
  m_driver->Answer("DevInfo", info);
  EXPECT_EQ(info, "dev=Colibri\r\nsn=1297");
}

TEST_F(NorvikLibrary, WrongIdsAndAMissingTargetFile) {
  Connect();
  EXPECT_EQ(Download(9, "X.IGC"), -1001);
  std::string answer;
  int needed = 0;
  EXPECT_EQ(m_driver->ReadFlight("flid=0", 1 << 20, answer, needed), 0);
  CStrmHeap expected;
  CNvkConverter().Convert(m_images[0].data(), m_images[0].size(), expected);
  EXPECT_EQ(answer.size(), expected.GetSize());
  EXPECT_NE(Log().find("No target file: raw image not kept"), std::string::npos);
  EXPECT_EQ(FlightFiles(), 0u);
}

TEST_F(NorvikLibrary, FlightWithoutItsEndIsWrittenMarkedCutOff) {
  SampleFlightPlan lost = SecondFlight();
  lost.powerLost = true;
  Connect({}, "", false, lost);
  EXPECT_EQ(Download(1, "B.IGC"), kDrvFlightCutOff);
  const std::string igc = ReadHostFile("SDMMC/Flights/B.IGC");
  EXPECT_NE(igc.find("\r\nB1446"), std::string::npos) << "the last minutes are there";
  EXPECT_NE(igc.find(std::string(kNvkCutOffRecord) + "\r\n"), std::string::npos);
  EXPECT_EQ(ReadHostFile("SDMMC/Flights/B.NVK"), Text(m_images[1]));
  EXPECT_NE(Log().find("no end-of-flight record"), std::string::npos);
  std::string answer;
  int needed = 0;
  EXPECT_EQ(m_driver->ReadFlight("flid=1", 1 << 20, answer, needed), kDrvFlightCutOff) << "answered in the buffer too";
  EXPECT_EQ(answer, igc);
  EXPECT_EQ(Download(0, "A.IGC"), 0);
}

// The memory configuration comes off the line: a ring whose last page lies
// before its first is refused before any memory is asked for (its size once
// wrapped to 4 GB and the host reserved it).
TEST_F(NorvikLibrary, AnInvertedMemoryRingIsRefused) {
  CNorvikSimulator::Options options;
  options.memoryConfig = {0, 0, CNorvikSimulator::kLastPage, 0x80, 0, CNorvikSimulator::kFirstPage};
  Connect(options);
  EXPECT_EQ(Download(1, "B.IGC"), -12);
  EXPECT_EQ(m_sim->MemoryBytesSent(), 0);
  EXPECT_EQ(FlightFiles(), 0u);
  EXPECT_NE(Log().find("ERR: memory ring pages 3 to 1"), std::string::npos);
}

}  // namespace
}  // namespace mvtest
