/*
 * Fills both warning groups under a single hold of the settings' read lock, so altitude and gear
 * values belong to one state.
 */
#include "flight/target/WarningSettings.h"

#include "config/settings/Settings.h"

STargetWarnings ReadTargetWarnings() {
  STargetWarnings s;
  const CSettings* settings = g_settings;
  if (!settings) return s;
  auto lock = settings->ReadLock();
  const CWarningSettings& w = settings->warnings;
  s.altitude = {w.altitudeShowWarnings, w.altWarnMeAlt, w.altWarnMeTime};
  s.gear = {w.showGearTakeoffWarning, w.showGearAltWarning, w.gearWarningAlt};
  return s;
}
