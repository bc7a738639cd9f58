#pragma once
// The wind as a function of altitude: 150 altitude bands, each holding the
// last blended estimate measured in it. The live profile is fed on the
// Reader thread by the estimation methods (circle fit, drift of the circle
// centre, airspeed iteration) and by instruments that report wind; it writes
// the wind of the fix's band into every fix and survives a restart in
// "mqv_wind.rcv". Directions are radians the wind blows from, speeds m/s,
// times days, altitudes metres; -16384 is unset.
//
// Threads: bands and the scalar values are read and written only under the
// profile's lock; readers on other threads (final glide, navboxes, the trace's
// glide airspeed) get consistent values, never half a blend. The estimators'
// collectors are touched by the Reader thread alone.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "flight/RecoveryFile.h"

class CGpsFix;
class CStateArchive;
class CFlightTrace;
class CWindEstimators;

namespace wind {
enum Method : int32_t { kSpread = 0, kExternal = 1, kUser = 2, kPosDrift = 3, kSpeedDiff = 4, kTasIter = 5, kCircleFit = 6 };
inline constexpr int32_t kBandCount = 150;
inline constexpr double kUnset = -16384.0;
}  // namespace wind

struct WindBand {
  double time = -1.0;  // days; -1 when empty
  double altitude = 0.0;  // lower edge
  double direction = wind::kUnset;
  double speed = wind::kUnset;
  double u = wind::kUnset;  // speed x sin(direction)
  double v = wind::kUnset;  // speed x cos(direction)
};
static_assert(sizeof(WindBand) == 48, "the state file's band block");

class CWindProfile {
 public:
  static constexpr const wchar_t* kFileName = L"mqv_wind.rcv";
  // Where a named measurement goes besides the profile: the flight log.
  using LogSink = void (*)(int32_t method, double direction, double speed, double altitude, double weight,
                           double currentDirection, double currentSpeed);
  static void SetLogSink(LogSink sink);

  // The trace whose newest point the circle fit compares with (the program's
  // trace when none is given).
  explicit CWindProfile(const CFlightTrace* trace = nullptr);
  ~CWindProfile();
  CWindProfile(const CWindProfile&) = delete;
  CWindProfile& operator=(const CWindProfile&) = delete;

  // Bands measured at or after minTime survive (minTime >= 0); every other
  // band is emptied. The band height follows the altitude unit.
  void Reset(double minTime);
  void SetBandHeight();
  void SetBandHeight(double height);
  double GetBandHeight() const;
  int32_t BandIndex(double altitude) const;
  WindBand GetBandAt(int32_t index) const;
  int32_t GetHighestBand() const;
  void GetWindBetween(double altitude1, double altitude2, double& direction, double& speed) const;
  double GetStrongestBand() const;
  void GetCurrentWind(double& direction, double& speed) const;
  void GetLastMeasurement(double& direction, double& speed, double& time) const;
  void FillFixWind(CGpsFix& fix);
  void StoreMeasurement(int32_t method, double direction, double speed, double altitude, double time,
                        double timeConstant);
  // The per-fix step of the live profile; fills the fix's wind.
  void OnFix(CGpsFix& fix, bool save);
  double GetLastCircleEvaluation() const;
  void SetLastCircleEvaluation(double time, double& previous);

  bool LoadState();
  bool SaveState(bool force);
  void DeleteState();
  void CopyFrom(const CWindProfile& other);
  // The pilot's wind: a band (0 .. 149) set at a time (days), and the current wind.
  void SetBand(int32_t index, double direction, double speed, double time);
  void SetCurrentWind(double direction, double speed);

 private:
  struct SLogEntry;
  int32_t BandIndexLocked(double altitude) const;
  WindBand& GetBandLocked(double altitude);
  bool BlendBandLocked(int32_t method, double direction, double speed, double altitude, double time, double timeConstant,
                       SLogEntry& log);
  void ResetLocked(double minTime);
  bool ReadState(CStateArchive& archive);
  void WriteState(CStateArchive& archive) const;

  mutable std::mutex m_lock;
  WindBand m_bands[wind::kBandCount];
  int32_t m_highest = 10;
  double m_bandHeight = 300.0;
  double m_lastDirection = wind::kUnset, m_lastSpeed = wind::kUnset, m_lastTime = wind::kUnset;
  double m_currentDirection = wind::kUnset, m_currentSpeed = wind::kUnset;
  double m_lastCircleEvaluation = wind::kUnset;

  const CFlightTrace* m_trace;
  std::unique_ptr<CWindEstimators> m_estimators;
  CRecoveryFile m_file{kFileName};
};

// The live profile and the wind dialog's working copy.
CWindProfile& GetWindProfile();
CWindProfile& GetWindWorkingCopy();
