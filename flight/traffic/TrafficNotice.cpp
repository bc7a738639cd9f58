/*
 * Turns a traffic alarm into a message with a title, a body text and a sequence of sounds.
 * MakeTrafficNotice filters the alarm, derives a kind from its type and a clock position from its
 * bearing, and hands both to Title and AddSounds so that text and speech agree. A clock of 0
 * stands for no direction and selects the plain title without clock sounds. The units object may
 * be null; the figures in the body then stay blank.
 */
#include "flight/traffic/TrafficNotice.h"

#include <cmath>
#include <cstdio>

#include "core/geo/UnitConverter.h"
#include "core/locale/Localization.h"
#include "flight/notify/NotifyMsg.h"
#include "flight/traffic/TrafficSettings.h"

namespace traffic {
namespace {
constexpr double kUnset = -16384.0;
constexpr int kNoticeKind = 7;
constexpr uint32_t kNoticeMs = 12000;

// The values index kTexts, so both must keep the same order.
enum Kind { kTraffic, kObstacle, kNewTraffic, kAlertZone };

struct SKindTexts {
  int titleId;
  const wchar_t* title;
  int clockTitleId;
  const wchar_t* clockTitle;
  uint16_t sound;
};
// Text ids of the translation tables.
const SKindTexts kTexts[] = {
    {45350, L"Traffic", 45351, L"Traffic %d o'clock", 6},
    {45352, L"Obstacle", 45353, L"Obstacle %d o'clock", 47},
    {45354, L"New traffic", 45355, L"New traffic %d o'clock", 53},
    {45356, L"Alert zone", 45357, L"Alert zone %d o'clock", 6},
};

// Types 3 and 4 have kinds of their own and 16 upwards are alert zones; the rest, 5 to 15
// included, count as traffic.
Kind KindOf(int32_t alarmType) {
  if (alarmType == 3) return kObstacle;
  if (alarmType == 4) return kNewTraffic;
  return alarmType >= 16 ? kAlertZone : kTraffic;
}

// Fills just the first %s. Body relies on this by calling it twice, distance first; an unset
// distance still uses up its placeholder, so the vertical text cannot slip into its place.
std::wstring Replace(std::wstring format, const std::wstring& value) {
  const size_t at = format.find(L"%s");
  if (at != std::wstring::npos) format.replace(at, 2, value);
  return format;
}

std::wstring VerticalText(double metres, CUnitConverter* units) {
  if (metres == kUnset) return TranslatedText(45039, L"Unknown");
  if (metres == 0.0) metres = 1.0;  // level counts as just above
  std::wstring value;
  if (units) units->FormatAltitude(value, L"%.0f", std::fabs(metres), true);
  return Replace(metres < 0 ? TranslatedText(45125, L"Below %s") : TranslatedText(45126, L"Above %s"), value);
}

std::wstring Body(const STrafficNotice& n, CUnitConverter* units) {
  std::wstring distance;
  if (units && n.distance != kUnset) units->FormatDistanceWithUnit(distance, n.distance);
  std::wstring body = TranslatedText(45358, L"H.dist.:%s, V.dist.:%s");
  body = Replace(body, distance);
  return Replace(body, VerticalText(n.relativeVertical, units));
}

std::wstring Title(Kind kind, int clock) {
  const SKindTexts& t = kTexts[kind];
  if (clock == 0) return TranslatedText(t.titleId, t.title);
  const std::wstring format = TranslatedText(t.clockTitleId, t.clockTitle);
  wchar_t text[96];
  std::swprintf(text, 96, format.c_str(), clock);
  return text;
}

// Clock hour h is sound h + 8, so 1 to 12 use 9 to 20. Obstacles end after the clock sounds,
// without a spoken height.
void AddSounds(CNotifyMsg& msg, Kind kind, int clock, double vertical) {
  msg.AddSound(50);
  msg.AddSound(kTexts[kind].sound);
  if (clock != 0) {
    msg.AddSound(static_cast<uint16_t>(clock + 8));
    msg.AddSound(7);
  }
  if (kind == kObstacle) return;
  msg.AddSound(notify::kSoundSeparator);
  if (vertical == kUnset) return;
  msg.AddSpokenAltitude(std::fabs(vertical), 100, true);
  msg.AddSound(vertical > 0 ? 42 : 43);
}
}  // namespace

int ClockPosition(double bearing) {
  if (bearing == kUnset) return 0;
  // Within a turn before it becomes an integer: the bearing comes from a sentence.
  const double turn = std::fmod(std::round(bearing), 360.0);
  // fmod of an infinite or NaN bearing is NaN, and casting that to int would be undefined.
  if (!std::isfinite(turn)) return 0;
  const int degrees = static_cast<int>(turn);
  // Adding half a sector centres each hour on its direction: 15 to 44 degrees give 1, and -30
  // becomes 330 and gives 345 / 30 = 11. 0 to 14 degrees give 0, which is turned into 12 below.
  const int clock = (((degrees % 360) + 360) % 360 + 15) / 30;
  return clock == 0 ? 12 : clock;
}

std::unique_ptr<CNotifyMsg> MakeTrafficNotice(const STrafficNotice& n, const STrafficSettings& settings) {
  if (n.alarmType > 255) return nullptr;
  if (n.alarmType == 4 && !settings.radarInfo) return nullptr;
  const Kind kind = KindOf(n.alarmType);
  double bearing = n.bearing;
  // For these two kinds a bearing of exactly 0 counts as none given; for traffic it remains 12
  // o'clock.
  if (bearing == 0.0 && (kind == kObstacle || kind == kAlertZone)) bearing = kUnset;
  const int clock = ClockPosition(bearing);
  CUnitConverter* units = g_activeUnits;
  std::unique_ptr<CNotifyMsg> msg(
      new CNotifyMsg(kNoticeKind, notify::kAlarm, kNoticeMs, Title(kind, clock), Body(n, units)));
  if (!msg) return nullptr;
  if (settings.radarEnableAudio && n.withSound) AddSounds(*msg, kind, clock, n.relativeVertical);
  return msg;
}
}  // namespace traffic
