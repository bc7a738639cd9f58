#pragma once
// A trace of the EW barograph simulator: made from a source flight, printed
// as the recorder's listing, one row of its trace table, and the first
// XMODEM block that carries the serial number.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/recorder-sim/flights/IgcFlight.h"

struct CBrixaTraceOptions {
  int clockOffset = 3600;  // the recorder's clock against UTC, seconds
  std::string serial = "20513B0417";
  std::string security = "5A3C9E01B7D24F68";
};

struct CBrixaSimTrace {
  int interval = 1;
  int64_t start = 0, end = 0;  // recorder clock, seconds since 1970
  std::vector<std::string> listing;  // lines with their CR LF
};

CBrixaSimTrace BuildBrixaTrace(const CSourceFlight& flight, const CBrixaTraceOptions& options);
// "  1 28-10-10 02:14:58 06:39:55  1    0" with the row number.
std::string BrixaTableRow(const CBrixaSimTrace& trace, int number);
// SOH, block 1, its complement, 128 bytes with the serial record, the sum.
std::vector<uint8_t> BrixaSerialBlock(const std::string& serial);
// dd-mm-yy and hh:mm:ss of a time in seconds since 1970.
std::string BrixaDate(int64_t seconds);
std::string BrixaTime(int64_t seconds);
