/*
 * Builds a square outline from the settings and compares fixes with it. OnFix copies the settings,
 * then under the lock either builds the outline or tests the fix, leaving the results in m_state
 * for GetState. After releasing the lock it picks a notice from the altitude and the distance to
 * the outline, or withdraws the notices already posted. A value of -16384 means unset.
 */
#include "flight/assist/AcroBox.h"

#include <cmath>

#include "config/settings/Settings.h"
#include "core/geo/Geodesy.h"
#include "flight/notify/NotifyMsg.h"
#include "flight/notify/NotifyQueue.h"
#include "input/fix/GpsFix.h"

namespace {
constexpr double kUnset = -16384.0;
constexpr int kBoxKind = 39;
bool IsSet(double v) { return v != kUnset; }

// Covers just the values Build uses. Limits and borders are read anew for each fix, so changing
// them needs no rebuild.
bool SameBox(const CAcroSettings& a, const CAcroSettings& b) {
  return a.boxLon == b.boxLon && a.boxLat == b.boxLat && a.boxCrs == b.boxCrs && a.boxDist == b.boxDist &&
         a.boxLine == b.boxLine;
}

SGeoPoint Move(const SGeoPoint& from, double distance, double bearing) {
  SGeoPoint p;
  Destination(p.longitude, p.latitude, from.longitude, from.latitude, distance, bearing);
  return p;
}

// Positions in metres east and north of a reference point: the box is small.
struct SLocal {
  double x, y;
};
// Takes radians and gives metres; cosLat scales longitude differences to their width at the
// origin. FromLocal inverts this only with the same origin and cosLat.
SLocal ToLocal(const SGeoPoint& p, const SGeoPoint& origin, double cosLat) {
  return {(p.longitude - origin.longitude) * cosLat * geo::kEarthRadius, (p.latitude - origin.latitude) * geo::kEarthRadius};
}
SGeoPoint FromLocal(const SLocal& p, const SGeoPoint& origin, double cosLat) {
  return {origin.longitude + p.x / (cosLat * geo::kEarthRadius), origin.latitude + p.y / geo::kEarthRadius};
}

void Post(const wchar_t* title, int priority, uint16_t sound) {
  CNotifyQueue* queue = GetNotifyQueue();
  if (!queue) return;
  CNotifyMsg* message = new CNotifyMsg(kBoxKind, priority, 2000, title, L"violation");
  if (!message) return;
  message->AddSound(sound);
  queue->Post(message);
}

void RemoveNotices() {
  if (CNotifyQueue* queue = GetNotifyQueue()) queue->RemoveKind(kBoxKind, true);
}
}  // namespace

bool IsAcroBoxActive(const CAcroSettings& s) {
  return s.enabled && IsSet(s.boxLon) && IsSet(s.boxLat) && IsSet(s.boxCrs) && IsSet(s.boxDist) && s.horzBorder > 10 &&
         s.minAlt > 0 && s.maxAlt > 0 && s.maxAlt > s.minAlt && s.vertBorder > 10;
}

void ApplyAcroSettings(CAcroSettings& s) {
  if (!IsSet(s.boxLine)) s.boxLine = s.boxDist;
  s.boxValid = IsAcroBoxActive(s);
}

void CAcroBox::Build(const CAcroSettings& s) {
  const double c = s.boxCrs * geo::kDegToRad, h = s.boxDist / 2;
  const SGeoPoint centre{s.boxLon * geo::kDegToRad, s.boxLat * geo::kDegToRad};
  // The axis runs this far to each side of the centre: with boxDist 1000 and boxLine unset it is
  // 2000 long and passes the square by 500 at each end.
  const double line = IsSet(s.boxLine) ? s.boxLine : s.boxDist;
  m_state.axisA = Move(centre, line, c);
  m_state.axisB = Move(centre, line, c + geo::kPi);
  const SGeoPoint m1 = Move(centre, h, c), m2 = Move(centre, h, c + geo::kPi);
  m_state.outline[0] = Move(m1, h, c - geo::kPi / 2);
  m_state.outline[1] = Move(m1, h, c + geo::kPi / 2);
  m_state.outline[2] = Move(m2, h, c + geo::kPi / 2);
  m_state.outline[3] = Move(m2, h, c - geo::kPi / 2);
  // Repeating the first corner lets Test take edge i as corners i and i + 1.
  m_state.outline[4] = m_state.outline[0];
  m_state.built = true;
  m_builtFrom = s;
}

void CAcroBox::Test(const CGpsFix& fix) {
  const SGeoPoint origin = m_state.outline[0];
  const double cosLat = std::cos(origin.latitude);
  const SLocal p = ToLocal({fix.longitude, fix.latitude}, origin, cosLat);
  bool inside = false;
  double best = -1;
  SLocal nearest{0, 0};
  for (int i = 0; i < 4; ++i) {
    const SLocal a = ToLocal(m_state.outline[i], origin, cosLat), b = ToLocal(m_state.outline[i + 1], origin, cosLat);
    // Each edge crossed by a ray toward larger x flips inside. The two > tests can differ only
    // when a.y and b.y differ, so the division is never by zero.
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
    const double dx = b.x - a.x, dy = b.y - a.y, length = dx * dx + dy * dy;
    // Place of the nearest point along the edge, held to its ends: 1200 m along a 1000 m edge
    // gives t = 1.
    const double t = length > 0 ? std::fmin(1.0, std::fmax(0.0, ((p.x - a.x) * dx + (p.y - a.y) * dy) / length)) : 0;
    const SLocal q{a.x + t * dx, a.y + t * dy};
    const double d = std::hypot(p.x - q.x, p.y - q.y);
    if (best < 0 || d < best) {
      best = d;
      nearest = q;
    }
  }
  m_state.inside = inside ? 1 : 0;
  m_state.distance = best;
  m_state.nearest = FromLocal(nearest, origin, cosLat);
}

void CAcroBox::OnFix(const CGpsFix& fix) {
  const CSettings* settings = g_settings;
  if (!settings || !GetNotifyQueue()) return;
  const CAcroSettings s = settings->Read(&CSettings::acro);
  if (!IsAcroBoxActive(s)) return;
  bool inside = false;
  double distance = 0;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_state.built || !SameBox(s, m_builtFrom)) {
      // The fix that triggers a build is not tested; inside and distance keep their earlier values
      // until the next fix.
      Build(s);
      return;
    }
    if (!IsSet(fix.longitude) || !IsSet(fix.latitude)) return;
    Test(fix);
    inside = m_state.inside & 1;
    distance = m_state.distance;
  }
  // The results above are updated even on the ground; notices need a flying fix with a navigation
  // altitude.
  if (fix.quality <= fix::kReceiverBad || !(fix.flags & fix::kFlying) || !IsSet(fix.navigationAltitude)) return;
  const double a = fix.GetDisplayAltitude();
  const bool near = inside || distance < s.horzBorder;
  // With limits 500 and 1000 and a border of 50, an altitude of 480 raises the minimum alarm and
  // 1030 the maximum one, if near; 440 or 1060 withdraws the notices.
  const bool withinLimits = s.minAlt - s.vertBorder <= a && a <= s.maxAlt + s.vertBorder;
  bool posted = false;
  if (near && s.minAlt - s.vertBorder <= a && a < s.minAlt) {
    Post(L"Minimum altitude", notify::kAlarm, 1);
    posted = true;
  } else if (near && s.maxAlt < a && a <= s.maxAlt + s.vertBorder) {
    Post(L"Maximum altitude", notify::kAlarm, 1);
    posted = true;
  }
  if (!withinLimits) {
    RemoveNotices();
  } else if (!posted) {
    // Only the strip just outside the outline, closer than horzBorder, gets the warning.
    if (inside || distance >= s.horzBorder) RemoveNotices();
    else Post(L"Horizontal", notify::kWarning, 3);
  }
}

CAcroBox::SState CAcroBox::GetState() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_state;
}

CAcroBox& GetAcroBox() {
  static CAcroBox box;
  return box;
}
