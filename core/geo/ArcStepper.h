#pragma once
// Points at one distance from one centre for many bearings (the outline of an
// arc or circle), with the sines and cosines of the centre's latitude and of
// the distance taken once per arc instead of once per point. Sphere or
// ellipsoid as the distance method was when the stepper was made.
//
// PointAt gives Destination's point to the last bit. A walk in equal steps
// turns each bearing's sine and cosine on from the last instead of computing
// them anew: its points lie within 1e-12 rad of Destination's (a few metres
// in a million kilometres).
#include <cstdint>

class CArcStepper {
 public:
  // Radians, metres.
  CArcStepper(double lonCentre, double latCentre, double distance);
  // false as Destination gives it (no value, a bearing off a pole's meridian).
  bool PointAt(double& lon, double& lat, double bearing) const;

  // The walk's points come at bearing, bearing + step, bearing + 2 step ...
  void StartWalk(double bearing, double step);
  bool NextPoint(double& lon, double& lat);

 private:
  // The sphere's point for a bearing given by its sine and cosine (already
  // turned for a negative distance); exactPoleTest: the pole found by the
  // cosine of the latitude, as SphereDestination finds it.
  void PointOf(double sinBearing, double cosBearing, double& lon, double& lat, bool exactPoleTest) const;

  double m_lonCentre, m_latCentre, m_distance;
  double m_sinLat1 = 0.0, m_cosLat1 = 0.0, m_sinDelta = 0.0, m_cosDelta = 0.0, m_cosLat1SinDelta = 0.0;
  bool m_ellipsoid = false;
  bool m_noValue = false;
  bool m_atPole = false;
  bool m_reversed = false;  // a negative distance: the opposite bearing
  bool m_zero = false;      // no distance: the centre itself
  // The walk: its first bearing and step, the points made, the present bearing's sine and cosine.
  double m_walkStart = 0.0, m_walkStep = 0.0;
  int m_walkIndex = 0;
  double m_sinWalk = 0.0, m_cosWalk = 1.0, m_sinStep = 0.0, m_cosStep = 1.0;
};
