#pragma once
// The "Warnings" settings of the "Target" thread's own checks, copied out of
// the live settings under their lock; the defaults of a new profile without them.
#include <cstdint>

struct SAltitudeWatch {
  bool on = false;
  double altitude = 5486.4;  // m
  int seconds = 60;          // look-ahead; 0 or less: the present altitude only
};

struct SGearSettings {
  bool takeoff = false;
  bool low = true;
  int height = 200;  // m above ground
};

struct STargetWarnings {
  SAltitudeWatch altitude;
  SGearSettings gear;
};

STargetWarnings ReadTargetWarnings();
