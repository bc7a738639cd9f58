/*
 * Turns the ring of logger records into a list of the flights and into the IGC lines of a single
 * one. BuildFlightList finds the oldest record with WalkStart, closes a row at each further
 * take-off and names a flight by the index of its first record, the flid. ConvertFlight takes that
 * flid and walks the same memory twice, first for the header data, then for the fixes and events.
 * Between calls only the caller's name counter keeps state.
 */
#include "drivers/ostrel4/flights/Lo4FlightMemory.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "drivers/norvik/link/BlockCrc.h"
#include "drivers/ostrel4/text/Lo4Text.h"

namespace lo4 {

namespace {

constexpr char kNoDate[] = "--.--.--";
constexpr char kBase36[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// A view into the memory, not a copy, so it must not outlive the buffer. In a fix, bytes 1 to 4
// hold the longitude, 5 to 8 the latitude, 9 and 10 the feet and 11 to 14 the time in seconds; a
// date record has eight characters of text from byte 1 instead.
struct CRecord {
  const uint8_t* r;
  int Kind() const { return r[0] & 0x7F; }
  bool Valid() const { return (r[0] & kValidFix) != 0; }
  uint32_t Time() const { return ReadBe32(r + 11); }
  int Feet() const { return ReadBe16(r + 9); }
  std::string Date() const { return std::string(reinterpret_cast<const char*>(r + 1), 8); }
};

float FloatLe(const uint8_t* p) {
  const uint32_t bits = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

CRecord At(const uint8_t* memory, int index) { return {memory + kFlightRecordSize * index}; }

// The declared kinds 16 to 45 come in threes, one per point: 16, 17 and 18 are parts 0, 1 and 2 of
// the first, 19 is part 0 of the next.
bool IsDeclaredPart(int k, int part) {
  return k >= kind::kFirstDeclared && k <= kind::kLastDeclared && (k - kind::kFirstDeclared) % 3 == part;
}

std::string TimeText(long time) {
  if (time < 1) return "--:--:--";
  char out[32];
  std::snprintf(out, sizeof out, "%2ld:%02ld:%02ld", time / 3600, time % 3600 / 60, time % 60);
  return out;
}

// A two-digit number of the date text, 0 when it is none.
int DateField(const std::string& date, size_t at) {
  if (date.size() < at + 2) return 0;
  const char a = date[at], b = date[at + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return 0;
  return (a - '0') * 10 + (b - '0');
}

// Latitude then longitude in IGC form.
std::string IgcPosition(float latitude, float longitude) {
  return FormatLatitudeThousandths(ThousandthsOfMinute(double(latitude), 90), false) +
         FormatLongitudeThousandths(ThousandthsOfMinute(double(longitude), 180), false);
}

// A fix stores its longitude before its latitude, the other way round from part 1 of a declared
// point.
std::string PositionOf(const CRecord& rec) { return IgcPosition(FloatLe(rec.r + 5), FloatLe(rec.r + 1)); }

std::string Ddmmyy(const std::string& date) {
  std::string out;
  for (size_t at : {0, 3, 6})
    if (date.size() >= at + 2) out += date.substr(at, 2);
  return out;
}

std::string BRecord(const CRecord& rec, bool enl) {
  const uint32_t t = rec.Time();
  const int metres = static_cast<int>(rec.Feet() * 0.3048);
  char out[96];
  std::snprintf(out, sizeof out, "B%02u%02u%02u%s%c%5.5d%5.5d%s", t / 3600, t % 3600 / 60, t % 60,
                PositionOf(rec).c_str(), rec.Valid() ? 'A' : 'V', metres, metres,
                enl ? (rec.Kind() == kind::kEngineFix ? "999" : "000") : "");
  return out;
}

// The oldest record after the free part of the ring: the oldest flight, or
// what is left of it once the ring ran over its start. A ring without a free
// record starts at its first take-off.
int WalkStart(const uint8_t* memory) {
  int free = 0;
  while (free < kFlightRecords && memory[kFlightRecordSize * free] != 0) ++free;
  // If record 10 is the first free one and 11 is used, the walk starts at 11; if all from 10 to
  // the end are free, it wraps round to record 0. A wholly free ring falls through both loops and
  // gives 0.
  if (free < kFlightRecords) {
    for (int i = 1; i < kFlightRecords; ++i) {
      const int index = (free + i) % kFlightRecords;
      if (memory[kFlightRecordSize * index] != 0) return index;
    }
  }
  for (int i = 0; i < kFlightRecords; ++i) {
    const int index = (free + i) % kFlightRecords;
    if (At(memory, index).Kind() == kind::kTakeoff) return index;
  }
  return free % kFlightRecords;
}

struct CHeaderData {
  std::vector<std::string> cRecords;
  bool enl = false;
  std::string date;
};

CHeaderData ReadHeaderData(const uint8_t* memory, int flid) {
  CHeaderData data;
  bool placeholder = false;  // the last entry waits for its name and position
  for (int i = 0; i < kFlightRecords; ++i) {
    const int index = (flid + i) % kFlightRecords;
    const CRecord rec = At(memory, index);
    const int k = rec.Kind();
    if (k == kind::kFree || k == kind::kLanding) {
      data.cRecords.push_back("C" + PositionOf(rec) + "LANDING");
      break;
    }
    if (k == kind::kTakeoff) {
      if (index != flid) break;
      data.cRecords.push_back("C" + PositionOf(rec) + "TAKEOFF");
      placeholder = false;
    } else if (IsDeclaredPart(k, 0)) {
      // Byte 15 of part 0 is the first character of the name. It waits in the list until part 1
      // brings up to seven more and the position.
      data.cRecords.emplace_back(1, static_cast<char>(rec.r[15]));
      placeholder = true;
    } else if (IsDeclaredPart(k, 1) && placeholder) {
      const float latitude = FloatLe(rec.r + 8), longitude = FloatLe(rec.r + 12);
      std::string& entry = data.cRecords.back();
      placeholder = false;
      if (latitude == 0 && longitude == 0) {
        data.cRecords.pop_back();
        continue;
      }
      std::string name = entry + std::string(reinterpret_cast<const char*>(rec.r + 1), strnlen(reinterpret_cast<const char*>(rec.r + 1), 7));
      while (!name.empty() && name.back() == ' ') name.pop_back();
      entry = "C" + IgcPosition(latitude, longitude) + name;
    } else if (k == kind::kEngineFix) {
      data.enl = true;
    } else if (k == kind::kDate) {
      data.date = rec.Date();
    }
  }
  // A point whose second part never came is no C record.
  if (placeholder) data.cRecords.pop_back();
  return data;
}

}  // namespace

// Year digit, month and day become one base-36 character each: the first flight of 15.03.24 is
// 43FfLO41.IGC. Only the last date is remembered, so a return to an earlier one starts again at 1.
// After Z the counter goes on at 0.
std::string CLo4NameCounter::Next(const std::string& date) {
  const int day = DateField(date, 0) % 36, month = DateField(date, 3) % 36, year = DateField(date, 6) % 10;
  if (day != m_day || month != m_month || year != m_year) {
    m_counter = 1;
    m_day = day, m_month = month, m_year = year;
  }
  char name[16];
  std::snprintf(name, sizeof name, "%c%c%cfLO4%c.IGC", kBase36[year], kBase36[month], kBase36[day], kBase36[m_counter]);
  m_counter = (m_counter + 1) % 36;
  return name;
}

std::vector<std::string> BuildFlightList(const uint8_t* memory, CLo4NameCounter& names) {
  std::vector<std::string> rows = {"flid,file,date,tkf,lnd"};
  std::string date = kNoDate;
  long takeoff = -1, landing = -1;
  int flid = 0;
  auto addRow = [&] {
    char row[128];
    std::snprintf(row, sizeof row, "%d,%s,%s,%s,%s", flid, names.Next(date).c_str(), date.c_str(),
                  TimeText(takeoff).c_str(), TimeText(landing).c_str());
    rows.push_back(row);
  };
  const int start = WalkStart(memory);
  // A flight whose take-off was overwritten begins at the oldest record kept.
  const bool cut = At(memory, start).Kind() != kind::kTakeoff;
  for (int i = 0; i < kFlightRecords; ++i) {
    const int index = (start + i) % kFlightRecords;
    const CRecord rec = At(memory, index);
    const int k = rec.Kind();
    if (k == kind::kFree) break;
    if (k == kind::kTakeoff) {
      // A row is written only when the next take-off or the end of the walk closes the flight,
      // because its date and its last fix can come after its take-off.
      if (takeoff >= 0) {
        addRow();
        date = kNoDate;
      }
      takeoff = rec.Time();
      flid = index;
    } else if (k == kind::kFix) {
      if (takeoff < 0) {
        takeoff = rec.Time();
        // For a cut flight the flid is the oldest record, not the first fix, so that ConvertFlight
        // also sees date or declaration records lying before that fix.
        flid = cut ? start : index;
      }
      landing = rec.Time();
    } else if (k == kind::kDate) {
      date = rec.Date();
    }
  }
  if (takeoff >= 0) addRow();
  return rows;
}

// True for any flid that does not point at a take-off record. Neither this nor At checks the
// index, so the caller must keep it within 0 to 6143.
bool FlightIsCut(const uint8_t* memory, int flid) { return At(memory, flid).Kind() != kind::kTakeoff; }

std::vector<std::string> ConvertFlight(const uint8_t* memory, int flid) {
  // Read ahead of the lines, since the date, the engine records and the declared points can lie
  // behind the first fixes but shape the lines written above them.
  const CHeaderData header = ReadHeaderData(memory, flid);
  const std::string ddmmyy = Ddmmyy(header.date);
  std::vector<std::string> lines = {"AFILLO4", "HFDTE" + ddmmyy, "HFDTM255GPSDATUM:UNKNOWN",
                                    "HFGPSGPS:LO4 to IGC Converter Ventora.DLL"};
  if (FlightIsCut(memory, flid)) lines.push_back(kCutFlightRecord);
  if (header.enl) lines.push_back("I013638ENL");
  if (header.cRecords.size() > 4) {
    lines.push_back("C" + ddmmyy + "000000" + ddmmyy + "000100");
    lines.insert(lines.end(), header.cRecords.begin(), header.cRecords.end());
  }
  for (int i = 0; i < kFlightRecords; ++i) {
    const int index = (flid + i) % kFlightRecords;
    const CRecord rec = At(memory, index);
    const int k = rec.Kind();
    if (k == kind::kFree) break;
    if (k == kind::kTakeoff || k == kind::kLanding) {
      if (index != flid) break;
      lines.push_back(BRecord(rec, header.enl));
    } else if (k == kind::kFix || k == kind::kEngineFix || k == kind::kOtherFix) {
      lines.push_back(BRecord(rec, header.enl));
    } else if (k >= kind::kFirstTurnpoint && k <= kind::kLastTurnpoint) {
      const uint32_t t = rec.Time();
      char event[48];
      // Kinds 4 to 13 give TP0 to TP9: kind 5 at 36610 seconds becomes E101010TP1.
      std::snprintf(event, sizeof event, "E%02u%02u%02uTP%d", t / 3600, t % 3600 / 60, t % 60, k - kind::kFirstTurnpoint);
      lines.push_back(event);
    }
  }
  return lines;
}

}  // namespace lo4
