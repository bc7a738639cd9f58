#pragma once
// The landing-gear reminders: once after take-off ("ShowGearTakeoffWarning"),
// and when the glider is low, slow and sinking over flat ground
// ("ShowGearAltWarning", "GearWarningAlt"), at most every 3 minutes and again
// only after climbing well clear. Its state survives a restart in
// "mqv_warn.rcv". Checked on the "Target" thread, reset by the Reader at
// take-off: one lock guards the whole state.
#include <cstdint>
#include <mutex>

#include "flight/RecoveryFile.h"

class CGpsFix;
class ITerrainElevation;

struct SGearInputs {
  double flightSeconds = -16384.0;  // flight statistics' duration
  double soaringStart = -16384.0;   // day number, -16384 unknown
  double averageClimb = -16384.0;   // trace's average vario, m/s
};

class CGearWarning {
 public:
  static constexpr const wchar_t* kFileName = L"mqv_warn.rcv";
  static constexpr uint32_t kRepeatMs = 180000;

  void Reset();
  bool Load();
  bool Save(bool force);
  void DeleteStateFile();
  // One step: the reminders due for the fix (posted when the queue exists), then the state saved.
  void Check(const CGpsFix& fix, const SGearInputs& inputs, const ITerrainElevation* terrain);

  bool IsTakeoffArmed() const;
  bool IsLowArmed() const;
  double GetRearmAltitude() const;

 private:
  // Under the lock: the reminders due for the fix; true when one is due.
  bool Step(const CGpsFix& fix, const SGearInputs& inputs, const ITerrainElevation* terrain);
  bool SaveLocked(bool force);
  bool LandingCondition(const CGpsFix& fix, const SGearInputs& inputs, const ITerrainElevation* terrain, int height) const;

  mutable std::mutex m_lock;
  bool m_takeoffArmed = true;
  bool m_lowArmed = true;
  uint32_t m_lastTick = 0;
  double m_rearmAltitude = -16384.0;
  CRecoveryFile m_file{kFileName};
};

// The program's gear warning (reset with a new flight, loaded with its recovery).
CGearWarning& GetGearWarning();
