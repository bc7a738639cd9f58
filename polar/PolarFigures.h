#pragma once
// One consistent set of a polar's derived values: the polar in SI units for the
// current loading and bugs, and the speeds that follow from it. Everything a
// per-fix caller asks of the polar is answered from one such set, so a reader
// never mixes values of two recalculations.
//
// Speeds m/s, sink and climb m/s (sink positive downwards), altitudes m;
// -16384 is "no value".
#include <cstdint>

struct CSpeedSink {
  double speed;
  double sink;
};

struct CPolarFigures {
  static constexpr double kMaxSpeed = 69.444444425;  // 250 km/h

  // sink(v) = A v^2 + B v + C
  double A = 0;
  double B = 0;
  double C = 0;
  double vMinSink = 0;
  // The inputs the set was made from.
  double mc = 0;
  double overload = 1.0;
  double bugs = 0;
  CSpeedSink stf{0, 0};        // at mc, no altitude
  CSpeedSink bestGlide{0, 0};  // at 0, no altitude

  // Still-air sink at an indicated speed.
  double Sink(double speed) const { return (A * speed + B) * speed + C; }
  // The speed that maximises the cross-country speed for that climb (the
  // MacCready speed), with its sink; below the minimum-sink speed never.
  CSpeedSink SpeedToFly(double climb, double altitude) const;
  // The climb whose speed to fly is this speed; unset for an unset speed.
  double McForSpeed(double speed, double altitude) const;
  // The speed whose glide over ground is that ratio with the wind offset
  // subtracted from the airspeed; 250 km/h at most.
  double SpeedForGlide(double glideRatio, double windOffset) const;
  double GetNetto(double airspeed, double vario, double altitude) const;
  double SpeedForAirMass(double airMass, double altitude) const;
  double GlideRatioAtSpeedToFly(double headwind, double altitude) const;
  double SpeedForBestGlideInWind(double headwind, double crosswind) const;
};

// Derives the set from the coefficients as entered (sink over speed in units
// of 100 km/h), the loading ratio, the bugs in percent and the MacCready value.
CPolarFigures ComputePolarFigures(double a, double b, double c, double overload, double bugs, double mc);
