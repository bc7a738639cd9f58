/*
 * Keeps one registered set-up function for Bluetooth and turns the resulting port and device names
 * into a port description.
 */
#include "settings/port/BluetoothHook.h"

#include <atomic>
#include <cwctype>

#include "input/port/PortText.h"

namespace {
std::atomic<BluetoothSetupRunner> g_runner{nullptr};
}  // namespace

void SetBluetoothSetupHook(BluetoothSetupRunner runner) { g_runner = runner; }

bool RunBluetoothSetup(CWnd* parent, std::wstring& portName, std::wstring& deviceName) {
  const BluetoothSetupRunner runner = g_runner.load();
  return runner && runner(parent, portName, deviceName);
}

std::wstring BluetoothPortDescription(const std::wstring& previous, const std::wstring& portName,
                                      const std::wstring& deviceName) {
  SPortText text;
  ParsePortText(previous, text);
  std::wstring name = portName;
  std::wstring prefix = deviceName.substr(0, 4);
  for (wchar_t& c : prefix) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  // Three characters are swapped, so "COM5" from a device "K6Bt1" becomes "KBT5" and then "KBT5:";
  // the length test leaves a shorter name as it is.
  if (prefix == L"K6BT" && name.size() >= 3) name.replace(0, 3, L"KBT");
  if (name.empty() || name.back() != L':') name += L':';
  text.port = name;
  return FormatPortText(text);
}
