#pragma once
// Distances from one place to many (a list sorted by distance from the fix):
// the place's own terms are worked out once. Gives what DistanceBearing gives
// for the distance, to the last bit, with the program's method.
// The cosine of the central angle between two places on the sphere, clamped
// to -1..1; the first place by its sine and cosine of latitude.
double CosCentralAngle(double lon1, double sinLat1, double cosLat1, double lon2, double lat2);

class CDistanceFrom {
 public:
  // Radians; an unset place (-16384) gives unset distances.
  CDistanceFrom(double lon, double lat);
  // Metres to the point; -16384 when either place is unset.
  double To(double lon, double lat) const;

 private:
  double m_lon, m_lat, m_sinLat, m_cosLat;
  bool m_ellipsoid;
};
