#pragma once
// The Tessar library through the host's road: dlopen, the exports, a pty with
// the receiver simulator on its other end serving the real flight as a track.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/os/registry/registry.h"
#include "tests/drivers/support/driver_library.h"
#include "tests/drivers/support/pty_pair.h"
#include "tests/support/test_paths.h"
#include "tools/recorder-sim/flights/IgcFlight.h"
#include "tools/recorder-sim/tessar/TessarSimulator.h"

namespace mvtest {

inline std::string RealFlightPath() { return TestDataDir() + "/igc/0asljd01.igc"; }

class TessarLibrary : public DriverLibraryTest {
 protected:
  void SetUp() override {
    DriverLibraryTest::SetUp();
    ASSERT_GE(m_pty.Master(), 0);
    ASSERT_TRUE(m_pty.MapAs(L"COM5"));
    std::filesystem::create_directories(Host("SDMMC/Flights"));
    // Thousands of records log two lines each: no waiting for the disk.
    plat::RegKey debug;
    ASSERT_EQ(debug.Create(plat::RegHive::LocalMachine, L"SOFTWARE\\Skarvel\\Debug"), 0);
    ASSERT_EQ(debug.SetDword(L"LogWriteFlags", 0), 0);
    std::string error;
    ASSERT_TRUE(ReadSourceFlight(RealFlightPath(), m_source, error)) << error;
  }
  void TearDown() override {
    m_driver.reset();
    if (m_sim) m_sim->Stop();
    DriverLibraryTest::TearDown();
  }
  // The simulator with the real flight, and the library loaded (not opened).
  void StartReceiver(const CTessarSimulator::Options& options = {}, bool withTrack = true) {
    StartReceiverOn(m_pty, options, withTrack);
  }
  // The same on a fresh line, the earlier library and simulator gone.
  void StartReceiverOn(PtyPair& pty, const CTessarSimulator::Options& options, bool withTrack = true) {
    m_driver.reset();
    if (m_sim) m_sim->Stop();
    ASSERT_TRUE(pty.MapAs(L"COM5"));
    m_sim = std::make_unique<CTessarSimulator>(options);
    if (withTrack) m_sim->AddTrack(m_source);
    m_sim->Start(pty.Master());
    m_driver = std::make_unique<LoadedDriver>(Install(BinaryDir() + "/drivers/tessar/libTessar.so", "Tessar.dll"));
    ASSERT_TRUE(m_driver->IsLoaded());
  }
  int Open(const std::string& param = "AUTO") { return m_driver->Open("intf=COM5:;param=" + param); }
  int Download(int flid, const std::string& file) {
    std::string answer;
    int needed = 0;
    return m_driver->ReadFlight("flid=" + std::to_string(flid) + ";file=\\SDMMC\\Flights\\" + file, 256, answer,
                                needed);
  }
  std::string Log() const { return ReadHostFile("TMP/TESSAR.LOG"); }
  struct HostileCase {
    const char* what;
    void (*set)(CTessarSimulator::Options&);
    int result;
  };
  void RunHostile(const HostileCase& c);
  size_t FlightFiles() const {
    return std::distance(std::filesystem::directory_iterator(Host("SDMMC/Flights")), {});
  }

  PtyPair m_pty;
  CSourceFlight m_source;
  std::unique_ptr<CTessarSimulator> m_sim;
  std::unique_ptr<LoadedDriver> m_driver;
};

}  // namespace mvtest
