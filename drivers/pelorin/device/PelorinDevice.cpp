/*
 * Adapts a Pelorin link to the device calls of the driver framework. The link is made on first
 * need and carries the connection, the identification and the flight list; queries for name,
 * serial number and status do not create it. The ShowAllLogs setting is loaded from the store,
 * passed to the link in Open, and also decides which times ReadFlightList reports. Flight ids are
 * positions in the link's list, so ReadFlight can turn them back into an index.
 */
#include "drivers/pelorin/device/PelorinDevice.h"

#include <cwchar>

#include "core/settings/SettingsStore.h"
#include "drivers/framework/exports/Cp1252.h"
#include "drivers/framework/flights/FlightListTable.h"
#include "drivers/framework/flights/IgcNameCounter.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/framework/port/DrvPort.h"
#include "drivers/pelorin/link/PelorinLink.h"

using namespace pelorin;

CPelorinDevice::CPelorinDevice() = default;

CPelorinDevice::~CPelorinDevice() { ReleaseLink(); }

CPelorinLink& CPelorinDevice::GetLink() {
  if (!m_link) {
    m_link = std::make_unique<CPelorinLink>();
    m_link->SetProgress(GetProgressCallback());
  }
  return *m_link;
}

// Name and serial number are empty again after this; the next GetLink makes a new link.
void CPelorinDevice::ReleaseLink() { m_link.reset(); }

// The store is kept by pointer and not owned, so it must live until the last SaveSettings. With
// null the flag keeps its value and saving does nothing.
void CPelorinDevice::LoadSettings(CSettingsStore* store) {
  m_store = store;
  if (store) m_showAllLogs = store->GetInt(L"Device", L"ShowAllLogs", 0) > 0;
}

void CPelorinDevice::SaveSettings() {
  if (m_store) m_store->SetInt(L"Device", L"ShowAllLogs", m_showAllLogs ? 1 : 0);
}

std::wstring CPelorinDevice::GetDeviceName() { return m_link ? m_link->Identification() : std::wstring(); }

std::wstring CPelorinDevice::GetSerialNumber() { return m_link ? m_link->Serial() : std::wstring(); }

int CPelorinDevice::GetCaps(int code) {
  switch (code) {
    case kCapNoted:
    case kCapWaypointsWithRoutes:
    case kCapUpperCaseNames: return 1;
    case kCapMaxWaypoints: return kWaypoints;
    case kCapMaxNameLength: return kNameSize;
    case kCapMaxRoutes: return kRoutes;
    case kCapMaxRoutePoints: return kRouteEntries;
    default: return kDrvNoCaps;
  }
}

int CPelorinDevice::Open(const std::wstring& intf, const std::wstring& rate, int, bool) {
  CPelorinLink& link = GetLink();
  // Passed on at every Open, so a setting loaded after the link was made still takes effect.
  link.SetShowAllLogs(m_showAllLogs);
  return link.Open(PortText(intf, rate));
}

int CPelorinDevice::Close() { return m_link ? m_link->Close() : 0; }

int CPelorinDevice::GetStatus() { return m_link && m_link->IsConnected() ? kDrvOk : kDrvNotConnected; }

void CPelorinDevice::SetProgress(DrvProgressCallback callback) {
  CCommDevice::SetProgress(callback);
  // Creates the link if there is none yet.
  GetLink().SetProgress(callback);
}

int CPelorinDevice::ReadFlightList(CFlightListTable& table) {
  DrvLog("Read flight list");
  CPelorinLink& link = GetLink();
  if (const int rc = link.ReadFlightList(); rc != 0) {
    DrvLog("Error reading flights from device: %d", rc);
    return rc;
  }
  CIgcNameCounter names(L'Z', link.SerialValue());
  const std::wstring pilot = Cp1252ToWide(link.Header().pilot);
  const std::wstring glider = Cp1252ToWide(link.Header().gliderType);
  const auto& flights = link.Flights();
  for (size_t i = 0; i < flights.size(); ++i) {
    const CPelorinFlight& f = flights[i];
    const double takeoff = m_showAllLogs ? f.start : f.takeoff;
    const double landing = m_showAllLogs ? f.end : f.landing;
    // Entries lacking either time are left out, but the ids still count them: with the second of
    // three skipped, the table holds 1 and 3.
    if (takeoff == 0 || landing == 0) continue;
    std::wstring file = names.MakeName(takeoff, 0, 0);
    // Replaces the extension from the last point on and keeps the generated name.
    file = file.substr(0, file.rfind(L'.')) + L".ZAN";
    table.AddFlight(std::to_wstring(i + 1), file, takeoff, landing, pilot, glider);
  }
  DrvLog("FLL copy done, returning...");
  return 0;
}

int CPelorinDevice::ReadFlight(const std::wstring& flid, CStrm& out) {
  DrvLog("Read flight %s", DrvLogNarrow(flid).c_str());
  wchar_t* end = nullptr;
  const long number = std::wcstol(flid.c_str(), &end, 10);
  // The whole text must be a number from 1 to kDirectoryEntries; "3x" and an empty id are refused.
  // The range is checked before the cast to int.
  const bool valid = !flid.empty() && end && *end == 0 && number >= 1 && number <= kDirectoryEntries;
  // A bad id is reported as such only while connected; otherwise the missing connection is the
  // error.
  const int rc = valid ? GetLink().ReadFlight(static_cast<int>(number - 1), out)
                       : GetLink().IsConnected() ? kErrFlightId : kErrNotConnected;
  if (rc != 0) {
    DrvLog("Error reading flights from device: %d", rc);
    return rc;
  }
  DrvLog("FL copy done, returning...");
  return 0;
}
