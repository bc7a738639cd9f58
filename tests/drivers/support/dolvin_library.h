#pragma once
// The Dolvin library through the host's road: dlopen, the exports, a pty with
// the D recorder simulator on its other end serving real flights.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/os/registry/registry.h"
#include "tests/drivers/support/driver_library.h"
#include "tests/drivers/support/pty_pair.h"
#include "tests/support/test_paths.h"
#include "tools/recorder-sim/dolvin/DolvinSimulator.h"

namespace mvtest {

class DolvinLibrary : public DriverLibraryTest {
 protected:
  void SetUp() override {
    DriverLibraryTest::SetUp();
    NewLine();
    std::filesystem::create_directories(Host("SDMMC/Flights"));
    plat::RegKey debug;
    ASSERT_EQ(debug.Create(plat::RegHive::LocalMachine, L"SOFTWARE\\Skarvel\\Debug"), 0);
    ASSERT_EQ(debug.SetDword(L"LogWriteFlags", 0), 0);
    std::string error;
    // A stretch of a real flight at the recorder's one sample interval.
    ASSERT_TRUE(ReadSourceFlight(TestDataDir() + "/ew/0asljd01-4s.igc", m_source, error)) << error;
  }
  void TearDown() override {
    m_driver.reset();
    if (m_sim) m_sim->Stop();
    DriverLibraryTest::TearDown();
  }
  // A pty of its own: what an earlier recorder sent and nobody read stays behind.
  void NewLine() {
    m_pty = std::make_unique<PtyPair>();
    ASSERT_GE(m_pty->Master(), 0);
    ASSERT_TRUE(m_pty->MapAs(L"COM5"));
  }
  void SetClockMode(int mode) const {
    MakeHostFile("Program Files/mVentora/DLLCFG.XML",
                 "<?xml version=\"1.0\"?>\n<DLLCFG><DOLVIN><DEVICE><SETRTC>" + std::to_string(mode) +
                     "</SETRTC></DEVICE></DOLVIN></DLLCFG>\n");
  }
  int Connect(const std::vector<CDolvinSimTrace>& traces, CDolvinSimulator::Options options = {}) {
    m_sim = std::make_unique<CDolvinSimulator>(options);
    for (const auto& t : traces) m_sim->AddTrace(t);
    m_sim->Start(m_pty->Master());
    m_driver = std::make_unique<LoadedDriver>(Install(BinaryDir() + "/drivers/dolvin/libDolvin.so", "Dolvin.dll"));
    if (!m_driver->IsLoaded()) return -999;
    return m_driver->Open("intf=COM5:;param=9600bps");
  }
  int Download(int flid, const std::string& file) {
    std::string answer;
    int needed = 0;
    return m_driver->ReadFlight("flid=" + std::to_string(flid) + ";file=\\SDMMC\\Flights\\" + file, 256, answer,
                                needed);
  }
  std::string Log() const { return ReadHostFile("TMP/DOLVIN.LOG"); }
  size_t FlightFiles() const {
    return std::distance(std::filesystem::directory_iterator(Host("SDMMC/Flights")), {});
  }
  CDolvinSimTrace SourceTrace() const { return BuildDolvinTrace(m_source, CDolvinImageOptions()); }

  std::unique_ptr<PtyPair> m_pty;
  CSourceFlight m_source;
  std::unique_ptr<CDolvinSimulator> m_sim;
  std::unique_ptr<LoadedDriver> m_driver;
};

}  // namespace mvtest
