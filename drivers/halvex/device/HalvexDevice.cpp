/*
 * Answers the host's calls for one instrument by passing them to a CHalvexLink, made on first use
 * and kept until ReleaseLink. The flights the link has read are copied into the host's table under
 * generated names, and a single flight is fetched by the number at the start of its key. Status,
 * serial number and Close do not create a link.
 */
#include "drivers/halvex/device/HalvexDevice.h"

#include <cstdlib>

#include "drivers/framework/exports/Cp1252.h"
#include "drivers/framework/flights/FlightListTable.h"
#include "drivers/framework/flights/IgcNameCounter.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/framework/port/DrvPort.h"
#include "drivers/framework/text/TextDeviceFlight.h"
#include "drivers/halvex/link/HalvexLink.h"

using namespace halvex;

CHalvexDevice::CHalvexDevice() = default;

CHalvexDevice::~CHalvexDevice() { ReleaseLink(); }

CHalvexLink& CHalvexDevice::GetLink() {
  if (!m_link) {
    m_link = std::make_unique<CHalvexLink>();
    // A link made anew after ReleaseLink gets the host's callback without another SetProgress.
    m_link->SetProgress(GetProgressCallback());
  }
  return *m_link;
}

void CHalvexDevice::ReleaseLink() { m_link.reset(); }

std::wstring CHalvexDevice::GetSerialNumber() { return m_link ? Cp1252ToWide(m_link->Serial()) : std::wstring(); }

int CHalvexDevice::GetCaps(int code) {
  switch (code) {
    case kCapDeleteAllFlights:
    case kCapUpperCaseNames: return 0;
    case kCapNoted:
    case kCapWaypointsWithRoutes: return 1;
    case kCapMaxWaypoints: return 200;
    case kCapMaxNameLength: return static_cast<int>(kNameWidth);
    case kCapMaxRoutes: return 20;
    case kCapMaxRoutePoints: return 30;
    default: return kDrvNoCaps;
  }
}

int CHalvexDevice::Open(const std::wstring& intf, const std::wstring& rate, int, bool) {
  // Only port and rate come from the host; the frame is fixed at no parity, 8 data bits and 1 stop
  // bit.
  return GetLink().Open(PortText(intf, rate) + L",N,8,1,---");
}

int CHalvexDevice::Close() { return m_link ? m_link->Close() : 0; }

int CHalvexDevice::GetStatus() { return m_link && m_link->IsConnected() ? kDrvOk : kDrvNotConnected; }

void CHalvexDevice::SetProgress(DrvProgressCallback callback) {
  CCommDevice::SetProgress(callback);
  GetLink().SetProgress(callback);
}

int CHalvexDevice::ReadFlightList(CFlightListTable& table) {
  DrvLog("Read flight list");
  CHalvexLink& link = GetLink();
  if (const int rc = link.ReadFlightList(); rc != 0) {
    DrvLog("Error reading flights from device: %d", rc);
    return rc;
  }
  // A serial without leading digits gives 0, and the cast keeps the low 16 bits: 70000 becomes
  // 4464.
  CIgcNameCounter names(L'X', static_cast<uint16_t>(std::atoi(link.Serial().c_str())));
  const std::wstring pilot = Cp1252ToWide(link.Pilot());
  // The link keeps its flights sorted by take-off, so the name counter meets them in time order.
  for (const auto& f : link.Flights()) {
    const double takeoff = f->Takeoff();
    table.AddFlight(Cp1252ToWide(f->number), names.MakeName(takeoff, 0, 0), takeoff, f->Landing(), pilot, L"");
  }
  DrvLog("FLL copy done, returning...");
  return 0;
}

int CHalvexDevice::ReadFlight(const std::wstring& flid, CStrm& out) {
  CHalvexLink& link = GetLink();
  return ReadTextDeviceFlight(flid, out, [&link](int track, CStrm& stream) { return link.ReadFlight(track, stream); });
}
