/*
 * Lays flights into a ring of fixed-size records. Add takes zeroed records from Next one at a time
 * and fills only the bytes their kind uses, passing each fix through DegreesFor and FeetFor so
 * that a reader who truncates gets the source's figures back. The write position carries over
 * between flights, so the order of the Add calls is their order in the ring.
 */
#include "tools/recorder-sim/lo4/Lo4MemoryBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

void PutFloatLe(uint8_t* p, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(bits >> (8 * i));
}

void PutBe(uint8_t* p, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) p[i] = static_cast<uint8_t>(value >> (8 * (bytes - 1 - i)));
}

// The product is taken in double, where it is exact; in float it could round up to a whole number
// and truncate wrongly.
int32_t TruncatedThousandths(float degrees) { return static_cast<int32_t>(std::trunc(double(degrees) * 60000.0)); }

}  // namespace

CLo4MemoryBuilder::CLo4MemoryBuilder(int firstRecord)
    : m_memory(size_t(kRecords) * kRecordSize, 0), m_next(firstRecord % kRecords) {}

float CLo4MemoryBuilder::DegreesFor(int32_t thousandths) {
  // Aims at the middle of the range that truncates to the wanted value, away from zero for
  // negatives: 2772345 gives 2772345.5 / 60000, about 46.205758 degrees.
  const double middle = (thousandths + (thousandths < 0 ? -0.5 : 0.5)) / 60000.0;
  float value = static_cast<float>(middle);
  // Single precision may fall on the wrong side of a boundary: step toward it.
  for (int i = 0; i < 8 && TruncatedThousandths(value) != thousandths; ++i)
    value = std::nextafter(value, TruncatedThousandths(value) < thousandths ? 1e9f : -1e9f);
  return value;
}

uint16_t CLo4MemoryBuilder::FeetFor(int metres) {
  if (metres <= 0) return 0;
  // Starts a little low and climbs: 500 m gives ceil(1640.42) - 2 = 1639; 1639 and 1640 feet both
  // truncate to 499 m, so 1641 is returned.
  int feet = static_cast<int>(std::ceil(metres / 0.3048)) - 2;
  while (static_cast<int>(feet * 0.3048) < metres) ++feet;
  return static_cast<uint16_t>(feet);
}

// Over the oldest record once the ring is full, as the logger writes.
uint8_t* CLo4MemoryBuilder::Next() {
  uint8_t* r = m_memory.data() + size_t(m_next) * kRecordSize;
  std::memset(r, 0, kRecordSize);
  m_next = (m_next + 1) % kRecords;
  m_used = std::min(m_used + 1, kRecords - 1);
  return r;
}

int CLo4MemoryBuilder::Records(const CLo4FlightPlan& plan) {
  return static_cast<int>(plan.flight.fixes.size() + 2 + plan.declared.size() * 3);
}

bool CLo4MemoryBuilder::Add(const CLo4FlightPlan& plan) {
  const CSourceFlight& flight = plan.flight;
  if (flight.fixes.empty()) return false;
  const int64_t dayStart = DaysFromCivil(flight.year, flight.month, flight.day) * 86400;
  auto putFix = [&](uint8_t* r, int kind, const CSourceFix& fix) {
    r[0] = static_cast<uint8_t>(kind | (fix.valid ? 0x80 : 0));
    PutFloatLe(r + 1, DegreesFor(fix.longitude));
    PutFloatLe(r + 5, DegreesFor(fix.latitude));
    PutBe(r + 9, FeetFor(fix.gnssAltitude), 2);
    // Seconds of the day, wrapped at midnight: a fix 87000 s after the start of the flight's date
    // is stored as 600.
    PutBe(r + 11, static_cast<uint32_t>((fix.time - dayStart) % 86400), 4);
  };
  putFix(Next(), 1, flight.fixes.front());
  uint8_t* date = Next();
  date[0] = 50;
  char text[16];
  std::snprintf(text, sizeof text, "%02d.%02d.%02d", flight.day % 100, flight.month % 100, flight.year % 100);
  std::memcpy(date + 1, text, 8);
  // Ten points use kinds 16 to 45; an eleventh would reach 48, the kind of the engine-noise
  // records.
  for (size_t k = 0; k < plan.declared.size() && k < 10; ++k) {
    const CLo4DeclaredPoint& point = plan.declared[k];
    char name[9] = {};
    std::snprintf(name, sizeof name, "%-8.8s", point.name.c_str());
    uint8_t* first = Next();
    first[0] = static_cast<uint8_t>(16 + 3 * k);
    // The padded name is split: its first character ends this record, the other seven follow the
    // kind byte of the next.
    first[15] = static_cast<uint8_t>(name[0]);
    uint8_t* second = Next();
    second[0] = static_cast<uint8_t>(17 + 3 * k);
    std::memcpy(second + 1, name + 1, 7);
    PutFloatLe(second + 8, static_cast<float>(point.latitude));
    PutFloatLe(second + 12, static_cast<float>(point.longitude));
    Next()[0] = static_cast<uint8_t>(18 + 3 * k);
  }
  // The take-off record is the first fix; the landing record repeats the last.
  for (size_t i = 1; i < flight.fixes.size(); ++i)
    putFix(Next(), plan.engineNoise && i % 10 == 5 ? 48 : 3, flight.fixes[i]);
  putFix(Next(), 2, flight.fixes.back());
  // One record stays free: the end of the newest flight.
  std::memset(m_memory.data() + size_t(m_next) * kRecordSize, 0, kRecordSize);
  return true;
}
