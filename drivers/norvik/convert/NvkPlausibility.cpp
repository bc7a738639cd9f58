// What a converted record must be to come from the recorder: memory whose
// records were overwritten or scrambled gives times that run back, positions
// off the globe, altitudes no aircraft reaches and texts of control bytes.
#include <cstdlib>
#include <cstring>

#include "drivers/norvik/convert/NvkConverter.h"
#include "drivers/norvik/link/BlockCrc.h"

namespace {

constexpr int64_t kDay = 86400;
// A step back of more than half a day is the next day's time (midnight).
constexpr int64_t kHalfDay = kDay / 2;
constexpr int32_t kMostLatitude = 90 * 60000, kMostLongitude = 180 * 60000;
constexpr int kLowestAltitude = -1000, kHighestAltitude = 25000;

// The recorder's texts are 8-bit (code page 1252): letters above 0x7E are
// its own, control bytes never.
bool PrintableText(const uint8_t* bytes, size_t length) {
  for (size_t i = 0; i < length && bytes[i] != 0; ++i)
    if (bytes[i] < 0x20 || bytes[i] == 0x7F) return false;
  return true;
}

bool OnTheGlobe(int64_t latitude, int64_t longitude) {
  return std::llabs(latitude) <= kMostLatitude && std::llabs(longitude) <= kMostLongitude;
}

bool AircraftAltitude(int16_t metres) { return metres >= kLowestAltitude && metres <= kHighestAltitude; }

int32_t Signed32(const uint8_t* p) { return static_cast<int32_t>(ReadBe32(p)); }
int16_t Signed16(const uint8_t* p) { return static_cast<int16_t>(ReadBe16(p)); }

}  // namespace

bool CNvkConverter::TimeRunsForward(int64_t time) {
  const int64_t timeOfDay = time % kDay;
  if (m_lastTimeOfDay >= 0 && timeOfDay < m_lastTimeOfDay && m_lastTimeOfDay - timeOfDay <= kHalfDay) {
    m_damage = "a time runs back";
    return false;
  }
  m_lastTimeOfDay = timeOfDay;
  return true;
}

bool CNvkConverter::Plausible(uint8_t tag, const uint8_t* body, size_t length) {
  if (tag <= kNvkLastTextTag || tag == kNvkTagSerial) {
    if (PrintableText(body, length)) return true;
    m_damage = "a text holds control bytes";
    return false;
  }
  switch (tag) {
    case kNvkTagDate:
      if (body[0] >= 1 && body[0] <= 31 && body[1] >= 1 && body[1] <= 12) return true;
      m_damage = "the date is no date";
      return false;
    case kNvkTagOrigin: {
      const int64_t time = ReadBe32(body);
      // An origin written after midnight may count on from the day before.
      if (time >= 2 * kDay) {
        m_damage = "a time is no time of day";
        return false;
      }
      if (!OnTheGlobe(Signed32(body + 4), Signed32(body + 8))) {
        m_damage = "a position lies off the globe";
        return false;
      }
      // Only the base of the fixes after it: recorders repeat an earlier
      // origin before starting a new one, so its time may lie behind the last fix.
      return true;
    }
    case kNvkTagFixValid:
    case kNvkTagFixInvalid:
      if (!OnTheGlobe(int64_t(m_originLat) + Signed16(body + 2), int64_t(m_originLon) + Signed16(body + 4))) {
        m_damage = "a position lies off the globe";
        return false;
      }
      if (!AircraftAltitude(Signed16(body + 6)) || !AircraftAltitude(Signed16(body + 8))) {
        m_damage = "an altitude no aircraft reaches";
        return false;
      }
      return TimeRunsForward(m_originTime + ReadBe16(body));
    default: return true;
  }
}
