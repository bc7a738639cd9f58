/*
 * Turns the recorder's raw answers into numbers, texts and declaration fields. Numbers of several
 * bytes are big-endian, and the payload starts at byte 3 after a short head or at byte 5 after a
 * long one. Counts found in an answer are cut to what its bytes can hold. DecodeDirectoryBlock is
 * meant to be called block after block with the same count and list, and FlightNames needs the
 * finished list, as it numbers from the end.
 */
#include "drivers/jov302/records/Jov302Answers.h"

#include <algorithm>
#include <numbers>

#include "core/text/DayNumber.h"
#include "drivers/framework/data/DrvData.h"
#include "drivers/framework/exports/Cp1252.h"
#include "drivers/jov302/link/Jov302Link.h"

namespace jov302 {

namespace {

constexpr double kDegree = std::numbers::pi / 180;
// Sizes in bytes that match the offsets read below: 36 is two 6-byte times and 24 of pilot, 20 is
// two 4-byte coordinates and 12 of name, 38 ends with the 12 characters at offset 26.
constexpr size_t kDirectoryEntry = 36, kDeclaredPoint = 20, kWaypointRecord = 38;

uint32_t Big32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
int Big16(const uint8_t* p) { return p[0] << 8 | p[1]; }

std::string Trim(std::string s) {
  // Going through c_str cuts the text at its first NUL, so bytes after the terminator are dropped.
  s = s.c_str();
  const size_t a = s.find_first_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a, s.find_last_not_of(' ') - a + 1);
}
std::string TextAt(const uint8_t* p, size_t n) { return Trim(std::string(reinterpret_cast<const char*>(p), n)); }
// Leading spaces and inner NULs stay, unlike in Trim. With nothing but padding, npos + 1 wraps to
// 0 and the result is empty.
std::string TrimEnd(std::string s) { return s.substr(0, s.find_last_not_of(std::string(" \0", 2)) + 1); }

// 1-9 as digits, 10-31 as "a"-"v".
char DateCharacter(int v) { return v >= 1 && v <= 9 ? char('0' + v) : v >= 10 && v <= 31 ? char('a' + v - 10) : '0'; }

double TimeOf(const int* t) { return MakeDate(ExpandTwoDigitYear(t[0]), t[1], t[2]) + MakeTime(t[3], t[4], t[5], 0); }

}  // namespace

bool LongHeadOk(const uint8_t* a, uint32_t length, uint8_t commandXor) {
  if (length < 5) return false;
  uint32_t sum = 0;
  // The sum starts after the 5 head bytes and is compared modulo 65536: a payload of FF 02 sums to
  // 257, sent as 01 01.
  for (uint32_t i = 5; i < length; ++i) sum += a[i];
  return (uint32_t(a[0]) << 8 | a[1]) == length && a[2] == commandXor && (uint32_t(a[3]) << 8 | a[4]) == (sum & 0xFFFF);
}

bool DecodeIdentity(const std::vector<uint8_t>& answer, std::string& serial, std::string& second) {
  if (answer.size() < 3 + 15 + 9) return false;
  // The id follows 15 other payload bytes: "1AZCNV" and three spaces give serial "1AZ" and second
  // id "CNV".
  const std::string id(reinterpret_cast<const char*>(&answer[3 + 15]), 9);
  serial = id.substr(0, 3);
  second = TrimEnd(id.substr(3));
  return true;
}

double SJov302Flight::StartTime() const { return TimeOf(start); }
double SJov302Flight::EndTime() const { return TimeOf(end); }

void DecodeDirectoryBlock(const std::vector<uint8_t>& answer, int mostFlights, int& count,
                          std::vector<SJov302Flight>& flights) {
  if (answer.size() < 6) return;
  const uint8_t* p = answer.data() + 5;
  // Only a negative count is replaced, so later blocks keep the total of the first one.
  if (count < 0) count = std::min<int>(p[0], mostFlights);
  // A block holds up to 8 entries: with a count of 11 the first call adds 8 and the second 3.
  for (size_t i = 0; i < 8 && int(flights.size()) < count; ++i) {
    const size_t at = 5 + 1 + i * kDirectoryEntry;
    // A short block ends the list early, so flights may stay below count.
    if (at + kDirectoryEntry > answer.size()) return;
    const uint8_t* e = answer.data() + at;
    SJov302Flight f;
    for (int k = 0; k < 6; ++k) f.start[k] = e[k], f.end[k] = e[6 + k];
    f.pilot = TrimEnd(std::string(reinterpret_cast<const char*>(e + 12), 24));
    flights.push_back(f);
  }
}

std::vector<std::string> FlightNames(const std::vector<SJov302Flight>& flights, const std::string& serial) {
  std::vector<std::string> names(flights.size());
  int sameDay = 0;
  // Walking backwards gives the last flight of a date number 1. Two flights on day 15 of month 7
  // in year 24 with serial ABC become "47fCABC2.igc" and then "47fCABC1.igc". Flights of one date
  // must be neighbours in the list, or the number starts again.
  for (size_t i = flights.size(); i-- > 0;) {
    const int* s = flights[i].start;
    const bool same = i + 1 < flights.size() && std::equal(s, s + 3, flights[i + 1].start);
    sameDay = same ? sameDay + 1 : 1;
    const std::string date = {char('0' + s[0] % 10), DateCharacter(s[1]), DateCharacter(s[2])};
    names[i] = date + "C" + serial + std::to_string(sameDay) + ".igc";
  }
  return names;
}

SJov302FlightHead DecodeFlightHead(const std::vector<uint8_t>& answer) {
  SJov302FlightHead head;
  if (answer.size() < 10 || answer[5] == 'N') return head;
  head.none = false;
  head.blockSize = uint32_t(Big16(&answer[6]));
  // A block count of 0 is taken as one block.
  head.blocks = std::max(1, Big16(&answer[8]));
  return head;
}

uint32_t BlockPayload(const std::vector<uint8_t>& answer, uint32_t blockSize) {
  if (answer.size() < 7) return 0;
  const uint32_t room = uint32_t(answer.size() - 7);
  // File bytes start at 7, after the head and a 16-bit count. If the count says 300 and the block
  // size is 512, but the answer has 207 bytes, 200 are used.
  return std::min({uint32_t(Big16(&answer[5])), blockSize, room});
}

bool DecodeWaypointCount(const std::vector<uint8_t>& answer, size_t& count, uint32_t& record) {
  if (answer.size() < 6) return false;
  count = size_t(Big16(&answer[3]));
  record = answer[5];
  // The record length matters only when there are records; it must reach the 38 bytes
  // WaypointCupLine reads, and may be longer.
  return count == 0 || record >= kWaypointRecord;
}

std::string WaypointCupLine(const std::vector<uint8_t>& answer) {
  if (answer.size() < 3 + kWaypointRecord) return {};
  const uint8_t* r = answer.data() + 3;
  const int flags = r[13];
  // Bit 2 wins over bit 8, so flags of 10 give style 3.
  const int style = flags & 2 ? 3 : flags & 8 ? 4 : 1;
  // The texts carry four decimals, the last a 0 after rounding to thousandths; erase drops it, so
  // "4830.5000N" becomes "4830.500N". The height is signed: FFF6 gives -10m.
  return "\"" + TextAt(r + 14, 12) + "\"," + LatitudeText(LatitudeOf(Big32(&r[0]))).erase(8, 1) + "," +
         LongitudeText(LongitudeOf(Big32(&r[4]))).erase(9, 1) + "," + std::to_string(int16_t(Big16(&r[8]))) + "m," +
         std::to_string(style) + ",\"" + TextAt(r + 26, 12) + "\"";
}

bool DecodeDeclaredPoints(const std::vector<uint8_t>& answer, int mostPoints, CDrvDeclaration& declaration) {
  if (answer.size() < 13) return false;
  // The smallest of three limits: the count sent, mostPoints and the whole records present. An
  // answer of 60 bytes has room for (60 - 13) / 20 = 2.
  const size_t points = std::min<size_t>({answer[11], size_t(mostPoints), (answer.size() - 13) / kDeclaredPoint});
  declaration.points.emplace_back();  // the take-off
  for (size_t i = 0; i < points; ++i) {
    const uint8_t* p = answer.data() + 13 + i * kDeclaredPoint;
    CDrvTaskPoint point;
    point.name = Cp1252ToWide(TextAt(p + 8, 12));
    // The declaration keeps radians.
    point.latitude = LatitudeOf(Big32(&p[0])) * kDegree;
    point.longitude = LongitudeOf(Big32(&p[4])) * kDegree;
    declaration.points.push_back(point);
  }
  declaration.points.emplace_back();  // the landing
  return true;
}

void DecodePilotAndGlider(const std::vector<uint8_t>& pilot, const std::vector<uint8_t>& glider,
                          CDrvDeclaration& declaration) {
  // Both records must be long enough, or no field is changed.
  if (pilot.size() < 24 || glider.size() < 24) return;
  declaration.pilot = Cp1252ToWide(TextAt(pilot.data(), 24));
  declaration.gliderType = Cp1252ToWide(TextAt(glider.data(), 12));
  const std::string id = TextAt(glider.data() + 12, 12);
  // The last space separates the competition id: "D-1234 AB" gives "D-1234" and "AB". Without a
  // space the whole text is the glider id and the competition id is emptied.
  const size_t space = id.rfind(' ');
  declaration.gliderId = Cp1252ToWide(Trim(space == std::string::npos ? id : id.substr(0, space)));
  declaration.competitionId = Cp1252ToWide(space == std::string::npos ? "" : Trim(id.substr(space + 1)));
}

}  // namespace jov302
