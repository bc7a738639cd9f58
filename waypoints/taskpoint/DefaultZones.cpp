#include "waypoints/taskpoint/DefaultZones.h"

#include <atomic>

#include "waypoints/taskpoint/TaskPointBase.h"

namespace {

std::atomic<DefaultZoneSource> g_source{nullptr};

}  // namespace

void SetDefaultZoneSource(DefaultZoneSource source) { g_source.store(source); }

void GetDefaultZone(int32_t pointType, COzTrack& out) {
  const DefaultZoneSource source = g_source.load();
  if (pointType == kTaskPointNotSet || !source || !source(pointType, out)) out.Clear();
}
