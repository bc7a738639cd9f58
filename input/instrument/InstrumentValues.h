#pragma once
// Values of the instruments that are no slot of a fix: the vertical
// acceleration (read by the logger and the navboxes) and whether the last fix
// was circling in flight (read by the inertial vario). One lock guards both.
#include <cstdint>

#include "core/objects/SyncObj.h"

class CInstrumentValues {
 public:
  // Averaged with a value set less than 750 ms ago: (old * weight + value) / (weight + 1).
  // tick: the input's own (a replay's time in a replay).
  void SetAccelerationZ(double value, double weight, uint32_t tick);
  // False while unset.
  bool GetAccelerationZ(double& value) const;
  // For every processed fix: a value older than 5000 ms becomes unset; the
  // circling flag follows the fix flags.
  void ExpireStale(uint32_t fixFlags, uint32_t tick);
  bool IsCirclingInFlight() const;
  void Clear();

 private:
  mutable CCritSec m_lock;
  double m_accelerationZ = -16384.0;
  uint32_t m_tick = 0;
  bool m_circlingInFlight = false;
};

CInstrumentValues& GetInstrumentValues();
