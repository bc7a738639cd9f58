#include "input/port/CreatePort.h"

#include "input/port/PortSpec.h"
#include "input/port/SerialPort.h"

std::unique_ptr<CPort> CreatePort(std::unique_ptr<CPort> current, const std::wstring& spec, int bufferSize) {
  if (current && current->IsSamePort(spec)) return current;
  current.reset();
  SPortSpec parsed;
  ParsePortSpec(spec, parsed);
  // Ports behind a Bluetooth adapter ("KBT...") are not supported on this host:
  // they are opened as plain serial lines.
  auto port = std::make_unique<CSerialPort>(bufferSize);
  port->ConnectBluetooth(parsed.port);
  return port;
}
