#pragma once
// Pairing a device for the program's Bluetooth serial port: the fixed PINs of
// some device families tried first, then the pilot's PIN; the port made for
// the device; its binding kept in "GLOBAL.XML" ("VCP_" + port: Address,
// FriendlyName). No binding is written unless the port was made.
#include <functional>
#include <string>

class CBtDeviceManager;
struct SBtDevice;

enum class EPairResult { kPaired, kCancelled, kPairingFailed, kPortFailed };

// The PIN a family pairs with without asking: "8067", "" (an empty PIN), or
// none (nullptr). Prefixes are compared exactly, letter case included.
const wchar_t* FixedPin(const std::wstring& deviceName);
// askPin: the pilot's PIN, false when cancelled.
EPairResult PairBluetoothDevice(CBtDeviceManager& manager, const SBtDevice& device, const std::wstring& portName,
                                const std::function<bool(std::wstring&)>& askPin);
// The binding removed only when it names this device; the device unpaired.
void UnpairBluetoothDevice(CBtDeviceManager& manager, const SBtDevice& device, const std::wstring& portName);
// The address kept for the port's binding; empty when none.
std::wstring BoundAddress(const std::wstring& portName);
