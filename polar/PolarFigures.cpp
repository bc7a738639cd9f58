/*
 * Turns an entered polar into SI coefficients for the present loading and bugs, then answers
 * speed, climb and glide questions from that one parabola. ComputePolarFigures must fill A, B, C
 * and vMinSink before it calls SpeedToFly, which reads them. Where a method takes an altitude,
 * speeds are indicated values and climbs and sinks true ones, converted on the way in and out.
 */
#include "polar/PolarFigures.h"

#include <cmath>

#include "core/geo/UnitConverter.h"

namespace {
constexpr double kUnset = -16384.0;
constexpr double kKmhPerMs = 0.036;  // m/s in units of 100 km/h

// Glide ratio over ground at v with a crosswind q and headwind h.
double GroundGlide(const CPolarFigures& p, double v, double q, double h) {
  const double sink = p.Sink(v);
  if (sink <= 0) return -1e300;
  return (std::sqrt(v * v - q * q) - h) / sink;
}
}  // namespace

CPolarFigures ComputePolarFigures(double a, double b, double c, double overload, double bugs, double mc) {
  CPolarFigures p;
  const double r = std::sqrt(overload);
  const double bugFactor = ((bugs * 0.0774 + 3.9033) * bugs + 1000.0) / 1000.0;
  // Loading stretches the polar by r along both axes: r * sink(v / r) gives A / r, an unchanged B
  // and C * r. Bugs of 10 make bugFactor about 1.047, and it acts on A alone.
  p.A = a * bugFactor * kKmhPerMs * kKmhPerMs / r;
  p.B = b * kKmhPerMs;
  p.C = c * r;
  p.vMinSink = (p.B * -0.5) / p.A;
  p.mc = mc;
  p.overload = overload;
  p.bugs = bugs;
  p.stf = p.SpeedToFly(mc, kUnset);
  p.bestGlide = p.SpeedToFly(0, kUnset);
  return p;
}

CSpeedSink CPolarFigures::SpeedToFly(double climb, double altitude) const {
  const double s = C + TasToIas(climb, altitude);
  double v = vMinSink;
  if (s > 0) {
    // The tangent condition A v^2 = C + climb, which no longer contains B.
    const double candidate = std::sqrt(s / A);
    if (candidate > vMinSink) v = candidate;
  }
  return {v, IasToTas(Sink(v), altitude)};
}

double CPolarFigures::McForSpeed(double speed, double altitude) const {
  if (speed == kUnset) return kUnset;
  return IasToTas(A * speed * speed - C, altitude);
}

double CPolarFigures::SpeedForGlide(double glideRatio, double windOffset) const {
  if (glideRatio == 0) return kMaxSpeed;
  const double k = 1.0 / glideRatio - B;
  // Solves sink(v) * glideRatio = v - windOffset and takes the larger root. A negative d means
  // that no speed reaches the ratio; zero then yields the speed where line and polar come closest.
  double d = k * k - 4.0 * A * (C + windOffset / glideRatio);
  if (d < 0) d = 0;
  const double v = (k + std::sqrt(d)) * 0.5 / A;
  return v > kMaxSpeed ? kMaxSpeed : v;
}

double CPolarFigures::GetNetto(double airspeed, double vario, double altitude) const {
  if (airspeed == kUnset || vario == kUnset) return kUnset;
  return IasToTas(Sink(airspeed) + TasToIas(vario, altitude), altitude);
}

double CPolarFigures::SpeedForAirMass(double airMass, double altitude) const {
  const double e = TasToIas(mc - airMass, altitude);
  if (e <= 0) return vMinSink;
  // This v satisfies v * (2 A v + B) = e. At e = 0 it equals vMinSink, so there is no jump to the
  // case above.
  return (vMinSink + std::sqrt(vMinSink * vMinSink + 2.0 * e / A)) * 0.5;
}

double CPolarFigures::GlideRatioAtSpeedToFly(double headwind, double altitude) const {
  const CSpeedSink at = SpeedToFly(mc, altitude);
  const double g = IasToTas(at.speed, altitude) - headwind;
  return g > 0 ? g / at.sink : kUnset;
}

double CPolarFigures::SpeedForBestGlideInWind(double headwind, double crosswind) const {
  if (crosswind <= 3.0) {
    if (headwind < 3.0) return bestGlide.speed;
    // From setting the derivative of (v - headwind) / sink(v) to zero.
    const double t = headwind * headwind + (B / A) * headwind + C / A;
    return t <= 0 ? kUnset : headwind + std::sqrt(t);
  }
  // Starting no lower than the total wind keeps the root in GroundGlide real.
  double low = std::fmax(bestGlide.speed, std::sqrt(headwind * headwind + crosswind * crosswind));
  double high = 80.0;
  // Three passes with steps of 10, 1 and 0.1. A best of 38 in the first limits the second to
  // 28..48 at most.
  for (double step = 10.0;; step /= 10.0) {
    double best = kUnset;
    double bestRatio = -1e300;
    for (double v = low; v <= high + 1e-9; v += step) {
      const double ratio = GroundGlide(*this, v, crosswind, headwind);
      if (ratio > bestRatio) {
        bestRatio = ratio;
        best = v;
      }
    }
    if (best == kUnset || step < 0.5) return best;
    low = std::fmax(low, best - step);
    high = std::fmin(high, best + step);
  }
}
