#pragma once
// Spherical Mercator normalised to the unit square: u = lon / 2pi + 0.5 (0 at
// 180 W), v = 0 at the northern limit and 1 at the southern one. Latitudes go
// through two tables of 1001 values built once.
struct GeoPoint;

inline constexpr double kEarthCircumference = 40028759.99999999;  // metres
inline constexpr double kEarthRadius = 6370775.0198;              // metres

double MercatorLatMax();
double MercatorLatMin();
// v of a latitude and latitude of a v, through the tables.
double MercatorV(double latitude);
double MercatorLatitude(double v);

// 0 (outputs untouched) outside the Mercator square.
int WorldToMercator(double longitude, double latitude, double* u, double* v);
int MercatorToWorld(double u, double v, double* longitude, double* latitude);
