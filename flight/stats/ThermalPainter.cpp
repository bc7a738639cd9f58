/*
 * Keeps the one factory that thermal painters are made with; until it is set, callers get null.
 */
#include "flight/stats/ThermalPainter.h"

namespace {
ThermalPainterFactory g_thermalPainterFactory = nullptr;
}

void SetThermalPainterFactory(ThermalPainterFactory factory) { g_thermalPainterFactory = factory; }

std::unique_ptr<IThermalPainter> MakeThermalPainter() {
  return g_thermalPainterFactory ? g_thermalPainterFactory() : nullptr;
}
