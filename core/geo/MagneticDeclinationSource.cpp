/*
 * Keeps one process-wide function pointer and forwards declination queries to it.
 */
#include "core/geo/MagneticDeclinationSource.h"

#include <atomic>

namespace {
std::atomic<MagneticDeclinationFn> s_source{nullptr};
}

void SetMagneticDeclinationSource(MagneticDeclinationFn fn) { s_source.store(fn); }

double GetMagneticDeclination(bool fixOk, double lat, double lon, double altitudeKm,
                              double timeDays, bool& valid) {
  // Set before the call, so a model only has to clear it on failure.
  valid = true;
  // Loaded once, so the pointer tested is the pointer called even if another thread replaces it.
  const MagneticDeclinationFn fn = s_source.load();
  if (!fn) {
    valid = false;
    return 0.0;
  }
  return fn(fixOk, lat, lon, altitudeKm, timeDays, valid);
}
