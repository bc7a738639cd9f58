/*
 * Opens the device that a key/value request describes, at a named port and rate or by searching
 * for them. Open parses the request, closes the device and, when both interface and parameter are
 * named, makes a single attempt; AUTO in either one leads to AutoSearch, which walks through ports
 * and rates. Success is recorded in the store's System section, so the next search begins at the
 * pair that last worked. Without a store nothing is remembered and a search begins at the first
 * entries.
 */
#include <algorithm>
#include <vector>

#include "core/lists/KeyValueList.h"
#include "core/lists/StrList.h"
#include "core/settings/SettingsStore.h"
#include "core/text/ConverterBase.h"
#include "drivers/framework/device/CommDevice.h"
#include "drivers/framework/exports/DriverInterface.h"
#include "drivers/framework/files/DeviceFileName.h"
#include "drivers/framework/log/DrvLog.h"
#include "platform/os/text/char_case.h"
#include "platform/os/fs/fs.h"

namespace drv {

namespace {

constexpr int kAutoPasses = 20;

struct OpenRequest {
  std::wstring intf, param;
  int timeout = 5000, autoTimeout = 1500;
  bool vario = false;
  std::wstring autoIntf;
};

std::wstring Upper(std::wstring text) {
  for (wchar_t& c : text) c = plat::CharUpper(c);
  return text;
}

std::vector<std::wstring> SplitList(const std::wstring& text) {
  CStrList list(true, kDupAccept, L'"', L',', true);
  list.SetDelimitedText(text, true);
  std::vector<std::wstring> out;
  for (int i = 0; i < list.GetSize(); ++i) out.push_back(list.GetAt(i));
  return out;
}

OpenRequest ReadRequest(const CKeyValueList& list) {
  CConverterBase numbers;
  OpenRequest r;
  r.vario = Upper(list.Get(L"vario", L"")) == L"ON";
  r.intf = Upper(list.Get(L"intf", L""));
  // A missing or empty interface or parameter means AUTO, so an empty request starts a full
  // search.
  if (r.intf.empty()) r.intf = L"AUTO";
  r.param = Upper(list.Get(L"param", L""));
  if (r.param.empty()) r.param = L"AUTO";
  r.timeout = numbers.ParseInt(list.Get(L"timeout", L""), 5000);
  r.autoTimeout = numbers.ParseInt(list.Get(L"autotimeout", L""), 1500);
  r.autoIntf = list.Get(L"autointf", L"");
  return r;
}

std::vector<std::wstring> PortList(CCommDevice& device, const OpenRequest& r) {
  // A named port makes a list of one; AutoSearch then varies only the rate.
  if (r.intf != L"AUTO") return {r.intf};
  std::vector<std::wstring> ports;
  const std::vector<std::wstring> hostPorts = r.autoIntf.empty()
                                                  ? std::vector<std::wstring>{L"COM1:", L"COM2:", L"COM3:", L"COM4:"}
                                                  : SplitList(r.autoIntf);
  for (const std::wstring& entry : SplitList(device.GetPorts())) {
    // An entry with COMx is a placeholder for the whole host list: with autointf "COM5:,COM7:" it
    // becomes those two ports. FILEx entries are dropped, and others are tried as they stand.
    if (entry.find(L"COMx") != std::wstring::npos)
      ports.insert(ports.end(), hostPorts.begin(), hostPorts.end());
    else if (entry.find(L"FILEx") == std::wstring::npos)
      ports.push_back(entry);
  }
  if (ports.empty()) ports = {L"COM1:", L"COM2:", L"COM3:", L"COM4:"};
  return ports;
}

// The last entry equal to the remembered one, else the first.
size_t StartIndex(const std::vector<std::wstring>& list, const std::wstring& remembered) {
  size_t start = 0;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == remembered) start = i;
  return start;
}

std::wstring Remembered(CSettingsStore* store, const wchar_t* key) {
  return store ? store->GetString(L"System", key, L"") : std::wstring();
}

void Remember(CSettingsStore* store, const wchar_t* key, const std::wstring& value) {
  if (store) store->SetString(L"System", key, value.c_str());
}

// Tries each port with the rates in up to kAutoPasses rounds, until one opens or the user cancels.
int AutoSearch(CCommDevice& device, CSettingsStore* store, const OpenRequest& r) {
  const std::vector<std::wstring> ports = PortList(device, r);
  const std::vector<std::wstring> rates = r.param != L"AUTO" ? std::vector<std::wstring>{r.param}
                                                             : SplitList(device.GetBaudRates());
  if (rates.empty()) return kDrvNoDevice;
  const size_t portStart = StartIndex(ports, Remembered(store, L"autodefintf"));
  // After a folder was opened the remembered rate is "FILE"; when the list lacks it, the search
  // starts at the first rate.
  const size_t rateStart = StartIndex(rates, Remembered(store, L"autodefparam"));
  for (int pass = 0; pass < kAutoPasses; ++pass) {
    for (size_t i = 0; i < ports.size(); ++i) {
      // The index wraps round, so entries before the remembered one still get their turn: four
      // ports with start 2 are tried as 2, 3, 0, 1.
      const std::wstring& port = ports[(i + portStart) % ports.size()];
      const bool folder = IsStorageCardPath(port);
      for (size_t j = 0; j < rates.size(); ++j) {
        const std::wstring rate = folder ? L"FILE" : rates[(j + rateStart) % rates.size()];
        // For a folder the third argument is the pass number, 0 to 19, instead of a timeout; Open
        // passes -1 there for a folder named in the request.
        int rc = device.Open(port, rate, folder ? pass : r.autoTimeout, r.vario);
        if (rc == kDrvOk) {
          // The request's own values are kept here, so AUTO stays AUTO; the pair that really
          // worked goes under the autodef keys, which only steer the next search.
          Remember(store, L"defintf", r.intf);
          Remember(store, L"defparam", r.param);
          Remember(store, L"autodefintf", port);
          Remember(store, L"autodefparam", rate);
          return kDrvOk;
        }
        // Each failed attempt also asks the progress callback, so a cancel takes effect between
        // two attempts.
        if (rc == kDrvCancelled || device.Progress(0, kProgressTryFailed) == kDrvCancelled) return kDrvCancelled;
        // The rate plays no part for a folder, so one attempt per pass is enough.
        if (folder) break;
      }
    }
  }
  return kDrvNoDevice;
}

}  // namespace

int Open(CCommDevice& device, CSettingsStore* store, const char* request, int length) {
  device.GetRequest().Parse(Widen(request, length));
  OpenRequest r = ReadRequest(device.GetRequest());
  device.Close();
  device.Progress(0, kProgressOpen);
  // A folder has no rate: any given parameter gives way to FILE, which also keeps the request out
  // of the search below.
  if (r.intf != L"AUTO" && IsStorageCardPath(r.intf)) {
    r.param = L"FILE";
    r.timeout = -1;
  }
  int rc;
  if (r.intf != L"AUTO" && r.param != L"AUTO") {
    rc = device.Open(r.intf, r.param, r.timeout, r.vario);
    if (rc == kDrvOk) {
      Remember(store, L"defintf", r.intf);
      Remember(store, L"defparam", r.param);
    }
  } else {
    rc = AutoSearch(device, store, r);
  }
  DrvLog("DevOpen [%s] [%s] = %d", DrvLogNarrow(r.intf).c_str(), DrvLogNarrow(r.param).c_str(), rc);
  device.Progress(0, kProgressEnd);
  return rc;
}

}  // namespace drv
