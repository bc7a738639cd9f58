// A control text the screens send reaches the source of the registered
// "Reader" thread: the simulator flies the course and speed it was given.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>

#include "input/InputSettings.h"
#include "input/fix/GpsFix.h"
#include "input/reader/FixListener.h"
#include "input/reader/ReaderCommand.h"
#include "input/reader/ReaderThread.h"
#include "tests/support/temp_device_root.h"

namespace {

class CSpeedWatch : public CFixListener {
 public:
  void OnFix(const CGpsFix& fix) override {
    std::lock_guard<std::mutex> guard(m_lock);
    m_speed = fix.groundSpeed;
    m_fixed.notify_all();
  }
  void OnValue(double) override {}
  bool WaitForSpeed(double speed) {
    std::unique_lock<std::mutex> guard(m_lock);
    return m_fixed.wait_for(guard, std::chrono::seconds(60), [&] { return std::fabs(m_speed - speed) < 1e-6; });
  }
  // The first fix, after which the simulator flies.
  bool WaitForFix() {
    std::unique_lock<std::mutex> guard(m_lock);
    return m_fixed.wait_for(guard, std::chrono::seconds(60), [&] { return m_speed >= 0; });
  }
  double Speed() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_speed;
  }

 private:
  std::mutex m_lock;
  std::condition_variable m_fixed;
  double m_speed = -1;
};

class ReaderCommand : public mvtest::TempDeviceRoot {};

TEST_F(ReaderCommand, TheRegisteredReadersSimulatorTakesTheCourseAndSpeed) {
  SendReaderCommand(L"1.5708,30");  // no Reader yet: nothing to take it
  SInputSettings settings;
  settings.simLatitude = 0.82;
  settings.simLongitude = 0.19;
  SetInputSettings(settings);
  CReaderThread reader(reader::kSimulator);
  CSpeedWatch watch;
  reader.AddListener(&watch);
  reader.Start();
  ASSERT_TRUE(watch.WaitForFix());
  SetCommandReader(&reader);
  SendReaderCommand(L"1.5708,30");
  EXPECT_TRUE(watch.WaitForSpeed(30.0)) << watch.Speed();
  SetCommandReader(nullptr);
  reader.Stop();
  reader.RemoveAllListeners();
  SetInputSettings(SInputSettings{});
}

}  // namespace
