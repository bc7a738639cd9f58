#pragma once
// A weather station where a test wants it on a view, as a traffic network
// would report it: the wind from the north at 5 m/s, gusts 8.
#include <cstdint>

#include "core/objects/ItfBase.h"
#include "flight/traffic/WeatherContainer.h"

namespace mvtest {

// The world point drawn at the pixel: the way back from the screen lands a
// pixel off, so a second step corrects by it.
template <typename Projection>
void WorldAtPixel(const Projection& projection, int32_t x, int32_t y, double& lon, double& lat) {
  int32_t px = 0, py = 0;
  projection.ScreenToWorld(x, y, &lon, &lat);
  projection.WorldToScreen(lon, lat, &px, &py);
  projection.ScreenToWorld(2 * x - px, 2 * y - py, &lon, &lat);
}

// False when the container has no fix time yet (it makes no station then).
inline bool PutStation(CWeatherContainer& stations, const wchar_t* id, double lon, double lat) {
  CWeatherInfo* station = stations.FindOrCreate(id, true);
  if (!station) return false;
  station->longitude = lon;
  station->latitude = lat;
  station->windDirection = 0;
  station->windSpeed = 5;
  station->gust = 8;
  station->Unlock(ITF_LOCK_EXCLUSIVE);
  station->Release();
  return true;
}

}  // namespace mvtest
