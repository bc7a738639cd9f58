/*
 * Reads sentence fields as numbers or unit letters and leaves the target untouched when a number
 * does not read.
 */
#include "input/nmea/SlotWriters.h"

#include "input/fix/StampedValues.h"
#include "input/nmea/NmeaSentence.h"
#include "input/nmea/NmeaUnits.h"

namespace nmea {
void WriteScaled(CStampedValues& v, const CNmeaSentence& s, int field, int slot, double factor) {
  double value = 0.0;
  if (s.GetDouble(field, value)) v.Set(slot, value * factor);
}

bool ReadLength(const CNmeaSentence& s, int field, double& metres) {
  double value = 0.0;
  if (!s.GetDouble(field, value)) return false;
  // 1000 with 'F' gives 304.8; another letter, or none, counts as metres.
  metres = HasUnit(s, field + 1, L'F') ? value * kFeet : value;
  return true;
}

bool HasUnit(const CNmeaSentence& s, int field, wchar_t unit) {
  wchar_t c = 0;
  return s.GetChar(field, c) && c == unit;
}
}  // namespace nmea
