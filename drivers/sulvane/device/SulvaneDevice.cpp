/*
 * Offers the instrument's link to the host as a device. ReadFlightList makes the link receive a
 * flight and enters it in the table; ReadFlight later copies that flight out of the same link, so
 * the list has to be read first and the link kept in between. GetLink makes the link when it is
 * first needed, while GetStatus and GetSerialNumber do without one.
 */
#include "drivers/sulvane/device/SulvaneDevice.h"

#include "drivers/framework/exports/Cp1252.h"
#include "drivers/framework/flights/FlightListTable.h"
#include "drivers/framework/flights/FlightOutcome.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/framework/port/DrvPort.h"
#include "drivers/framework/text/TextDeviceFlight.h"
#include "drivers/sulvane/link/SulvaneLink.h"

using namespace sulvane;

CSulvaneDevice::CSulvaneDevice() = default;

CSulvaneDevice::~CSulvaneDevice() { ReleaseLink(); }

CSulvaneLink& CSulvaneDevice::GetLink() {
  if (!m_link) {
    m_link = std::make_unique<CSulvaneLink>();
    // A callback set before the link existed is passed on here; SetProgress covers later changes.
    m_link->SetProgress(GetProgressCallback());
  }
  return *m_link;
}

// The received flight goes with the link.
void CSulvaneDevice::ReleaseLink() { m_link.reset(); }

std::wstring CSulvaneDevice::GetSerialNumber() { return m_link ? Cp1252ToWide(m_link->Serial()) : std::wstring(); }

int CSulvaneDevice::GetCaps(int code) {
  switch (code) {
    case kCapDeleteAllFlights:
    case kCapSecureFlights:
    case kCapNoted:
    case kCapWaypointsWithRoutes: return 0;
    case kCapMaxWaypoints: return 229;
    case kCapMaxNameLength: return static_cast<int>(kNameSize);
    case kCapMaxRoutes: return 1;
    case kCapMaxRoutePoints: return kMostRoutePoints;
    case kCapUpperCaseNames: return 1;
    // Codes not listed get kDrvNoCaps, which is a different answer from the 0 of those listed
    // above.
    default: return kDrvNoCaps;
  }
}

int CSulvaneDevice::Open(const std::wstring& intf, const std::wstring& rate, int, bool) {
  return GetLink().Open(PortText(intf, rate) + L",N,8,1,---");
}

int CSulvaneDevice::Close() { return GetLink().Close(); }

int CSulvaneDevice::GetStatus() { return m_link && m_link->IsConnected() ? kDrvOk : kDrvNotConnected; }

void CSulvaneDevice::SetProgress(DrvProgressCallback callback) {
  CCommDevice::SetProgress(callback);
  GetLink().SetProgress(callback);
}

int CSulvaneDevice::ReadFlightList(CFlightListTable& table) {
  DrvLog("Read flight list");
  CSulvaneLink& link = GetLink();
  if (const int rc = link.ReceiveFlight(); rc != 0) {
    DrvLog("Error reading flights from device: %d", rc);
    return rc;
  }
  for (const auto& f : link.Flights())
    table.AddFlight(Cp1252ToWide(f->flid), Cp1252ToWide(f->file), f->takeoff, f->landing, Cp1252ToWide(f->pilot),
                    L"");
  DrvLog("FLL copy done, returning...");
  return 0;
}

int CSulvaneDevice::ReadFlight(const std::wstring& flid, CStrm& out) {
  CSulvaneLink& link = GetLink();
  // The record number is ignored, because the link copies the flight it holds.
  const int rc = ReadTextDeviceFlight(flid, out, [&link](int, CStrm& stream) { return link.CopyFlight(stream); });
  // A copy error comes before the cut-off notice, and the test for an empty list protects front()
  // below. For a flight cut off, out already holds the copied text; the user is told and the
  // result is kDrvFlightCutOff instead of 0.
  if (rc != 0 || link.CutOff().empty() || link.Flights().empty()) return rc;
  TellFlightCutOff(Cp1252ToWide(link.Flights().front()->file), link.CutOff());
  return kDrvFlightCutOff;
}
