#pragma once
// The own aircraft's fix the symbol pictures and the symbol benchmark use.
#include "input/fix/GpsFix.h"

namespace mvtest {

inline CGpsFix SymbolsOwnFix() {
  CGpsFix fix;
  fix.quality = 6;
  fix.time = 9000.5;
  fix.latitude = 0.8;
  fix.longitude = 0.2;
  fix.navigationAltitude = 1200;
  fix.gpsAltitude = 1250;
  fix.track = 0.3;
  return fix;
}

}  // namespace mvtest
