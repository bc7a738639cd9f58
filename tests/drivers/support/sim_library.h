#pragma once
// A driver library through the host's road against its family's simulator
// (Sim: Options, AddFlight(text), Start(fd), Stop()) on a pty mapped to COM5,
// the simulator holding the real sample flight.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "platform/os/registry/registry.h"
#include "tests/drivers/support/driver_library.h"
#include "tests/drivers/support/pty_pair.h"
#include "tests/support/test_paths.h"

namespace mvtest {

template <class Sim>
class SimLibraryTest : public DriverLibraryTest {
 protected:
  // library: "pelorin/libPelorin.so"; dll: "Pelorin.dll"; log: "TMP/Pelorin.LOG".
  SimLibraryTest(std::string library, std::string dll, std::string log, std::string rate)
      : m_library(std::move(library)), m_dll(std::move(dll)), m_log(std::move(log)), m_rate(std::move(rate)) {}
  void SetUp() override {
    DriverLibraryTest::SetUp();
    std::filesystem::create_directories(Host("SDMMC/Flights"));
    plat::RegKey debug;
    ASSERT_EQ(debug.Create(plat::RegHive::LocalMachine, L"SOFTWARE\\Skarvel\\Debug"), 0);
    ASSERT_EQ(debug.SetDword(L"LogWriteFlags", 0), 0);
    std::ifstream in(TestDataDir() + "/igc/0asljd01.igc", std::ios::binary);
    m_file.assign(std::istreambuf_iterator<char>(in), {});
  }
  void TearDown() override {
    m_driver.reset();
    if (m_sim) m_sim->Stop();
    DriverLibraryTest::TearDown();
  }
  // The simulator with the flight flights times, the library opened on it;
  // the open's result. hungUp: the simulator closes the line itself.
  int Connect(const typename Sim::Options& options, int flights, bool hungUp) {
    m_line = std::make_unique<PtyPair>();
    if (!m_line->MapAs(L"COM5")) return -998;
    m_sim = std::make_unique<Sim>(options);
    for (int i = 0; i < flights; ++i)
      if (!m_sim->AddFlight(m_file)) return -997;
    m_sim->Start(m_line->Master());
    if (hungUp) m_line->ReleaseMaster();
    m_driver = std::make_unique<LoadedDriver>(Install(BinaryDir() + "/drivers/" + m_library, m_dll));
    if (!m_driver->IsLoaded()) return -999;
    return m_driver->Open("intf=COM5:;param=" + m_rate);
  }
  int Download(const std::string& flid, const std::string& file) {
    std::string answer;
    int needed = 0;
    return m_driver->ReadFlight("flid=" + flid + ";file=\\SDMMC\\Flights\\" + file, 256, answer, needed);
  }
  std::string Log() const { return ReadHostFile(m_log); }
  size_t FlightFiles() const {
    return std::distance(std::filesystem::directory_iterator(Host("SDMMC/Flights")), {});
  }
  // Between the cases of a table: the library and simulator gone, no flights.
  void Restart() {
    m_driver.reset();
    m_sim.reset();
    std::filesystem::remove_all(Host("SDMMC/Flights"));
    std::filesystem::create_directories(Host("SDMMC/Flights"));
  }

  std::string m_library, m_dll, m_log, m_rate;
  std::string m_file;
  std::unique_ptr<PtyPair> m_line;
  std::unique_ptr<Sim> m_sim;
  std::unique_ptr<LoadedDriver> m_driver;
};

}  // namespace mvtest
