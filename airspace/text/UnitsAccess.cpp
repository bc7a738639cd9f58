/*
 * Lends a converter reference that is usable even while g_activeUnits is null.
 */
#include "airspace/text/UnitsAccess.h"

#include "core/geo/UnitConverter.h"

CUnitConverter& ActiveUnits() {
  if (g_activeUnits) return *g_activeUnits;
  static CUnitConverter metric;
  return metric;
}
