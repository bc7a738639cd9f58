#pragma once
// The Jov library through the host's road: dlopen, the exports, a pty with
// the GPS-NAV recorder simulator on its other end holding the real flight and
// a short one south and west.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/os/registry/registry.h"
#include "tests/drivers/support/driver_library.h"
#include "tests/drivers/support/pty_pair.h"
#include "tests/support/test_paths.h"
#include "tools/recorder-sim/flights/IgcFlight.h"
#include "tools/recorder-sim/jov/JovSimulator.h"

namespace mvtest {

// South and west, an invalid fix, negative altitudes, past midnight.
inline constexpr char kJovShortFlight[] =
    "HFDTE150724\r\n"
    "B2358103352123S07042345WA-001201500\r\n"
    "B2359003352456S07042001WA0001501510\r\n"
    "B2359593353001S07041000WV0002001530\r\n"
    "B0000313353999S07040001WA0099903000\r\n";

class JovLibrary : public DriverLibraryTest {
 protected:
  void SetUp() override {
    DriverLibraryTest::SetUp();
    std::filesystem::create_directories(Host("SDMMC/Flights"));
    plat::RegKey debug;
    ASSERT_EQ(debug.Create(plat::RegHive::LocalMachine, L"SOFTWARE\\Skarvel\\Debug"), 0);
    ASSERT_EQ(debug.SetDword(L"LogWriteFlags", 0), 0);
    std::string error;
    ASSERT_TRUE(ReadSourceFlight(TestDataDir() + "/igc/0asljd01.igc", m_real, error)) << error;
    ASSERT_TRUE(ParseSourceFlight(kJovShortFlight, m_short, error)) << error;
  }
  void TearDown() override {
    m_driver.reset();
    if (m_sim) m_sim->Stop();
    DriverLibraryTest::TearDown();
  }
  // The recorder with both flights on a line of its own, the library loaded.
  void StartRecorder(const CJovSimulator::Options& options = {}, bool flights = true) {
    m_driver.reset();
    if (m_sim) m_sim->Stop();
    m_line = std::make_unique<PtyPair>();
    ASSERT_TRUE(m_line->MapAs(L"COM5"));
    m_sim = std::make_unique<CJovSimulator>(options);
    if (flights) {
      ASSERT_TRUE(m_sim->AddFlight(m_real));
      ASSERT_TRUE(m_sim->AddFlight(m_short));
    }
    m_sim->Start(m_line->Master());
    if (options.hangupAfterChunks >= 0) m_line->ReleaseMaster();
    m_driver = std::make_unique<LoadedDriver>(Install(BinaryDir() + "/drivers/jov/libJov.so", "Jov.dll"));
    ASSERT_TRUE(m_driver->IsLoaded());
  }
  int Open() { return m_driver->Open("intf=COM5:;param=4800bps"); }
  int Download(int flid, const std::string& file) {
    std::string answer;
    int needed = 0;
    return m_driver->ReadFlight("flid=" + std::to_string(flid) + ";file=\\SDMMC\\Flights\\" + file, 256, answer,
                                needed);
  }
  // The simulator's state, read while it pauses.
  template <typename Fn>
  auto Peek(Fn fn) {
    m_sim->Stop();
    auto value = fn(*m_sim);
    m_sim->Start(m_line->Master());
    return value;
  }
  std::string Log() const { return ReadHostFile("TMP/JOV.LOG"); }
  size_t FlightFiles() const {
    return std::distance(std::filesystem::directory_iterator(Host("SDMMC/Flights")), {});
  }

  CSourceFlight m_real, m_short;
  std::unique_ptr<PtyPair> m_line;
  std::unique_ptr<CJovSimulator> m_sim;
  std::unique_ptr<LoadedDriver> m_driver;
};

}  // namespace mvtest
