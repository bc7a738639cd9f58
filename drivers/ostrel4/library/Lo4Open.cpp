// DevOpen: a direct open of the named port and rate, or the automatic search
// over ports and rates.
#include <cwctype>

#include "core/lists/KeyValueList.h"
#include "core/text/NumberText.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/ostrel4/library/Lo4DriverApp.h"
#include "drivers/ostrel4/text/Lo4Text.h"

namespace lo4 {

namespace {

// With four ports that all open but stay silent and five rates, one pass is 20 tries of 1.5 s, or
// 30 s; all 20 passes then take about ten minutes unless the user cancels.
constexpr int kSearchPasses = 20;
constexpr int kSearchSyncMs = 1500;

std::wstring Upper(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  return text;
}

// Reads "19200bps" and "19200" alike as 19200; a text without leading digits gives 0.
int LeadingNumber(const std::wstring& text) { return static_cast<int>(std::wcstol(text.c_str(), nullptr, 10)); }

// The last entry equal to the remembered one, else the first.
size_t FirstTry(const std::vector<std::wstring>& list, const std::wstring& remembered) {
  size_t first = 0;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == remembered) first = i;
  return first;
}

std::vector<std::wstring> SplitList(const std::wstring& text) {
  CStrList list;
  list.SetDelimitedText(text, false);
  std::vector<std::wstring> out;
  for (int i = 0; i < list.GetSize(); ++i)
    if (!list.GetAt(i).empty()) out.push_back(list.GetAt(i));
  return out;
}

}  // namespace

void CLo4DriverApp::StartWorker() {
  // The thread may still be running from an earlier open, in which case it is reused. DevClose has
  // left the syncs switched off, so they are switched on last: a status found by the worker cannot
  // be overwritten by the 0 set here.
  m_link.StartWorker();
  m_link.SetStatus(0);
  m_link.KeepAwakeOn();
}

int CLo4DriverApp::DevOpen(const char* request, int length) {
  const std::wstring text = request && length > 0 ? AnsiToWide(std::string_view(request, size_t(length))) : L"";
  DrvLog("DevOpen ENTRY, data = %s, len = %d", DrvLogNarrow(text).c_str(), length);
  CKeyValueList pairs;
  pairs.Parse(text);
  const std::wstring intf = Upper(pairs.Get(L"intf", L"AUTO"));
  const std::wstring param = Upper(pairs.Get(L"param", L"AUTO"));
  bool error = false;
  const std::wstring timeoutText = pairs.Get(L"timeout", L"5000");
  int timeout = ParseIntPlain(timeoutText, 5000, &error);
  // A missing, empty or unreadable timeout means 5 s. It serves the direct open only; the search
  // has its own shorter limit.
  if (error || timeoutText.empty()) timeout = 5000;
  // Stops the worker's syncs before the port is opened anew, and drops the flight list, which may
  // belong to another logger.
  DevClose();
  m_link.Progress(0, 1000);
  const int rc = intf == L"AUTO" || param == L"AUTO" ? AutoSearch(pairs, intf, param) : OpenDirect(intf, param, timeout);
  m_link.Progress(0, 1);
  DrvLog("DevOpen EXIT, res = %d", rc);
  return rc;
}

int CLo4DriverApp::OpenDirect(const std::wstring& intf, const std::wstring& param, int timeout) {
  const int opened = m_link.PortOpen(intf, LeadingNumber(param));
  if (opened != 0) return opened;
  const int rc = m_link.KeepAwake(timeout, true);
  DrvLog("  KeepAwake = %d", rc);
  if (rc != 0) return rc;
  // Stored only after the logger has answered, so a failed open leaves the earlier defaults in
  // place.
  StoreSetting(L"OSTREL4_defintf", intf);
  StoreSetting(L"OSTREL4_defparam", param);
  StartWorker();
  return 0;
}

int CLo4DriverApp::AutoSearch(const CKeyValueList& request, const std::wstring& intf, const std::wstring& param) {
  std::vector<std::wstring> ports;
  if (intf != L"AUTO") {
    ports.push_back(intf);
  } else {
    for (int i = 0; i < m_ports.GetSize(); ++i) {
      const std::wstring& entry = m_ports.GetAt(i);
      // The entry "COMx" is no real port: the request's autointf list takes its place, while other
      // entries are tried as they are.
      if (entry.find(L"COMx") == std::wstring::npos) {
        ports.push_back(entry);
        continue;
      }
      for (const std::wstring& port : SplitList(request.Get(L"autointf", L""))) ports.push_back(port);
    }
    if (ports.empty()) ports = {L"COM1:", L"COM2:", L"COM3:", L"COM4:"};
  }
  std::vector<std::wstring> rates;
  if (param != L"AUTO") rates.push_back(param);
  else rates = {L"38400", L"19200", L"9600", L"4800", L"2400"};
  const size_t firstPort = FirstTry(ports, Setting(L"OSTREL4_AUTO_defintf", L""));
  const size_t firstRate = FirstTry(rates, Setting(L"OSTREL4_AUTO_defparam", L""));
  for (int pass = 0; pass < kSearchPasses; ++pass) {
    for (size_t p = 0; p < ports.size(); ++p) {
      // The search starts at the remembered port and wraps round: with index 2 of four the order
      // is 2, 3, 0, 1. The rates turn the same way, so the last successful pair is tried first.
      const std::wstring& port = ports[(firstPort + p) % ports.size()];
      for (size_t r = 0; r < rates.size(); ++r) {
        const std::wstring& rate = rates[(firstRate + r) % rates.size()];
        if (m_link.PortOpen(port, LeadingNumber(rate)) != 0) continue;
        const int rc = m_link.KeepAwake(kSearchSyncMs, true);
        // Only a cancel ends the search; any other failure moves on to the next rate.
        if (rc == kCancelled) return kCancelled;
        if (rc != 0) continue;
        // The first two keep the request's own words, which may be AUTO, for the defaults shown by
        // Version. The other two keep the pair that answered, as the starting point of the next
        // search.
        StoreSetting(L"OSTREL4_defintf", intf);
        StoreSetting(L"OSTREL4_defparam", param);
        StoreSetting(L"OSTREL4_AUTO_defintf", port);
        StoreSetting(L"OSTREL4_AUTO_defparam", rate);
        StartWorker();
        return 0;
      }
    }
  }
  return kNoDevice;
}

}  // namespace lo4
