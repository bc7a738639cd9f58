/*
 * Turns fixes into pairs of NMEA sentences at the pace of a clock the caller passes in. The caller
 * polls Due, which decides whether a fix is owed, takes it from Next with speed and track worked
 * out from the fix before, and has Sentences format it. A flight without fixes means standing
 * still, paced by whole seconds; otherwise m_periodMs sets the pace.
 */
#include "tools/recorder-sim/line/SimGpsFeed.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <utility>

namespace {

constexpr double kPi = 3.14159265358979323846;

std::string Framed(const std::string& body) {
  unsigned sum = 0;
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
  return "$" + body + tail;
}

// "DDMM.mmm,N" from thousandths of a minute; degrees of width digits.
std::string Coordinate(int32_t thousandths, int width, char positive, char negative) {
  const char hemisphere = thousandths < 0 ? negative : positive;
  const int64_t v = std::llabs(static_cast<long long>(thousandths));
  char text[32];
  // The sign lives in the letter alone: -2850500 with width 2 gives "4730.500,S".
  std::snprintf(text, sizeof text, "%0*lld%02lld.%03lld,%c", width, static_cast<long long>(v / 60000),
                static_cast<long long>(v % 60000 / 1000), static_cast<long long>(v % 1000), hemisphere);
  return text;
}

}  // namespace

void CSimGpsFeed::Play(CSourceFlight flight, int periodMs) {
  m_flight = std::move(flight);
  m_periodMs = periodMs > 0 ? periodMs : 1000;
  // Playing starts at the first fix, but the time of the last sending is kept, so after earlier
  // output that fix still waits for its period.
  m_next = 0;
}

std::string CSimGpsFeed::Sentences(const CSourceFix& fix, double knots, double track) {
  int year = 0, month = 0, day = 0;
  CivilFromDays(fix.time / 86400, year, month, day);
  const int64_t second = fix.time % 86400;
  char clock[16], date[16], rest[96];
  std::snprintf(clock, sizeof clock, "%02d%02d%02d.00", int(second / 3600), int(second % 3600 / 60), int(second % 60));
  std::snprintf(date, sizeof date, "%02d%02d%02d", day, month, year % 100);
  const std::string place = Coordinate(fix.latitude, 2, 'N', 'S') + "," + Coordinate(fix.longitude, 3, 'E', 'W');
  std::snprintf(rest, sizeof rest, ",%.1f,%.1f,", knots, track);
  const std::string rmc = std::string("GPRMC,") + clock + "," + (fix.valid ? "A" : "V") + "," + place + rest + date + ",,";
  std::snprintf(rest, sizeof rest, ",%d,08,1.0,%d.0,M,0.0,M,,", fix.valid ? 1 : 0, fix.gnssAltitude);
  const std::string gga = std::string("GPGGA,") + clock + "," + place + rest;
  return Framed(rmc) + Framed(gga);
}

CSourceFix CSimGpsFeed::Next(double& knots, double& track) {
  knots = 0.0;
  track = 0.0;
  if (m_flight.fixes.empty()) {
    CSourceFix standing;
    // Due must have set m_lastSecond for this fix before calling.
    standing.time = m_lastSecond;
    standing.latitude = 47 * 60000;
    standing.longitude = 11 * 60000;
    standing.gnssAltitude = standing.pressureAltitude = 600;
    return standing;
  }
  if (m_next >= m_flight.fixes.size()) {
    // Past the end: standing at the last fix while the clock runs on.
    CSourceFix fix = m_flight.fixes.back();
    // Each call past the end adds one second, whatever the period: the first gives the last time
    // plus 1, the second plus 2.
    fix.time += static_cast<int64_t>(++m_next - m_flight.fixes.size());
    return fix;
  }
  const size_t at = m_next++;
  const CSourceFix& fix = m_flight.fixes[at];
  // The first fix has none before it, so its speed and track stay 0.
  if (at > 0) {
    const CSourceFix& before = m_flight.fixes[at - 1];
    const double seconds = static_cast<double>(fix.time - before.time);
    // Minutes of latitude are nautical miles; those of longitude shrink with it.
    const double north = (fix.latitude - before.latitude) / 1000.0;
    const double east = (fix.longitude - before.longitude) / 1000.0 * std::cos(fix.latitude / 60000.0 * kPi / 180.0);
    // Nautical miles per second times 3600 are knots: 0.1 minute north in 4 s is 90. Fixes with
    // equal times keep speed 0 instead of dividing by zero.
    if (seconds > 0) knots = std::hypot(north, east) / seconds * 3600.0;
    // East comes first in atan2, so the angle runs clockwise from north; due west gives -90,
    // turned into 270.
    track = std::fmod(std::atan2(east, north) * 180.0 / kPi + 360.0, 360.0);
  }
  return fix;
}

std::string CSimGpsFeed::Due(uint64_t nowMs) {
  if (m_flight.fixes.empty()) {
    // Standing, a fix a second of the caller's clock, its time the time it
    // was sent: today's clock at the first, that clock's seconds after it
    // (a test's clock may run slower than the day's).
    if (!m_started) {
      m_originSecond = static_cast<int64_t>(std::time(nullptr));
      m_originMs = nowMs;
    }
    const int64_t second = m_originSecond + static_cast<int64_t>((nowMs - m_originMs) / 1000);
    // Nothing more is owed within the same second. A late poll gets one fix for the current
    // second, not those it missed.
    if (m_started && second == m_lastSecond) return {};
    m_lastSecond = second;
  } else if (m_started && nowMs - m_lastMs < static_cast<uint64_t>(m_periodMs)) {
    return {};
  }
  m_started = true;
  // The period runs from the actual sending: with 1000 ms, a fix sent at 1300 puts the next at
  // 2300 or later.
  m_lastMs = nowMs;
  double knots = 0.0, track = 0.0;
  const CSourceFix fix = Next(knots, track);
  return Sentences(fix, knots, track);
}
