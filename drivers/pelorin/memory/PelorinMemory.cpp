/*
 * Translates between the recorder's bytes and the structures that the link and the device work
 * with, without any port access. Decoders and encoders share fixed offsets, so a change in one has
 * to be made in its partner. The flight functions treat the pages from kFirstFlightPage up as a
 * ring, in which a flight may run over the last page back to the first. Byte order differs by
 * record: the directory is high byte first, elevations and route numbers low byte first. Dates are
 * day numbers, with 0 for none.
 */
#include "drivers/pelorin/memory/PelorinMemory.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/text/DayNumber.h"

namespace pelorin {

namespace {

constexpr double kRadiansPerSecond = std::numbers::pi / 180 / 3600;

int Big16(const uint8_t* p) { return p[0] << 8 | p[1]; }

// Day and month 0: no date (0), never day 0 of the calendar, 30.12.1899.
double DateOf(const uint8_t* dayMonthYear) {
  if (dayMonthYear[0] == 0 && dayMonthYear[1] == 0) return 0;
  return MakeDate(ExpandTwoDigitYear(dayMonthYear[2]), dayMonthYear[1], dayMonthYear[0]);
}

double TimeOf(const uint8_t* hourMinuteSecond) {
  return MakeTime(hourMinuteSecond[0], hourMinuteSecond[1], hourMinuteSecond[2], 0);
}

// 0xFFFF marks a time that was not recorded and gives 0. Otherwise minutes become parts of a day:
// 90 adds 0.0625.
double MinutesAfter(double start, const uint8_t* p) {
  const int minutes = Big16(p);
  return minutes == 0xFFFF ? 0 : start + minutes / 1440.0;
}

// The flight's memory as one span of the ring laid out straight.
struct SSpan {
  int64_t first, last;
};

SSpan SpanOf(const CPelorinFlight& f, int pages) {
  SSpan s{int64_t(f.startPage) * kPageSize + f.startAddress, int64_t(f.endPage) * kPageSize + f.endAddress};
  // An end before the start means that the flight ran over the last page. Lifting it by one ring
  // keeps first <= last, which Overlap needs.
  if (s.last < s.first) s.last += int64_t(pages - kFirstFlightPage) * kPageSize;
  return s;
}

// Both ends belong to the span, so sharing a single byte counts as an overlap.
bool Overlap(SSpan a, SSpan b) { return a.first <= b.last && b.first <= a.last; }

std::string TrimmedText(const uint8_t* bytes, size_t size) {
  std::string text(reinterpret_cast<const char*>(bytes), size);
  // Going through c_str cuts the text at the first zero byte; the trailing spaces go after that.
  text = text.c_str();
  const size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// Longer text is cut and shorter text filled with spaces. No zero is added, since the fields lie
// directly side by side.
void PutText(const std::string& text, uint8_t* bytes, size_t size) {
  for (size_t i = 0; i < size; ++i) bytes[i] = i < text.size() ? static_cast<uint8_t>(text[i]) : ' ';
}

void PutDate(double days, uint8_t* dayMonthYear) {
  int year = 0, month = 0, day = 0;
  // Without a date all three bytes stay 0, which DateOf reads back as no date.
  if (days > 0) SplitDate(days, year, month, day);
  dayMonthYear[0] = static_cast<uint8_t>(day);
  dayMonthYear[1] = static_cast<uint8_t>(month);
  dayMonthYear[2] = static_cast<uint8_t>(year % 100);
}

}  // namespace

std::vector<CPelorinFlight> DecodeDirectory(const uint8_t* bytes, size_t size) {
  std::vector<CPelorinFlight> flights;
  for (size_t at = 0; at + kDirectoryEntrySize <= size; at += kDirectoryEntrySize) {
    const uint8_t* e = bytes + at;
    CPelorinFlight f;
    f.number = Big16(e);
    // Number 0 marks an unused entry. Used ones may follow it, so the loop goes on.
    if (f.number == 0) continue;
    f.start = DateOf(e + 2) + TimeOf(e + 5);
    f.takeoff = MinutesAfter(f.start, e + 8);
    f.landing = MinutesAfter(f.start, e + 10);
    f.end = f.start + Big16(e + 12) / 1440.0;
    f.startPage = e[14];
    f.startAddress = Big16(e + 15);
    f.endPage = e[17];
    f.endAddress = Big16(e + 18);
    // Inserts before the first flight that does not start earlier, which keeps the list ascending
    // by start for DropOverwrittenFlights.
    const auto place = std::find_if(flights.begin(), flights.end(),
                                    [&](const CPelorinFlight& other) { return !(other.start < f.start); });
    flights.insert(place, f);
  }
  return flights;
}

// Drops a flight when any later one shares memory with it. The list has to be ascending by start,
// or the newer flight would be dropped in place of the older.
void DropOverwrittenFlights(std::vector<CPelorinFlight>& flights, int pages) {
  const int64_t ring = int64_t(pages - kFirstFlightPage) * kPageSize;
  std::vector<bool> drop(flights.size(), false);
  for (size_t i = 0; i < flights.size(); ++i) {
    const SSpan a = SpanOf(flights[i], pages);
    for (size_t j = i + 1; j < flights.size() && !drop[i]; ++j) {
      const SSpan b = SpanOf(flights[j], pages);
      // A span lifted over the ring's end can lie one ring away from another that uses the same
      // bytes, so the later flight is also tried one ring ahead and one ring back.
      drop[i] = Overlap(a, b) || Overlap(a, {b.first + ring, b.last + ring}) ||
                Overlap(a, {b.first - ring, b.last - ring});
    }
  }
  size_t kept = 0;
  for (size_t i = 0; i < flights.size(); ++i)
    if (!drop[i]) flights[kept++] = flights[i];
  flights.resize(kept);
}

int64_t FlightLength(const CPelorinFlight& f, int pages) {
  const auto inRing = [pages](int page) { return page >= kFirstFlightPage && page < pages; };
  // A page outside the ring gives -1, which ReadFlight turns into an error before it reserves any
  // memory.
  if (!inRing(f.startPage) || !inRing(f.endPage)) return -1;
  // From the start to the end byte forward round the ring: a flight that
  // ends on its start page below its start went all the way round.
  const int64_t ring = int64_t(pages - kFirstFlightPage) * kPageSize;
  const int64_t span = int64_t(f.endPage - f.startPage) * kPageSize + f.endAddress - f.startAddress;
  // The remainder keeps the sign in C++, so the ring is added and the remainder taken again. On
  // one page, 100 to 199 gives 100 bytes; 100 to 99 has a span of -1 and gives the whole ring.
  return (span % ring + ring) % ring + 1;
}

// The bytes 1, 2, 33 read as "AB1". Codes outside the table, 0 among them, become spaces; those at
// both ends are trimmed and inner ones stay.
std::wstring DecodeRecorderText(const uint8_t* bytes, size_t size) {
  static const char kSigns[] = "-/:#.";
  std::wstring text;
  for (size_t i = 0; i < size; ++i) {
    const int c = bytes[i];
    wchar_t ch = L' ';
    if (c >= 1 && c <= 26) ch = static_cast<wchar_t>(L'A' + c - 1);
    else if (c >= 27 && c <= 31) ch = static_cast<wchar_t>(kSigns[c - 27]);
    else if (c >= 32 && c <= 41) ch = static_cast<wchar_t>(L'0' + c - 32);
    else if (c == 42) ch = L'*';
    text += ch;
  }
  const size_t first = text.find_first_not_of(L' ');
  if (first == std::wstring::npos) return {};
  return text.substr(first, text.find_last_not_of(L' ') - first + 1);
}

// The reverse of DecodeRecorderText, and kSigns has to keep the same order there. Characters
// without a code, lower-case letters included, are stored as 0 and read back as spaces: "Ab1"
// becomes 1, 0, 33.
void EncodeRecorderText(const std::wstring& text, uint8_t* bytes, size_t size) {
  static const wchar_t kSigns[] = L"-/:#.";
  for (size_t i = 0; i < size; ++i) {
    const wchar_t ch = i < text.size() ? text[i] : L' ';
    int c = 0;
    if (ch >= L'A' && ch <= L'Z') c = ch - L'A' + 1;
    else if (ch >= L'0' && ch <= L'9') c = ch - L'0' + 32;
    else if (ch == L'*') c = 42;
    else if (ch != 0)
      for (int k = 0; k < 5; ++k)
        if (kSigns[k] == ch) c = 27 + k;
    bytes[i] = static_cast<uint8_t>(c);
  }
}

// Degrees, minutes, seconds and a sign byte, where 1 means negative: 47, 30, 0, 0 is 171000
// seconds, or about 0.8290 radians.
double DecodeAngle(const uint8_t* p) {
  const double value = (p[0] * 3600.0 + p[1] * 60.0 + p[2]) * kRadiansPerSecond;
  return p[3] == 1 ? -value : value;
}

void EncodeAngle(double radians, uint8_t* p) {
  const double seconds = std::fabs(radians) / kRadiansPerSecond;
  // Beyond 255 degrees no field holds it; nothing real lies there.
  const long total = std::isfinite(seconds) ? std::lround(std::min(seconds, 255 * 3600.0 + 3599)) : 0;
  // Split only after rounding to whole seconds, so that the carry works: 10 degrees 59 minutes
  // 59.6 seconds is 39600 and gives 11, 0, 0, never a 60 in the seconds.
  p[0] = static_cast<uint8_t>(total / 3600);
  p[1] = static_cast<uint8_t>(total / 60 % 60);
  p[2] = static_cast<uint8_t>(total % 60);
  p[3] = radians < 0 ? 1 : 0;
}

bool DecodeWaypoint(const uint8_t* r, CPelorinWaypoint& w) {
  w.name = DecodeRecorderText(r, kNameSize);
  w.latitude = DecodeAngle(r + 12);
  w.longitude = DecodeAngle(r + 16);
  // The cast restores the sign: 0x9C, 0xFF is 0xFF9C and gives -100.
  w.elevation = static_cast<int16_t>(r[20] | r[21] << 8);
  w.description = DecodeRecorderText(r + 22, kDescriptionSize);
  // Unused means no name and a position of zero together. A named waypoint at zero, or an unnamed
  // one elsewhere, is kept.
  return !(w.name.empty() && std::fabs(w.latitude) < 0.00001 && std::fabs(w.longitude) < 0.00001);
}

void EncodeWaypoint(const CPelorinWaypoint& w, uint8_t* r) {
  EncodeRecorderText(w.name, r, kNameSize);
  EncodeAngle(w.latitude, r + 12);
  EncodeAngle(w.longitude, r + 16);
  const int elevation = std::clamp(w.elevation, -32768, 32767);
  r[20] = static_cast<uint8_t>(elevation & 0xFF);
  r[21] = static_cast<uint8_t>((elevation >> 8) & 0xFF);
  EncodeRecorderText(w.description, r + 22, kDescriptionSize);
}

CPelorinRouteTable DecodeRouteTable(const uint8_t* bytes, size_t size) {
  CPelorinRouteTable table(kRoutes * kRouteEntries, 0);
  // Entries behind a short input stay 0, which means empty.
  for (size_t i = 0; i < table.size() && 2 * i + 1 < size; ++i)
    table[i] = static_cast<uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  return table;
}

std::vector<uint8_t> EncodeRouteTable(const CPelorinRouteTable& table) {
  // Sized by the blocks that WriteWaypoints sends, not by the table, so bytes behind the last
  // entry go out as 0.
  std::vector<uint8_t> bytes(kRouteBlocks * kRouteBlockSize, 0);
  for (size_t i = 0; i < table.size() && 2 * i + 1 < bytes.size(); ++i) {
    bytes[2 * i] = static_cast<uint8_t>(table[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<uint8_t>(table[i] >> 8);
  }
  return bytes;
}

CPelorinHeader DecodeHeader(const uint8_t* b) {
  return {TrimmedText(b, 40), TrimmedText(b + 40, 40), TrimmedText(b + 80, 40), TrimmedText(b + 120, 10),
          TrimmedText(b + 130, 10)};
}

std::vector<uint8_t> EncodeHeader(const CPelorinHeader& h) {
  std::vector<uint8_t> bytes(kHeaderSize);
  // These offsets and widths mirror DecodeHeader. The fields fill 140 bytes without a gap.
  PutText(h.pilot, &bytes[0], 40);
  PutText(h.gliderType, &bytes[40], 40);
  PutText(h.competitionClass, &bytes[80], 40);
  PutText(h.gliderId, &bytes[120], 10);
  PutText(h.competitionId, &bytes[130], 10);
  return bytes;
}

CPelorinTask DecodeTask(const uint8_t* a) {
  CPelorinTask task;
  const double declaredDay = DateOf(a + 1);
  // A time without a day means nothing, so the declaration time is then 0 as a whole.
  task.declared = declaredDay > 0 ? declaredDay + TimeOf(a + 4) : 0;
  task.date = DateOf(a + 25);
  // The count comes from the first point's entry, as each entry repeats it. It is limited because
  // it decides how far the loop reads into the answer.
  const int count = std::min<int>(a[24], kMostTaskPoints);
  for (int i = 0; i < count; ++i) {
    const uint8_t* p = a + 28 + i * kTaskPointSize;
    task.points.push_back({TrimmedText(p, kNameSize), DecodeAngle(p + 12), DecodeAngle(p + 16)});
  }
  return task;
}

std::vector<uint8_t> EncodeTaskCommand(const CPelorinTask& task) {
  // One command byte and 24 bytes for each point, so three points make 73. Without points just the
  // command byte is left.
  std::vector<uint8_t> command(1 + task.points.size() * kTaskPointSize, 0);
  command[0] = 0x12;
  for (size_t i = 0; i < task.points.size(); ++i) {
    uint8_t* p = &command[1 + i * kTaskPointSize];
    // Count and date are repeated in each entry. The declaration time has no place in the command,
    // so it is not sent.
    p[0] = static_cast<uint8_t>(task.points.size());
    PutDate(task.date, p + 1);
    PutText(task.points[i].name, p + 4, kNameSize);
    EncodeAngle(task.points[i].latitude, p + 16);
    EncodeAngle(task.points[i].longitude, p + 20);
  }
  return command;
}

}  // namespace pelorin
