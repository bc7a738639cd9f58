#pragma once
// The Bluetooth serial ports of this machine: a port name of the device
// root's port map (HKLM "SOFTWARE\Skarvel\Ports", the map every port list
// and the driver libraries read) bound to "rfcomm:ADDRESS". Linux binds no
// tty to a paired device by itself; a port so mapped opens its RFCOMM link.
#include <cstdint>
#include <string>

// The port the Bluetooth set-up binds: the first mapped to a device already,
// else the first "COMn:" from COM5 up that the map does not hold.
std::wstring BluetoothVirtualPort();
// Maps the port ("COM5:" or "COM5") to the device's address; false when the
// name is empty or the map cannot be written.
bool BindRfcommPort(const std::wstring& portName, uint32_t addressLow, uint16_t addressHigh);
// Removes the port's mapping when it names that device.
void UnbindRfcommPort(const std::wstring& portName, uint32_t addressLow, uint16_t addressHigh);
