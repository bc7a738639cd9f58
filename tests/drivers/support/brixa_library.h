#pragma once
// The Brixa library through the host's road: dlopen, the exports, a pty with
// the barograph simulator on its other end serving real flights.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "tests/drivers/support/driver_library.h"
#include "tests/drivers/support/pty_pair.h"
#include "tests/support/test_paths.h"
#include "tools/recorder-sim/brixa/BrixaSimulator.h"

namespace mvtest {

class BrixaLibrary : public DriverLibraryTest {
 protected:
  void SetUp() override {
    DriverLibraryTest::SetUp();
    ASSERT_GE(m_pty.Master(), 0);
    ASSERT_TRUE(m_pty.MapAs(L"COM5"));
    std::filesystem::create_directories(Host("SDMMC/Flights"));
    // A listing logs a line per sample: no waiting for the disk.
    plat::RegKey debug;
    ASSERT_EQ(debug.Create(plat::RegHive::LocalMachine, L"SOFTWARE\\Skarvel\\Debug"), 0);
    ASSERT_EQ(debug.SetDword(L"LogWriteFlags", 0), 0);
    std::string error;
    ASSERT_TRUE(ReadSourceFlight(TestDataDir() + "/igc/0asljd01.igc", m_source, error)) << error;
  }
  void TearDown() override {
    m_driver.reset();
    if (m_sim) m_sim->Stop();
    DriverLibraryTest::TearDown();
  }
  // The library's settings before it loads: the line time-out (ms).
  void SetLineTimeout(int ms) const {
    MakeHostFile("Program Files/mVentora/DLLCFG.XML",
                 "<?xml version=\"1.0\"?>\n<DLLCFG><BRIXA><DEVICE><TRACKLINETIMEOUT>" + std::to_string(ms) +
                     "</TRACKLINETIMEOUT></DEVICE></BRIXA></DLLCFG>\n");
  }
  // The simulator with the given traces, and the library opened on it; the
  // open's result.
  int Connect(const std::vector<CBrixaSimTrace>& traces, CBrixaSimulator::Options options = {}) {
    m_sim = std::make_unique<CBrixaSimulator>(options);
    for (const auto& t : traces) m_sim->AddTrace(t);
    m_sim->Start(m_pty.Master());
    m_driver = std::make_unique<LoadedDriver>(Install(BinaryDir() + "/drivers/brixa/libBrixa.so", "Brixa.dll"));
    if (!m_driver->IsLoaded()) return -999;
    return m_driver->Open("intf=COM5:;param=9600bps");
  }
  int Download(int flid, const std::string& file) {
    std::string answer;
    int needed = 0;
    return m_driver->ReadFlight("flid=" + std::to_string(flid) + ";file=\\SDMMC\\Flights\\" + file, 256, answer,
                                needed);
  }
  std::string Log() const { return ReadHostFile("TMP/BRIXA.LOG"); }
  size_t FlightFiles() const {
    return std::distance(std::filesystem::directory_iterator(Host("SDMMC/Flights")), {});
  }
  CBrixaSimTrace SourceTrace() const { return BuildBrixaTrace(m_source, CBrixaTraceOptions()); }

  PtyPair m_pty;
  CSourceFlight m_source;
  std::unique_ptr<CBrixaSimulator> m_sim;
  std::unique_ptr<LoadedDriver> m_driver;
};

}  // namespace mvtest
