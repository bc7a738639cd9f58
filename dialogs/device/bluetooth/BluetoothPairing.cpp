/*
 * Pairs and unpairs a Bluetooth device for a virtual serial port and looks up the address bound to
 * a port. Pairing goes in a fixed order: a PIN known from the device's name, the pilot's PIN, the
 * port's connection, and last the record in the settings store. The store is opened just for each
 * access and closed again.
 */
#include "dialogs/device/bluetooth/BluetoothPairing.h"

#include "core/settings/GlobalXmlStore.h"
#include "input/bluetooth/BtDeviceManager.h"
#include "input/bluetooth/RfcommPorts.h"

namespace {

constexpr const wchar_t* kFixedPin = L"8067";
constexpr const wchar_t* kFixedPinFamilies[] = {L"NORVIK-NANO-", L"NORVIK-NANO3-", L"Skarvel", L"SKARVEL"};
constexpr const wchar_t* kEmptyPinFamilies[] = {L"NORVIK-NANO4-", L"LX-NANO4-", L"SKV-VORIX-"};

template <size_t N>
bool StartsWithAny(const std::wstring& name, const wchar_t* const (&prefixes)[N]) {
  // A search from the end that may start no later than index 0 can match at index 0 alone, which
  // makes it a prefix test.
  for (const wchar_t* prefix : prefixes)
    if (name.rfind(prefix, 0) == 0) return true;
  return false;
}

bool Pair(CBtDeviceManager& manager, const SBtDevice& device, const std::wstring& pin) {
  return manager.Pair(device.addressLow, device.addressHigh, device.name, pin);
}

}  // namespace

const wchar_t* FixedPin(const std::wstring& deviceName) {
  // "NORVIK-NANO4-7" does not start with "NORVIK-NANO-", so it falls through to the empty PIN. An
  // empty PIN is still tried by PairBluetoothDevice; nullptr means there is nothing to try.
  if (StartsWithAny(deviceName, kFixedPinFamilies)) return kFixedPin;
  if (StartsWithAny(deviceName, kEmptyPinFamilies)) return L"";
  return nullptr;
}

EPairResult PairBluetoothDevice(CBtDeviceManager& manager, const SBtDevice& device, const std::wstring& portName,
                                const std::function<bool(std::wstring&)>& askPin) {
  const wchar_t* fixed = FixedPin(device.name);
  // A refused fixed PIN is no failure yet: the pilot is asked, and the second refusal ends the
  // attempt.
  if (!fixed || !Pair(manager, device, fixed)) {
    std::wstring pin;
    if (!askPin(pin)) return EPairResult::kCancelled;
    if (!Pair(manager, device, pin)) return EPairResult::kPairingFailed;
  }
  if (!manager.ConnectVirtualPort(device.addressLow, device.addressHigh, portName)) return EPairResult::kPortFailed;
  CGlobalXmlStore store;
  const std::wstring section = CBtDeviceManager::MakePortKey(portName);
  // A store that does not open leaves the result at kPaired: the port works without the record.
  if (store.Open()) {
    store.SetString(section.c_str(), L"Address", FormatBtAddress(device.addressLow, device.addressHigh).c_str());
    store.SetString(section.c_str(), L"FriendlyName", device.name.c_str());
    store.Close();
  }
  return EPairResult::kPaired;
}

void UnpairBluetoothDevice(CBtDeviceManager& manager, const SBtDevice& device, const std::wstring& portName) {
  CGlobalXmlStore store;
  if (store.Open()) {
    const std::wstring section = CBtDeviceManager::MakePortKey(portName);
    uint32_t low = 0;
    uint16_t high = 0;
    ParseBtAddress(store.GetString(section.c_str(), L"Address", L""), low, high);
    // The port may be bound to another device by now, and that record must stay.
    if (low == device.addressLow && high == device.addressHigh) store.DeleteEntry(section.c_str(), nullptr);
    store.Close();
  }
  UnbindRfcommPort(portName, device.addressLow, device.addressHigh);
  manager.RemoveDevice(device.addressLow, device.addressHigh);
}

std::wstring BoundAddress(const std::wstring& portName) {
  CGlobalXmlStore store;
  if (!store.Open()) return {};
  const std::wstring address = store.GetString(CBtDeviceManager::MakePortKey(portName).c_str(), L"Address", L"");
  store.Close();
  return address;
}
