/*
 * Presents the recorder link to the host as a device, turning its byte strings into wide text and
 * its tracks into rows of the flight table. The link is made on first need and then shared by the
 * calls; status, name and serial queries only look at an existing one. Open comes before the
 * reading calls, because the link refuses them while it is not connected.
 */
#include "drivers/quorra/device/QuorraDevice.h"

#include <cwchar>

#include "core/io/Strm.h"

#include "drivers/framework/exports/Cp1252.h"
#include "drivers/framework/flights/FlightListTable.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/framework/text/TextDeviceFlight.h"
#include "drivers/quorra/link/QuorraLink.h"

using namespace quorra;

CQuorraDevice::CQuorraDevice() = default;
CQuorraDevice::~CQuorraDevice() { ReleaseLink(); }

CCommLink& CQuorraDevice::Link() {
  if (!m_link) {
    m_link = std::make_unique<CCommLink>();
    m_link->SetProgress(GetProgressCallback());
  }
  return *m_link;
}

void CQuorraDevice::ReleaseLink() {
  if (m_link) m_link->Close();
  m_link.reset();
}

std::wstring CQuorraDevice::GetDeviceName() {
  if (!m_link || !m_link->IsConnected()) return L"";
  return Cp1252ToWide("NT Easy Flight Recorder  HW:" + m_link->Hardware() + ", SW:" + m_link->Software());
}

std::wstring CQuorraDevice::GetSerialNumber() { return m_link ? Cp1252ToWide(m_link->Serial()) : std::wstring(); }

// The port text is built from both settings: "COM3" and "57600bps" give "COM3:57600,N,8,1,--X".
// wcstol stops at the first non-digit, which drops the "bps"; a colon already in the port name is
// not doubled.
int CQuorraDevice::Open(const std::wstring& intf, const std::wstring& rate, int, bool) {
  std::wstring port = intf;
  if (port.find(L':') == std::wstring::npos) port += L':';
  return Link().Open(port + std::to_wstring(std::wcstol(rate.c_str(), nullptr, 10)) + L",N,8,1,--X");
}

int CQuorraDevice::Close() { return m_link ? m_link->Close() : 0; }

int CQuorraDevice::GetStatus() { return m_link && m_link->IsConnected() ? kDrvOk : kDrvNotConnected; }

void CQuorraDevice::SetProgress(DrvProgressCallback callback) {
  CCommDevice::SetProgress(callback);
  Link().SetProgress(callback);
}

int CQuorraDevice::ReadFlightList(CFlightListTable& table) {
  DrvLog("Read flight list");
  const int rc = Link().ReadTrackList();
  if (rc != 0) {
    DrvLog("Error reading flights from device: %d", rc);
    return rc;
  }
  // m_link can be used directly here, since Link() above has made it.
  for (const auto& t : m_link->Tracks())
    table.AddFlight(Cp1252ToWide(t->number), t->file, t->startTime, t->endTime, Cp1252ToWide(t->pilot),
                    Cp1252ToWide(t->glider));
  DrvLog("FLL copy done, returning...");
  return 0;
}

int CQuorraDevice::ReadFlight(const std::wstring& flid, CStrm& out) {
  return ReadTextDeviceFlight(flid, out, [this](int record, CStrm& stream) { return Link().ReadTrack(record, stream); });
}
