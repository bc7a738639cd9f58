#pragma once
// The units task texts are read and written with: the program's active
// units, or metric ones before they are set up.
#include "core/geo/UnitConverter.h"

inline CUnitConverter& TaskUnits() {
  static CUnitConverter metric;
  return g_activeUnits ? *g_activeUnits : metric;
}
