/*
 * Turns a flight row into the key=value lines, parted by CR LF, that a flight download job takes
 * as its request text.
 */
#include "drivers/host/flights/FlightRequest.h"

#include "drivers/host/flights/DeviceFileName.h"
#include "drivers/host/flights/FlightRows.h"

bool BuildFlightRequest(const CFlightRow& row, const std::wstring& folder, bool secure, std::wstring& request) {
  const std::wstring name = SafeDeviceFileName(row.file);
  if (name.empty()) return false;
  request = L"flid=" + row.flid + L"\r\nfile=" + JoinFolder(folder, name);
  if (secure) request += L"\r\nsecure=1";
  return true;
}
