/*
 * Turns the navigator's values into translated, localised text and passes notices and event marks
 * to the navigation host. Times are held in days, and the UTC offset is added only when a local
 * time or day is wanted. Settings are read under their read lock, with fixed defaults when there
 * are none. Without a host, notices and event marks are dropped silently, so callers need no check
 * of their own.
 */
#include "waypoints/tasks/nav/NavCommon.h"

#include <cmath>

#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "core/locale/Localization.h"
#include "core/text/DateText.h"
#include "waypoints/tasks/TaskUnits.h"

namespace nav {

std::wstring Text(int32_t id, const wchar_t* english) {
  std::wstring out;
  Translate(out, id, english);
  return out;
}

double UtcOffset() { return g_activeUnits ? g_activeUnits->GetUtcOffset() : 0.0; }

std::wstring LocalTime(double days) {
  std::wstring out;
  FormatTime(out, days + UtcOffset(), true);
  return out;
}

double LocalDay(double days) { return std::floor(days + UtcOffset()); }

// Inserted arguments are not scanned again, so a "%s" inside a point name stays as it is. Surplus
// arguments are ignored, and placeholders without one are kept: "%s at %s" with only "A" gives "A
// at %s".
std::wstring Fill(const std::wstring& format, std::initializer_list<std::wstring> args) {
  std::wstring out;
  auto next = args.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    const bool placeholder = format[i] == L'%' && i + 1 < format.size() && (format[i + 1] == L's' || format[i + 1] == L'd');
    if (placeholder && next != args.end()) {
      out += *next++;
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

std::wstring Number(long value) { return std::to_wstring(value); }

std::wstring Altitude(double metres) {
  std::wstring out;
  return TaskUnits().FormatAltitude(out, L"%1.0f", metres, true);
}

std::wstring Speed(double ms) {
  std::wstring out;
  return TaskUnits().FormatSpeedAuto(out, ms, true);
}

std::wstring Distance(double metres) {
  std::wstring out;
  return TaskUnits().FormatDistanceAuto(out, metres, true);
}

void Notify(int kind, uint32_t displayMs, const std::wstring& title, const std::wstring& body,
            std::initializer_list<uint16_t> sounds) {
  ITaskNavHost* host = GetTaskNavHost();
  if (!host) return;
  STaskNotice notice;
  notice.kind = kind;
  notice.displayMs = displayMs;
  notice.title = title;
  notice.body = body;
  notice.sounds.assign(sounds.begin(), sounds.end());
  host->Notify(notice);
}

void MarkEvent() {
  if (ITaskNavHost* host = GetTaskNavHost()) host->MarkEvent();
}

int32_t TaskButtonSecs() {
  const CSettings* settings = g_settings;
  if (!settings) return 300;
  // The lock is held until the return value has been read.
  auto lock = settings->ReadLock();
  return settings->taskOptions.taskButtonSecs;
}

double StatTimeDays() {
  const CSettings* settings = g_settings;
  if (!settings) return 3600 / kSecondsPerDay;
  auto lock = settings->ReadLock();
  return settings->system.statTime / kSecondsPerDay;
}

}  // namespace nav
