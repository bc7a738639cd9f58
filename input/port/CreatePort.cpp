#include "input/port/CreatePort.h"

#include "input/port/PortText.h"
#include "input/port/SerialPort.h"

std::unique_ptr<CPort> CreatePort(std::unique_ptr<CPort> current, const std::wstring& desc, int bufferSize) {
  if (current && current->IsSamePort(desc)) return current;
  current.reset();
  SPortText parsed;
  ParsePortText(desc, parsed);
  // Ports behind a Bluetooth adapter ("KBT...") are not supported on this host:
  // they are opened as plain serial lines.
  auto port = std::make_unique<CSerialPort>(bufferSize);
  port->ConnectBluetooth(parsed.port);
  return port;
}
