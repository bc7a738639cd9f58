#pragma once
// The fields every B record carries: time of day, position, validity and the
// two altitudes.
#include <string_view>

class CFixMid;
class CUnitConverter;

enum class BRecordRead {
  kSound,
  kDefaulted,  // kept, but a field was missing or not a number
  kSkipped,    // time or position unreadable: no fix
  kNotTimeOfDay,  // a time of digits past 23:59:59 (hours run on past midnight): no fix
};

// Fills the fix (time = flightDate + time of day); a record without a
// validity letter, or with an unknown one, is invalid with time -1.0.
BRecordRead ReadBRecord(std::wstring_view line, CUnitConverter& units, double flightDate, CFixMid& fix);
