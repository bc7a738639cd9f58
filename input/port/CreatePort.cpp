/*
 * Keeps the current port when it already serves the described device, and otherwise makes a plain
 * serial port or its adapter variant.
 */
#include "input/port/CreatePort.h"

#include "input/port/KbtPort.h"
#include "input/port/PortText.h"
#include "input/port/SerialPort.h"

std::unique_ptr<CPort> CreatePort(std::unique_ptr<CPort> current, const std::wstring& desc, int bufferSize) {
  if (current && current->IsSamePort(desc)) return current;
  // Destroyed first, so that the old port has let go of its device before the new one is set up.
  current.reset();
  SPortText parsed;
  ParsePortText(desc, parsed);
  // "KBT5:" is the line of "COM5:" behind a K6Bt Bluetooth adapter.
  const bool adapter = KbtToComPortText(desc) != desc;
  std::unique_ptr<CSerialPort> port =
      adapter ? std::make_unique<CKbtPort>(bufferSize) : std::make_unique<CSerialPort>(bufferSize);
  port->ConnectBluetooth(parsed.port);
  return port;
}
