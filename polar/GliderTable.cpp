/*
 * Fills a polar from a built-in glider record and computes single figures straight from
 * coefficients. ApplyGliderRecord changes stored fields only, so the published figures follow
 * after the caller's Recalc.
 */
#include "polar/GliderTable.h"

#include <cmath>
#include <iterator>
#include <string>

#include "polar/GliderPolar.h"

namespace {
// 100 km/h in m/s: the unit of speed of the coefficients.
constexpr double kSpeedUnit = 27.7778;

double SetOrUnset(double mass) { return mass > 0 ? mass : CGliderPolar::kUnset; }
}  // namespace

std::wstring GliderRecordName(const GliderRecord& record) {
  std::wstring name;
  for (const char16_t* p = record.name; *p && p < std::end(record.name); ++p) name += static_cast<wchar_t>(*p);
  return name;
}

// Leaves mc, bugs, overload and stall as they were.
void ApplyGliderRecord(const GliderRecord& record, CGliderPolar& polar) {
  polar.SetName(GliderRecordName(record));
  polar.gliderClass = record.gliderClass;
  polar.a = record.a;
  polar.b = record.b;
  polar.c = record.c;
  polar.wingArea = record.wingArea;
  polar.minLoad = record.minLoad;
  polar.minWeight = SetOrUnset(record.minWeight);
  polar.maxWeight = SetOrUnset(record.maxWeight);
  polar.empty = SetOrUnset(record.empty);
  polar.pilotWeight = record.pilotWeight;
  polar.copilotWeight = record.copilotWeight;
}

// For 1.94, -2.9 and 1.69 the height is about 0.721 and the glide about 38.5. A negative or NaN
// product gives kUnset.
double PolarBestGlide(double a, double b, double c) {
  if (!(a * c >= 0)) return CGliderPolar::kUnset;
  const double height = 2.0 * std::sqrt(a * c) + b;
  return height != 0.0 ? kSpeedUnit / height : 1000.0;
}

double PolarMinSink(double a, double b, double c) { return a != 0.0 ? c - b * b / (4.0 * a) : c; }

double PolarSinkAt(double a, double b, double c, double speed) {
  // Converts m/s to units of 100 km/h: 25 m/s becomes 0.9.
  const double x = speed * 0.036;
  return (a * x + b) * x + c;
}
