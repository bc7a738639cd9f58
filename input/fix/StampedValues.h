#pragma once
// The values of one input cycle, each with the tick at which it arrived.
// Sentence handlers write slots; fix assembly reads them, replacing each value
// older than its own limit by "unset". Values with a limit survive across
// cycles until they expire; the per-cycle slots (time, position, status
// letters) are cleared after every fix.
#include <cstdint>

namespace slot {
enum Slot : int {
  kTime = 0,
  kLongitude = 1,
  kLatitude = 2,
  kGpsAltitude = 3,
  kGroundSpeed = 4,
  kTrack = 5,
  kPressureAltitude = 6,
  kAirspeed = 7,
  kHeading = 8,
  kWindDirection = 9,
  kWindSpeed = 10,
  kWindQuality = 11,  // int
  kVario = 12,
  kHdop = 13,
  kEnl = 14,        // int
  kRmcStatus = 15,  // char
  kGgaQuality = 16,  // char
  kGsaMode = 17,    // char
  kGllStatus = 18,  // char
  kRmcMode = 19,    // char
  kSatellites = 20,  // int
  kTrafficAlarm = 21,  // int
  kIndicatedAirspeed = 23,
  kIasSourceQuality = 24,  // int
  kGeoidSeparation = 26,
  kCount = 27,
};
}  // namespace slot

class CStampedValues {
 public:
  CStampedValues() { Clear(); }

  void Clear();
  // Time, position and the per-cycle status letters, stamped with the current tick.
  void ClearCycle();
  void Copy(const CStampedValues& other) { *this = other; }

  void SetCurrentTick(uint32_t tick) { m_currentTick = tick; }
  uint32_t GetCurrentTick() const { return m_currentTick; }

  void Set(int slot, double value);
  void SetInt(int slot, int32_t value);
  void SetChar(int slot, wchar_t value);
  // Averaged with a value at most 750 ms old: (old * weight + value) / (weight + 1).
  void SetAveraged(int slot, double value, double weight);
  // 20 when instrument wind is not accepted.
  void SetWindQuality(int32_t quality);

  double Get(int slot) const { return m_slots[slot].number; }
  int32_t GetInt(int slot) const { return m_slots[slot].integer; }
  wchar_t GetChar(int slot) const { return static_cast<wchar_t>(m_slots[slot].integer); }
  bool IsSet(int slot) const { return m_slots[slot].number != -16384.0; }
  uint32_t GetTick(int slot) const { return m_slots[slot].tick; }
  uint32_t GetAge(int slot) const;
  bool IsFresh(int slot, uint32_t limitMs) const { return GetAge(slot) <= limitMs; }

  // Past its limit the value becomes the default; its tick stays.
  void Expire(int slot, uint32_t limitMs, double def = -16384.0);
  void ExpireInt(int slot, uint32_t limitMs, int32_t def);
  void ExpireChar(int slot, uint32_t limitMs, wchar_t def) { ExpireInt(slot, limitMs, def); }

  int GetFixQuality() const;
  // Counts of slot writes: all, and those of the per-cycle slots. A handler
  // filled values when a count moved across its call.
  uint32_t GetWriteCount() const { return m_writes; }
  uint32_t GetCycleWriteCount() const { return m_cycleWrites; }
  // Counts values refused as beyond what an instrument on the Earth reports:
  // a handler refused one when the count moved across its call.
  uint32_t GetRefusedCount() const { return m_refused; }

 private:
  // Doubles and integers are kept apart so neither is read through the other.
  struct SSlot {
    uint32_t tick;
    double number;
    int32_t integer;
  };
  void CountWrite(int slot);

  uint32_t m_currentTick = 0;
  uint32_t m_writes = 0;
  uint32_t m_cycleWrites = 0;
  uint32_t m_refused = 0;
  SSlot m_slots[slot::kCount];
};
