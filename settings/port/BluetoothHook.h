#pragma once
// The Bluetooth set-up behind the Input page's "Bluetooth...": the dialog
// comes later in the build (it asks for a PIN on the on-screen keyboard), so
// start-up registers it here.
#include <string>

class CWnd;

// True when the pilot paired a device and its serial port was made: the
// port's name and the device's.
using BluetoothSetupRunner = bool (*)(CWnd* parent, std::wstring& portName, std::wstring& deviceName);
void SetBluetoothSetupHook(BluetoothSetupRunner runner);
// False at once when nothing is registered.
bool RunBluetoothSetup(CWnd* parent, std::wstring& portName, std::wstring& deviceName);
// The GPS input's description for the new port with the old one's speed,
// parity, bits and flags; a device named "K6Bt..." makes it a "KBT" port.
std::wstring BluetoothPortDescription(const std::wstring& previous, const std::wstring& portName,
                                      const std::wstring& deviceName);
