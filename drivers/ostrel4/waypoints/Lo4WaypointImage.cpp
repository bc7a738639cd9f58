/*
 * Turns CUP text into the logger's waypoint image and such an image back into text. Building goes
 * in order: the header line decides which column each field belongs to, the waypoint lines fill
 * records from the front, and the task lines are then resolved by name to record numbers. Byte 0
 * of a record tells whether it is in use, for waypoints and tasks alike, and the writer skips
 * records where it is 0. Floats are stored low byte first, but 16-bit numbers high byte first.
 */
#include "drivers/ostrel4/waypoints/Lo4WaypointImage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <map>
#include <numbers>

#include "core/lists/LineSplit.h"
#include "core/lists/StrList.h"
#include "core/text/NumberText.h"
#include "drivers/norvik/link/BlockCrc.h"
#include "drivers/ostrel4/text/Lo4Text.h"

namespace lo4 {

namespace {

constexpr double kFeetPerMetre = 3.2808399;
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
constexpr uint8_t kKindWaypoint = 1, kKindAirfield = 2, kKindOutlanding = 3;
constexpr uint8_t kPointPresent = 2;
constexpr wchar_t kTaskMarker[] = L"-Related Tasks-";
enum class Column { kOther, kName, kLat, kLon, kElev, kStyle, kRwdir, kFreq };

uint8_t* Record(uint8_t* image, int i) { return image + i * kWaypointRecordSize; }
const uint8_t* Record(const uint8_t* image, int i) { return image + i * kWaypointRecordSize; }
// Tasks lie directly behind the waypoint table, so task 0 starts at 600 x 31 = 18600.
uint8_t* Task(uint8_t* image, int i) { return image + kWaypointTableSize + i * kTaskRecordSize; }
const uint8_t* Task(const uint8_t* image, int i) { return image + kWaypointTableSize + i * kTaskRecordSize; }

void PutFloatLe(uint8_t* p, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(bits >> (8 * i));
}

float ReadFloatLe(const uint8_t* p) {
  const uint32_t bits = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void PutBe16(uint8_t* p, uint32_t value) {
  p[0] = static_cast<uint8_t>(value >> 8);
  p[1] = static_cast<uint8_t>(value);
}

// Byte 0 stays 0, which marks the record as free; bytes 1 to 8 are the blank name.
void ClearRecord(uint8_t* r) {
  std::fill_n(r, kWaypointRecordSize, 0);
  std::fill_n(r + 1, 8, ' ');
  r[27] = 'G';
  r[28] = 'I';
}

std::vector<std::wstring> Fields(const std::wstring& line) {
  CStrList list;
  list.SetDelimitedText(line, true);
  std::vector<std::wstring> fields;
  for (int i = 0; i < list.GetSize(); ++i) fields.push_back(list.GetAt(i));
  return fields;
}

std::wstring TrimmedName(std::wstring name) {
  while (!name.empty() && name.back() == L' ') name.pop_back();
  return name;
}

Column ColumnOf(std::wstring name) {
  name = TrimmedName(name);
  // An empty name makes the search return npos; the min turns that into erasing nothing.
  name.erase(0, std::min(name.find_first_not_of(L' '), name.size()));
  for (wchar_t& c : name) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  static const std::map<std::wstring, Column> kColumns = {
      {L"name", Column::kName},   {L"lat", Column::kLat},     {L"lon", Column::kLon},  {L"elev", Column::kElev},
      {L"style", Column::kStyle}, {L"rwdir", Column::kRwdir}, {L"freq", Column::kFreq}};
  const auto it = kColumns.find(name);
  // Unknown columns keep their place in the list as kOther, so that the fields behind them still
  // match their headings.
  return it == kColumns.end() ? Column::kOther : it->second;
}

// StyleOf is the way back, with some loss: 4 is stored like 2 and returns as 2, and a style
// outside 2 to 5 returns as 1.
void PutStyle(uint8_t* r, int style) {
  switch (style) {
    case 2:
    case 4: r[0] = kKindAirfield, r[27] = 'G'; break;
    case 5: r[0] = kKindAirfield, r[27] = 'C'; break;
    case 3: r[0] = kKindOutlanding, r[27] = 'G'; break;
    default: r[0] = kKindWaypoint, r[27] = 'G'; break;
  }
}

int StyleOf(const uint8_t* r) {
  if (r[0] == kKindAirfield) return r[27] == 'C' ? 5 : 2;
  return r[0] == kKindOutlanding ? 3 : 1;
}

// Feet of an elevation text, cut toward zero into what two bytes hold.
uint16_t ElevationFeet(const std::wstring& field) {
  bool unused = false;
  // A text without a unit counts as metres, as the factor is 1: "500" gives 1640.4, stored as
  // 1640. Whole feet survive the trip through metres because 0.3048 x 3.2808399 is slightly above
  // 1, so the cut does not drop them by one. Negative heights become 0.
  const double feet = std::trunc(ParseDistanceText(field, unused, 1.0) * kFeetPerMetre);
  return static_cast<uint16_t>(std::isfinite(feet) ? std::clamp(feet, 0.0, 65535.0) : 0.0);
}

void PutField(uint8_t* r, Column column, const std::wstring& field, bool& bad) {
  switch (column) {
    case Column::kName: {
      std::wstring upper = field;
      for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
      char padded[16];
      // Pads with blanks or cuts to exactly 8 bytes, counted after the conversion to the code
      // page.
      std::snprintf(padded, sizeof padded, "%-*.*s", 8, 8, WideToAnsi(upper).c_str());
      std::memcpy(r + 1, padded, 8);
      r[9] = 0;
      break;
    }
    case Column::kLat: PutFloatLe(r + 10, static_cast<float>(ParseCupLatitude(field, bad) * kDegreesPerRadian)); break;
    case Column::kLon: PutFloatLe(r + 14, static_cast<float>(ParseCupLongitude(field, bad) * kDegreesPerRadian)); break;
    case Column::kElev: PutBe16(r + 18, ElevationFeet(field)); break;
    case Column::kStyle: PutStyle(r, ParseIntPlain(field, 0)); break;
    // Stored in tens of degrees to fit one byte: 274 becomes 27 and is written back as 270.
    case Column::kRwdir: r[26] = static_cast<uint8_t>(ParseIntPlain(field, 0) / 10); break;
    case Column::kFreq: PutFloatLe(r + 20, static_cast<float>(ParseDoubleLoose(field))); break;
    case Column::kOther: break;
  }
}

// Byte 9 is included in the search for the zero; in records filled by PutField the zero is there,
// so the name comes back with its padding blanks.
std::string NameOf(const uint8_t* r) {
  const char* name = reinterpret_cast<const char*>(r + 1);
  return std::string(name, strnlen(name, 9));
}

// A task point's name: its 8 characters, blanks kept.
std::string PointName(const uint8_t* r) {
  const char* name = reinterpret_cast<const char*>(r + 1);
  return std::string(name, strnlen(name, 8));
}

// The order of the fields must match the header line in WaypointImageText. The elevation carries
// "ft" so that reading the line again does not take it as metres.
std::wstring WaypointLine(const uint8_t* r) {
  char numbers[96];
  std::snprintf(numbers, sizeof numbers, "%dft,%d,%d,", ReadBe16(r + 18), StyleOf(r), r[26] * 10);
  // From the stored degrees: a detour through radians would cost the last digit.
  std::string line = FormatLatitudeThousandths(ThousandthsOfMinute(ReadFloatLe(r + 10), 90), true) + "," +
                     FormatLongitudeThousandths(ThousandthsOfMinute(ReadFloatLe(r + 14), 180), true) + "," + numbers;
  const float frequency = ReadFloatLe(r + 20);
  // NaN fails both comparisons, so it leaves the last field empty, as do zero, negative and huge
  // values.
  if (frequency > 0 && frequency < 1e9f) {
    char text[32];
    std::snprintf(text, sizeof text, "%6.3f", double(frequency));
    line += text;
  }
  return AnsiToWide(NameOf(r)) + L"," + AnsiToWide(line);
}

}  // namespace

std::vector<uint8_t> FreshWaypointImage() {
  std::vector<uint8_t> image(kWaypointImageSize, 0);
  for (int i = 0; i < kWaypointRecords; ++i) ClearRecord(Record(image.data(), i));
  return image;
}

std::vector<uint8_t> BuildWaypointImage(const std::wstring& text) {
  const std::vector<std::wstring> lines = SplitWideLines(text);
  std::vector<uint8_t> image = FreshWaypointImage();
  if (lines.empty()) return image;
  size_t count = 0;
  while (count < lines.size() && lines[count].find(kTaskMarker) == std::wstring::npos) ++count;
  std::vector<Column> columns;
  for (const std::wstring& name : Fields(lines[0])) columns.push_back(ColumnOf(name));
  // Names as the lines write them, to their records; only used lines count,
  // and a second waypoint of a name leaves the first one's record.
  CStrList names(false, kDupIgnore);
  int used = 0;
  for (size_t l = 1; l < count && used < kWaypointRecords; ++l) {
    const std::vector<std::wstring> fields = Fields(lines[l]);
    uint8_t* r = Record(image.data(), used);
    ClearRecord(r);
    // Marks the record as a plain waypoint first, since without a style column byte 0 would stay 0
    // and the record would count as free.
    PutStyle(r, 0);
    bool bad = false;
    std::wstring name;
    for (size_t f = 0; f < std::min(fields.size(), columns.size()); ++f) {
      PutField(r, columns[f], fields[f], bad);
      if (columns[f] == Column::kName) name = TrimmedName(fields[f]);
    }
    // A coordinate out of range drops the whole line. The record is emptied and used stays, so the
    // next line takes the same place.
    if (bad) {
      ClearRecord(r);
      continue;
    }
    // The record number itself is kept in the list's object slot, cast to a pointer. It is no
    // object and must not be dereferenced; the task loop casts it back.
    names.Add(name, reinterpret_cast<CListObject*>(static_cast<intptr_t>(used++)));
  }
  int tasks = 0;
  for (size_t l = count + 1; l < lines.size() && tasks < kTaskRecords; ++l) {
    const std::vector<std::wstring> fields = Fields(lines[l]);
    uint8_t* t = Task(image.data(), tasks);
    int points = 0;
    for (size_t f = 2; f + 1 < fields.size() && points < kTaskPoints; ++f) {
      int found = 0;
      if (!names.Find(TrimmedName(fields[f]), found)) continue;
      t[2 + points] = kPointPresent;
      // Bytes 2 to 11 are the marks of the ten points and bytes 12 to 31 their record numbers:
      // point 3 uses t[5] and t[18].
      PutBe16(t + 12 + 2 * points, static_cast<uint32_t>(reinterpret_cast<intptr_t>(names.GetObject(found))));
      ++points;
    }
    // A line without a known point leaves its record zero, and the next line uses it.
    if (points == 0) continue;
    t[0] = 1;
    ++tasks;
  }
  return image;
}

std::wstring WaypointImageText(const uint8_t* image) {
  std::wstring text = L"name,lat,lon,elev,style,rwdir,freq\r\n";
  for (int i = 0; i < kWaypointRecords; ++i)
    if (Record(image, i)[0] != 0) text += WaypointLine(Record(image, i)) + L"\r\n";
  // Contains kTaskMarker, so BuildWaypointImage finds the task section in this text again.
  text += L"-------Related Tasks------\r\n";
  for (int i = 0; i < kTaskRecords; ++i) {
    const uint8_t* t = Task(image, i);
    if (t[0] == 0) continue;
    text += L",\"???\"";
    for (int j = 0; j < kTaskPoints; ++j) {
      const int index = ReadBe16(t + 12 + 2 * j);
      // The number comes from the image and may lie beyond the 600 records; such a point is
      // skipped before it is used as an index.
      if (t[2 + j] == 0 || index >= kWaypointRecords) continue;
      text += L",\"" + AnsiToWide(PointName(Record(image, index))) + L"\"";
    }
    text += L",\"???\"\r\n";
  }
  return text;
}

}  // namespace lo4
