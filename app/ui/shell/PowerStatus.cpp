/*
 * Keeps the last power record read from the system and turns it into display texts and battery
 * warnings. PollPowerStatus fetches the record; the formatting and the battery check only use the
 * stored one, so they show dashes or stay silent until a poll has succeeded. Warnings go to the UI
 * host as notices. Low and critical warnings share one time stamp, which limits how often they
 * repeat.
 */
#include "app/ui/shell/PowerStatus.h"

#include "app/ui/shell/UiHost.h"
#include "config/settings/Settings.h"
#include "core/locale/Localization.h"
#include "core/thread/TickCount.h"
#include "platform/os/thread/sync.h"

namespace {

constexpr uint32_t kPollInterval = 1000;
// A device that reports no battery has nothing to watch closely: its status
// changes only when a battery comes, so it is read every ten seconds.
constexpr uint32_t kNoBatteryPollInterval = 10000;
// Has to stay above the longer poll interval, or a good record would expire between two regular
// reads.
constexpr uint32_t kStaleAfter = 20000;
constexpr uint32_t kCriticalRepeat = 60001;
constexpr uint32_t kLowRepeat = 300001;
constexpr int32_t kBatteryNotice = 14;
constexpr int32_t kBatterySound = 52;
constexpr uint8_t kUnknownPercent = plat::BATTERY_PERCENTAGE_UNKNOWN;

// The flags polled and noticed tell whether the tick counts beside them mean anything, since 0 is
// also a real tick count.
struct PowerState {
  plat::SYSTEM_POWER_STATUS_EX2 status;
  bool valid = false;
  bool polled = false;
  uint32_t lastPoll = 0;
  uint32_t lastRead = 0;
  bool noticed = false;
  uint32_t lastNotice = 0;
};

PowerState g_power;

std::wstring PowerStatusText(int32_t id, const wchar_t* english) {
  std::wstring out;
  Translate(out, id, english);
  return out;
}

std::wstring Percent(int value) { return std::to_wstring(value) + L"%"; }

// A charge of 0 is treated as not reported, so the platform's flag decides then.
bool PercentKnown(uint8_t percent) { return percent != kUnknownPercent && percent != 0; }

// At or below the setting when it is not negative, else the platform's flag.
bool BelowLevel(int32_t CSystemSettings::*setting, uint8_t flag) {
  // Without loaded settings the level is -1, which leaves the decision to the flag. With a level
  // of 15, a charge of 15 percent is below and 16 is not.
  const int32_t level = g_settings ? g_settings->system.*setting : -1;
  const plat::SYSTEM_POWER_STATUS_EX2& s = g_power.status;
  if (level >= 0 && PercentKnown(s.BatteryLifePercent)) return s.BatteryLifePercent <= level;
  return (s.BatteryFlag & flag) != 0;
}

std::wstring RemainingText() {
  const plat::SYSTEM_POWER_STATUS_EX2& s = g_power.status;
  std::wstring parts;
  if (s.BatteryLifePercent != kUnknownPercent) parts = Percent(s.BatteryLifePercent);
  if (s.BatteryLifeTime != plat::BATTERY_LIFE_UNKNOWN && s.BatteryLifeTime != 0) {
    if (!parts.empty()) parts += L" ";
    // The time comes in seconds and is cut to whole minutes: 45 percent and 5400 seconds give "45%
    // 90 min".
    parts += std::to_wstring(s.BatteryLifeTime / 60) + L" min";
  }
  if (parts.empty()) return PowerStatusText(45666, L"remaining time unknown");
  std::wstring format = PowerStatusText(45665, L"%s remaining");
  const size_t at = format.find(L"%s");
  // Only the first placeholder is filled; a translation without one is shown as it stands.
  if (at != std::wstring::npos) format.replace(at, 2, parts);
  return format;
}

void Notice(const std::wstring& title, const std::wstring& body, int32_t priority, uint32_t duration, int32_t titleSize) {
  if (CUiHost* host = GetUiHost()) {
    host->QueueNotice(UiNotice{kBatteryNotice, priority, duration, title, body, titleSize, 100, kBatterySound});
  }
}

bool OnBattery() {
  const plat::SYSTEM_POWER_STATUS_EX2& s = g_power.status;
  return s.ACLineStatus == plat::AC_LINE_OFFLINE && s.BatteryFlag != plat::BATTERY_FLAG_UNKNOWN &&
         !(s.BatteryFlag & plat::BATTERY_FLAG_CHARGING);
}

void WarnOnBattery() {
  const plat::SYSTEM_POWER_STATUS_EX2& s = g_power.status;
  CUiHost* host = GetUiHost();
  // This notice is outside the repeat limit below and comes with every check while the charge is 1
  // to 19 percent.
  if (host && host->IsCalibrationMode() && s.BatteryLifePercent >= 1 && s.BatteryLifePercent <= 19) {
    Notice(L"Alt. Calibration mode", L"Battery below 20%", 100, 12000, 100);
  }
  // Before the first warning the elapsed time counts as the maximum, so neither repeat limit can
  // hold it back.
  const uint32_t sinceNotice = g_power.noticed ? TicksSince(g_power.lastNotice) : UINT32_MAX;
  std::wstring title;
  int32_t priority = 0;
  // Critical goes first and has the shorter repeat time. If the battery turns critical 70 seconds
  // after a low warning, the critical one is sent at once; 30 seconds later neither branch passes.
  if (BelowLevel(&CSystemSettings::batteryLevelCritical, plat::BATTERY_FLAG_CRITICAL) && sinceNotice >= kCriticalRepeat) {
    title = PowerStatusText(45663, L"Battery critical!");
    priority = 100;
  } else if (BelowLevel(&CSystemSettings::batteryLevelLow, plat::BATTERY_FLAG_LOW) && sinceNotice >= kLowRepeat) {
    title = PowerStatusText(45664, L"Battery low.");
  }
  if (title.empty()) return;
  // Noted even when the notice is then left out for a newer device.
  g_power.noticed = true;
  g_power.lastNotice = plat::GetTickCount();
  if (host && host->IsNewerDevice()) return;
  Notice(title, RemainingText(), priority, 10000, 140);
}

bool ReportsBattery() {
  const plat::SYSTEM_POWER_STATUS_EX2& s = g_power.status;
  return s.BatteryLifePercent != kUnknownPercent ||
         (s.BatteryFlag != plat::BATTERY_FLAG_UNKNOWN && s.BatteryFlag != plat::BATTERY_FLAG_NO_BATTERY);
}

}  // namespace

void PollPowerStatus() {
  const uint32_t now = plat::GetTickCount();
  const uint32_t interval = ReportsBattery() ? kPollInterval : kNoBatteryPollInterval;
  // The first call after a reset passes whatever the tick count is.
  if (g_power.polled && TickDiff(g_power.lastPoll, now) < interval) return;
  g_power.polled = true;
  g_power.lastPoll = now;
  // A failed read leaves the old record usable until it is more than 20 seconds old; a good read
  // below makes it valid again.
  if (g_power.valid && TickDiff(g_power.lastRead, now) > kStaleAfter) g_power.valid = false;
  // Read into a local record so that a failed call cannot spoil the stored one.
  plat::SYSTEM_POWER_STATUS_EX2 read;
  if (plat::GetSystemPowerStatusEx2(&read, sizeof read, plat::FALSE)) {
    g_power.status = read;
    g_power.lastRead = now;
    g_power.valid = true;
  }
}

void GetPowerStatus(bool& valid, plat::SYSTEM_POWER_STATUS_EX2& status) {
  valid = g_power.valid;
  // The record is copied out even when it is not valid, so callers must look at the flag first.
  status = g_power.status;
}

void FormatPowerStatus(std::wstring& level, std::wstring& source, bool withChargeLevel) {
  level = source = L"---";
  if (!g_power.valid) return;
  const plat::SYSTEM_POWER_STATUS_EX2& s = g_power.status;
  switch (s.ACLineStatus) {
    case plat::AC_LINE_OFFLINE: source = PowerStatusText(45707, L"Bat"); break;
    case plat::AC_LINE_ONLINE: source = PowerStatusText(45706, L"Ext"); break;
    case plat::AC_LINE_BACKUP_POWER: source = PowerStatusText(45708, L"Backup"); break;
    default: break;
  }
  // Off external power the level is just the percentage, or dashes when that is unknown.
  if (s.ACLineStatus != plat::AC_LINE_ONLINE) {
    if (s.BatteryLifePercent != kUnknownPercent) level = Percent(s.BatteryLifePercent);
    return;
  }
  // The unknown value has all bits set, the charging bit too, so it must be ruled out first or it
  // would show as charging.
  const bool charging = s.BatteryFlag != plat::BATTERY_FLAG_UNKNOWN && (s.BatteryFlag & plat::BATTERY_FLAG_CHARGING);
  level = charging ? PowerStatusText(45709, L"Chrg") : PowerStatusText(45710, L"Full");
  if (charging && withChargeLevel && s.BatteryChemistry == 6 && s.BatteryLifePercent != kUnknownPercent) {
    level += L" - " + Percent(s.BatteryLifePercent);
  }
}

void CheckBattery() {
  if (g_power.valid && OnBattery()) WarnOnBattery();
}

int32_t BatteryPercentFromVoltage(int32_t millivolts, int32_t def) {
  if (millivolts < 3000 || millivolts > 5000) return def;
  static constexpr struct {
    int32_t millivolts;
    int32_t percent;
  } kTable[] = {{3905, 100}, {3857, 90}, {3812, 80}, {3765, 70}, {3723, 60}, {3686, 50},
                {3649, 40},  {3615, 30}, {3584, 20}, {3555, 10}};
  // The rows fall in voltage, so the first one reached wins, without interpolation: 3700 mV passes
  // over 3723 and stops at 3686, giving 50. From 3000 to 3554 mV no row fits and the result is 0.
  for (const auto& row : kTable) {
    if (millivolts >= row.millivolts) return row.percent;
  }
  return 0;
}

// Also clears the poll and notice times, so the next poll reads at once and the next warning is
// not delayed.
void ResetPowerStatus() { g_power = PowerState{}; }
