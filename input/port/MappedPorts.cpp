/*
 * Stores the port map as registry values, one per port, with the port name as value name and the
 * device as its text. Names lose their colon on the way in and get it back when listed, so "COM5:"
 * and "COM5" reach the same value.
 */
#include "input/port/MappedPorts.h"

#include "platform/os/registry/registry.h"

namespace {

constexpr const wchar_t* kPortsKey = L"SOFTWARE\\Skarvel\\Ports";

std::wstring MappedPortsWithoutColon(std::wstring name) {
  while (!name.empty() && name.back() == L':') name.pop_back();
  return name;
}

}  // namespace

std::vector<std::wstring> MappedPortNames() {
  std::vector<std::wstring> ports;
  plat::RegKey key;
  // A key that cannot be opened gives an empty list, not an error.
  if (key.Open(plat::RegHive::LocalMachine, kPortsKey) != 0) return ports;
  std::wstring name;
  uint32_t type = 0;
  for (uint32_t i = 0; key.EnumValue(i, name, type) == 0; ++i)
    ports.push_back(name.empty() || name.back() == L':' ? name : name + L':');
  return ports;
}

std::wstring MappedPortDevice(const std::wstring& portName) {
  const std::wstring name = MappedPortsWithoutColon(portName);
  plat::RegKey key;
  std::wstring device;
  // An empty name, no key and no value all end in the same empty text, so the caller cannot tell
  // them apart.
  if (name.empty() || key.Open(plat::RegHive::LocalMachine, kPortsKey) != 0 || key.QueryString(name, device) != 0)
    return {};
  return device;
}

bool MapPortDevice(const std::wstring& portName, const std::wstring& device) {
  const std::wstring name = MappedPortsWithoutColon(portName);
  plat::RegKey key;
  return !name.empty() && key.Create(plat::RegHive::LocalMachine, kPortsKey) == 0 && key.SetString(name, device) == 0;
}

void UnmapPortDevice(const std::wstring& portName) {
  plat::RegKey key;
  if (key.OpenForWrite(plat::RegHive::LocalMachine, kPortsKey) == 0) key.DeleteValue(MappedPortsWithoutColon(portName));
}
