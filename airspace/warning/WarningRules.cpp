// Which airspaces warn: the class and type flags of "AsWarnings" and the
// altitude bands of the pass; and the settings the pass reads.
#include <algorithm>

#include "airspace/enum/AirspaceEnum.h"
#include "airspace/item/AirspaceItem.h"
#include "airspace/item/WarningClock.h"
#include "airspace/warning/AirspaceWarnings.h"
#include "config/settings/Settings.h"
#include "flight/notify/NotifyQueue.h"

using namespace airspace;

namespace {

bool IsClassAtoF(int airspaceClass) { return airspaceClass >= 1 && airspaceClass <= 6; }

// A limit of the item outside the band of its reference.
bool OutsideBands(const CAirspaceItem& item, const CAirspaceEnum::CWarningState& w) {
  if (item.lowerRef == kRefMsl && item.lower > w.upperBandQnh) return true;
  if (item.lowerRef == kRefStd && item.lower > w.upperBandStd) return true;
  if (item.upperRef == kRefMsl && item.upper < w.lowerBandQnh) return true;
  if (item.upperRef == kRefStd && item.upper < w.lowerBandStd) return true;
  return false;
}

}  // namespace

bool IsWarningEnabled(const CAirspaceEnum& airspaces, const CAirspaceItem& item, bool checkAltitude,
                      const CAirspaceWarningSettings& settings) {
  if (item.type == kTypeNotam && (item.notamFilteredOut || item.notamHidden)) return false;
  if (item.inactive) return false;
  // Without an altitude the bands say nothing: the area alone decides.
  if (checkAltitude && !airspaces.warning.altitudeUnknown && OutsideBands(item, airspaces.warning)) return false;
  if (IsClassAtoF(item.airspaceClass)) return settings.flags[static_cast<size_t>(item.airspaceClass - 1)];
  // The types with a flag of their own have it at their display category.
  const int category = item.GetCategory();
  return settings.flags[static_cast<size_t>(category >= 6 && category <= 16 ? category : kOtherTypesFlag)];
}

CWarningContext ProgramWarningContext() {
  CWarningContext context;
  context.queue = GetNotifyQueue();
  context.settings.utcOffsetDays = ProgramUtcOffsetDays();
  if (!g_settings) return context;
  const CWarningSettings w = g_settings->Read(&CSettings::warnings);
  CAirspaceWarningSettings& s = context.settings;
  const size_t n = std::min(s.flags.size(), w.asWarnings.size());
  std::copy_n(w.asWarnings.begin(), n, s.flags.begin());
  s.minutesOff = w.asWarnMinutesOff;
  s.lookAheadSeconds = w.asWarnTime;
  s.distance = w.asWarnDis;
  s.altitude = w.asWarnAlt;
  s.showWarnings = w.airspaceShowWarnings;
  return context;
}
