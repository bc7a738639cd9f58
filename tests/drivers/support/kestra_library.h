#pragma once
// The Kestra library through the host's road: dlopen, the exports, a pty with
// the traffic device simulator on its other end serving real IGC files.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/os/registry/registry.h"
#include "tests/drivers/support/driver_library.h"
#include "tests/drivers/support/pty_pair.h"
#include "tests/support/test_paths.h"
#include "tools/recorder-sim/kestra/KestraSimulator.h"

namespace mvtest {

class KestraLibrary : public DriverLibraryTest {
 protected:
  void SetUp() override {
    DriverLibraryTest::SetUp();
    std::filesystem::create_directories(Host("SDMMC/Flights"));
    // A download logs a few lines per block: no waiting for the disk.
    plat::RegKey debug;
    ASSERT_EQ(debug.Create(plat::RegHive::LocalMachine, L"SOFTWARE\\Skarvel\\Debug"), 0);
    ASSERT_EQ(debug.SetDword(L"LogWriteFlags", 0), 0);
  }
  void TearDown() override {
    Disconnect();
    DriverLibraryTest::TearDown();
  }
  void Disconnect() {
    m_driver.reset();
    if (m_sim) m_sim->Stop();
    m_sim.reset();
    m_pty.reset();
  }
  static std::string Source(int i) {
    return TestDataDir() + (i == 0 ? "/igc/0asljd01.igc" : "/ew/0asljd01-4s.igc");
  }
  static CKestraSimFlight SimFlight(int i) {
    CKestraSimFlight flight;
    std::string error;
    EXPECT_TRUE(MakeKestraSimFlight(Source(i), flight, error)) << error;
    return flight;
  }
  bool Load() {
    m_driver = std::make_unique<LoadedDriver>(Install(BinaryDir() + "/drivers/kestra/libKestra.so", "Kestra.dll"));
    return m_driver->IsLoaded();
  }
  // The simulator with the flights, and the library opened on it; the open's result.
  int Connect(const std::vector<CKestraSimFlight>& flights, CKestraSimulator::Options options = {}) {
    Disconnect();
    m_pty = std::make_unique<PtyPair>();
    if (m_pty->Master() < 0 || !m_pty->MapAs(L"COM5")) return -998;
    const int master = m_pty->Master();
    // A simulator that pulls the line closes the master itself.
    if (options.hangUpAtBlock >= 0) m_pty->ReleaseMaster();
    m_sim = std::make_unique<CKestraSimulator>(options);
    for (const auto& f : flights) m_sim->AddFlight(f);
    m_sim->Start(master);
    if (!Load()) return -999;
    return m_driver->Open("intf=COM5:;param=19200bps");
  }
  int Download(int flid, const std::string& file) {
    std::string answer;
    int needed = 0;
    return m_driver->ReadFlight("flid=" + std::to_string(flid) + ";file=\\SDMMC\\Flights\\" + file, 256, answer,
                                needed);
  }
  std::string Log() const { return ReadHostFile("TMP/KESTRA.LOG"); }
  size_t FlightFiles() const {
    return std::distance(std::filesystem::directory_iterator(Host("SDMMC/Flights")), {});
  }

  std::unique_ptr<PtyPair> m_pty;
  std::unique_ptr<CKestraSimulator> m_sim;
  std::unique_ptr<LoadedDriver> m_driver;
};

}  // namespace mvtest
