/*
 * Reads the warned style under the settings' lock and returns a copy, which stays valid after the
 * lock ends.
 */
#include "airspace/draw/AirspaceStyles.h"

#include "config/settings/Settings.h"

CPenBrush AirspaceWarnFill() {
  if (g_settings) {
    auto lock = g_settings->ReadLock();
    return g_settings->warnings.airspaceWarnFill;
  }
  CPenBrush style;
  style.SetPenColor(0x0000FF);
  style.SetPenWidth(3);
  style.SetBrushColor(0x0000FF);
  style.SetFillStyle(3);
  return style;
}
