#pragma once
// A flight read from any recorder's IGC file: the records of the flight base,
// plus the recorder (A), events (E), the fix extensions declared by the I
// record and read from each B record, and the codes of the J record.
#include <string>

#include "igc/FlightBase.h"

class CIgcLineSource;

class CIgcFlight : public CFlightBase {
 public:
  // The fix extensions the program reads, one slot per group of codes.
  enum Slot { kFxa, kEnl, kTrack, kHeading, kGroundSpeed, kVario, kAirspeed, kSlotCount };
  struct Extension {
    bool present = false;
    int start = 0;  // in the B record, 0 at the letter B
    int width = 0;
    float scale = 1.0f;
    std::wstring code;
  };

  CIgcFlight(CFlightInfo* info, CIgcTaskLink* task);
  ~CIgcFlight() override;

  void Clear() override;
  bool HandleRecord(const std::wstring& line, CUnitConverter& units) override;

  // The whole file, read line by line: header, fixes and declared task. 1
  // when it was read, 0 when it cannot be read or is larger than maxSize (then
  // nothing has been cleared), or when a fix's time is no time of day
  // (GetReadError says which). reserved is set to 0.
  int ReadTaskFromFile(const std::wstring& path, int& reserved, uint64_t maxSize = kIgcMaxFileSize);
  // The same over bytes already in memory.
  void ReadFromBuffer(const void* bytes, size_t length);

  int GetExtensionCount() const { return m_extensionCount; }
  const Extension& GetExtension(Slot slot) const { return m_slots[slot]; }

 private:
  // Every line from the first; fixes: the room to make for them.
  void ReadRecords(CIgcLineSource& lines, size_t fixes);
  void HandleIRecord(const std::wstring& line, CUnitConverter& units);
  void HandleJRecord(const std::wstring& line, CUnitConverter& units);
  void OnFixRead(const std::wstring& line, CUnitConverter& units, CIgcFix& fix) override;

  bool m_eventPending = false;
  int m_extensionCount = 0;
  Extension m_slots[kSlotCount];
};
