#pragma once
// The program's memory of the current flight: one point per accepted fix, in
// time order, in one array that stays at its address from one reset to the
// next. When the array is full the older half is thinned, so the trace always
// covers the whole flight. Saved incrementally to "mqv_histbuf.rcv".
//
// Threads: the Reader appends; the map view, navigator, statistics, thermal
// assistant and dialogs read. Every access to the points, the count, the
// capacity and the extremes goes under the trace lock, which the Reader holds
// for one append or one thinning; readers copy what they need out. A reset
// therefore never frees the array under a reader. The recovery archive has
// its own lock, taken before (never inside) the trace lock.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "flight/RecoveryFile.h"
#include "flight/trace/TracePoint.h"

class CGpsFix;
class CStateArchive;
class CWindProfile;

class CFlightTrace {
 public:
  static constexpr int32_t kDefaultCapacity = 21600;
  // Sixty hours at a point a second (12 MB): the most any setting or
  // recovery file gets.
  static constexpr int32_t kMaxCapacity = 216000;
  static constexpr const wchar_t* kFileName = L"mqv_histbuf.rcv";

  CFlightTrace();
  ~CFlightTrace();
  CFlightTrace(const CFlightTrace&) = delete;
  CFlightTrace& operator=(const CFlightTrace&) = delete;

  // A new array of that many points (none for 0 or less), empty.
  void Reset(int32_t capacity);
  // Points from first on unset, count = first; 0 also clears the extremes.
  // With dropArchive the open recovery archive writes what it holds and closes.
  void ClearFrom(int32_t first, bool dropArchive);
  // Appends the fix (quality 3 or more with a position); the new count.
  int32_t AddFix(const CGpsFix& fix, bool save, bool force);

  int32_t GetCount() const;
  int32_t GetCapacity() const;
  bool GetPoint(int32_t index, TracePoint& point) const;
  bool GetLastPoint(TracePoint& point) const;
  // Points first..last (clamped to the trace), for drawing and analysis.
  std::vector<TracePoint> CopyPoints(int32_t first, int32_t last) const;
  void GetExtremes(TracePoint& minimum, TracePoint& maximum) const;

  // The last point whose time is at or before t; 0 for a time before the
  // first point, -1 when empty.
  int32_t FindByTime(double t) const;
  // From FindByTime(t), the first point (at most 600 ahead) without flag 0x10.
  int32_t FindGoodByTime(double t) const;
  // Points before t lose the bit, the others get it (the soaring start moved).
  void SetBitFrom(double t, uint16_t bit);
  // Navigation altitude plus the altitude offset; unset beyond the points.
  double GetAltitude(int32_t index) const;
  // Mean vario of the last "VarioAvgSeconds" seconds, m/s; unset without one.
  double GetAverageVario() const;
  double GetGlideRatio(bool limitToTime) const;
  double GetPathDistance(int32_t first, int32_t last) const;
  // Still-air speed of the last straight glide, m/s, with the wind of the profile.
  double GetGlideAirspeed(const CWindProfile& wind) const;
  // Marks the points of first..last that draw the line within the tolerance.
  int32_t Simplify(int32_t first, int32_t last, double tolerance, double spacing, uint16_t bit);
  bool GetPointAsFix(int32_t index, CGpsFix& fix) const;

  // Recovery; all succeed without touching files while "Recovery" is off.
  bool LoadState();
  bool SaveState(bool force);
  void DeleteStateFile();
  bool AppendStateFile(int32_t index);

 private:
  struct SRange;
  void ResetLocked(int32_t capacity);
  void ClearFromLocked(int32_t first);
  void ThinLocked();
  void FillPointLocked(const CGpsFix& fix);
  void CloseCirclingRunLocked();
  void Extend(const TracePoint& p);
  int32_t FindByTimeLocked(double t) const;
  double PathDistanceLocked(int32_t first, int32_t last) const;
  bool WriteFullLocked(CStateArchive& archive);

  mutable std::mutex m_lock;
  struct FreePoints {
    void operator()(TracePoint* points) const { std::free(points); }
  };
  // Raw storage: a slot is written whole before it is read (a new point, the
  // recovery, the thinning of a full trace), so a trace of many hours costs
  // its pages only as the flight fills them.
  std::unique_ptr<TracePoint[], FreePoints> m_points;
  int32_t m_capacity = 0;
  int32_t m_count = 0;
  TracePoint m_minimum;
  TracePoint m_maximum;
  bool m_enabled = true;
  // A closed circling run changed points already in the file: the file is
  // rewritten at the next recovery interval (appends go on meanwhile).
  bool m_rewritePending = false;
  uint32_t m_lastRewriteTick = 0;

  CRecoveryFile m_file{kFileName};
};

// The program's one trace.
CFlightTrace& GetFlightTrace();
