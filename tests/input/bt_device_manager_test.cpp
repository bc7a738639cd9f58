// The Bluetooth device manager: addresses, the device list and the radio's
// user count, through a fake stack; the real BlueZ backend on this machine.
#include "input/bluetooth/BtDeviceManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "input/bluetooth/BlueZDeviceManager.h"
#include "platform/os/thread/sync.h"
#include "tests/input/support/tick_control.h"

namespace {
using mvtest::AdvanceTicks;

// A stack whose radio switches are counted, with the ticks they came at.
class FakeStack : public CBtDeviceManager {
 public:
  bool RadioOn() override {
    onTicks.push_back(plat::GetTickCount());
    return radioWorks;
  }
  bool RadioOff() override {
    offTicks.push_back(plat::GetTickCount());
    return true;
  }
  std::vector<uint32_t> onTicks, offTicks;
  std::vector<uint32_t> pauses;
  bool radioWorks = true;

 protected:
  // Waiting moves the clock instead of sleeping.
  void Pause(uint32_t ms) override {
    pauses.push_back(ms);
    AdvanceTicks(ms);
  }
};

TEST(BtAddress, FormatAndParseRoundTrip) {
  uint32_t low = 0;
  uint16_t high = 0;
  ParseBtAddress(L"00a1b2c3d4e5", low, high);
  EXPECT_EQ(high, 0xa1);
  EXPECT_EQ(low, 0xb2c3d4e5u);
  EXPECT_EQ(FormatBtAddress(low, high), L"00a1b2c3d4e5");
  ParseBtAddress(L"zz", low, high);
  EXPECT_EQ(low, 0u);
  EXPECT_EQ(high, 0);
  EXPECT_EQ(CBtDeviceManager::MakePortKey(L"COM8:"), L"VCP_COM8");
  EXPECT_EQ(CBtDeviceManager::MakePortKey(L"BSP1"), L"VCP_BSP1");
}

TEST(BtDevices, AKnownAddressTakesNewFlagsAndANameOnlyWhenItHasNone) {
  CBtDeviceManager manager;
  EXPECT_EQ(manager.AddDevice({1, 2, L"", 0}, 1), 0);
  EXPECT_EQ(manager.AddDevice({3, 4, L"Vario", 0}, 0), 1);
  EXPECT_EQ(manager.AddDevice({1, 2, L"Logger", 0}, 4), 0);
  EXPECT_EQ(manager.AddDevice({1, 2, L"Other", 0}, 0), 0);
  SBtDevice device;
  ASSERT_TRUE(manager.GetDevice(0, device));
  EXPECT_EQ(device.name, L"Logger");
  EXPECT_EQ(device.flags, 5u);
  EXPECT_EQ(manager.FindDevice(3, 4), 1);
  EXPECT_EQ(manager.FindDevice(3, 5), -1);
  EXPECT_EQ(CBtDeviceManager::GetDisplayName({0xb2c3d4e5, 0xa1, L"", 0}), L"00a1b2c3d4e5");
  manager.RemoveAllDevices();
  EXPECT_EQ(manager.GetDeviceCount(), 0);
  // The base has no stack: neutral answers.
  EXPECT_TRUE(manager.LoadKnownDevices());
  EXPECT_FALSE(manager.Inquiry());
  EXPECT_FALSE(manager.AcquireRadio());
  EXPECT_FALSE(manager.GetAdapterProblem().empty());
}

TEST(BtRadio, TwoUsersSwitchTheRadioOnceAndOffOnceWithThePausesBetween) {
  FakeStack stack;
  ASSERT_TRUE(stack.AcquireRadio());
  ASSERT_TRUE(stack.AcquireRadio());  // already on: at once
  EXPECT_EQ(stack.onTicks.size(), 1u);
  EXPECT_TRUE(stack.ReleaseRadio());
  EXPECT_TRUE(stack.offTicks.empty());
  const uint32_t lastReleaseBegan = plat::GetTickCount();
  EXPECT_TRUE(stack.ReleaseRadio());
  ASSERT_EQ(stack.offTicks.size(), 1u);
  EXPECT_GE(stack.offTicks[0] - lastReleaseBegan, CBtDeviceManager::kOffDelayMs);
  EXPECT_GE(stack.offTicks[0] - stack.onTicks[0], CBtDeviceManager::kSwitchPauseMs);
  EXPECT_FALSE(stack.ReleaseRadio());  // no user left
  // On again only three seconds after the last switch.
  ASSERT_TRUE(stack.AcquireRadio());
  EXPECT_GE(stack.onTicks[1] - stack.offTicks[0], CBtDeviceManager::kSwitchPauseMs);
  stack.ReleaseRadio();
  // A radio that does not come on has no user.
  stack.radioWorks = false;
  EXPECT_FALSE(stack.AcquireRadio());
  EXPECT_EQ(stack.GetRadioUsers(), 0);
}

TEST(BtRadio, TheUserCountSurvivesTwoThreadsAcquiringAndReleasing) {
  FakeStack stack;
  ASSERT_TRUE(stack.AcquireRadio());  // on for the whole test: no switch, no waiting
  auto user = [&stack] {
    for (int i = 0; i < 200000; ++i) {
      stack.AcquireRadio();
      stack.ReleaseRadio();
    }
  };
  std::thread ui(user), reader(user);
  ui.join();
  reader.join();
  EXPECT_EQ(stack.GetRadioUsers(), 1);
  EXPECT_EQ(stack.onTicks.size(), 1u);
  EXPECT_TRUE(stack.offTicks.empty());
}

TEST(BlueZ, WithoutBlueZOrAnAdapterTheManagerSaysSoAtOnce) {
  CBlueZDeviceManager manager;
  const auto start = std::chrono::steady_clock::now();
  const bool started = manager.Start();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));  // bounded by the call limits
  if (started) {
    EXPECT_TRUE(manager.GetAdapterProblem().empty());
  } else {
    EXPECT_NE(manager.GetAdapterProblem().find(L"no Bluetooth adapter"), std::wstring::npos);
    EXPECT_FALSE(manager.RadioOn());
    EXPECT_FALSE(manager.Inquiry());
  }
}

}  // namespace
