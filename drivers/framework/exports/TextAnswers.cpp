/*
 * Answers questions about the driver and its device as key/value texts. Each function gathers
 * pairs from the device, and PutPairs formats and narrows them and applies the text buffer rule.
 * Version also reports the defaults that Open stored.
 */
#include "drivers/framework/device/CommDevice.h"
#include "drivers/framework/exports/DriverInterface.h"
#include "core/lists/KeyValueList.h"
#include "core/settings/SettingsStore.h"

namespace drv {

namespace {

// A value the device does not supply leaves its key out, rather than giving an empty one.
void SetIfNotEmpty(CKeyValueList& list, const wchar_t* key, const std::wstring& value) {
  if (!value.empty()) list.Set(key, value);
}

int PutPairs(const CKeyValueList& list, char* buf, int size, int* needed) {
  return PutTextAnswer(Narrow(list.Format(true)), buf, size, needed);
}

}  // namespace

int Version(CCommDevice& device, CSettingsStore* store, char* buf, int size, int* needed) {
  CKeyValueList list;
  SetIfNotEmpty(list, L"desc", device.GetDescription());
  const std::wstring rates = device.GetBaudRates();
  // AUTO is offered first, so rates "9600,19200" become "AUTO,9600,19200"; with no rates the key
  // is left out.
  if (!rates.empty()) list.Set(L"param", L"AUTO," + rates);
  const std::wstring ports = device.GetPorts();
  if (!ports.empty()) list.Set(L"intf", L"AUTO," + ports);
  // AUTO stands in until a successful Open has stored a choice, and also without a store.
  list.Set(L"defintf", store ? store->GetString(L"System", L"defintf", L"AUTO") : L"AUTO");
  list.Set(L"defparam", store ? store->GetString(L"System", L"defparam", L"AUTO") : L"AUTO");
  return PutPairs(list, buf, size, needed);
}

int GetStringCaps(CCommDevice& device, char* buf, int size, int* needed) {
  CKeyValueList list;
  SetIfNotEmpty(list, L"allch", device.GetAllowedChars());
  SetIfNotEmpty(list, L"wpoutfmt", device.GetWaypointFormat());
  return PutPairs(list, buf, size, needed);
}

int Info(CCommDevice& device, char* buf, int size, int* needed) {
  CKeyValueList list;
  SetIfNotEmpty(list, L"dev", device.GetDeviceName());
  SetIfNotEmpty(list, L"sn", device.GetSerialNumber());
  return PutPairs(list, buf, size, needed);
}

}  // namespace drv
