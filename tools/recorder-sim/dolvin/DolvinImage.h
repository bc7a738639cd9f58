#pragma once
// The trace memory of the EW D recorder simulator, made from a source
// flight: the header with its declaration and pilot data, a datum and a UTC
// record, one delta-coded fix record per sample and the end record. The
// recorder's fixes carry no time: it samples at one interval, the source's
// most frequent gap. Each source fix goes to its nearest sample (a second fix
// for the same sample is not recorded); a sample the source has no fix for
// (the GPS lost) is a record without position.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/recorder-sim/flights/IgcFlight.h"

struct CDolvinImageOptions {
  int clockOffset = 3600;  // the recorder's clock against UTC, seconds
  // Pilot (12), glider type (8), glider ID (8), GPS type (12) and serial (12), date (6).
  std::string pilotData = "JOHN DOE    LS 4    D-1234  GARMIN 12   81234567    101028";
  uint8_t pointMask = 0;
  uint8_t points[6][13] = {};
};

struct CDolvinSimTrace {
  std::vector<uint8_t> bytes;
  int64_t start = 0, end = 0;  // recorder clock, seconds since 1970
};

CDolvinSimTrace BuildDolvinTrace(const CSourceFlight& flight, const CDolvinImageOptions& options);
// The default pilot data with the source's pilot, glider type and ID where it has them.
std::string DolvinPilotData(const CSourceFlight& flight);
// Year modulo 100, month, day, hour, minute, second of a time in seconds since 1970.
void DolvinSimDateTime(int64_t seconds, uint8_t out[6]);
