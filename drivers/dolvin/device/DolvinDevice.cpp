/*
 * Translates the driver framework's calls into calls on one CDolvinLink and copies the results
 * into the framework's types. The link is made on first use by GetLink and dropped by ReleaseLink.
 * Flight ids are positions in the link's trace list, handed out by ReadFlightList and parsed again
 * by ReadFlight. Declarations pass through the link's point slots and pilot texts, which are
 * filled here before they are sent.
 */
#include "drivers/dolvin/device/DolvinDevice.h"

#include <cwchar>
#include <cwctype>

#include "core/settings/SettingsStore.h"
#include "drivers/dolvin/link/DolvinLink.h"
#include "drivers/ew/EwIgcWriter.h"
#include "drivers/framework/data/DrvData.h"
#include "drivers/framework/flights/FlightListTable.h"
#include "drivers/framework/flights/IgcNameCounter.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/framework/port/DrvPort.h"

CDolvinDevice::CDolvinDevice() = default;

// Defined here because the header only declares CDolvinLink, and unique_ptr needs the complete
// type to delete it.
CDolvinDevice::~CDolvinDevice() { ReleaseLink(); }

// A new link gets the current progress callback, so one set before the link existed is not lost.
CDolvinLink& CDolvinDevice::GetLink() {
  if (!m_link) {
    m_link = std::make_unique<CDolvinLink>();
    m_link->SetProgress(GetProgressCallback());
  }
  return *m_link;
}

void CDolvinDevice::ReleaseLink() { m_link.reset(); }

void CDolvinDevice::LoadSettings(CSettingsStore* store) {
  // The store is not owned and is used again by SaveSettings, so it has to stay alive until then.
  m_store = store;
  if (store) m_setClock = store->GetInt(L"Device", L"SetRTC", 0);
}

void CDolvinDevice::SaveSettings() {
  if (m_store) m_store->SetInt(L"Device", L"SetRTC", m_setClock);
}

// Asking for the serial number does not create a link; without one the text is empty.
std::wstring CDolvinDevice::GetSerialNumber() { return m_link ? m_link->DeviceText() : std::wstring(); }

int CDolvinDevice::Open(const std::wstring& intf, const std::wstring& rate, int, bool) {
  const std::wstring port = PortText(intf, rate);
  // The clock mode is handed over at this point, so a setting loaded later takes effect at the
  // next Open.
  GetLink().SetClockMode(m_setClock);
  return GetLink().Open(port);
}

int CDolvinDevice::Close() { return m_link ? m_link->Close() : 0; }

int CDolvinDevice::GetStatus() { return m_link && m_link->IsOpen() ? kDrvOk : kDrvNotConnected; }

void CDolvinDevice::SetProgress(DrvProgressCallback callback) {
  CCommDevice::SetProgress(callback);
  GetLink().SetProgress(callback);
}

int CDolvinDevice::DeleteAllFlights() { return GetLink().DeleteAll(); }

int CDolvinDevice::ShutDown() { return GetLink().SwitchOff(); }

int CDolvinDevice::ReadFlightList(CFlightListTable& table) {
  CDolvinLink& link = GetLink();
  if (const int rc = link.ReadTraceList(); rc != 0) {
    DrvLog("Error reading flights from device: %d", rc);
    return rc;
  }
  CIgcNameCounter names(L'E', EwSerialNumber(link.DeviceText()));
  const auto& traces = link.Traces();
  for (size_t i = 0; i < traces.size(); ++i)
    table.AddFlight(std::to_wstring(i), names.MakeName(traces[i].start, 0, 0), traces[i].start, traces[i].end, L"",
                    L"");
  DrvLog("FLL copy done, returning...");
  return 0;
}

int CDolvinDevice::ReadFlight(const std::wstring& flid, CStrm& out) {
  CDolvinLink& link = GetLink();
  wchar_t* end = nullptr;
  const long index = std::wcstol(flid.c_str(), &end, 10);
  // The whole id must be a number from 0 to 255. "12a" stops at the letter and gives -1001 without
  // a call to the link.
  const bool number = !flid.empty() && end && *end == 0 && index >= 0 && index < 256;
  const int rc = number ? link.ReadTrace(static_cast<int>(index)) : -1001;
  if (rc != 0) {
    DrvLog("Error reading flights from device: %d", rc);
    return rc;
  }
  CEwIgcStyle style;
  style.dRecorder = true;
  WriteEwIgc(link.Record(), link.DeviceText(), style, out);
  DrvLog("FL copy done, returning...");
  return 0;
}

int CDolvinDevice::ReadDecl(CDrvDeclaration& declaration) {
  CDolvinLink& link = GetLink();
  if (const int rc = link.ReadDeclaration(); rc != 0) {
    DrvLog("Error reading declaration from device: %d", rc);
    return rc;
  }
  // The recorder keeps no take-off or landing: both stay empty around the task.
  declaration = CDrvDeclaration();
  declaration.points.emplace_back();
  for (const CEwPoint& slot : link.m_points) {
    // A slot without a latitude is unused and skipped, so the points close up. An empty
    // declaration gives just the two empty end points.
    if (slot.latitude == kEwNone) continue;
    CDrvTaskPoint point;
    point.name = slot.name;
    point.latitude = slot.latitude;
    point.longitude = slot.longitude == kEwNone ? 0 : slot.longitude;
    declaration.points.push_back(point);
  }
  declaration.points.emplace_back();
  declaration.pilot = link.m_pilotTexts[0];
  declaration.gliderType = link.m_pilotTexts[1];
  declaration.gliderId = link.m_pilotTexts[2];
  DrvLog("DECL copy done, returning...");
  return 0;
}

int CDolvinDevice::WriteDecl(const CDrvDeclaration& declaration) {
  CDolvinLink& link = GetLink();
  // The write sends all six pilot texts but only the first three are set here, so the others must
  // hold what the recorder has. WriteDeclaration clears the read flag, so each later write reads
  // again first.
  int rc = link.DeclarationRead() ? 0 : link.ReadDeclaration();
  if (rc == 0) {
    for (CEwPoint& slot : link.m_points) slot = CEwPoint();
    // The task between the declaration's take-off and landing.
    const auto& all = declaration.points;
    // Drops the first and last points, so five leave three; two or fewer leave none.
    const std::vector<CDrvTaskPoint> points(all.size() > 2 ? all.begin() + 1 : all.end(),
                                            all.size() > 2 ? all.end() - 1 : all.end());
    const size_t n = points.size();
    auto put = [&](int slot, const CDrvTaskPoint& p) {
      std::wstring name = p.name;
      for (wchar_t& c : name) c = static_cast<wchar_t>(std::towupper(c));
      link.m_points[slot] = {name, p.latitude, p.longitude};
    };
    const size_t inner = n > 0 ? std::min<size_t>(6, n - 1) : 0;
    for (size_t i = 0; i < inner; ++i) put(static_cast<int>(i), points[i]);
    // The last point goes to slot 5. Four points fill slots 0, 1, 2 and 5, and ReadDecl skips the
    // gap. Of eight points the first five and the last are kept, because this overwrites the
    // sixth.
    if (n > 1) put(5, points.back());
    link.m_pilotTexts[0] = declaration.pilot;
    link.m_pilotTexts[1] = declaration.gliderType;
    link.m_pilotTexts[2] = declaration.gliderId;
    rc = link.WriteDeclaration();
  }
  if (rc == 0) DrvLog("DECL write done, returning...");
  else DrvLog("Error writing declaration to device: %d", rc);
  return rc;
}
