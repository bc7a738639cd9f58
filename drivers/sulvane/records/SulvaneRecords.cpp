/*
 * Translates between the instrument's bytes and the record structs, and turns flight records into
 * IGC lines. A text record has its XOR tested first; then the fields are read at fixed offsets,
 * and a number that cannot be read rejects the record. Binary frames are judged by their XOR, and
 * their coordinates are put together from a 24-bit field and a separate decimal digit. Fixes count
 * 1/24000 degree but waypoints 1/60000 degree, so values of the two must not be mixed. Nothing is
 * kept between calls, and the builders use the same offsets as the parsers.
 */
#include "drivers/sulvane/records/SulvaneRecords.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/geo/Geodesy.h"
#include "core/geo/UnitConverter.h"
#include "core/text/DateText.h"
#include "core/text/DayNumber.h"
#include "igc/IgcRecordFormat.h"

namespace sulvane {

namespace {

int HexDigit(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The unsigned value of count hex digits; -1 when one is no hex digit.
int32_t Hex(const uint8_t* at, int count) {
  // Callers pass at most 6 digits, so a good value is never negative and -1 is free to mean an
  // error. Eight digits could overflow.
  int32_t value = 0;
  for (int i = 0; i < count; ++i) {
    const int d = HexDigit(at[i]);
    if (d < 0) return -1;
    value = value * 16 + d;
  }
  return value;
}

// count hex digits as a two's complement number of 4 x count bits.
bool SignedHex(const uint8_t* at, int count, int32_t& value) {
  value = Hex(at, count);
  if (value < 0) return false;
  // Four digits have a range of 65536: "FFF6" is 65526, at least half of that, and becomes -10.
  // count must stay below 8 for the shift to fit.
  const int32_t range = int32_t(1) << (4 * count);
  if (value >= range / 2) value -= range;
  return true;
}

// Two decimal digits; -1 for anything else.
int Decimal2(const uint8_t* at) {
  if (at[0] < '0' || at[0] > '9' || at[1] < '0' || at[1] > '9') return -1;
  return (at[0] - '0') * 10 + (at[1] - '0');
}

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// The tail is four bytes, two hex digits and CR LF, just those that RecordChecksumGood leaves out
// of its sum.
std::string WithChecksum(std::string body) {
  uint8_t sum = 0;
  for (char c : body) sum ^= static_cast<uint8_t>(c);
  char tail[8];
  std::snprintf(tail, sizeof tail, "%02X\r\n", sum);
  return body + tail;
}

std::string HexText(int64_t value, int digits) {
  char text[32];
  // The mask cuts a negative value to its two's complement width: -10 in 4 digits is "FFF6", where
  // it would otherwise print 16 digits and move the fields after it.
  std::snprintf(text, sizeof text, "%0*llX", digits,
                static_cast<unsigned long long>(value) & ((1ull << (4 * digits)) - 1));
  return text;
}

void Put24(std::string& frame, int32_t value) {
  // Low byte first; the cast to unsigned makes the shift of a negative value well defined.
  for (int i = 0; i < 3; ++i) frame += static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
}

int32_t Get24(const uint8_t* at) {
  int32_t value = at[0] | (at[1] << 8) | (at[2] << 16);
  // Bit 23 is the sign: 0xFFFFFF is 16777215 and becomes -1.
  return value >= 0x800000 ? value - 0x1000000 : value;
}

}  // namespace

std::string CSulvaneHeader::TypeText() const {
  if (XcTrainer()) return "Aircotec XC-Trainer";
  if (type.size() == 3 && type[2] == 'n') return "Aircotec Top Navigator";
  return "Aircotec Unknown";
}

bool RecordChecksumGood(const uint8_t* record, size_t size, int& calculated) {
  uint8_t sum = 0;
  // Of a 40-byte header, bytes 0 to 35 are summed, and the digits stand at 36 and 37 before CR LF.
  // Digits that are not hex read as -1, which no sum equals.
  for (size_t i = 0; i + 4 < size; ++i) sum ^= record[i];
  calculated = sum;
  return Hex(record + size - 4, 2) == sum;
}

bool ParseHeader(const uint8_t* r, CSulvaneHeader& h) {
  int calculated = 0;
  if (!RecordChecksumGood(r, kHeaderSize, calculated)) return false;
  h.type.assign(reinterpret_cast<const char*>(r), 3);
  h.firmware.assign(reinterpret_cast<const char*>(r + 3), 4);
  const int32_t serial = Hex(r + 7, 4);
  // Bytes 11 and 12 are passed over; FormatHeader writes "00" there. Date and time are decimal
  // digits, while serial, fix count and interval are hex.
  const int yy = Decimal2(r + 13), mo = Decimal2(r + 15), dd = Decimal2(r + 17);
  const int hh = Decimal2(r + 19), mi = Decimal2(r + 21), ss = Decimal2(r + 23);
  const int32_t fixes = Hex(r + 27, 4), interval = Hex(r + 31, 2);
  double date = 0;
  if (serial < 0 || fixes < 0 || interval < 0 || !DateFromYmd(2000 + yy, mo, dd, date) || hh < 0 || hh > 23 ||
      mi < 0 || mi > 59 || ss < 0 || ss > 59)
    return false;
  h.serial = static_cast<uint16_t>(serial);
  h.year = 2000 + yy;
  h.month = mo;
  h.day = dd;
  h.hour = hh;
  h.minute = mi;
  h.second = ss;
  h.wgs84 = r[25] == '0' && r[26] == '1';
  h.fixes = fixes;
  h.interval = interval;
  return true;
}

bool ParseFix(const uint8_t* r, CSulvaneFix& f) {
  int calculated = 0;
  if (!RecordChecksumGood(r, kFixSize, calculated)) return false;
  // Bytes 0 to 3 are not read. Four hex digits reach 65535 seconds, so a fix lies at most 18:12:15
  // after the start.
  f.seconds = Hex(r + 4, 4);
  f.status = Hex(r + 8, 2);
  int32_t altitude = 0;
  if (f.seconds < 0 || f.status < 0 || !SignedHex(r + 10, 6, f.latitude) || !SignedHex(r + 16, 6, f.longitude) ||
      !SignedHex(r + 22, 4, altitude))
    return false;
  f.altitude = altitude;
  return true;
}

std::string FormatHeader(const CSulvaneHeader& h) {
  char body[64];
  // The widths and precisions pad and cut the texts to 3 and 4 characters, so the fields behind
  // them keep their offsets. The body comes to 36 characters, and the checksum tail makes it 40.
  std::snprintf(body, sizeof body, "%-3.3s%-4.4s%s00%02d%02d%02d%02d%02d%02d%s%s%s000", h.type.c_str(),
                h.firmware.c_str(), HexText(h.serial, 4).c_str(), h.year % 100, h.month, h.day, h.hour, h.minute,
                h.second, h.wgs84 ? "01" : "00", HexText(h.fixes, 4).c_str(), HexText(h.interval, 2).c_str());
  return WithChecksum(body);
}

std::string FormatFix(const CSulvaneFix& f) {
  return WithChecksum("0000" + HexText(f.seconds, 4) + HexText(f.status, 2) + HexText(f.latitude, 6) +
                      HexText(f.longitude, 6) + HexText(f.altitude, 4));
}

std::vector<std::wstring> IgcHeaderLines(const CSulvaneHeader& h) {
  std::vector<std::wstring> lines;
  std::wstring record, date;
  FormatIgcARecord(record, L"ACT", std::to_wstring(h.serial));
  lines.push_back(record);
  FormatDateDdMmYy(date, MakeDate(h.year, h.month, h.day));
  FormatIgcRecord(record, L'H', L"FDTE" + date);
  lines.push_back(record);
  // Without the datum flag, the line is written for an XC Trainer alone; other types get no datum
  // line, as theirs is not known to be WGS 84.
  if (h.wgs84 || h.XcTrainer()) {
    FormatIgcHRecord(record, L'F', L"DTM", L"100GPSDATUM", L':', L"WGS 84");
    lines.push_back(record);
  }
  FormatIgcHRecord(record, L'F', L"RFW", L"FirmwareVersion", L':', Wide(h.firmware));
  lines.push_back(record);
  FormatIgcHRecord(record, L'F', L"FTY", L"FRType", L':', Wide(h.TypeText()));
  lines.push_back(record);
  return lines;
}

double FixTime(const CSulvaneHeader& h, const CSulvaneFix& f) {
  // The seconds are split and added part by part: a start at 10:50:30 and 3725 s (1 h, 2 min, 5 s)
  // give 11:52:35.
  return MakeTime(h.hour + f.seconds / 3600, h.minute + f.seconds / 60 % 60, h.second + f.seconds % 60, 0);
}

std::vector<std::wstring> IgcFixLines(const CSulvaneHeader& h, const CSulvaneFix& f) {
  std::vector<std::wstring> lines;
  std::wstring record;
  const double time = FixTime(h, f);
  if (f.Event()) {
    FormatIgcERecord(record, time, L"PEV", L"");
    lines.push_back(record);
  }
  // A latitude of 1104000 units is 46 degrees, turned into radians for the formatter.
  constexpr double kRadiansPerUnit = geo::kPi / 180.0 / 24000.0;
  CUnitConverter units;
  // Longitude goes before latitude here, and the fix's single altitude fills both altitude
  // arguments.
  FormatIgcBRecord(record, units, f.Valid(), time, f.longitude * kRadiansPerUnit, f.latitude * kRadiansPerUnit,
                   f.altitude, f.altitude, L'N', L'E', L"");
  lines.push_back(record);
  return lines;
}

uint8_t FrameXor(const uint8_t* bytes, size_t size) {
  uint8_t sum = 0;
  for (size_t i = 2; i < size; ++i) sum ^= bytes[i];
  return sum;
}

void SplitCoordinate(int32_t value, int32_t& field, int& digit) {
  // 180 degrees are 10800000 units, beyond the 8388607 of a signed 24-bit field, so the last
  // decimal digit travels apart. Division cuts toward zero: -2754321 gives -275432 and 1, with the
  // sign in the field.
  field = value / 10;
  digit = static_cast<int>(std::abs(value % 10));
}

// The digit is added away from zero, so -275432 and 1 make -2754321 again.
int32_t JoinCoordinate(int32_t field, int digit) { return field < 0 ? field * 10 - digit : field * 10 + digit; }

// Lower-case letters are not raised but replaced: "Bern 1" in 11 places becomes "B____1_____".
std::string FrameText(const std::string& text, size_t width) {
  std::string out = text.substr(0, width);
  for (char& c : out)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '_')) c = '_';
  out.resize(width, '_');
  return out;
}

// Blanks are restored before the end is trimmed, so the padding goes too: "LAKE_2_____" becomes
// "LAKE 2".
std::string TextFromFrame(const uint8_t* bytes, size_t width) {
  std::string out(reinterpret_cast<const char*>(bytes), width);
  for (char& c : out)
    if (c == '_') c = ' ';
  while (!out.empty() && (out.back() == ' ' || out.back() == '\t' || out.back() == '\r' || out.back() == '\n' ||
                          out.back() == '\0'))
    out.pop_back();
  return out;
}

std::string BuildWaypointFrame(const CSulvaneWaypointRec& r) {
  std::string frame = "@@WP";
  frame += static_cast<char>(0x81);
  // Two's complement with the high byte first, unlike the coordinates: 1500 m is sent as 05 DC.
  const uint16_t altitude = static_cast<uint16_t>(static_cast<int16_t>(r.altitude));
  frame += static_cast<char>(altitude >> 8);
  frame += static_cast<char>(altitude & 0xFF);
  frame += FrameText(r.name, kNameSize);
  frame += FrameText(r.country, kCountrySize);
  // Appended as a character, since an empty literal would add no byte and shift the coordinates
  // after it.
  frame += '\0';
  int32_t latitude = 0, longitude = 0;
  int latitudeDigit = 0, longitudeDigit = 0;
  SplitCoordinate(r.latitude, latitude, latitudeDigit);
  SplitCoordinate(r.longitude, longitude, longitudeDigit);
  // Latitude's digit takes the high four bits and longitude's the low four: 1 and 7 make 0x17.
  frame += static_cast<char>((latitudeDigit << 4) | longitudeDigit);
  Put24(frame, latitude);
  Put24(frame, longitude);
  return frame;
}

// Needs at least 29 readable bytes. The record is left untouched on a wrong XOR, while both sums
// are set for the caller's log.
bool ParseWaypointFrame(const uint8_t* frame, CSulvaneWaypointRec& r, int& calculated, int& received) {
  calculated = FrameXor(frame, kWaypointBody);
  received = frame[kWaypointBody];
  if (calculated != received) return false;
  r.altitude = static_cast<int16_t>((frame[5] << 8) | frame[6]);
  r.name = TextFromFrame(frame + 7, kNameSize);
  r.country = TextFromFrame(frame + 18, kCountrySize);
  r.latitude = JoinCoordinate(Get24(frame + 22), frame[21] >> 4);
  r.longitude = JoinCoordinate(Get24(frame + 25), frame[21] & 0x0F);
  return true;
}

std::string BuildRouteFrame(int points) {
  std::string frame = "@@RT";
  frame += static_cast<char>(points & 0xFF);
  return frame;
}

bool ParseRouteFrame(const uint8_t* frame, int& points) {
  // Set even when the XOR is wrong, so use it after a true result. A byte can say up to 255, hence
  // the caller's own check against kMostRoutePoints.
  points = frame[4];
  return FrameXor(frame, kRouteBody) == frame[kRouteBody];
}

bool AckGood(const uint8_t* frame) { return (frame[2] ^ frame[3]) == frame[4]; }

}  // namespace sulvane
