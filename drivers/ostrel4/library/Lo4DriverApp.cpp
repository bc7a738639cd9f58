/*
 * Sets the driver object up and takes it down, and answers the host's questions about the driver's
 * name, rates, ports, abilities and link status. InitInstance opens the log and the settings
 * store; until then Setting returns the defaults passed to it. The text answers all leave through
 * PutAnswer, which also serves the data transfers. DevClose gives up the port and the flight list,
 * and ExitInstance runs it once the worker has ended.
 */
#include "drivers/ostrel4/library/Lo4DriverApp.h"

#include <algorithm>
#include <cstring>

#include "core/settings/DllCfgStore.h"
#include "core/thread/CrashReport.h"
#include "core/xml/XmlErrorReport.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/ostrel4/text/Lo4Text.h"
#include "drivers/ostrel4/waypoints/Lo4WaypointImage.h"

namespace lo4 {

namespace {

constexpr wchar_t kSection[] = L"System";
constexpr char kDescription[] = "LX4000,LX500,LX5000,LX400 (LO4 logger)";
constexpr int kRates[] = {38400, 19200, 9600, 4800, 2400};

// The host owns the screen: the settings file's errors and a crash report go to the log.
void LogXmlError(const wchar_t* text) { DrvLogWrite(text ? text : L""); }
void LogCrashReport(const std::wstring& text, bool) { DrvLogWrite(text); }

struct CCap {
  int code, answer;
};
constexpr CCap kCaps[] = {{2000, 1}, {3000, 1}, {3001, 1}, {3002, 600}, {3003, 8}, {3004, 100}, {3005, 10}, {3006, 1}};

}  // namespace

// With the text "abc" a buffer of 4 is filled and the result is 0. A buffer of 3 receives "ab" and
// its closing zero, *needed is 4 and the result is tooSmall. A null buffer is a pure question for
// the size.
int PutAnswer(const std::string& text, char* buf, int size, int* needed, int tooSmall) {
  const int length = static_cast<int>(text.size());
  if (needed) *needed = length + 1;
  if (!buf || size <= 0) return tooSmall;
  std::memcpy(buf, text.c_str(), static_cast<size_t>(std::min(size, length + 1)));
  buf[size - 1] = 0;
  return length < size ? 0 : tooSmall;
}

CLo4DriverApp::CLo4DriverApp(std::wstring moduleFile)
    : m_moduleFile(std::move(moduleFile)), m_flightMemory(kFlightMemorySize, 0), m_waypointImage(kWaypointImageSize, 0) {
  m_ports.Add(L"COMx");
}

CLo4DriverApp::~CLo4DriverApp() { ExitInstance(); }

bool CLo4DriverApp::InitInstance() {
  if (m_running) return true;
  DrvLogOpen(L"\\TMP\\OSTREL4.LOG");
  // The sink and the host are set before the store opens, so that errors met while opening the
  // settings file can already reach the log.
  SetXmlErrorSink(LogXmlError);
  SetCrashReportNotifier(LogCrashReport);
  SetSettingsAppHost(this);
  m_store = std::make_unique<CDllCfgStore>();
  if (!m_store->Open(L"Skarvel\\CommDll")) DrvLog("DLLCFG.XML could not be opened; defaults apply");
  m_running = true;
  return true;
}

// The worker is joined before the port closes, so no sync can run on a closed port. The running
// flag makes a second call, such as the destructor's after an explicit exit, do nothing.
int CLo4DriverApp::ExitInstance() {
  if (!m_running) return 0;
  m_running = false;
  m_link.StopWorker();
  DevClose();
  m_store->Close();
  SetSettingsAppHost(nullptr);
  return 0;
}

std::wstring CLo4DriverApp::Setting(const wchar_t* key, const wchar_t* def) {
  return m_store ? m_store->GetString(kSection, key, def) : def;
}

void CLo4DriverApp::StoreSetting(const wchar_t* key, const std::wstring& value) {
  if (m_store) m_store->SetString(kSection, key, value.c_str());
}

int CLo4DriverApp::Version(char* buf, int size, int* needed) {
  DrvLog("Version ENTRY, len = %d", size);
  std::string text = std::string("desc=") + kDescription + "\r\nparam=AUTO";
  for (int rate : kRates) text += "," + std::to_string(rate) + "bps";
  text += "\r\nintf=AUTO";
  for (int i = 0; i < m_ports.GetSize(); ++i) text += "," + WideToAnsi(m_ports.GetAt(i));
  // DevOpen stores these two values after a successful open, so the host is offered the last
  // working choice as its default.
  text += "\r\ndefintf=" + WideToAnsi(Setting(L"OSTREL4_defintf", L"AUTO"));
  text += "\r\ndefparam=" + WideToAnsi(Setting(L"OSTREL4_defparam", L"19200bps"));
  const int rc = PutAnswer(text, buf, size, needed, kAnswerTooSmall);
  if (rc == 0) DrvLog("Version EXIT, ver = [%s], len = %d", text.c_str(), size);
  else DrvLog("Version EXIT, ERROR_NOTENOUGH_SPACE, len = %d, needed = %d", size, int(text.size()) + 1);
  return rc;
}

int CLo4DriverApp::DevGetCaps(int code) {
  DrvLog("DevGetCaps, iCap = %d", code);
  for (const CCap& cap : kCaps)
    if (cap.code == code) return cap.answer;
  // A code that the table lacks is answered with -1.
  return -1;
}

int CLo4DriverApp::DevGetStringCaps(char* buf, int size, int* needed) {
  DrvLog("DevGetStringCaps ENTRY, len = %d", size);
  const std::string text =
      "allch=ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_ \r\nwpoutfmt=name,lat,lon,elev,style,rwdir,freq\r\n";
  const int rc = PutAnswer(text, buf, size, needed, kAnswerTooSmall);
  if (rc == 0) DrvLog("DevGetStringCaps EXIT, ver = [%s], len = %d", text.c_str(), size);
  else DrvLog("DevGetStringCaps EXIT, ERROR_NOTENOUGH_SPACE, len = %d, needed = %d", size, int(text.size()) + 1);
  return rc;
}

int CLo4DriverApp::DevStatus() {
  const int status = m_link.GetStatus();
  DrvLog("DevStatus: status = %d", status);
  return status;
}

int CLo4DriverApp::DevClose() {
  DrvLog("DevClose ENTRY");
  // First of the steps: it waits for a sync in progress to end, so the port is not closed under
  // the worker. The thread itself stays alive and idles.
  m_link.KeepAwakeOff();
  m_flightList.RemoveAll();
  m_link.PortClose();
  DrvLog("DevClose EXIT");
  return 0;
}

void CLo4DriverApp::ResetStaleList() {
  // The worker only raises the stale mark. The list is emptied here, on the caller's thread, and
  // so needs no lock.
  if (m_link.TakeListStale()) m_flightList.RemoveAll();
}

}  // namespace lo4
