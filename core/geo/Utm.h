#pragma once
// Latitude/longitude to UTM grid coordinates and back, with zone and band
// designators ("32T"). Angles are radians, grid coordinates metres.
#include <string>

// Band letter of a latitude in degrees; 'Z' outside the UTM range (-80..84).
char UtmBandLetter(double latDeg);

void LatLonToUtm(double lon, double lat, double& northing, double& easting, std::wstring& zone);

// The zone text is the zone number and the band letter; a letter below 'N', or
// none at all, means the southern hemisphere.
void UtmToLatLon(double northing, double easting, const std::wstring& zone, double& lon,
                 double& lat);
