/*
 * Finds the host device for a port name by trying, in order, a literal path, the settings, the
 * port map and a numbered USB default. Names from the settings are compared without regard to case
 * or trailing colons, and an empty result means no device.
 */
#include "input/port/PortDevice.h"

#include <cwctype>

#include "input/InputSettings.h"
#include "input/port/MappedPorts.h"
#include "platform/os/text/text.h"

namespace {
std::wstring PortDeviceUpper(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(c));
  return text;
}

std::wstring PortDeviceWithoutColon(std::wstring name) {
  while (!name.empty() && name.back() == L':') name.pop_back();
  return name;
}
}  // namespace

std::string ResolvePortDevice(const std::wstring& portName) {
  const std::wstring name = PortDeviceWithoutColon(portName);
  if (!name.empty() && name[0] == L'/') return plat::WideToUtf8(name);
  const std::wstring key = PortDeviceUpper(name);
  for (const auto& [port, device] : GetInputSettings().portDevices)
    if (PortDeviceUpper(PortDeviceWithoutColon(port)) == key) return plat::WideToUtf8(device);
  if (const std::wstring mapped = MappedPortDevice(name); !mapped.empty()) return plat::WideToUtf8(mapped);
  if (key.size() > 3 && key.compare(0, 3, L"COM") == 0) {
    const long number = std::wcstol(key.c_str() + 3, nullptr, 10);
    // COM3 becomes /dev/ttyUSB2; COM0 or a name without a number falls through to the empty
    // result.
    if (number >= 1) return "/dev/ttyUSB" + std::to_string(number - 1);
  }
  return {};
}
