#pragma once
// The LO4 library through the host's road: dlopen, the exports, a pty with
// the LO4 logger simulator on its other end holding the real flight and a
// short one south and west.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/os/registry/registry.h"
#include "platform/os/thread/sync.h"
#include "tests/drivers/support/driver_library.h"
#include "tests/drivers/support/pty_pair.h"
#include "tests/support/test_paths.h"
#include "tools/recorder-sim/flights/IgcFlight.h"
#include "tools/recorder-sim/lo4/Lo4MemoryBuilder.h"
#include "tools/recorder-sim/lo4/Lo4Simulator.h"

namespace mvtest {

// North and west, an invalid fix, the date of the real flight's day after.
inline constexpr char kLo4ShortFlight[] =
    "HFDTE291010\r\n"
    "B1200004612345N00712345WA0050000500\r\n"
    "B1200104612400N00712400WV0051000513\r\n"
    "B1200204612455N00712455WA0052000527\r\n";

class Lo4Library : public DriverLibraryTest {
 protected:
  void SetUp() override {
    DriverLibraryTest::SetUp();
    std::filesystem::create_directories(Host("SDMMC/Flights"));
    plat::RegKey debug;
    ASSERT_EQ(debug.Create(plat::RegHive::LocalMachine, L"SOFTWARE\\Skarvel\\Debug"), 0);
    ASSERT_EQ(debug.SetDword(L"LogWriteFlags", 0), 0);
    std::string error;
    ASSERT_TRUE(ReadSourceFlight(TestDataDir() + "/igc/0asljd01.igc", m_real, error)) << error;
    ASSERT_TRUE(ParseSourceFlight(kLo4ShortFlight, m_short, error)) << error;
  }
  void TearDown() override {
    m_driver.reset();
    if (m_sim) m_sim->Stop();
    DriverLibraryTest::TearDown();
  }
  std::vector<uint8_t> TwoFlights(int firstRecord = 0) {
    CLo4MemoryBuilder builder(firstRecord);
    CLo4FlightPlan real, shortOne;
    real.flight = m_real;
    shortOne.flight = m_short;
    EXPECT_TRUE(builder.Add(real));
    EXPECT_TRUE(builder.Add(shortOne));
    return builder.Memory();
  }
  // The logger on a line of its own and the library loaded, not yet open.
  void StartLogger(const CLo4Simulator::Options& options = {}, std::vector<uint8_t> memory = {}) {
    m_line = std::make_unique<PtyPair>();
    ASSERT_TRUE(m_line->MapAs(L"COM5"));
    m_sim = std::make_unique<CLo4Simulator>(options, memory.empty() ? TwoFlights() : std::move(memory));
    m_sim->Start(m_line->Master());
    if (options.hangupAfter >= 0) m_line->ReleaseMaster();
    m_driver = std::make_unique<LoadedDriver>(Install(BinaryDir() + "/drivers/ostrel4/libOstrel4.so", "Ostrel4.dll"));
    ASSERT_TRUE(m_driver->IsLoaded());
  }
  int Open(const std::string& extra = "") { return m_driver->Open("intf=COM5:;param=19200bps;timeout=3000" + extra); }
  void Connect(const CLo4Simulator::Options& options = {}, std::vector<uint8_t> memory = {}) {
    StartLogger(options, std::move(memory));
    ASSERT_EQ(Open(), 0);
  }
  int Download(int flid, const std::string& file) {
    std::string answer;
    int needed = 0;
    return m_driver->ReadFlight("flid=" + std::to_string(flid) + ";file=\\SDMMC\\Flights\\" + file, 1 << 21, answer,
                                needed);
  }
  int List(std::string& list) { return m_driver->Answer("DevReadFlightList", list); }
  // The simulator's state, read while it pauses.
  template <typename Fn>
  auto Peek(Fn fn) {
    m_sim->Stop();
    auto value = fn(*m_sim);
    m_sim->Start(m_line->Master());
    return value;
  }
  std::string Log() const { return ReadHostFile("TMP/OSTREL4.LOG"); }
  size_t FlightFiles() const {
    return std::distance(std::filesystem::directory_iterator(Host("SDMMC/Flights")), {});
  }

  CSourceFlight m_real, m_short;
  std::unique_ptr<PtyPair> m_line;
  std::unique_ptr<CLo4Simulator> m_sim;
  std::unique_ptr<LoadedDriver> m_driver;
};

}  // namespace mvtest
