/*
 * Turns a flight key into a record number and hands it to the driver's own download function,
 * whose result is passed back unchanged.
 */
#include "drivers/framework/text/TextDeviceFlight.h"

#include <climits>

#include "drivers/framework/log/DrvLog.h"

int FlightRecordNumber(const std::wstring& flid) {
  size_t i = 0;
  while (i < flid.size() && (flid[i] == L' ' || flid[i] == L'\t')) ++i;
  long long value = 0;
  for (; i < flid.size() && flid[i] >= L'0' && flid[i] <= L'9'; ++i) {
    value = value * 10 + (flid[i] - L'0');
    // Tested after each digit, so value stays far inside long long; a longer key gives INT_MAX.
    if (value > INT_MAX) return INT_MAX;
  }
  return static_cast<int>(value);
}

int ReadTextDeviceFlight(const std::wstring& flid, CStrm& out, const std::function<int(int, CStrm&)>& read) {
  DrvLog("Read flight %s", DrvLogNarrow(flid).c_str());
  const int rc = read(FlightRecordNumber(flid), out);
  if (rc != 0) DrvLog("Error reading flights from device: %d", rc);
  return rc;
}
