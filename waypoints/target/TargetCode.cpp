/*
 * Turns a position into a short text and back, relative to the team's reference point. The first
 * two digits hold the bearing and the rest the distance in units of 100 m, each part written in
 * base 36 with every digit shifted. Both directions read the team settings afresh, so a code only
 * reads back correctly with the same reference and shift.
 */
#include "waypoints/target/TargetCode.h"

#include <cstdint>

#include "config/settings/Settings.h"
#include "core/geo/Geodesy.h"
#include "waypoints/target/TargetData.h"

namespace {

constexpr int32_t kBase = 36;
constexpr double kBearingUnits = 1296.0;  // per full circle
// Bearing units per degree times 360: 1296 / (2 pi) per radian, as stored codes were made.
constexpr double kBearingScale = 74255.3302489547 / 360.0;
constexpr double kDistanceUnit = 100.0;   // m
constexpr size_t kBearingDigits = 2;
constexpr size_t kMinCodeLength = 3;

// The remainder of a negative number is negative in C++; adding the base mends that, so -1 gives
// 35.
int32_t Mod36(int64_t v) { return static_cast<int32_t>(((v % kBase) + kBase) % kBase); }

wchar_t Digit(int32_t value) { return value < 10 ? static_cast<wchar_t>(L'0' + value) : static_cast<wchar_t>(L'A' + value - 10); }

int32_t DigitValue(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'A' && c <= L'Z') return c - L'A' + 10;
  if (c >= L'a' && c <= L'z') return c - L'a' + 10;
  return -1;
}

CTeamSettings Team() { return g_settings ? g_settings->Read(&CSettings::team) : CTeamSettings(); }

bool Known(double v) { return v != geo::kNoValue; }

}  // namespace

std::wstring ValueToTargetCode(int32_t value, int32_t shift) {
  if (value <= 0) return std::wstring(1, Digit(Mod36(shift)));
  std::wstring out;
  // The shift applies to each digit without a carry: 100 is 2 * 36 + 28, "2S" with shift 0 and
  // "3T" with shift 1.
  for (int64_t v = value; v > 0; v /= kBase) out.insert(out.begin(), Digit(Mod36(v + shift)));
  return out;
}

int32_t TargetCodeToValue(const std::wstring& text, int32_t shift) {
  int64_t value = 0, weight = 1;
  for (size_t i = text.size(); i-- > 0;) {
    const int32_t c = DigitValue(text[i]);
    if (c < 0) return kTargetCodeInvalid;
    value += weight * Mod36(int64_t{c} - shift);
    // The weight test stops long texts, even of zero digits, before the 64-bit weight can
    // overflow. Empty text gives 0.
    if (value > INT32_MAX || (i > 0 && weight > INT32_MAX)) return kTargetCodeInvalid;
    weight *= kBase;
  }
  return static_cast<int32_t>(value);
}

std::wstring FormatTargetCode(double longitude, double latitude) {
  const CTeamSettings team = Team();
  double distance = geo::kNoValue, bearing = geo::kNoValue;
  if (!Known(longitude) || !Known(latitude) || !Known(team.origLon) || !Known(team.origLat) ||
      !DistanceBearing(distance, bearing, team.origLon, team.origLat, longitude, latitude) || !Known(distance) ||
      !Known(bearing))
    return L"----";
  // Both values are cut, not rounded. With shift 0, a bearing of 1 radian and 12345 m give 206 and
  // 123, hence "5Q3F", which reads back as about 57.2 degrees and 12300 m.
  const auto bearingValue = static_cast<int32_t>(bearing * kBearingScale);
  const auto distanceValue = static_cast<int32_t>(distance / kDistanceUnit);
  std::wstring text = ValueToTargetCode(bearingValue, team.pwd);
  // Pads with a shifted zero, since the parser splits at a fixed place and would otherwise take a
  // distance digit for the bearing.
  if (text.size() < kBearingDigits) text.insert(text.begin(), Digit(Mod36(team.pwd)));
  return text + ValueToTargetCode(distanceValue, team.pwd);
}

bool ParseTargetCode(CTargetDataBase& target, const std::wstring& code) {
  target.Clear();
  if (code.size() < kMinCodeLength) return false;
  const CTeamSettings team = Team();
  const int32_t bearingValue = TargetCodeToValue(code.substr(0, kBearingDigits), team.pwd);
  const int32_t distanceValue = TargetCodeToValue(code.substr(kBearingDigits), team.pwd);
  if (bearingValue == kTargetCodeInvalid || distanceValue == kTargetCodeInvalid) return false;
  if (!Known(team.origLon) || !Known(team.origLat)) return false;
  const double bearing = bearingValue * 360.0 / kBearingUnits * geo::kDegToRad;
  double lon = 0, lat = 0;
  if (!Destination(lon, lat, team.origLon, team.origLat, distanceValue * kDistanceUnit, bearing)) return false;
  target.longitude = lon;
  target.latitude = lat;
  return true;
}

std::wstring CleanTargetCode(const std::wstring& text, size_t maxLength) {
  std::wstring out;
  for (wchar_t c : text) {
    // The limit counts kept digits, so separators use up no room.
    if (out.size() >= maxLength) break;
    const int32_t value = DigitValue(c);
    if (value >= 0) out += Digit(value);
  }
  return out;
}

void CTargetCodePoint::FillTarget(CTargetDataBase* target) {
  if (!target) return;
  // Must come first, because it clears the target, including the kind and name set below.
  ParseTargetCode(*target, m_code);
  target->kind = kTargetCode;
  target->SetSource(nullptr);
  target->name = m_code;
}
