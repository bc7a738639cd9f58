/*
 * Builds the bytes of one recorder trace from the fixes of a source flight. BuildDolvinTrace first
 * derives one sample interval from the gaps between fixes, then writes the header, the datum and
 * time records, a record per sample and the end byte. The fixes go through one CFixCoder, which
 * leaves out position bytes that have not changed since the fix before, so the records can only be
 * read in order from the first.
 */
#include "tools/recorder-sim/dolvin/DolvinImage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace {

// 0.01 minute steps, 5 m steps.
int Hundredths(int32_t thousandths) { return (std::abs(thousandths) + 5) / 10; }
// Steps of 5 m with 70 added, so 1000 m gives 200 + 70 = 270 and -350 m gives 0. The clamp keeps
// the value in the 12 bits that the packing in Put relies on; lower heights stay at 0 and those
// above 20125 m at 4095.
int AltitudeRaw(int metres) { return std::clamp(static_cast<int>(std::lround(metres / 5.0)) + 70, 0, 4095); }

// Holds the high position bytes of the last fix written. They start at zero, so a trace needs a
// fresh coder of its own, used for its fixes in order.
class CFixCoder {
 public:
  void Put(const CSourceFix& fix, std::vector<uint8_t>& out) {
    const int lat = Hundredths(fix.latitude), lon = Hundredths(fix.longitude);
    // South is bit 7 of the degree byte, so crossing the equator writes that byte again. East is a
    // bit of the flag byte, which each fix has anyway. For 47 degrees 30.123 minutes, lat is
    // 285012: degrees 47, then 3012 hundredths as high byte 11 and low byte 196.
    const uint8_t latDegrees = static_cast<uint8_t>(lat / 6000 | (fix.latitude < 0 ? 0x80 : 0));
    const uint8_t latHigh = static_cast<uint8_t>(lat % 6000 >> 8), lonHigh = static_cast<uint8_t>(lon % 6000 >> 8);
    const uint8_t lonDegrees = static_cast<uint8_t>(lon / 6000);
    uint8_t f = 0x03 | (fix.longitude >= 0 ? 0x04 : 0);
    if (latDegrees != m_latDegrees) f |= 0x10;
    if (lonDegrees != m_lonDegrees) f |= 0x20;
    if (latHigh != m_latHigh) f |= 0x40;
    if (lonHigh != m_lonHigh) f |= 0x80;
    out.push_back(f);
    if (f & 0x10) out.push_back(latDegrees);
    if (f & 0x40) out.push_back(latHigh);
    out.push_back(static_cast<uint8_t>(lat % 6000));
    if (f & 0x20) out.push_back(lonDegrees);
    if (f & 0x80) out.push_back(lonHigh);
    out.push_back(static_cast<uint8_t>(lon % 6000));
    // Remembered only after the flags are worked out, since a reader fills in each absent byte
    // from the record before.
    m_latDegrees = latDegrees, m_lonDegrees = lonDegrees, m_latHigh = latHigh, m_lonHigh = lonHigh;
    const int p = AltitudeRaw(fix.pressureAltitude), g = AltitudeRaw(fix.gnssAltitude);
    // Two 12-bit altitudes share three bytes: 0x10E and 0x118 become 10 E1 18.
    out.push_back(static_cast<uint8_t>(p >> 4));
    out.push_back(static_cast<uint8_t>((p & 15) << 4 | g >> 8));
    out.push_back(static_cast<uint8_t>(g));
  }

  // A sample without a position: only the pressure altitude.
  static void PutPressureOnly(const CSourceFix& fix, std::vector<uint8_t>& out) {
    const int p = AltitudeRaw(fix.pressureAltitude);
    // The coder's remembered bytes are left alone, so the next position is still coded against the
    // last one written.
    out.push_back(0x01);
    out.push_back(static_cast<uint8_t>(p >> 4));
    out.push_back(static_cast<uint8_t>((p & 15) << 4));
  }

 private:
  uint8_t m_latDegrees = 0, m_lonDegrees = 0, m_latHigh = 0, m_lonHigh = 0;
};

// The recorder's sample interval: the flight's most frequent gap (the
// shorter of two as frequent; at most the header's 65 535 s), 1 for a single fix.
int SampleInterval(const std::vector<CSourceFix>& fixes) {
  // The map runs from the shortest gap up and only a greater count replaces the choice, which is
  // what lets the shorter gap win a tie. Gaps of zero or less are not counted.
  std::map<int64_t, int> counts;
  for (size_t i = 1; i < fixes.size(); ++i)
    if (fixes[i].time > fixes[i - 1].time) ++counts[fixes[i].time - fixes[i - 1].time];
  int64_t interval = 1;
  int most = 0;
  for (const auto& [gap, count] : counts)
    if (count > most) interval = gap, most = count;
  return static_cast<int>(std::clamp<int64_t>(interval, 1, 65535));
}

// The sample of each source fix: the nearest to its time, counted from the
// first. A fix whose sample is taken already is not recorded.
int64_t SampleOf(const CSourceFix& fix, int64_t first, int interval) {
  // Half an interval is added before the division to round to the nearest: with interval 4, 5 s
  // gives 7 / 4 = 1 and 6 s gives 8 / 4 = 2.
  return (fix.time - first + interval / 2) / interval;
}

}  // namespace

std::string DolvinPilotData(const CSourceFlight& flight) {
  std::string data = CDolvinImageOptions().pilotData;
  // Pads the text and cuts it to exactly width, so the fields behind it keep their offsets. An
  // empty text leaves the default in place.
  const auto put = [&](size_t at, size_t width, const std::string& text) {
    if (!text.empty()) data.replace(at, width, (text + std::string(width, ' ')).substr(0, width));
  };
  put(0, 12, flight.pilot);
  put(12, 8, flight.gliderType);
  put(20, 8, flight.gliderId);
  return data;
}

void DolvinSimDateTime(int64_t seconds, uint8_t out[6]) {
  // Rounds down for times before 1970 too: -1 gives day -1 and second 86399, not day 0 with a
  // negative second.
  const int64_t day = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
  const int64_t s = seconds - day * 86400;
  int y, m, d;
  CivilFromDays(day, y, m, d);
  const int64_t values[6] = {y % 100, m, d, s / 3600, s / 60 % 60, s % 60};
  for (int i = 0; i < 6; ++i) out[i] = static_cast<uint8_t>(values[i]);
}

// The flight must have at least one fix, as front() and back() are used unchecked;
// ParseSourceFlight refuses a flight without any.
CDolvinSimTrace BuildDolvinTrace(const CSourceFlight& flight, const CDolvinImageOptions& o) {
  CDolvinSimTrace trace;
  const auto& fixes = flight.fixes;
  const int interval = SampleInterval(fixes);
  trace.start = fixes.front().time + o.clockOffset;
  trace.end = fixes.back().time + o.clockOffset;
  std::vector<uint8_t>& out = trace.bytes;
  uint8_t dt[6];
  auto putTime = [&](int64_t seconds) {
    DolvinSimDateTime(seconds, dt);
    out.insert(out.end(), dt, dt + 6);
  };
  out = {0, static_cast<uint8_t>(interval >> 8), static_cast<uint8_t>(interval), 0, 0, 0};
  putTime(trace.start);
  putTime(trace.end);
  out.insert(out.end(), {0, 0});
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(0x3C + 17 * i));
  // Each text follows its length byte, so an empty one is a single zero.
  for (const char* text : {"EW D", "V2.04", "", "", ""}) {
    const std::string t = text;
    out.push_back(static_cast<uint8_t>(t.size()));
    out.insert(out.end(), t.begin(), t.end());
  }
  // Only points whose bit is set are written, 13 bytes each: mask 0x05 adds points 0 and 2, 26
  // bytes.
  out.push_back(o.pointMask);
  for (int k = 0; k < 6; ++k)
    if ((o.pointMask >> k) & 1) out.insert(out.end(), o.points[k], o.points[k] + 13);
  putTime(trace.start - 86400);
  std::string pilot = o.pilotData;
  pilot.resize(58, ' ');
  out.insert(out.end(), pilot.begin(), pilot.end());
  const std::string datum = "WGS84    ";
  out.push_back(0x20);
  out.insert(out.end(), datum.begin(), datum.end());
  out.push_back(0x30);
  // The same instant twice, on the recorder's clock and in UTC, so the clock offset can be read
  // from the difference.
  putTime(trace.start);
  putTime(fixes.front().time);
  CFixCoder coder;
  // -1 lets sample 0 through and marks that there is no earlier fix to compare with.
  int64_t last = -1;
  for (size_t i = 0; i < fixes.size(); ++i) {
    int64_t sample = SampleOf(fixes[i], fixes.front().time, interval);
    // With interval 4 and fixes at 0, 4, 9 and 14 s, the last rounds to sample 4 after sample 2.
    // Its gap of 5 s is under 6 s, so it becomes sample 3 and no loss is recorded. In a real gap,
    // the records without position repeat the pressure altitude of the source fix before it.
    if (sample <= last) continue;
    // Less than one and a half intervals from the source's last fix is no gap.
    if (last >= 0 && 2 * (fixes[i].time - fixes[i - 1].time) < 3 * interval) sample = last + 1;
    // Samples the source has no fix for: the GPS was lost there.
    for (int64_t skipped = last + 1; last >= 0 && skipped < sample; ++skipped)
      CFixCoder::PutPressureOnly(fixes[i - 1], out);
    coder.Put(fixes[i], out);
    last = sample;
  }
  out.push_back(0x60);
  return trace;
}
