/*
 * Supplies the default behaviour of a device: operations answer "not provided" until a driver
 * overrides them, so a driver writes only what its recorder can do. The working part is the
 * progress callback, which SetProgress stores and Progress calls.
 */
#include "drivers/framework/device/CommDevice.h"

CCommDevice::~CCommDevice() { m_callback = nullptr; }

int CCommDevice::Progress(int percent, int code) {
  // Loaded once, so a SetProgress(nullptr) between the test and the call cannot lead to a null
  // call.
  DrvProgressCallback callback = m_callback.load();
  // The code fills both arguments. A report whose third argument differs, such as kProgressRetry
  // with its number of tries, has to use GetProgressCallback instead.
  return callback ? callback(percent, code, code) : 0;
}

std::wstring CCommDevice::GetWaypointFormat() { return kDefaultWaypointFormat; }
// The answer is -1, so a caller that compares it with 0 counts the capability as present.
int CCommDevice::GetCaps(int) { return kDrvNoCaps; }
int CCommDevice::Open(const std::wstring&, const std::wstring&, int, bool) { return kDrvNotProvided; }
int CCommDevice::Close() { return kDrvNotProvided; }
int CCommDevice::DeleteAllFlights() { return kDrvNotProvided; }
int CCommDevice::ShutDown() { return kDrvNotProvided; }
int CCommDevice::Reset() { return kDrvNotProvided; }
int CCommDevice::ReadFlightList(CFlightListTable&) { return kDrvNotProvided; }
int CCommDevice::ReadFlight(const std::wstring&, CStrm&) { return kDrvNotProvided; }
int CCommDevice::ReadWaypoints(CDrvWaypointSet&) { return kDrvNotProvided; }
int CCommDevice::WriteWaypoints(const CDrvWaypointSet&) { return kDrvNotProvided; }
int CCommDevice::ReadRoutes(CDrvWaypointSet&) { return kDrvNotProvided; }
int CCommDevice::WriteRoutes(const CDrvWaypointSet&) { return kDrvNotProvided; }
int CCommDevice::ReadDecl(CDrvDeclaration&) { return kDrvNotProvided; }
int CCommDevice::WriteDecl(const CDrvDeclaration&) { return kDrvNotProvided; }
int CCommDevice::GetStatus() { return kDrvNotProvided; }
void CCommDevice::SetProgress(DrvProgressCallback callback) { m_callback = callback; }
int CCommDevice::Flash(const std::wstring&, const std::wstring&) { return kDrvNotProvided; }
