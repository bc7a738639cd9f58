#include "input/port/MappedPorts.h"

#include "platform/os/registry/registry.h"

std::vector<std::wstring> MappedPortNames() {
  std::vector<std::wstring> ports;
  plat::RegKey key;
  if (key.Open(plat::RegHive::LocalMachine, L"SOFTWARE\\Skarvel\\Ports") != 0) return ports;
  std::wstring name;
  uint32_t type = 0;
  for (uint32_t i = 0; key.EnumValue(i, name, type) == 0; ++i)
    ports.push_back(name.empty() || name.back() == L':' ? name : name + L':');
  return ports;
}
