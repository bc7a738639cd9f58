/*
 * Adapts the framework's device calls to one CKestraLink, which does the talking. GetLink makes
 * the link on first use and hands it the progress callback; opening, reading and writing go
 * through it. Name, serial, status and Close only look at a link that already exists, so they
 * create none. ReleaseLink disconnects and drops the link, and the next use makes a new one.
 */
#include "drivers/kestra/device/KestraDevice.h"

#include <cwchar>
#include <cwctype>

#include "drivers/framework/data/DrvData.h"
#include "drivers/framework/exports/Cp1252.h"
#include "drivers/framework/files/DeviceFileName.h"
#include "drivers/framework/flights/FlightListTable.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/framework/text/TextDeviceFlight.h"
#include "drivers/kestra/link/KestraLink.h"

// Constructor and destructor are defined here because the header only declares CKestraLink, and
// unique_ptr needs the full type to delete it.
CKestraDevice::CKestraDevice() = default;

CKestraDevice::~CKestraDevice() { ReleaseLink(); }

CKestraLink& CKestraDevice::GetLink() {
  if (!m_link) {
    m_link = std::make_unique<CKestraLink>();
    m_link->SetProgress(GetProgressCallback());
  }
  return *m_link;
}

void CKestraDevice::ReleaseLink() {
  if (m_link) m_link->Disconnect();
  m_link.reset();
}

std::wstring CKestraDevice::GetBaudRates() {
  // From 19200 round to 9600, then the card.
  std::wstring rates;
  const size_t count = std::size(kestra::kRates);
  // Starting at index 2 and wrapping round lists each table entry once. Every entry ends in a
  // comma, so FILE can follow directly.
  for (size_t i = 0; i < count; ++i)
    rates += std::to_wstring(kestra::kRates[(i + 2) % count]) + L"bps,";
  return rates + L"FILE";
}

std::wstring CKestraDevice::GetDeviceName() {
  const std::string hw = m_link ? m_link->HwVersion() : std::string();
  const std::string sw = m_link ? m_link->SwVersion() : std::string();
  return L"Kestra HW:" + Cp1252ToWide(hw) + L", SW:" + Cp1252ToWide(sw);
}

std::wstring CKestraDevice::GetSerialNumber() { return m_link ? Cp1252ToWide(m_link->Serial()) : std::wstring(); }

int CKestraDevice::Open(const std::wstring& intf, const std::wstring& rate, int timeoutMs, bool vario) {
  std::wstring upper = rate;
  for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(c));
  // A card path goes only with the rate FILE, in upper or lower case, and is passed on without
  // line settings.
  if (IsStorageCardPath(intf)) return upper == L"FILE" ? GetLink().Open(intf, timeoutMs, vario) : kestra::kErrParameter;
  // wcstol stops at the first letter, so "19200bps" from the rate list gives 19200; a text without
  // leading digits gives 0 and is refused.
  const long baud = std::wcstol(rate.c_str(), nullptr, 10);
  if (baud < 1 || baud > 10000000) return kestra::kErrParameter;
  std::wstring port = intf;
  if (port.find(L':') == std::wstring::npos) port += L':';
  // "COM3" at 19200 becomes "COM3:19200,N,8,1,---".
  return GetLink().Open(port + std::to_wstring(baud) + L",N,8,1,---", timeoutMs, vario);
}

int CKestraDevice::Close() { return m_link ? m_link->Close() : 0; }

int CKestraDevice::GetStatus() { return m_link && m_link->IsConnected() ? kDrvOk : kDrvNotConnected; }

void CKestraDevice::SetProgress(DrvProgressCallback callback) {
  // The base gets the callback too, as GetLink asks for it when it makes a later link.
  CCommDevice::SetProgress(callback);
  GetLink().SetProgress(callback);
}

int CKestraDevice::ReadFlightList(CFlightListTable& table) {
  DrvLog("Read flight list");
  CKestraLink& link = GetLink();
  if (const int rc = link.ReadFlightList(); rc != 0) {
    DrvLog("Error reading flights from device: %d", rc);
    return rc;
  }
  // Reached only after a full read, so an error adds nothing to the table.
  for (const auto& f : link.Flights())
    table.AddFlight(Cp1252ToWide(f->flid), Cp1252ToWide(f->file), f->TakeoffTime(), f->LandingTime(),
                    Cp1252ToWide(f->pilot), L"");
  DrvLog("FLL copy done, returning...");
  return 0;
}

int CKestraDevice::ReadFlight(const std::wstring& flid, CStrm& out) {
  // The link reads by record number, not by flight id, so the helper is given this function to
  // call with a number.
  return ReadTextDeviceFlight(flid, out, [this](int record, CStrm& stream) { return GetLink().ReadFlight(record, stream); });
}

int CKestraDevice::ReadDecl(CDrvDeclaration& declaration) { return GetLink().ReadDecl(declaration); }

int CKestraDevice::WriteDecl(const CDrvDeclaration& declaration) { return GetLink().WriteDecl(declaration); }
