/*
 * Adapts the framework's device calls to one link object, which the first call that needs it
 * creates and ReleaseLink destroys. Open chooses between the storage card's folder and a serial
 * port; the flight and declaration calls then go to that same link, log the outcome and pass its
 * error code on unchanged. Close leaves the link object in place, so the name and serial number
 * getters still ask it afterwards.
 */
#include "drivers/qel/device/QelDevice.h"

#include <cwchar>

#include "core/io/Strm.h"
#include "drivers/framework/files/DeviceFileName.h"
#include "drivers/framework/flights/FlightListTable.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/qel/link/QelLink.h"
#include "platform/os/text/char_case.h"

using namespace qel;

CQelDevice::CQelDevice() = default;
CQelDevice::~CQelDevice() { ReleaseLink(); }

// A link made after ReleaseLink is given the progress callback again here, because the earlier
// link took its own copy of the setting with it.
CCommLink& CQelDevice::Link() {
  if (!m_link) {
    m_link = std::make_unique<CCommLink>();
    m_link->SetProgress(GetProgressCallback());
  }
  return *m_link;
}

// Does nothing without a link, so the destructor can call it after an earlier release.
void CQelDevice::ReleaseLink() {
  if (m_link) m_link->Close();
  m_link.reset();
}

std::wstring CQelDevice::GetBaudRates() {
  std::wstring text;
  // Each rate brings its own comma, so the list ends "2400bps,FILE" without an empty entry.
  for (int rate : {115200, 57600, 38400, 19200, 9600, 4800, 2400}) text += std::to_wstring(rate) + L"bps,";
  return text + L"FILE";
}

std::wstring CQelDevice::GetDeviceName() { return m_link ? m_link->DeviceName() : std::wstring(); }
std::wstring CQelDevice::GetSerialNumber() { return m_link ? m_link->SerialText() : std::wstring(); }

// A card path is accepted only with the rate "FILE", in upper or lower case. timeoutMs matters
// only for the card and vario only for the serial line.
int CQelDevice::Open(const std::wstring& intf, const std::wstring& rate, int timeoutMs, bool vario) {
  if (IsStorageCardPath(intf)) {
    std::wstring upper = rate;
    for (wchar_t& c : upper) c = plat::CharUpper(c);
    return upper == L"FILE" ? Link().OpenFolder(intf, timeoutMs) : kErrParameter;
  }
  // Parsing stops at the first non-digit: "57600bps" gives 57600, while "FILE" gives 0 and is
  // refused for a port.
  const long number = std::wcstol(rate.c_str(), nullptr, 10);
  if (number < 1) return kErrParameter;
  std::wstring port = intf;
  // "COM3" at 57600 becomes "COM3:57600"; a port already holding a colon gets no second one.
  if (port.find(L':') == std::wstring::npos) port += L':';
  return Link().Open(port + std::to_wstring(number), vario);
}

int CQelDevice::Close() { return m_link ? m_link->Close() : 0; }

// Tests m_link directly, since Link() would create a link just to report that it is not connected.
int CQelDevice::GetStatus() { return m_link && m_link->IsConnected() ? kDrvOk : kDrvNotConnected; }

void CQelDevice::SetProgress(DrvProgressCallback callback) {
  CCommDevice::SetProgress(callback);
  Link().SetProgress(callback);
}

int CQelDevice::ReadFlightList(CFlightListTable& table) {
  const int rc = Link().ReadFlightList();
  if (rc != 0) {
    DrvLog("Error reading flighlist from device: %d", rc);
    return rc;
  }
  for (const SQelFlight& f : m_link->Flights()) table.AddFlight(f.flid, f.file, f.takeoff, f.landing, f.pilot, f.aircraft);
  DrvLog("FLL copy done, returning...");
  return 0;
}

int CQelDevice::ReadFlight(const std::wstring& flid, CStrm& out) {
  wchar_t* end = nullptr;
  const long row = std::wcstol(flid.c_str(), &end, 10);
  // The id must be a whole number from 1 to 1000000: "12a", "0" and an empty id are refused before
  // the link is touched. The upper bound also keeps the cast to int exact.
  int rc = flid.empty() || *end || row < 1 || row > 1000000 ? kErrWrongId : Link().ReadFlight(int(row));
  if (rc == 0) {
    const std::string& text = m_link->FlightText();
    uint32_t written = 0;
    // A write that reports success but takes fewer bytes than offered counts as a stream error
    // too.
    if (out.Write(text.data(), uint32_t(text.size()), &written) != 0 || written != text.size()) rc = kErrStream;
  }
  if (rc != 0) {
    DrvLog("Error reading flights from device: %d", rc);
    return rc;
  }
  DrvLog("FL copy done, returning...");
  return 0;
}

int CQelDevice::ReadDecl(CDrvDeclaration& declaration) {
  const int rc = Link().ReadDeclaration(declaration);
  if (rc != 0) {
    DrvLog("Error reading declaration from device: %d", rc);
    return rc;
  }
  DrvLog("DECL copy done, returning...");
  return 0;
}

int CQelDevice::WriteDecl(const CDrvDeclaration& declaration) {
  const int rc = Link().WriteDeclaration(declaration);
  if (rc != 0) {
    DrvLog("Error writing declaration to device: %d", rc);
    return rc;
  }
  DrvLog("DECL write done, returning...");
  return 0;
}

int CQelDevice::Flash(const std::wstring& file, const std::wstring& portText) {
  return Link().UpdateFirmware(file, portText);
}
