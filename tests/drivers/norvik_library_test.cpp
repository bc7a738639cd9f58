// The Norvik library through the host's road: dlopen, the exports, a pty with
// the recorder simulator on its other end.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "core/io/StrmHeap.h"
#include "drivers/framework/device/DrvResult.h"
#include "drivers/norvik/convert/NvkConverter.h"
#include "drivers/norvik/link/NorvikProtocol.h"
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

// Each memory block carries its CRC: one to four bytes changed on the line
// are caught, the block asked for again; a line that spoils every block gives
// no file.
TEST_F(NorvikLibrary, ChangedBytesOnTheLineAreCaughtByTheBlocksCrc) {
  const auto again = [this](const CNorvikSimulator::Options& options) {
    m_driver.reset();
    if (m_sim) m_sim->Stop();
    std::filesystem::remove_all(Host("SDMMC/Flights"));
    std::filesystem::create_directories(Host("SDMMC/Flights"));
    Connect(options);
  };
  for (int bytes = 1; bytes <= 4; ++bytes) {
    SCOPED_TRACE(bytes);
    CNorvikSimulator::Options options;
    options.spoiledBlocks = 1;
    options.spoiledBytes = bytes;
    again(options);
    ASSERT_EQ(Download(1, "B.IGC"), 0) << "asked for again";
    EXPECT_EQ(ReadHostFile("SDMMC/Flights/B.NVK"), Text(m_images[1]));
    options.spoiledBlocks = 1000;
    again(options);
    EXPECT_EQ(Download(1, "B.IGC"), nvk::kErrCrc);
    EXPECT_EQ(FlightFiles(), 0u);
  }
}

// Memory that was scrambled in the recorder gives no file at all, not even
// the raw image: either would look like a flight kept. Memory that ends inside
// a record (power lost while writing it) is a cut flight. Either way the pilot
// is told which flight, what and where: at the byte of the damage itself.
constexpr size_t kTrailer = 256;

class NorvikDamagedMemory : public NorvikLibrary {
 protected:
  void Change(const std::function<void(std::vector<uint8_t>&)>& change) {
    Connect({}, "", false, SecondFlight(), change);
  }
  // The byte the pilot's box names for the flight.
  size_t ToldByte(const std::string& what) const {
    const std::string text = Log();
    // The damage may reach the directory too, and the flight's listed name with it.
    const size_t box = text.find("L1012.IGC " + what);
    EXPECT_NE(box, std::string::npos) << text.substr(text.size() > 3000 ? text.size() - 3000 : 0);
    const size_t at = text.find(" at byte ", box);
    return box == std::string::npos || at == std::string::npos ? 0 : std::stoul(text.substr(at + 9));
  }
  // Where the told record ends: the sample flights define two B extensions and one K.
  size_t RecordEnd(size_t at) const {
    const std::vector<uint8_t>& image = m_images[1];
    if (at >= image.size() - kTrailer) return at;
    return at + 1 + NvkBodyLength(image[at], 2, 1, image.data() + image.size() - kTrailer);
  }
  void ExpectTheSoundFlightBeside() {
    ASSERT_EQ(Download(0, "A.IGC"), 0) << "the sound flight beside it";
    EXPECT_EQ(ReadHostFile("SDMMC/Flights/A.NVK"), Text(m_images[0]));
  }
};

TEST_F(NorvikDamagedMemory, ItsMiddleThirdRandomBytes) {
  size_t third = 0;
  Change([&third](std::vector<uint8_t>& image) {
    std::mt19937 random(102);
    third = (image.size() - kTrailer) / 3;
    for (size_t i = third; i < 2 * third; ++i) image[i] = static_cast<uint8_t>(random());
  });
  EXPECT_EQ(Download(1, "B.IGC"), kDrvFlightDamaged);
  EXPECT_EQ(FlightFiles(), 0u);
  // The told record holds damaged bytes.
  const size_t byte = ToldByte("is damaged in the recorder's memory: ");
  EXPECT_GT(RecordEnd(byte), third) << byte;
  EXPECT_LT(byte, 2 * third);
  ExpectTheSoundFlightBeside();
}

TEST_F(NorvikDamagedMemory, CutInHalfInsideAFix) {
  size_t half = 0;
  Change([&half](std::vector<uint8_t>& image) {
    const std::vector<uint8_t> trailer(image.end() - kTrailer, image.end());
    half = (image.size() - kTrailer) / 2;
    image.resize(half);
    image.insert(image.end(), {kNvkTagFixValid, 0, 1});
    image.insert(image.end(), trailer.begin(), trailer.end());
  });
  EXPECT_EQ(Download(1, "B.IGC"), kDrvFlightCutOff);
  // The told record runs past the memory's end.
  const size_t byte = ToldByte("is cut off: the memory ends inside a record (record 0x");
  EXPECT_LE(byte, half + 3);
  EXPECT_GT(RecordEnd(byte), half + 3) << byte;
  const std::string igc = ReadHostFile("SDMMC/Flights/B.IGC");
  EXPECT_EQ(igc.substr(igc.size() - std::strlen(kNvkCutOffRecord) - 2), kNvkCutOffRecord + std::string("\r\n"));
  EXPECT_EQ(ReadHostFile("SDMMC/Flights/B.NVK"), Text(m_images[1])) << "the image the file came from";
  ExpectTheSoundFlightBeside();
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
