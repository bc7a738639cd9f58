// Where an NMEA source ends an input cycle: each fix must carry its own
// cycle's time, GNSS altitude and pressure altitude, whatever order the
// receiver sends its sentences in and however many lines wait at once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "input/InputSettings.h"
#include "input/feeder/TrafficLog.h"
#include "input/instrument/InstrumentHandlers.h"
#include "input/nmea/NmeaSentenceTable.h"
#include "input/source/NmeaSource.h"
#include "tests/input/support/nmea_player.h"
#include "tests/input/support/tick_control.h"

using mvtest::WithChecksum;

namespace {
// A source fed by the test instead of a port.
class CTextSource : public CNmeaSource {
 public:
  CTextSource() {
    TakeCycleEndFromSettings();
    m_opened = true;
  }
  void Add(const std::string& text) { m_pending += text; }
  // Values age by the receiver's time, as in a replayed log.
  void AgeByReceiverTime() { UseReplayClock(true); }

 protected:
  const char* ReadLine(bool readInput) override {
    if (readInput) {
      const size_t room = static_cast<size_t>(kLineBufferSize - 1 - m_lineFill);
      const size_t take = std::min(room, m_pending.size());
      std::memcpy(m_lineBuffer + m_lineFill, m_pending.data(), take);
      m_lineFill += static_cast<int>(take);
      m_lineBuffer[m_lineFill] = 0;
      m_pending.erase(0, take);
    }
    return FindLineEnd();
  }

 private:
  std::string m_pending;
};

// Cycle n: 12:00:0n, GNSS altitude 500 + 10 n m, pressure altitude 1000 + 100 n ft.
std::string Sentence(const std::string& name, int n) {
  char body[128];
  if (name == "RMC")
    std::snprintf(body, sizeof body, "$GPRMC,12000%d.00,A,4700.%03d,N,00800.000,E,40.0,10.0,010624,,,A", n, 100 * n);
  else if (name == "GGA")
    std::snprintf(body, sizeof body, "$GPGGA,12000%d.00,4700.%03d,N,00800.000,E,1,08,1.0,%d.0,M,48.0,M,,", n,
                  100 * n, 500 + 10 * n);
  else if (name == "stuck GGA")  // a faulty device's: its time stands still, its altitude beyond the Earth
    std::snprintf(body, sizeof body, "$GPGGA,090000.00,4700.%03d,N,00800.000,E,1,08,1.0,-99999999,M,48.0,M,,", 100 * n);
  else if (name == "PGRMZ")
    std::snprintf(body, sizeof body, "$PGRMZ,%d,F,2", 1000 + 100 * n);
  else if (name == "GSA")
    std::snprintf(body, sizeof body, "$GPGSA,A,3,3,5,6,12,18,,,,,,,,2.0,1.0,1.6");
  else if (name == "PFLAU")
    std::snprintf(body, sizeof body, "$PFLAU,2,1,2,1,0,,0,,");
  else
    std::snprintf(body, sizeof body, "$PFLAA,0,%d,-300,50,2,DD1234,90,,25,0.5,1", 400 + n);
  return WithChecksum(body);
}

struct SOrder {
  const char* name;
  std::vector<std::string> sentences;
};

const std::vector<SOrder>& Orders() {
  static const std::vector<SOrder> orders = {
      {"RMC first", {"RMC", "GGA"}},
      {"GGA first", {"GGA", "RMC"}},
      {"RMC first, pressure last", {"RMC", "GGA", "PGRMZ"}},
      {"GGA first, pressure last", {"GGA", "RMC", "GSA", "PGRMZ"}},
      {"pressure first", {"PGRMZ", "RMC", "GGA"}},
      {"pressure between", {"RMC", "PGRMZ", "GGA"}},
      {"traffic device", {"GGA", "RMC", "GSA", "PFLAA", "PFLAA", "PFLAU", "PGRMZ"}},
      {"traffic after the receiver", {"RMC", "GGA", "PGRMZ", "PFLAU", "PFLAA", "PFLAA", "PFLAA"}},
      {"a stuck GGA after the receiver's", {"RMC", "GGA", "stuck GGA"}},
      {"a stuck GGA between", {"GGA", "stuck GGA", "RMC", "PGRMZ"}},
  };
  return orders;
}

constexpr int kCycles = 6;

// Every cycle in the order, and the first sentence of one more to close the last.
std::string Backlog(const SOrder& order) {
  std::string text;
  for (int n = 0; n < kCycles; ++n)
    for (const std::string& name : order.sentences) text += Sentence(name, n);
  return text + Sentence(order.sentences.front(), kCycles);
}

class InputCycle : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterInstrumentHandlers();
    SetInputSettings(SInputSettings{});  // "Auto": the line's own order
  }
  void TearDown() override { SetInputSettings(SInputSettings{}); }

  // Passes as the Reader runs them, taking every fix that is complete.
  void Drain(CTextSource& source, std::vector<CGpsFix>& fixes) {
    for (int pass = 0; pass < 1000; ++pass) {
      source.Process();
      CGpsFix fix;
      if (source.GetFix(fix)) {
        source.OnFixTaken();
        fixes.push_back(fix);
      } else if (!source.HasWaitingInput()) {
        return;
      }
    }
    FAIL() << "passes without end";
  }

  static void ExpectOwnCycle(const std::vector<CGpsFix>& fixes, bool pressure) {
    ASSERT_EQ(fixes.size(), static_cast<size_t>(kCycles));
    for (int n = 0; n < kCycles; ++n) {
      SCOPED_TRACE("cycle " + std::to_string(n));
      const CGpsFix& fix = fixes[static_cast<size_t>(n)];
      EXPECT_NEAR(std::fmod(fix.time, 1.0) * 86400, 12 * 3600 + n, 1e-3);
      EXPECT_DOUBLE_EQ(fix.gpsAltitude, 500.0 + 10 * n);
      EXPECT_NEAR(fix.groundSpeed, 20.58, 0.02) << "the cycle's RMC is in";
      if (pressure) {
        EXPECT_NEAR(fix.pressureAltitude, (1000 + 100 * n) * 0.3048, 1e-6);
      }
    }
  }
};
}  // namespace

// Lines arriving as a receiver sends them, a second apart; the last cycle is
// closed by the first sentence of one more.
TEST_F(InputCycle, EachFixCarriesItsOwnCycleAsLinesArrive) {
  for (const SOrder& order : Orders()) {
    SCOPED_TRACE(order.name);
    CTextSource source;
    std::vector<CGpsFix> fixes;
    bool pressure = false;
    for (int n = 0; n <= kCycles; ++n) {
      for (const std::string& name : order.sentences) {
        pressure = pressure || name == "PGRMZ";
        source.Add(Sentence(name, n));
        Drain(source, fixes);
        if (n == kCycles) break;
      }
      mvtest::AdvanceTicks(1500);  // a pressure sentence within a second of the last is not taken
    }
    ExpectOwnCycle(fixes, pressure);
  }
}

// A backlog of whole cycles worked off in passes: each pass stops where its
// cycle ends and leaves the rest for the next.
TEST_F(InputCycle, EachFixCarriesItsOwnCycleFromABacklog) {
  for (const SOrder& order : Orders()) {
    SCOPED_TRACE(order.name);
    CTextSource source;
    source.Add(Backlog(order));
    std::vector<CGpsFix> fixes;
    Drain(source, fixes);
    // A pressure sentence within a second of the last is not taken: altitudes of the receiver only.
    ExpectOwnCycle(fixes, false);
  }
}

// A replayed log: the values age by the receiver's own time, which only the
// cycles' own sentences move.
TEST_F(InputCycle, EachFixCarriesItsOwnCycleInAReplay) {
  for (const SOrder& order : Orders()) {
    SCOPED_TRACE(order.name);
    CTextSource source;
    source.AgeByReceiverTime();
    source.Add(Backlog(order));
    std::vector<CGpsFix> fixes;
    Drain(source, fixes);
    ExpectOwnCycle(fixes, false);
  }
}

// The generated traffic log: every one of its cycles becomes one fix with
// its own GNSS altitude, in a single backlog of 200 cycles.
TEST_F(InputCycle, ATrafficLogGivesOneFixPerCycle) {
  STrafficLogShape shape;
  shape.seconds = 20;
  CTextSource source;
  for (const std::string& line : MakeTrafficLog(shape)) source.Add(line);
  std::vector<CGpsFix> fixes;
  Drain(source, fixes);
  const int cycles = shape.seconds * shape.rateHz;
  ASSERT_EQ(fixes.size(), static_cast<size_t>(cycles));
  for (int n = 0; n < cycles; ++n) {
    SCOPED_TRACE("cycle " + std::to_string(n));
    EXPECT_NEAR(std::fmod(fixes[static_cast<size_t>(n)].time, 1.0) * 86400, 12 * 3600 + n * 0.1, 1e-3);
    EXPECT_NEAR(fixes[static_cast<size_t>(n)].gpsAltitude, TrafficLogGpsAltitude(n), 0.051);
  }
}

// A sentence the pilot named ends every cycle, as before.
TEST_F(InputCycle, ANamedCycleEndSentenceStillEndsTheCycle) {
  SInputSettings settings;
  settings.lastInBlock = nmea::kRmc;
  SetInputSettings(settings);
  CTextSource source;
  source.Add(Sentence("GGA", 0) + Sentence("RMC", 0) + Sentence("GGA", 1));
  std::vector<CGpsFix> fixes;
  Drain(source, fixes);
  ASSERT_EQ(fixes.size(), 1u);
  EXPECT_DOUBLE_EQ(fixes[0].gpsAltitude, 500.0);
}
