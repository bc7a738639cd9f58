#pragma once
// Small builders for waypoint tests: points in degrees, a container filled
// from a table, live settings with a known polar and metric units.
#include <cstdio>
#include <memory>
#include <string>

#include "config/settings/Settings.h"
#include "core/geo/Geodesy.h"
#include "core/geo/UnitConverter.h"
#include "input/fix/GpsFix.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/point/WpItem.h"

namespace wptest {

inline constexpr double kUnset = -16384.0;

// The bytes of a file; empty when it cannot be read.
inline std::string ReadFile(const std::string& path) {
  std::string bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    std::fclose(f);
  }
  return bytes;
}

// A filled, unlocked waypoint with one reference for the caller.
inline CWpItem* MakeWp(const std::wstring& name, double latDeg, double lonDeg, int32_t style = kStyleWaypoint,
                       double elevation = kUnset, const std::wstring& code = L"") {
  auto* wp = new CWpItem();
  wp->SetName(name);
  wp->SetCode(code);
  wp->latitude = latDeg * geo::kDegToRad;
  wp->longitude = lonDeg * geo::kDegToRad;
  wp->style = style;
  wp->elevation = elevation;
  wp->Unlock(ITF_LOCK_EXCLUSIVE);
  return wp;
}

// Adds the point and leaves the container its only owner.
inline void AddWp(CWpContainerBase& container, CWpItem* wp) {
  container.Add(wp);
  wp->Release();
}

inline CGpsFix FixAt(double latDeg, double lonDeg, double altitude = kUnset, double time = 1.0) {
  CGpsFix fix;
  fix.quality = fix::k3D;
  fix.time = time;
  fix.latitude = latDeg * geo::kDegToRad;
  fix.longitude = lonDeg * geo::kDegToRad;
  fix.reserveEnergyAltitude = altitude;
  return fix;
}

// Live settings with the default polar at MacCready 1 and metric units, for
// the life of the object.
class CLiveSettings {
 public:
  explicit CLiveSettings(double mc = 1.0) : m_settings(false) {
    m_savedSettings = g_settings;
    m_savedUnits = g_activeUnits;
    m_settings.polar.mc = mc;
    m_settings.polar.Recalc(false);
    m_units.SetMetricUnits();
    g_settings = &m_settings;
    g_activeUnits = &m_units;
  }
  ~CLiveSettings() {
    g_settings = m_savedSettings;
    g_activeUnits = m_savedUnits;
  }
  CSettings& Settings() { return m_settings; }

 private:
  CSettings m_settings;
  CUnitConverter m_units;
  CSettings* m_savedSettings;
  CUnitConverter* m_savedUnits;
};

}  // namespace wptest
