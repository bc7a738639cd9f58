#include "mapscreen/view/MagneticRefresh.h"

#include "core/geo/UnitConverter.h"
#include "flight/notify/NotifyQueue.h"
#include "input/fix/GpsFix.h"

namespace {
constexpr int kOutdatedKind = 13;
constexpr int kOutdatedPriority = 100;
constexpr uint32_t kOutdatedMs = 10000;
}  // namespace

bool RefreshMagneticVariation(CUnitConverter& units, const CGpsFix& fix) {
  const double altitude = fix.navigationAltitude == fix::kUnset ? fix::kUnset : fix.GetDisplayAltitude();
  bool current = true;
  units.UpdateMagneticVariation(fix.IsGood(), fix.longitude, fix.latitude, altitude, fix.time, current);
  // Only a recomputation reports: the notice comes again at that pace while the data stay old.
  return !current &&
         PostNotification(kOutdatedKind, kOutdatedPriority, kOutdatedMs, L"Magnetic deviation", L"data outdated!");
}
