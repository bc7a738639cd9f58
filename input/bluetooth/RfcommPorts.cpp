/*
 * Picks, writes and removes the port map entries that tie a COM name to a Bluetooth address. Names
 * are stripped of their colon before they reach the map, and binding and unbinding build the
 * device text the same way, so the two compare equal.
 */
#include "input/bluetooth/RfcommPorts.h"

#include "input/bluetooth/BtDeviceManager.h"
#include "input/bluetooth/RfcommLink.h"
#include "input/port/MappedPorts.h"
#include "platform/os/text/text.h"

namespace {

constexpr int kFirstVirtualPort = 5;
constexpr int kLastVirtualPort = 99;

std::wstring WithoutColon(std::wstring name) {
  while (!name.empty() && name.back() == L':') name.pop_back();
  return name;
}

std::wstring DeviceText(uint32_t low, uint16_t high) { return L"rfcomm:" + FormatBtAddress(low, high); }

}  // namespace

std::wstring BluetoothVirtualPort() {
  // An existing Bluetooth mapping wins over a free name, so repeated set-up reuses its port.
  for (const std::wstring& port : MappedPortNames())
    if (IsRfcommDevice(plat::WideToUtf8(MappedPortDevice(port)))) return port;
  for (int n = kFirstVirtualPort; n <= kLastVirtualPort; ++n) {
    const std::wstring name = L"COM" + std::to_wstring(n);
    if (MappedPortDevice(name).empty()) return name + L":";
  }
  // Empty when COM5 to COM99 are all mapped.
  return {};
}

bool BindRfcommPort(const std::wstring& portName, uint32_t addressLow, uint16_t addressHigh) {
  const std::wstring name = WithoutColon(portName);
  return !name.empty() && MapPortDevice(name, DeviceText(addressLow, addressHigh));
}

void UnbindRfcommPort(const std::wstring& portName, uint32_t addressLow, uint16_t addressHigh) {
  const std::wstring name = WithoutColon(portName);
  // The whole text must match, so a port since mapped to another device keeps its mapping.
  if (!name.empty() && MappedPortDevice(name) == DeviceText(addressLow, addressHigh)) UnmapPortDevice(name);
}
