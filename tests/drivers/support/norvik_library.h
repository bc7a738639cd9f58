#pragma once
// The Norvik library through the host's road: dlopen, the exports, a pty with
// the recorder simulator on its other end.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>

#include "platform/os/thread/sync.h"
#include "tests/drivers/support/driver_library.h"
#include "tests/drivers/support/pty_pair.h"
#include "tools/recorder-sim/norvik/NorvikSimulator.h"
#include "tools/recorder-sim/norvik/NvkImageBuilder.h"

namespace mvtest {

inline SampleFlightPlan SecondFlight() {
  SampleFlightPlan plan;
  plan.flightNumber = 2;
  plan.takeoff = 14 * 3600;
  plan.pilot = "JANE ROE";
  plan.fixes = 700;  // more than one 8 KB range
  return plan;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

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
  // change: what became of the second flight's memory (damage, a cut).
  void Connect(CNorvikSimulator::Options options = {}, const std::string& extra = "", bool acrossRingEnd = false,
               const SampleFlightPlan& second = SecondFlight(),
               const std::function<void(std::vector<uint8_t>&)>& change = nullptr) {
    m_images = {BuildSampleFlight({}), BuildSampleFlight(second)};
    if (change) change(m_images[1]);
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

}  // namespace mvtest
