#pragma once
// A flight's fixes built in a test: each step flies a ground speed, a turn
// rate and a climb from the fix before it.
#include <cmath>
#include <memory>
#include <vector>

#include "core/geo/Geodesy.h"
#include "igc/IgcFix.h"

namespace mvtest {

inline constexpr double kTrackDay = 45000.0;

class FixTrack {
 public:
  FixTrack() = default;
  FixTrack(const FixTrack&) = delete;
  FixTrack& operator=(const FixTrack&) = delete;
  ~FixTrack() = default;

  // count fixes, dt seconds apart, at speed m/s turning rate degrees/s and climbing m/s.
  void Fly(int count, double dt, double speed, double turnDegPerSecond = 0, double climb = 0) {
    for (int i = 0; i < count; ++i) {
      m_time += dt;
      m_track += turnDegPerSecond * geo::kDegToRad * dt;
      double lon = 0, lat = 0;
      Destination(lon, lat, m_lon, m_lat, speed * dt, m_track);
      if (speed * dt > 0) {
        m_lon = lon;
        m_lat = lat;
      }
      m_altitude += climb * dt;
      Add();
    }
  }
  CIgcFix* Add() {
    CIgcFix* f = m_owned.emplace_back(std::make_unique<CIgcFix>()).get();
    f->valid = true;
    f->flags = kIgcFixLetterA;
    f->time = kTrackDay + m_time / 86400.0;
    f->latitude = m_lat;
    f->longitude = m_lon;
    f->pressureAltitude = static_cast<float>(m_altitude);
    f->gnssAltitude = static_cast<float>(m_altitude + 30);
    fixes.push_back(f);
    return f;
  }
  double Seconds(const CIgcFix* f) const { return (f->time - kTrackDay) * 86400.0; }

  std::vector<CIgcFix*> fixes;

 private:
  std::vector<std::unique_ptr<CIgcFix>> m_owned;
  double m_time = 0, m_track = 0, m_lat = 45 * geo::kDegToRad, m_lon = 10 * geo::kDegToRad, m_altitude = 500;
};

}  // namespace mvtest
