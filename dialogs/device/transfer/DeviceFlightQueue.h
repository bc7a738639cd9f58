#pragma once
// The flights a "Download last flight" run takes from a recorder's list: the
// rows ordered by take-off (one row a take-off and file name), then the
// newest flight and every other flight of its date, newest first.
#include <string>
#include <vector>

#include "drivers/host/flights/FlightRows.h"

class CDeviceFlightQueue {
 public:
  // The recorder's CSV list; the run starts again from its newest flight.
  void Load(const std::wstring& csv);
  // The next flight to download, or null when the run is over.
  const CFlightRow* Next();
  // The date of the first flight a run took (days); below 0: none ever.
  double FirstDate() const { return m_firstDate; }
  const std::vector<CFlightRow>& Rows() const { return m_rows; }

 private:
  std::vector<CFlightRow> m_rows;  // oldest take-off first
  int m_taken = -1;
  double m_firstDate = -1.0;
};
