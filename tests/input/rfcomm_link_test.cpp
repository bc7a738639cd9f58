// The Bluetooth serial link without a radio: the "rfcomm:" device text of a
// port, and a link that cannot be made (no Bluetooth in the system, no
// adapter, nobody answering) failing at once with its reason, through the
// serial port as the Reader opens it.
#include <gtest/gtest.h>

#include <string>

#include "input/InputSettings.h"
#include "input/bluetooth/RfcommLink.h"
#include "input/port/MappedPorts.h"
#include "input/port/PortDevice.h"
#include "input/port/SerialPort.h"
#include "platform/os/text/text.h"
#include "tests/support/temp_device_root.h"

namespace {

TEST(RfcommLink, DeviceTextsGiveAddressAndChannel) {
  struct Case {
    const char* text;
    bool valid;
    uint32_t low;
    uint16_t high;
    int channel;
  };
  const Case cases[] = {
      {"rfcomm:0123456789ab", true, 0x456789ab, 0x0123, 1},
      {"rfcomm:01:23:45:67:89:AB,3", true, 0x456789ab, 0x0123, 3},
      {"rfcomm:ffffffffffff,30", true, 0xffffffff, 0xffff, 30},
      {"rfcomm:0123456789a", false, 0, 0, 0},          // eleven digits
      {"rfcomm:0123456789abc", false, 0, 0, 0},        // thirteen
      {"rfcomm:01:23:45:67:89:ab:cd", false, 0, 0, 0}, // seven bytes
      {"rfcomm:0123:456789ab", false, 0, 0, 0},        // a ':' inside a run of bytes
      {"rfcomm:01:23:45:67:89:a:b", false, 0, 0, 0},   // a ':' splitting a byte
      {"rfcomm:0g23456789ab", false, 0, 0, 0},
      {"rfcomm:0123456789ab,0", false, 0, 0, 0},
      {"rfcomm:0123456789ab,31", false, 0, 0, 0},
      {"rfcomm:0123456789ab,", false, 0, 0, 0},
      {"rfcomm:", false, 0, 0, 0},
      {"/dev/ttyUSB0", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SRfcommTarget target;
    std::wstring error;
    EXPECT_EQ(ParseRfcommDevice(c.text, target, error), c.valid) << c.text;
    EXPECT_EQ(error.empty(), c.valid) << c.text;
    if (!c.valid) continue;
    EXPECT_EQ(target.addressLow, c.low) << c.text;
    EXPECT_EQ(target.addressHigh, c.high) << c.text;
    EXPECT_EQ(target.channel, c.channel) << c.text;
  }
}

// No device answers at this address here: the link fails with a reason,
// within the time limit, whatever Bluetooth the machine has.
TEST(RfcommLink, ALinkThatCannotBeMadeFailsWithItsReason) {
  SRfcommTarget target;
  target.addressLow = 0x00fedcba;
  target.addressHigh = 0x0000;
  std::wstring error;
  EXPECT_EQ(OpenRfcomm(target, 2000, error), -1);
  EXPECT_FALSE(error.empty());
}

TEST(RfcommLink, APortMappedToABluetoothDeviceFailsAsAPortWould) {
  SInputSettings settings;
  settings.portDevices = {{L"COM7:", L"rfcomm:0000fedcba00"}, {L"COM8:", L"rfcomm:00fedcba"}};
  SetInputSettings(settings);
  CSerialPort port(0);
  EXPECT_EQ(port.Open(L"COM7:9600,N,8,1", 0), port::kNoDevice);
  EXPECT_FALSE(port.IsOpen());
  const std::string reason = plat::WideToUtf8(port.GetOpenError());
  EXPECT_EQ(reason.rfind("cannot open COM7 (rfcomm:0000fedcba00): ", 0), 0u) << reason;
  CSerialPort second(0);
  EXPECT_EQ(second.Open(L"COM8:9600,N,8,1", 0), port::kNoDevice);
  EXPECT_NE(plat::WideToUtf8(second.GetOpenError()).find("twelve hex digits"), std::string::npos)
      << plat::WideToUtf8(second.GetOpenError());
  SetInputSettings(SInputSettings{});
}

// The device root's port map, where the Bluetooth set-up binds a paired
// device, is read after the settings' own map and before the COMn rule.
class RfcommPortMap : public mvtest::TempDeviceRoot {};

TEST_F(RfcommPortMap, APortTheMapBindsToADeviceOpensItsLink) {
  ASSERT_EQ(ResolvePortDevice(L"COM6:"), "/dev/ttyUSB5");
  ASSERT_TRUE(MapPortDevice(L"COM6", L"rfcomm:a1b211223344"));
  EXPECT_EQ(ResolvePortDevice(L"COM6:"), "rfcomm:a1b211223344");
  CSerialPort port(0);
  EXPECT_EQ(port.Open(L"COM6:9600,N,8,1", 0), port::kNoDevice);
  const std::string reason = plat::WideToUtf8(port.GetOpenError());
  EXPECT_EQ(reason.rfind("cannot open COM6 (rfcomm:a1b211223344): ", 0), 0u) << reason;
  // The settings' own map comes first.
  SInputSettings settings;
  settings.portDevices = {{L"COM6:", L"/dev/ttyACM0"}};
  SetInputSettings(settings);
  EXPECT_EQ(ResolvePortDevice(L"COM6:"), "/dev/ttyACM0");
  SetInputSettings(SInputSettings{});
  UnmapPortDevice(L"COM6:");
  EXPECT_EQ(ResolvePortDevice(L"COM6:"), "/dev/ttyUSB5");
}

}  // namespace
