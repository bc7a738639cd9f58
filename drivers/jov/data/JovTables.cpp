/*
 * Decodes waypoint blocks, task bytes, declarations and configuration bytes, and writes them as
 * text lines and C records. DecodeWaypointBlock and DecodeTasks fill the tables; MarkTaskWaypoints
 * has to run after both, because it follows the task entries into the waypoint list. Tasks and
 * declaration points name a waypoint by its position counted from 1, and 0 means an empty entry.
 * Numbers of two or three bytes are read high byte first.
 */
#include "drivers/jov/data/JovTables.h"

#include <algorithm>
#include <cmath>

#include "core/text/FormatText.h"
#include "drivers/jov/flights/JovImage.h"

namespace jov {

namespace {

int Big16(const uint8_t* p) { return p[0] << 8 | p[1]; }

double Degrees24(const uint8_t* p) {
  int32_t v = p[0] << 16 | p[1] << 8 | p[2];
  // Extends the sign of a 24-bit value whose full range is one turn: 0x400000 gives 90 degrees and
  // 0xC00000 gives -90.
  if (v & 0x800000) v -= 0x1000000;
  return v * 360.0 / 16777216.0;
}

// "DDMM.mmmmN": degrees, whole minutes and ten-thousandths, all truncated.
std::string LineCoordinate(double degrees, int degreeDigits, char positive, char negative) {
  // 12.53125 with two digits gives "1231.8750N". Truncating keeps the minutes below 60 and the
  // fraction at four digits, where rounding up could print 60 minutes.
  const double a = std::fabs(degrees);
  const int d = static_cast<int>(a);
  const double minutes = (a - d) * 60;
  const int m = static_cast<int>(minutes);
  const int frac = static_cast<int>((minutes - m) * 10000);
  return FormattedText("%0*d%02d.%04d%c", degreeDigits, d, m, frac, degrees < 0 ? negative : positive);
}

}  // namespace

std::string Padded(const std::string& text, size_t n) {
  std::string out = text.substr(0, n);
  out.resize(n, ' ');
  return out;
}

std::string Trimmed(const std::string& text) {
  const size_t a = text.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return text.substr(a, text.find_last_not_of(' ') - a + 1);
}

std::string PilotText(const std::string& text) {
  std::string s(text.c_str());  // up to a terminating zero
  // Erases one blank of a pair and searches again until no pair is left, so a run of any length
  // shrinks to one.
  for (size_t at; (at = s.find("  ")) != std::string::npos;) s.erase(at, 1);
  return Trimmed(s);
}

void CJovTables::Clear() {
  waypoints.clear();
  for (auto& t : tasks) t.fill(0);
  taskCount = 0;
}

// Records of the given size follow the head, and 42 bytes of each are read. False means too high a
// count, or a layout that cannot hold the records announced. The list is emptied first in every
// case.
bool CJovTables::DecodeWaypointBlock(const uint8_t* block, size_t size, int count, int record, int head) {
  waypoints.clear();
  // A block shorter than the head leaves the remaining bytes of blockHead as they were.
  std::copy_n(block, std::min(size, kBlockHead), blockHead);
  if (count > kMostStoredRecords) return false;
  if (record < 42 || head < 0) return count == 0;
  for (int i = 0; i < count && waypoints.size() < kWaypointSlots; ++i) {
    const size_t at = size_t(head) + size_t(i) * size_t(record);
    // A block cut short still succeeds with the records that fit: with head 0, record 42 and size
    // 100, those at 0 and 42 are read and the one at 84 is not.
    if (at + 42 > size) break;
    const uint8_t* r = block + at;
    SJovWaypoint w;
    w.latitude = static_cast<float>(Degrees24(r));
    w.longitude = static_cast<float>(Degrees24(r + 3));
    w.elevation = static_cast<int16_t>(Big16(r + 12));
    w.number = Big16(r + 14);
    w.flags = Big16(r + 16);
    w.name.assign(reinterpret_cast<const char*>(r + 18), 12);
    w.description.assign(reinterpret_cast<const char*>(r + 30), 12);
    waypoints.push_back(w);
  }
  return true;
}

void CJovTables::DecodeTasks(const uint8_t* payload, size_t size) {
  for (int i = 0; i < kTasks; ++i) {
    tasks[size_t(i)].fill(0);
    for (int j = 0; j < kTaskPoints; ++j) {
      const size_t at = size_t(i * kTaskPoints + j);
      tasks[size_t(i)][size_t(j)] = at < size ? payload[at] : 0;
    }
  }
  // Counts the leading tasks that have a point: an all-zero task ends the count even when later
  // ones are filled.
  taskCount = 0;
  while (taskCount < kTasks && std::any_of(tasks[size_t(taskCount)].begin(), tasks[size_t(taskCount)].end(),
                                           [](uint8_t n) { return n != 0; }))
    ++taskCount;
}

void CJovTables::MarkTaskWaypoints() {
  for (SJovWaypoint& w : waypoints) w.usedByTask = false;
  for (int t = 0; t < taskCount; ++t)
    for (uint8_t n : tasks[size_t(t)])
      if (n != 0 && n <= waypoints.size()) waypoints[n - 1u].usedByTask = true;
}

const SJovWaypoint* CJovTables::ByNumber(int number) const {
  // Looks up by place in the list, not by the number field the record carries.
  return number >= 1 && size_t(number) <= waypoints.size() ? &waypoints[size_t(number) - 1] : nullptr;
}

std::string CJovTables::WaypointLine(size_t i) const {
  const SJovWaypoint& w = waypoints[i];
  return "C," + std::to_string(w.number) + "," + LineCoordinate(w.latitude, 2, 'N', 'S') + "," +
         LineCoordinate(w.longitude, 3, 'E', 'W') + "," + std::to_string(w.elevation) + "," +
         std::to_string(w.number) + "," + std::to_string(w.flags) + "," + Padded(w.name, 12) +
         Padded(w.description, 12) + "\r";
}

std::string CJovTables::TaskLine(int i) const {
  std::string line = "T," + std::to_string(i);
  for (int j = 0; j < kTaskPoints; ++j) line += "," + std::to_string(tasks[size_t(i)][size_t(j)]);
  return line + "\r";
}

SJovDeclaration DecodeDeclaration(const uint8_t* p, size_t size) {
  SJovDeclaration d;
  // Six bytes of date and time and nine points of seven bytes make 69; shorter data gives a
  // declaration without points.
  if (size < 69) return d;
  d.year = p[0], d.month = p[1], d.day = p[2], d.hour = p[3], d.minute = p[4], d.second = p[5];
  for (int i = 0; i < 9; ++i) {
    const uint8_t* q = p + 6 + i * 7;
    if (q[0] == 0) continue;
    const auto coordinate = [](const uint8_t* c) {
      // Degrees, minutes, hundredths of a minute, with the sign in the top bit of the minutes: 8,
      // 0x9E, 50 is 8 degrees 30.50 minutes, negative.
      const double v = c[0] + ((c[1] & 0x7F) + c[2] / 100.0) / 60.0;
      return c[1] & 0x80 ? -v : v;
    };
    d.points.push_back({q[0], coordinate(q + 1), coordinate(q + 4)});
  }
  return d;
}

std::string DeclarationCRecords(const SJovDeclaration& d, int flightDay, int flightMonth, int flightYear,
                                const CJovTables* table, bool doubleNames) {
  if (d.points.empty()) return {};
  const size_t n = d.points.size();
  // The first and last points are not turns, so five points give 3.
  const int turns = n >= 2 && n <= 22 ? int(n) - 2 : 0;
  std::string out = FormattedText("C%02d%02d%02d%02d%02d%02d%02d%02d%02d0001%02d\r\n", d.day, d.month, d.year % 100,
                                  d.hour, d.minute, d.second, flightDay, flightMonth, flightYear % 100, turns);
  out += "C0000000N00000000E0000TAKEOFF    \r\n";
  for (const SJovDeclaration::Point& p : d.points) {
    const SJovWaypoint* w = table ? table->ByNumber(p.number) : nullptr;
    std::string name = w && !Trimmed(w->name).empty() ? Padded(w->name, 12) : FormattedText("%04d", p.number);
    // Only a name padded to 12 is doubled; a four-digit number used for a blank name stays single.
    if (w && doubleNames && name.size() == 12) name += name;
    out += "C" + JovLatitude(p.latitude) + JovLongitude(p.longitude) + (doubleNames ? name : Trimmed(name)) + "\r\n";
  }
  out += "C0000000N00000000E0000LANDING    \r\n";
  return out;
}

// Codes to 30 are the value itself, those to 60 go in steps of 5 and higher ones in steps of 30:
// 31 is 35, 60 is 180, 61 is 210.
int DecodeConfigValue(int code) {
  if (code <= 30) return code;
  if (code <= 60) return (code - 24) * 5;
  return (code - 54) * 30;
}

int EncodeConfigValue(int v) {
  if (v < 31) return v;
  // Values between steps round down: 33 gives code 30, which decodes to 30.
  if (v <= 180) return v / 5 + 24;
  return v / 30 + 54;
}

std::string ConfigurationLine(const std::vector<uint8_t>& c, const std::string& pilot, const std::string& glider,
                              const std::string& competitionId) {
  // Bytes past the end of a short configuration read as 0.
  const auto at = [&](size_t i) -> int { return i < c.size() ? c[i] : 0; };
  const int c44 = EncodeConfigValue(DecodeConfigValue(at(44))) & 0xFF;
  const int c45 = EncodeConfigValue(DecodeConfigValue(at(45))) & 0xFF;
  // Byte 44 is the high half of the last number: 1 and 2 in bytes 44 and 45 print as 258.
  return FormattedText("x,%d,%s,%s%s,%03d,%d,%d,%d\r", at(0) % 10, Padded(pilot, 24).c_str(), Padded(glider, 9).c_str(),
                       Padded(competitionId, 3).c_str(), at(41), at(42), at(43), c45 + 256 * c44);
}

}  // namespace jov
