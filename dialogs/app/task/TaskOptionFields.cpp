/*
 * Converts the task options between stored values and field texts, and steps a text up or down.
 * RuleOf gives each field its step sizes and limits in the unit shown to the pilot, and
 * StepOptionField parses, steps, clamps and formats by that rule. FormatOptionTexts and
 * ReadOptionTexts are the two directions for the whole set of fields.
 */
#include "dialogs/app/task/TaskOptionFields.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>

#include "core/geo/UnitConverter.h"
#include "waypoints/task/TaskOptions.h"

namespace {

// Marks "no value", shown as "---". It is an exact double, so comparing with == works.
constexpr double kTaskOptionFieldsNoValue = -16384.0;

struct FieldRule {
  double small, large, low, high;
  int decimals;
  bool dashBelowLow;  // a value under the limit shows "---" (no limit set)
};

bool SameName(const std::wstring& a, const wchar_t* b) {
  if (a.size() != std::wcslen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  return true;
}

// Task time counts in minutes here, although the options store seconds. The default case serves
// both altitude fields.
FieldRule RuleOf(int field, CUnitConverter& units) {
  const CUnitQuantity& altitude = units.Quantity(EQuantity::Altitude);
  const CUnitQuantity& speed = units.Quantity(EQuantity::Speed);
  switch (field) {
    case kOptTaskTime: return {1, 15, 0, 1e10, 0, false};
    case kOptBelowTime: return {10, 60, 0, 300, 0, true};
    case kOptMacCready: {
      const CUnitQuantity& vario = units.Quantity(EQuantity::VertSpeed);
      return {vario.smallIncrement, vario.largeIncrement, 0, 1e10, 1, false};
    }
    case kOptStartSpeed: {
      const bool ms = SameName(speed.unitName, L"m/s"), kmh = SameName(speed.unitName, L"km/h");
      return {speed.smallIncrement, speed.largeIncrement, ms ? 30.0 : kmh ? 100.0 : 50.0, ms ? 80.0 : kmh ? 310.0 : 170.0,
              0, true};
    }
    default: {
      const bool ft = SameName(altitude.unitName, L"ft");
      return {altitude.smallIncrement, altitude.largeIncrement, ft ? 2000.0 : 600.0, ft ? 18000.0 : 5000.0, 0, true};
    }
  }
}

std::wstring Number(double value, int decimals) {
  wchar_t text[64];
  std::swprintf(text, 64, L"%*.*f", 0, decimals, value);
  return text;
}

// Minutes as hours and minutes.
std::wstring HoursMinutes(double minutes) {
  // Rounded before the split, so 59.6 minutes give 01:00 and not 00:60.
  const long long whole = std::llround(minutes);
  wchar_t text[32];
  std::swprintf(text, 32, L"%02lld:%02lld", whole / 60, whole % 60);
  return text;
}

bool IsDashes(const std::wstring& text) { return text.compare(0, 3, L"---") == 0; }

}  // namespace

// Empty text starts at the lower limit. Otherwise the stepped value is capped at the upper limit,
// and below the lower one it becomes "---" or the limit itself, as the rule says: below time 10
// steps down to 0, and 0 steps down to "---".
std::wstring StepOptionField(int field, const std::wstring& text, int kind, CUnitConverter& units) {
  if (field != kOptTaskTime && field != kOptBelowTime && field != kOptStartSpeed && field != kOptBelowAltitude &&
      field != kOptStartAltitude && field != kOptMacCready)
    return text;
  FieldRule rule = RuleOf(field, units);
  // A negative large step means ten small ones: small 0.1 gives large 1.
  if (rule.large < 0) rule.large = 10 * rule.small;
  bool error = false;
  double value = 0;
  const bool dashes = IsDashes(text);
  if (!dashes && !text.empty()) {
    if (field == kOptTaskTime) {
      const double days = units.ParseHoursMinutes(text, &error);
      // The parser returns a fraction of a day: 01:30 is 0.0625, times 1440 is 90 minutes.
      value = days == kTaskOptionFieldsNoValue ? 0 : days * 1440.0;
    } else {
      value = units.ParseDouble(text, 0, &error);
    }
    // Text that does not parse is not stepped, but still goes through the limits below.
    if (!error) {
      const double step = kind == kOptLargeUp ? rule.large : kind == kOptSmallUp ? rule.small
                          : kind == kOptSmallDown ? -rule.small : -rule.large;
      value += step;
    }
  }
  if (text.empty()) {
    value = rule.low;
  } else {
    value = std::min(value, rule.high);
    if (value < rule.low) value = rule.dashBelowLow ? kTaskOptionFieldsNoValue : rule.low;
  }
  if (value == kTaskOptionFieldsNoValue) return L"---";
  return field == kOptTaskTime ? HoursMinutes(value) : Number(value, rule.decimals);
}

STaskOptionTexts FormatOptionTexts(const CTaskOptions& options, CUnitConverter& units) {
  STaskOptionTexts texts;
  // Seconds to minutes, with a negative time shown as 00:00: 5400 s is 90 minutes, 01:30.
  texts.taskTime = HoursMinutes(std::max(0, options.taskTime) / 60.0);
  units.FormatAltitude(texts.startAltitude, L"%1.0f", options.maxStartAltitude, false);
  units.FormatSpeed(texts.startSpeed, L"%1.0f", options.maxStartGroundSpeed, false);
  units.FormatAltitude(texts.belowAltitude, L"%1.0f", options.belowAltitude, false);
  texts.belowTime = options.belowTime == CTaskOptions::kUnsetInt ? L"---" : std::to_wstring(options.belowTime);
  return texts;
}

bool ReadOptionTexts(const STaskOptionTexts& texts, CTaskOptions& options, CUnitConverter& units) {
  bool error = false;
  double days = units.ParseHoursMinutes(texts.taskTime, &error);
  if (days < 0) days = 0;
  const double belowAltitude = units.ParseDistance(texts.belowAltitude, units.Quantity(EQuantity::Altitude).factor, &error);
  const double startAltitude = units.ParseDistance(texts.startAltitude, units.Quantity(EQuantity::Altitude).factor, &error);
  const int32_t belowTime = units.ParseInt(texts.belowTime, CTaskOptions::kUnsetInt, &error);
  const double startSpeed = units.ParseSpeed(texts.startSpeed, units.Quantity(EQuantity::Speed).factor, &error);
  // Nothing is written to the options before this test. The bound of 2e9 seconds keeps the
  // conversion to int32_t from overflowing.
  if (error || !std::isfinite(days * 86400.0) || days * 86400.0 > 2e9) return false;
  options.taskTime = static_cast<int32_t>(std::lround(days * 86400.0));
  options.belowAltitude = belowAltitude;
  options.maxStartAltitude = startAltitude;
  options.belowTime = belowTime;
  options.maxStartGroundSpeed = startSpeed;
  return true;
}
