/*
 * Answers which zone a task point type starts out with, through a source function that can be
 * swapped at run time. GetDefaultZone asks the registered source; SettingsDefaultZone is such a
 * source and reads the live settings. The two conversion functions carry the same nine shape
 * values in opposite directions, so a new shape value has to be added to both.
 */
#include "waypoints/taskpoint/DefaultZones.h"

#include <atomic>

#include "config/settings/Settings.h"
#include "waypoints/taskpoint/TaskPointBase.h"
#include "waypoints/zone/OzTrack.h"

namespace {

std::atomic<DefaultZoneSource> g_source{nullptr};

}  // namespace

void SetDefaultZoneSource(DefaultZoneSource source) { g_source.store(source); }

void GetDefaultZone(int32_t pointType, COzTrack& out) {
  const DefaultZoneSource source = g_source.load();
  // The tests run left to right, so the source is called only when it is set and the type has a
  // role. When it returns false, anything it wrote to out is cleared.
  if (pointType == kTaskPointNotSet || !source || !source(pointType, out)) out.Clear();
}

void ZoneFromDefaults(const CZoneDefaults& d, COzTrack& zone) {
  zone.Clear();
  zone.style = d.style;
  zone.speedStyle = d.speedStyle;
  zone.lineOnly = d.lineOnly;
  zone.r1 = d.r1;
  zone.r2 = d.r2;
  zone.a1 = d.a1;
  zone.a2 = d.a2;
  zone.a12 = d.a12;
  zone.maxAltitude = d.maxAltitude;
}

void DefaultsFromZone(const COzBase& zone, CZoneDefaults& d) {
  d.style = zone.style;
  d.speedStyle = zone.speedStyle;
  d.lineOnly = zone.lineOnly;
  d.r1 = zone.r1;
  d.r2 = zone.r2;
  d.a1 = zone.a1;
  d.a2 = zone.a2;
  d.a12 = zone.a12;
  d.maxAltitude = zone.maxAltitude;
}

bool SettingsDefaultZone(int32_t pointType, COzTrack& out) {
  int index;
  switch (pointType) {
    case kTaskPointStart: index = kZoneStart; break;
    case kTaskPointTurn: index = kZonePoint; break;
    case kTaskPointFinish: index = kZoneFinish; break;
    default: return false;
  }
  if (!g_settings) return false;
  CZoneDefaults defaults;
  {
    // The lock is held just for the copy, so the nine values belong together and the conversion
    // runs without it.
    auto lock = g_settings->ReadLock();
    defaults = g_settings->zones[index];
  }
  ZoneFromDefaults(defaults, out);
  return true;
}
