#pragma once
// The summary of one flight as the file details show it: when and by whom it
// was flown, take-off, landing and soaring begin, the statistics, the
// optimised distances and the task result, line by line.
#include <string>
#include <vector>

class CFlightInfo;
class CFlightStats;
class CUnitConverter;

struct SStatLine {
  enum Kind { kText, kHeading, kHalfGap };
  Kind kind;
  std::wstring text;
};

std::vector<SStatLine> FlightStatsLines(const CFlightInfo& info, const CFlightStats& stats, CUnitConverter& units);
// "%d:%02d" (or "-%d:%02d") of a span in days, rounded to whole seconds; whole days add 24 hours.
std::wstring HoursMinutesText(double days);
