#pragma once
// The aerobatic box: a square in the air around a centre, along an axis,
// between two altitudes, with warning borders. Every accepted fix is checked
// on the Reader thread; leaving the box below, above or at the side raises a
// notice with its sound.
//
// Threads: the results (inside, distance, nearest point, outline) are read
// by the map view and the navbox under the box's lock. The box is rebuilt
// whenever the settings it was built from change, so changes made in flight
// take effect at the next fix.
#include <cstdint>
#include <mutex>

#include "config/settings/SettingsGroups.h"

class CGpsFix;

struct SGeoPoint {
  double longitude = -16384.0;
  double latitude = -16384.0;
};

// "Box active": configured, with plausible limits and borders.
bool IsAcroBoxActive(const CAcroSettings& settings);
// When the settings are applied: the active flag, and an unset axis line
// takes the side length.
void ApplyAcroSettings(CAcroSettings& settings);

class CAcroBox {
 public:
  struct SState {
    int32_t inside = -16384;  // bit 0: the last tested fix lay inside
    double distance = -16384.0;  // m from the last tested fix to the outline
    bool built = false;
    SGeoPoint nearest;
    SGeoPoint outline[5];
    SGeoPoint axisA, axisB;
  };

  void OnFix(const CGpsFix& fix);
  SState GetState() const;

 private:
  void Build(const CAcroSettings& settings);
  void Test(const CGpsFix& fix);

  mutable std::mutex m_lock;
  SState m_state;
  CAcroSettings m_builtFrom;
};

CAcroBox& GetAcroBox();
