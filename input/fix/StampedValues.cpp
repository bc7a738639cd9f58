/*
 * Stores the latest value of each slot with its arrival tick and derives the fix quality from the
 * status letters. Writers first set the current tick, then write; numbers pass a plausibility
 * check, and a refused one is logged and counted. Ages are measured against the same current tick,
 * so moving it forward is what makes values old. The write counters let a caller see whether a
 * handler delivered anything.
 */
#include "input/fix/StampedValues.h"

#include <cmath>
#include <cwchar>

#include "core/thread/TickCount.h"
#include "input/InputSettings.h"
#include "input/fix/GpsFix.h"
#include "input/fix/RefusedValue.h"

namespace {
// The GSA mode is left out on purpose of the per-cycle reset: it outlives the cycle, and
// GetFixQuality checks its age where it stands alone.
constexpr int kCycleLetters[] = {slot::kRmcStatus, slot::kGgaQuality, slot::kGllStatus, slot::kRmcMode};
constexpr double kDegree = 3.14159265358979323846 / 180.0;

// What a receiver or instrument on the Earth can report; a well-formed
// sentence beyond it is refused, never believed.
struct SRange {
  int slot;
  double low, high, shown;  // shown: the factor to the unit of the log line
  const wchar_t* what;
};
constexpr SRange kRanges[] = {
    {slot::kLatitude, -90 * kDegree, 90 * kDegree, 1 / kDegree, L"latitude (degrees)"},
    {slot::kLongitude, -180 * kDegree, 180 * kDegree, 1 / kDegree, L"longitude (degrees)"},
    {slot::kGpsAltitude, -1000, 20000, 1, L"GPS altitude (m)"},
    {slot::kPressureAltitude, -1000, 20000, 1, L"pressure altitude (m)"},
    {slot::kGeoidSeparation, -1000, 1000, 1, L"geoid separation (m)"},
    // Beyond an airliner's ground speed in the jet stream: no glider or receiver moves so.
    {slot::kGroundSpeed, 0, 350, 3.6, L"ground speed (km/h)"},
};

// Unset passes, or slots could not be cleared. A slot without a range only needs a finite value. A
// ground speed of 400 m/s exceeds 350 and is logged as 1440 km/h.
bool IsPhysical(int s, double value) {
  if (value == fix::kUnset) return true;
  const SRange* range = nullptr;
  for (const SRange& r : kRanges)
    if (r.slot == s) range = &r;
  if (std::isfinite(value) && (!range || (value >= range->low && value <= range->high))) return true;
  wchar_t text[160];
  std::swprintf(text, 160, L"a %ls of %.6g is out of range", range ? range->what : L"value",
                range ? value * range->shown : value);
  LogRefusedValue(range ? range->what : L"value", text);
  return false;
}
}  // namespace

void CStampedValues::Clear() {
  m_currentTick = 0;
  for (SSlot& s : m_slots) s = {0, fix::kUnset, fix::kUnsetInt};
  m_slots[slot::kTrafficAlarm].integer = 0;
  ClearCycle();
}

// Clearing goes through the normal setters, so it raises both write counts by seven; compare
// counts across a handler call only, not across a clear.
void CStampedValues::ClearCycle() {
  for (int s : {slot::kTime, slot::kLongitude, slot::kLatitude}) Set(s, fix::kUnset);
  for (int s : kCycleLetters) SetChar(s, L' ');
}

void CStampedValues::CountWrite(int s) {
  ++m_writes;
  switch (s) {
    case slot::kTime:
    case slot::kLongitude:
    case slot::kLatitude:
    case slot::kRmcStatus:
    case slot::kGgaQuality:
    case slot::kGllStatus:
    case slot::kRmcMode:
      ++m_cycleWrites;
      break;
    default:
      break;
  }
}

void CStampedValues::Set(int s, double value) {
  // The slot keeps its former value and tick, so a refused value does not make the old one look
  // fresh.
  if (!IsPhysical(s, value)) {
    ++m_refused;
    return;
  }
  m_slots[s] = {m_currentTick, value, m_slots[s].integer};
  CountWrite(s);
}

void CStampedValues::SetInt(int s, int32_t value) {
  m_slots[s] = {m_currentTick, m_slots[s].number, value};
  CountWrite(s);
}

void CStampedValues::SetChar(int s, wchar_t value) { SetInt(s, static_cast<int32_t>(value)); }

void CStampedValues::SetAveraged(int s, double value, double weight) {
  const SSlot& old = m_slots[s];
  // With weight 5, an old 1.0 and a new 4.0 give (5 + 4) / 6 = 1.5. An older or unset value is
  // replaced outright.
  if (old.number != fix::kUnset && GetAge(s) <= 750) value = (old.number * weight + value) / (weight + 1.0);
  Set(s, value);
}

void CStampedValues::SetWindQuality(int32_t quality) {
  SetInt(slot::kWindQuality, WindFromDevice() ? quality : 20);
}

uint32_t CStampedValues::GetAge(int s) const { return TickDiff(m_slots[s].tick, m_currentTick); }

void CStampedValues::Expire(int s, uint32_t limitMs, double def) {
  if (GetAge(s) > limitMs) m_slots[s].number = def;
}

void CStampedValues::ExpireInt(int s, uint32_t limitMs, int32_t def) {
  if (GetAge(s) > limitMs) m_slots[s].integer = def;
}

int CStampedValues::GetFixQuality() const {
  int q = 0;
  const wchar_t rmc = GetChar(slot::kRmcStatus), gll = GetChar(slot::kGllStatus);
  if (rmc == L'A') q = fix::kOk;
  if (rmc == L'V') q = fix::kReceiverBad;
  if (gll == L'A') q = fix::kOk;
  if (gll == L'V') q = fix::kReceiverBad;

  const wchar_t gga = GetChar(slot::kGgaQuality), gsa = GetChar(slot::kGsaMode);
  if (gga == L'3') return fix::kPps;
  // GGA '1' or '2' outranks the RMC and GLL letters. Without either, a bad status ends the search,
  // and with no status at all only a recent GSA mode of 2 or 3 counts as a fix.
  if (gga != L'1' && gga != L'2') {
    if (gga == L'0') q = fix::kReceiverBad;
    if (q == fix::kReceiverBad) return fix::kReceiverBad;
    if (q == fix::kNoFix) {
      if (!IsFresh(slot::kGsaMode, 2000)) return fix::kNoFix;
      if (gsa == L'1') return fix::kReceiverBad;
      if (gsa != L'2' && gsa != L'3') return fix::kNoFix;
    }
  }
  int r = gsa == L'2' ? fix::k2D : gsa == L'3' ? fix::k3D : fix::kOk;
  if (gga == L'2' && r == fix::k2D) r = fix::kDiff2D;
  if (gga == L'2' && r == fix::k3D) r = fix::kDiff3D;
  return r;
}
