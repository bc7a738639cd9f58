// Pairing for the Bluetooth serial port: which families pair without asking,
// the pilot's PIN after a failed fixed one, the binding written only once the
// port was made, and an unpairing that leaves another device's binding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include "core/settings/GlobalXmlStore.h"
#include "dialogs/device/bluetooth/BluetoothPairing.h"
#include "input/bluetooth/BtDeviceManager.h"
#include "input/bluetooth/RfcommPorts.h"
#include "input/port/MappedPorts.h"
#include "input/port/PortDevice.h"
#include "input/port/SerialPort.h"
#include "platform/os/text/text.h"
#include "tests/support/temp_device_root.h"

namespace mvtest {
namespace {

// A stack that pairs only with the PIN it is told and records every try.
class CFakeStack : public CBtDeviceManager {
 public:
  bool Pair(uint32_t, uint16_t, const std::wstring&, const std::wstring& pin) override {
    tried.push_back(pin);
    return pin == goodPin;
  }
  bool ConnectVirtualPort(uint32_t, uint16_t, const std::wstring& port) override {
    portAsked = port;
    return portWorks;
  }
  bool RemoveDevice(uint32_t, uint16_t) override {
    ++removed;
    return true;
  }
  std::wstring goodPin = L"8067";
  bool portWorks = true;
  std::vector<std::wstring> tried;
  std::wstring portAsked;
  int removed = 0;
};

class BluetoothPairing : public TempDeviceRoot {
 protected:
  void SetUp() override {
    TempDeviceRoot::SetUp();
    plat::SetProgramFile(L"\\Program Files\\mVentora\\mventora");
    std::filesystem::create_directories(Host("Program Files/mVentora"));
  }
  void TearDown() override {
    plat::SetProgramFile(L"");
    TempDeviceRoot::TearDown();
  }
  static SBtDevice Device(const wchar_t* name, uint32_t low = 0x11223344, uint16_t high = 0xa1b2) {
    SBtDevice device;
    device.name = name;
    device.addressLow = low;
    device.addressHigh = high;
    return device;
  }
  // The pilot's answer on the keyboard: a PIN, or nullptr for Cancel.
  static std::function<bool(std::wstring&)> Pilot(const wchar_t* pin, int& asked) {
    return [pin, &asked](std::wstring& out) {
      ++asked;
      if (!pin) return false;
      out = pin;
      return true;
    };
  }
  static std::wstring Stored(const wchar_t* section, const wchar_t* key) {
    CGlobalXmlStore store;
    if (!store.Open()) return L"(no store)";
    const std::wstring value = store.GetString(section, key, L"");
    store.Close();
    return value;
  }
};

TEST_F(BluetoothPairing, FamiliesWithAFixedPinByTheirExactPrefix) {
  const struct {
    const wchar_t* name;
    const wchar_t* pin;  // nullptr: the pilot is asked
  } cases[] = {
      {L"SKARVEL-V7", L"8067"},        {L"Skarvel Box", L"8067"},  {L"NORVIK-NANO-1234", L"8067"},
      {L"NORVIK-NANO3-9", L"8067"},    {L"NORVIK-NANO4-77", L""},  {L"LX-NANO4-1", L""},
      {L"SKV-VORIX-2", L""},           {L"skarvel", nullptr},      {L"NORVIK-NANO", nullptr},
      {L"My phone", nullptr},          {L"", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name, c.name + wcslen(c.name)));
    const wchar_t* pin = FixedPin(c.name);
    if (!c.pin) {
      EXPECT_EQ(pin, nullptr);
      continue;
    }
    ASSERT_NE(pin, nullptr);
    EXPECT_STREQ(pin, c.pin);
  }
}

TEST_F(BluetoothPairing, AFailedFixedPinAsksThePilotAndTheBindingFollowsThePort) {
  CFakeStack stack;
  int asked = 0;
  // The fixed PIN works: no question, the port made, the binding kept.
  EXPECT_EQ(PairBluetoothDevice(stack, Device(L"SKARVEL-V7"), L"COM8:", Pilot(L"0000", asked)), EPairResult::kPaired);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(stack.portAsked, L"COM8:");
  EXPECT_EQ(Stored(L"VCP_COM8", L"Address"), L"a1b211223344");
  EXPECT_EQ(Stored(L"VCP_COM8", L"FriendlyName"), L"SKARVEL-V7");

  // The fixed PIN refused: the pilot's PIN; Cancel ends without a message or binding.
  stack.goodPin = L"1234";
  stack.tried.clear();
  EXPECT_EQ(PairBluetoothDevice(stack, Device(L"SKARVEL-V8", 5, 6), L"COM9:", Pilot(nullptr, asked)),
            EPairResult::kCancelled);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(stack.tried, std::vector<std::wstring>{L"8067"});
  EXPECT_EQ(Stored(L"VCP_COM9", L"Address"), L"");
  EXPECT_EQ(PairBluetoothDevice(stack, Device(L"SKARVEL-V8", 5, 6), L"COM9:", Pilot(L"9999", asked)),
            EPairResult::kPairingFailed);
  EXPECT_EQ(PairBluetoothDevice(stack, Device(L"SKARVEL-V8", 5, 6), L"COM9:", Pilot(L"1234", asked)),
            EPairResult::kPaired);
  EXPECT_EQ(Stored(L"VCP_COM9", L"Address"), L"000600000005");

  // Paired, but the port cannot be made: nothing is written.
  stack.portWorks = false;
  EXPECT_EQ(PairBluetoothDevice(stack, Device(L"NORVIK-NANO4-1", 7, 7), L"COM4:", Pilot(L"1234", asked)),
            EPairResult::kPortFailed);
  EXPECT_EQ(Stored(L"VCP_COM4", L"Address"), L"");
}

TEST_F(BluetoothPairing, UnpairingAnotherDeviceLeavesTheBinding) {
  CFakeStack stack;
  int asked = 0;
  ASSERT_EQ(PairBluetoothDevice(stack, Device(L"SKARVEL-V7"), L"COM8:", Pilot(nullptr, asked)), EPairResult::kPaired);
  UnpairBluetoothDevice(stack, Device(L"Other", 1, 2), L"COM8:");
  EXPECT_EQ(stack.removed, 1);
  EXPECT_EQ(BoundAddress(L"COM8:"), L"a1b211223344");
  UnpairBluetoothDevice(stack, Device(L"SKARVEL-V7"), L"COM8:");
  EXPECT_EQ(BoundAddress(L"COM8:"), L"");
}

}  // namespace
// A stack that binds as the Linux one does: the port map names the device.
class CMappingStack : public CFakeStack {
 public:
  bool ConnectVirtualPort(uint32_t low, uint16_t high, const std::wstring& port) override {
    portAsked = port;
    return BindRfcommPort(port, low, high);
  }
};

// The paired device's port is in the port map every port list reads, the
// Reader's port opens its RFCOMM link, and unpairing it takes the port away.
TEST_F(BluetoothPairing, APairedDeviceIsReachedThroughThePortMap) {
  ASSERT_EQ(BluetoothVirtualPort(), L"COM5:");
  ASSERT_TRUE(MapPortDevice(L"COM5", L"/dev/ttyS4"));  // a cable's port
  const std::wstring port = BluetoothVirtualPort();
  ASSERT_EQ(port, L"COM6:");
  CMappingStack stack;
  int asked = 0;
  ASSERT_EQ(PairBluetoothDevice(stack, Device(L"SKARVEL-V7"), port, Pilot(nullptr, asked)), EPairResult::kPaired);
  EXPECT_EQ(ResolvePortDevice(L"COM6:"), "rfcomm:a1b211223344");
  EXPECT_EQ(ResolvePortDevice(L"COM5:"), "/dev/ttyS4");
  const std::vector<std::wstring> listed = MappedPortNames();
  EXPECT_NE(std::find(listed.begin(), listed.end(), L"COM6:"), listed.end());
  EXPECT_EQ(BluetoothVirtualPort(), L"COM6:") << "the bound port is the Bluetooth port again";
  CSerialPort serial(0);
  EXPECT_NE(serial.Open(L"COM6:9600,N,8,1", 0), 0) << "no Bluetooth here";
  const std::string reason = plat::WideToUtf8(serial.GetOpenError());
  EXPECT_EQ(reason.rfind("cannot open COM6 (rfcomm:a1b211223344): ", 0), 0u) << reason;

  UnpairBluetoothDevice(stack, Device(L"Other", 1, 2), port);
  EXPECT_EQ(ResolvePortDevice(L"COM6:"), "rfcomm:a1b211223344");
  UnpairBluetoothDevice(stack, Device(L"SKARVEL-V7"), port);
  EXPECT_EQ(MappedPortDevice(L"COM6"), L"");
  EXPECT_EQ(ResolvePortDevice(L"COM5:"), "/dev/ttyS4");
  // Without a port name nothing is bound.
  EXPECT_FALSE(BindRfcommPort(L"", 1, 2));
}

}  // namespace mvtest
