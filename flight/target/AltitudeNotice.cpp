/*
 * Decides whether the glider is coming up to the watched altitude and posts a notice with the
 * present altitude and vario. Nothing is remembered between calls, so the notice is posted again
 * on each call while the condition holds.
 */
#include "flight/target/AltitudeNotice.h"

#include <string>

#include "core/geo/UnitConverter.h"
#include "core/locale/Localization.h"
#include "flight/notify/NotifyMsg.h"
#include "flight/notify/NotifyQueue.h"
#include "input/fix/GpsFix.h"

namespace {
constexpr double kAltitudeNoticeUnset = -16384.0;
constexpr double kBand = 200.0;
constexpr int kAltitudeKind = 6;

// Each value replaces the first %s still left, so the order of the arguments decides; a value
// without a placeholder is dropped.
std::wstring Fill(std::wstring format, const std::wstring& first, const std::wstring& second = L"") {
  for (const std::wstring* value : {&first, &second}) {
    const size_t at = format.find(L"%s");
    if (at != std::wstring::npos) format.replace(at, 2, *value);
  }
  return format;
}
}  // namespace

bool IsApproachingAltitude(double display, double averageClimb, const SAltitudeWatch& w) {
  if (!w.on || display == kAltitudeNoticeUnset) return false;
  double projected = display;
  // Watching 1500 m with 30 s ahead, 1440 m at 2 m/s projects to 1500 and is due, while 1300 m
  // projects to 1360 and is not. Without a climb the present altitude is used.
  if (w.seconds > 0 && averageClimb != kAltitudeNoticeUnset) projected += w.seconds * averageClimb;
  return projected >= w.altitude && projected < w.altitude + kBand;
}

bool CheckAltitudeApproach(const CGpsFix& fix, double averageClimb) {
  const SAltitudeWatch w = ReadTargetWarnings().altitude;
  const double display = fix.navigationAltitude == kAltitudeNoticeUnset ? kAltitudeNoticeUnset : fix.GetDisplayAltitude();
  CNotifyQueue* queue = GetNotifyQueue();
  if (!queue || !IsApproachingAltitude(display, averageClimb, w)) return false;
  CUnitConverter* units = g_activeUnits;
  std::wstring watched, altitude, vario;
  if (units) {
    units->FormatAltitude(watched, L"%.0f", w.altitude, true);
    units->FormatAltitude(altitude, L"%.0f", display, true);
    // An unset vario leaves its text empty instead of showing the marker as a number.
    if (fix.vario != kAltitudeNoticeUnset) units->FormatVario(vario, fix.vario, true);
  }
  auto* msg = new CNotifyMsg(kAltitudeKind, notify::kWarning, 5000, Fill(TranslatedText(45365, L"Approaching %s!"), watched),
                             Fill(TranslatedText(45366, L"My alt:%s, My vario:%s"), altitude, vario));
  if (!msg) return false;
  msg->AddSound(1);
  queue->Post(msg);
  return true;
}
