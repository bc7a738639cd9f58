/*
 * Adapts the generic device interface to a recorder link that is created on first use. Open picks
 * folder or serial mode from the interface text and the rate. Declarations pass through the link's
 * own copy: reading fills it and then copies it out, writing fills it from the caller and then has
 * the link store it.
 */
#include "drivers/marlo/device/MarloDevice.h"

#include <cwchar>
#include <cwctype>

#include "drivers/framework/files/DeviceFileName.h"
#include "drivers/framework/log/DrvLog.h"
#include "drivers/marlo/link/MarloLink.h"

namespace {
constexpr int kErrWrongParameter = -10;
}

CMarloDevice::CMarloDevice() = default;

CMarloDevice::~CMarloDevice() { ReleaseLink(); }

CMarloLink& CMarloDevice::GetLink() {
  // A link made after the callback was set still receives it here.
  if (!m_link) {
    m_link = std::make_unique<CMarloLink>();
    m_link->SetProgress(GetProgressCallback());
  }
  return *m_link;
}

void CMarloDevice::ReleaseLink() { m_link.reset(); }

// Asks m_link directly, so that a query before opening does not create a link.
std::wstring CMarloDevice::GetDeviceName() { return m_link ? m_link->Model() : std::wstring(); }
std::wstring CMarloDevice::GetSerialNumber() { return m_link ? m_link->SerialText() : std::wstring(); }

int CMarloDevice::Open(const std::wstring& intf, const std::wstring& rate, int, bool) {
  std::wstring upper = rate;
  for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(c));
  // A folder is accepted only together with the rate "FILE", in either case.
  if (IsStorageCardPath(intf)) return upper == L"FILE" ? GetLink().OpenFolder(intf) : kErrWrongParameter;
  // Only the leading digits count: "38400bps" gives 38400, while "FILE" gives 0 and is refused for
  // a serial port.
  const long baud = std::wcstol(rate.c_str(), nullptr, 10);
  if (baud < 1) return kErrWrongParameter;
  std::wstring port = intf;
  // "COM3" with "38400bps" becomes "COM3:38400,N,8,1,---".
  if (port.find(L':') == std::wstring::npos) port += L':';
  return GetLink().OpenSerial(port + std::to_wstring(baud) + L",N,8,1,---");
}

int CMarloDevice::Close() { return m_link ? m_link->Close() : 0; }

int CMarloDevice::GetStatus() { return m_link && m_link->IsConnected() ? kDrvOk : kDrvNotConnected; }

void CMarloDevice::SetProgress(DrvProgressCallback callback) {
  CCommDevice::SetProgress(callback);
  GetLink().SetProgress(callback);
}

int CMarloDevice::ReadDecl(CDrvDeclaration& declaration) {
  if (const int rc = GetLink().ReadDeclaration(); rc != 0) {
    DrvLog("Error reading declaration from device: %d", rc);
    return rc;
  }
  declaration = GetLink().Declaration();
  DrvLog("DECL copy done, returning...");
  return 0;
}

int CMarloDevice::WriteDecl(const CDrvDeclaration& declaration) {
  CDrvDeclaration& d = GetLink().Declaration();
  // Emptied first, so nothing from an earlier read is mixed into the new declaration.
  d = CDrvDeclaration();
  d.pilot = declaration.pilot;
  d.competitionId = declaration.competitionId;
  d.gliderType = declaration.gliderType;
  d.gliderId = declaration.gliderId;
  d.points = declaration.points;
  const int rc = GetLink().WriteDeclaration();
  if (rc == 0) DrvLog("DECL write done, returning...");
  else DrvLog("Error writing declaration to device: %d", rc);
  return rc;
}
