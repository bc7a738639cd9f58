#pragma once
// The last 100 thermals the glider circled in, as a ring, newest first to its
// readers. Fed by fix processing on the Reader thread once the soaring start
// is known; kept in "mqv_thermals.rcv".
//
// Threads: the ring is read and written only under the list's lock; readers
// (polar's MacCready from thermals, the map, the go-to targets) copy records.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "flight/RecoveryFile.h"
#include "platform/os/types.h"

class CCanvas;
class CGpsFix;
class CProjection;
class CStateArchive;

struct ThermalRecord {
  double latitude = -16384.0;  // of the last circling fix, radians
  double longitude = -16384.0;
  float startAltitude = -16384.0f;  // energy altitude, m
  float endAltitude = -16384.0f;
  double startTime = -16384.0;  // days
  double endTime = -16384.0;
  float climb = -16384.0f;  // m/s; 0 when it cannot be computed
};

class CThermalList {
 public:
  static constexpr int32_t kSlots = 100;
  static constexpr const wchar_t* kFileName = L"mqv_thermals.rcv";

  CThermalList();

  void Clear();
  void OnCirclingStart(const CGpsFix& fix);
  void Update(const CGpsFix& fix, bool save);
  // True when the thermal stays (it lasted 45 s or more).
  bool OnCirclingEnd(const CGpsFix& fix);
  int32_t GetCount() const;
  // Thermal i, 0 the newest; false beyond the count.
  bool GetAt(int32_t i, ThermalRecord& record) const;
  // Altitude gained over the time spent in the newest n thermals, m/s.
  double GetAverageClimb(int32_t n) const;
  // The thermals the map marks: the newest up to 10 inside the view (west,
  // north, east, south; radians) that lasted and have both altitudes, newest first.
  std::vector<ThermalRecord> GetShown(const double viewBox[4]) const;
  // Marks them through the painter start-up handed over; the number marked (0
  // without a painter). The box of each mark is added to marks when given.
  int Draw(CCanvas& canvas, const double viewBox[4], const CProjection& projection,
           std::vector<plat::RECT>* marks = nullptr) const;

  bool LoadState();
  bool SaveState(bool force);
  void DeleteStateFile();

 private:
  int32_t SlotLocked(int32_t i) const { return (m_writeIndex - i + 2 * kSlots - 1) % kSlots; }
  void UpdateLocked(const CGpsFix& fix);

  mutable std::mutex m_lock;
  ThermalRecord m_slots[kSlots];
  int32_t m_writeIndex = 0;
  int32_t m_count = 0;
  CRecoveryFile m_file{kFileName};
};

CThermalList& GetThermalList();
