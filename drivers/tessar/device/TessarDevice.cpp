/*
 * Connects the host's device calls to a link object whose thread talks to the receiver. The link
 * is made on first use by GetLink and dropped by ReleaseLink, after which the next call that needs
 * it makes a fresh one. Open turns the host's interface and rate, together with the stored
 * preferences, into settings for the thread, so LoadSettings has to run before it for stored
 * values to count.
 */
#include "drivers/tessar/device/TessarDevice.h"

#include <cwchar>
#include <cwctype>

#include "core/settings/SettingsStore.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/tessar/link/TessarLink.h"
#include "drivers/framework/port/DrvPort.h"

using namespace tessar;

CTessarDevice::CTessarDevice() = default;

CTessarDevice::~CTessarDevice() { ReleaseLink(); }

CTessarLink& CTessarDevice::GetLink() {
  if (!m_link) {
    m_link = std::make_unique<CTessarLink>();
    // A link made after SetProgress was called still has to report to the host, so it gets the
    // callback here.
    m_link->Thread()->SetProgress(GetProgressCallback());
  }
  return *m_link;
}

void CTessarDevice::ReleaseLink() {
  // A repeated call finds no link and returns, so the destructor may follow an explicit release.
  if (!m_link) return;
  m_link->Release();
  m_link.reset();
}

std::wstring CTessarDevice::GetBaudRates() {
  std::wstring text;
  // Walks kRates from its last index, 5, to 0, so the text rises from 9600bps to 115200bps. The
  // start index must follow the table's size.
  for (int i = 5; i >= 0; --i) text += (text.empty() ? L"" : L",") + std::to_wstring(kRates[i]) + L"bps";
  return text;
}

std::wstring CTessarDevice::GetDeviceName() { return GetLink().Thread()->ProductDescription(); }
std::wstring CTessarDevice::GetSerialNumber() { return GetLink().Thread()->UnitIdText(); }

int CTessarDevice::GetCaps(int code) {
  switch (code) {
    case kCapDeleteAllFlights:
    case kCapNoted:
    case kCapWaypointsWithRoutes: return 0;
    case kCapUpperCaseNames: return 1;
    default: return kDrvNoCaps;
  }
}

int CTessarDevice::Open(const std::wstring& intf, const std::wstring& rate, int, bool) {
  // Another receiver may be on the line now, so tracks read over the previous connection no longer
  // count.
  m_tracksRead = false;
  std::wstring param = GetRequest().Get(L"param", L"AUTO");
  for (wchar_t& c : param) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  const bool autoRate = param == L"AUTO";
  CTesDevThread::Settings settings;
  if (intf.find(L"USB") != std::wstring::npos) {
    settings.port = L"USB";
  } else {
    settings.port = PortText(intf, rate);
  }
  settings.usbBufSize = m_settings.usbBufSize;
  settings.autoRate = autoRate;
  settings.showNames = m_settings.showWaypointNames;
  settings.splitMode = m_settings.trackSplit;
  settings.splitSecs = m_settings.trackSplitSecs;
  // COMMaxSpeed applies only with an automatic rate; otherwise the limit is 115200, the top entry
  // of kRates.
  settings.highestRate = autoRate ? m_settings.comMaxSpeed : 115200;
  return GetLink().Open(settings);
}

int CTessarDevice::Close() { return m_link ? m_link->Close() : 0; }

int CTessarDevice::ShutDown() { return GetLink().ShutDown(); }

// Asks nothing of the receiver: an empty product text in the thread counts as not connected.
int CTessarDevice::GetStatus() { return GetDeviceName().empty() ? kDrvNotConnected : kDrvOk; }

void CTessarDevice::SetProgress(DrvProgressCallback callback) {
  CCommDevice::SetProgress(callback);
  GetLink().Thread()->SetProgress(callback);
}

void CTessarDevice::LoadSettings(CSettingsStore* store) {
  // The pointer is kept for SaveSettings and not owned, so the store must outlive that call. A
  // null store is kept too and makes SaveSettings do nothing.
  m_store = store;
  if (!store) return;
  Settings& s = m_settings;
  s.usbBufSize = store->GetInt(L"Device", L"USBBufSize", s.usbBufSize);
  s.showWaypointNames = store->GetInt(L"Device", L"ShowWaypointNames", s.showWaypointNames) != 0;
  store->DeleteEntry(L"Device", L"MaxCOMSPeed");
  s.comMaxSpeed = store->GetInt(L"Device", L"COMMaxSpeed", s.comMaxSpeed);
  s.showUploadedTracks = store->GetInt(L"Tracks", L"ShowUploadedTracks", s.showUploadedTracks) != 0;
  s.trackSplit = store->GetInt(L"Tracks", L"TessarTrackSplit", s.trackSplit);
  s.trackSplitSecs = store->GetInt(L"Tracks", L"TrackSplitSecs", s.trackSplitSecs);
}

void CTessarDevice::SaveSettings() {
  if (!m_store) return;
  const Settings& s = m_settings;
  m_store->SetInt(L"Device", L"ShowWaypointNames", s.showWaypointNames ? 1 : 0);
  m_store->SetInt(L"Device", L"COMMaxSpeed", s.comMaxSpeed);
  m_store->SetInt(L"Tracks", L"ShowUploadedTracks", s.showUploadedTracks ? 1 : 0);
  m_store->SetInt(L"Tracks", L"TessarTrackSplit", s.trackSplit);
  m_store->SetInt(L"Tracks", L"TrackSplitSecs", s.trackSplitSecs);
}
