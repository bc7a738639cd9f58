// The Norvik library through the host's road: dlopen, the exports, a pty with
// the recorder simulator on its other end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "core/io/StrmHeap.h"
#include "drivers/framework/device/DrvResult.h"
#include "drivers/norvik/convert/NvkConverter.h"
#include "tests/drivers/support/norvik_library.h"

namespace mvtest {
namespace {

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

// A slow recorder goes on sending the block the pilot cancelled, and hears
// nothing meanwhile: the next download still reaches it.
TEST_F(NorvikLibrary, CancelInTheMiddleLeavesNoFile) {
  CNorvikSimulator::Options options;
  options.paceMs = 15;
  Connect(options);
  ProgressLog::Reset();
  ProgressLog::cancelCode = 0;
  ProgressLog::cancelPercent = 30;
  EXPECT_EQ(Download(1, "B.IGC"), -11);
  EXPECT_EQ(FlightFiles(), 0u);
  ProgressLog::Reset();
  EXPECT_EQ(Download(0, "A.IGC"), 0);  // the link works on
  EXPECT_EQ(ReadHostFile("SDMMC/Flights/A.IGC"), ReadFile(FixturesDir() + "/norvik/3B5L1011.IGC"));
  EXPECT_EQ(m_sim->Collisions(), 0);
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

// Memory that was scrambled or cut in the recorder gives no file at all, not
// even the raw image: either would look like a flight kept. The pilot is told
// which flight.
constexpr size_t kTrailer = 256;

class NorvikDamagedMemory : public NorvikLibrary {
 protected:
  void ExpectNoFile(const std::function<void(std::vector<uint8_t>&)>& change, const std::string& log) {
    Connect({}, "", false, SecondFlight(), change);
    EXPECT_EQ(Download(1, "B.IGC"), -1002);
    EXPECT_EQ(FlightFiles(), 0u);
    const std::string text = Log();
    EXPECT_NE(text.find(log), std::string::npos) << text.substr(text.size() > 3000 ? text.size() - 3000 : 0);
    ASSERT_EQ(Download(0, "A.IGC"), 0) << "the sound flight beside it";
    EXPECT_EQ(ReadHostFile("SDMMC/Flights/A.NVK"), Text(m_images[0]));
  }
};

TEST_F(NorvikDamagedMemory, ItsMiddleThirdRandomBytes) {
  ExpectNoFile(
      [](std::vector<uint8_t>& image) {
        std::mt19937 random(102);
        const size_t third = (image.size() - kTrailer) / 3;
        for (size_t i = third; i < 2 * third; ++i) image[i] = static_cast<uint8_t>(random());
      },
      // The damage reaches the directory too: the flight's listed name changes.
      "L1012.IGC is damaged in the recorder's memory: ");
}

TEST_F(NorvikDamagedMemory, CutInHalfInsideAFix) {
  ExpectNoFile(
      [](std::vector<uint8_t>& image) {
        const std::vector<uint8_t> trailer(image.end() - kTrailer, image.end());
        image.resize((image.size() - kTrailer) / 2);
        image.insert(image.end(), {kNvkTagFixValid, 0, 1});
        image.insert(image.end(), trailer.begin(), trailer.end());
      },
      "Flight memory does not convert: -2");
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
