// Each instrument dialect against its simulator on a pseudo-terminal, through
// the Reader thread and the device manager as the program runs them: detected
// in automatic mode, values taken from the instrument, the pilot's changes
// written back, and nothing sent while nothing changes.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "input/InputSettings.h"
#include "input/device/DeviceManager.h"
#include "input/instrument/InstrumentHandlers.h"
#include "input/reader/ReaderThread.h"
#include "tests/input/support/instrument_rig.h"
#include "tests/input/support/pty_pair.h"
#include "tests/support/temp_device_root.h"
#include "tools/instrument-sim/sim/InstrumentSimulator.h"

using mvtest::WaitFor;

namespace {
constexpr double kNone = -16384.0;

struct SExpected {
  double mc = kNone, ballast = kNone, bugs = kNone, altitudeOffset = kNone;
};

struct DialectCase {
  const char* name;
  SimDialect dialect;
  int slot;
  SSimValues onInstrument;  // the pilot turns the instrument's knobs to these
  SExpected inProgram;      // what the device manager then holds
  bool writesBack;
  SExpected onInstrumentAfterWrite;  // after the pilot's change in the program
  double tolerance;
};

// The program's values the pilot sets: MacCready 2.0 m/s, ballast ratio 1.1, bugs 15 %.
const DialectCase kCases[] = {
    {"Lx160x", SimDialect::kLx160x, 5, {2.5, 1.15, 10, 30.48}, {2.5, 1.15, 10, 30.48}, true, {2.0, 1.1, 15, 0}, 1e-6},
    {"Lx166", SimDialect::kLx166, 20, {2.5, 1.15, 10, 30.48}, {2.5, 1.15, 10, 30.48}, true, {2.0, 1.1, 15, 0}, 1e-6},
    {"NorvikV7", SimDialect::kNorvikV7, 19, {2.5, 1.15, 10, 0}, {2.5, 1.15, 10, kNone}, true, {2.0, 1.1, 15, 0}, 1e-6},
    {"LxRecorder", SimDialect::kLxRecorder, 6, {2.5, 1.15, 10, 0}, {2.5, 1.15, 10, kNone}, false, {}, 1e-6},
    {"CambridgeGpsNav", SimDialect::kCambridgeGpsNav, 7, {}, {}, false, {}, 0},
    {"Cambridge302", SimDialect::kCambridge302, 8, {2.5, 0, 0, 0}, {2.5, kNone, kNone, kNone}, true, {2.0, kNone, kNone, kNone}, 0.03},
    // Ballast in percent of the polar's range on the instrument: 50 % of 150 kg over 400 kg.
    {"ClearNav", SimDialect::kClearNav, 21, {2.5, 50, 10, 0}, {2.5, 1.1875, 10, kNone}, true, {2.0, 30, 15, kNone}, 0.03},
    {"Borgelt", SimDialect::kBorgelt, 10, {2.5, 1.15, 10, 0}, {2.5, 1.15, 10, kNone}, true, {2.0, kNone, kNone, kNone}, 0.03},
    // Wing loading on the instrument: 35 kg/m2 over the polar's 30.
    {"Westerboer", SimDialect::kWesterboer, 17, {2.5, 35, 10, 0}, {2.5, 35.0 / 30, 10, kNone}, true, {2.0, 33, 15, kNone}, 1e-6},
    {"ZanderZs1", SimDialect::kZanderZs1, 13, {}, {}, false, {}, 0},
};

void ExpectNear(double actual, double expected, double tolerance, const char* what) {
  if (expected != kNone) {
    EXPECT_NEAR(actual, expected, tolerance) << what;
  }
}

bool Near(double actual, double expected, double tolerance) {
  return expected == kNone || std::fabs(actual - expected) <= tolerance;
}

class InstrumentProtocol : public mvtest::TempDeviceRoot, public ::testing::WithParamInterface<DialectCase> {
 protected:
  void SetUp() override {
    TempDeviceRoot::SetUp();
    ASSERT_TRUE(rig.Open());
    rig.Start();
  }
  void TearDown() override {
    rig.Close();
    TempDeviceRoot::TearDown();
  }
  // The main frame's 100 ms timer, faster.
  void StepManager() {
    manager->Step(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::vector<std::string> TakeSent() { return rig.TakeSent(); }
  bool WaitQuiet(uint64_t bursts) { return rig.WaitQuiet(bursts, [this] { StepManager(); }); }
  bool ManagerHolds(const SExpected& e, double tolerance) {
    SDeviceValues v;
    manager->GetValues(v);
    return Near(v.mc, e.mc, tolerance) && Near(v.ballast, e.ballast, tolerance) && Near(v.bugs, e.bugs, tolerance) &&
           Near(v.altitudeOffset, e.altitudeOffset, tolerance);
  }
  bool InstrumentHolds(const SExpected& e, double tolerance) {
    const SSimValues v = sim.GetValues();
    return Near(v.mc, e.mc, tolerance) && Near(v.ballast, e.ballast, tolerance) && Near(v.bugs, e.bugs, tolerance) &&
           Near(v.altitudeOffset, e.altitudeOffset, tolerance);
  }

  mvtest::CInstrumentRig rig{GetParam().dialect};
  CInstrumentSimulator& sim = rig.sim;
  std::unique_ptr<CDeviceManager>& manager = rig.manager;
};
}  // namespace

TEST_P(InstrumentProtocol, DetectedValuesTakenWrittenBackAndQuietWhenUnchanged) {
  const DialectCase& c = GetParam();
  const auto step = [this] { StepManager(); };
  ASSERT_TRUE(WaitFor([&] { return manager->GetCurrentIndex() == c.slot; }, step)) << "not detected";
  ASSERT_TRUE(WaitQuiet(3)) << "the program's first values never reached the instrument";

  sim.SetValues(c.onInstrument);
  ASSERT_TRUE(WaitFor([&] { return ManagerHolds(c.inProgram, c.tolerance); }, step)) << "values not taken";

  if (c.writesBack) {
    {
      auto lock = g_settings->WriteLock();
      g_settings->polar.mc = 2.0;
      g_settings->polar.overload = 1.1;
      g_settings->polar.bugs = 15;
    }
    manager->NotifyDevice(169, 0);
    EXPECT_TRUE(WaitFor([&] { return InstrumentHolds(c.onInstrumentAfterWrite, c.tolerance); }, step))
        << "the pilot's change did not reach the instrument";
    const SSimValues v = sim.GetValues();
    ExpectNear(v.mc, c.onInstrumentAfterWrite.mc, c.tolerance, "mc");
    ExpectNear(v.ballast, c.onInstrumentAfterWrite.ballast, c.tolerance, "ballast");
    ExpectNear(v.bugs, c.onInstrumentAfterWrite.bugs, c.tolerance, "bugs");
  }

  // Settled: the same values keep coming and the program sends nothing back.
  ASSERT_TRUE(WaitFor([&] { return manager->GetPendingCommands() == 0; }, step));
  const uint64_t bursts = sim.GetBursts() + 2;
  WaitFor([&] { return sim.GetBursts() > bursts; }, step);
  TakeSent();
  const uint64_t quiet = sim.GetBursts() + 10;
  WaitFor([&] { return sim.GetBursts() > quiet; }, step);
  for (const std::string& line : TakeSent()) ADD_FAILURE() << "sent while nothing changed: " << line;
  EXPECT_EQ(manager->GetCurrentIndex(), c.slot);
}

INSTANTIATE_TEST_SUITE_P(Dialects, InstrumentProtocol, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DialectCase>& info) { return info.param.name; });
