// Waypoint records of types 100 to 110 and 150 to 155, both ways.
#include <cmath>
#include <cstring>

#include "drivers/tessar/records/RecordBytes.h"
#include "drivers/tessar/records/TessarRecords.h"

namespace tessar {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Tests the bits, not the float value, for the marker; NaN and infinity count as no elevation too.
double Elevation(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  return bits == kNoFloatBits || !std::isfinite(value) ? kNone : static_cast<double>(value);
}

// The inverse of Elevation: a missing value becomes the marker, another is narrowed to float
// before its bits are taken.
uint32_t ElevationBits(double metres) {
  if (metres == kNone || !std::isfinite(metres)) return kNoFloatBits;
  const float f = static_cast<float>(metres);
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  return bits;
}

void ReadPosition(const CRecordReader& r, size_t at, CTessarWaypoint& wp) {
  wp.latitude = RadiansFromSemicircles(r.S32(at));
  wp.longitude = RadiansFromSemicircles(r.S32(at + 4));
}

// Name in bytes 0 to 5, position in 6 to 13, description in 18 to 57; bytes 14 to 17 are left to
// raw.
void ReadCommon(const CRecordReader& r, CTessarWaypoint& wp) {
  wp.name = r.Fixed(0, 6);
  ReadPosition(r, 6, wp);
  wp.description = r.Fixed(18, 40);
}

// Class bytes of the types 108 to 110; 1 leaves the style to the symbol.
int StyleFromDisplayClass(int cls) {
  switch (cls) {
    case 0x40:
    case 0x44: return 6;
    case 0x42:
    case 0x46: return 10;
    case 0x43: return 9;
    case 0x82: return 17;
    default: return 1;
  }
}

// The same class byte differs by type: 2 gives style 10 for type 150 but 1 for type 151, where 1
// gives 9.
int StyleFromClass(int type, int cls) {
  switch (type) {
    case 150: return cls == 0 || cls == 5 ? 6 : cls == 2 ? 10 : cls == 3 ? 9 : 1;
    case 151: return cls == 0 ? 6 : cls == 1 ? 9 : 1;
    case 152:
    case 155: return cls == 0 ? 6 : cls == 2 ? 10 : cls == 3 ? 9 : 1;
    case 154: return cls == 0 || cls == 5 ? 6 : cls == 2 || cls == 7 ? 10 : cls == 3 ? 9 : 1;
    default: return 1;
  }
}

// 0 marks a type that is not decoded. For types ending in texts the minimum is the offset of the
// first text plus one byte, such as 48 + 1 for type 108.
size_t MinimumLength(int type) {
  switch (type) {
    case 100: return 58;
    case 101: return 63;
    case 102: return 64;
    case 103: return 60;
    case 104: return 65;
    case 105: return 11;
    case 106: return 25;
    case 107: return 65;
    case 108: return 49;
    case 109: return 53;
    case 110: return 63;
    case 150: return 115;
    case 151:
    case 152: return 124;
    case 154: return 126;
    case 155: return 127;
    default: return 0;
  }
}

// Types 108 to 110: class byte, symbol, position, elevation, country, texts.
bool ReadDisplayType(const CRecordReader& r, int type, CTessarWaypoint& wp) {
  // Types 109 and 110 have one more byte ahead of the class; from the symbol at 4 to the country
  // at 46 the three layouts agree.
  const size_t classAt = type == 108 ? 0 : 1;
  const size_t textsAt = type == 108 ? 48 : type == 109 ? 52 : 62;
  wp.style = StyleFromDisplayClass(r.U8(classAt));
  // The class decides first; the symbol counts only when the class gives no style of its own.
  if (wp.style == 1) wp.style = StyleFromSymbol(r.U16(4));
  // 2^31 semicircles are half a circle, so 2^30 is 90 degrees. The 64-bit value keeps abs defined
  // for the lowest 32-bit number.
  if (type == 110 && std::abs(static_cast<int64_t>(r.S32(24))) > (int64_t(1) << 30)) return false;
  ReadPosition(r, 24, wp);
  wp.elevation = Elevation(r.F32(32));
  wp.country = r.Fixed(46, 2);
  wp.name = r.Terminated(textsAt, 0);
  wp.description = r.Terminated(textsAt, 1);
  return true;
}

// Types 151 to 155: the common fields, a class byte at 123 and more.
void ReadClassType(const CRecordReader& r, int type, CTessarWaypoint& wp) {
  const int cls = r.U8(123);
  ReadCommon(r, wp);
  const bool noCountry = type == 151 ? cls == 2 : cls == 4 || (type == 154 && cls == 8);
  if (!noCountry) wp.country = r.Fixed(120, 2);
  wp.style = StyleFromClass(type, cls);
  // Records of types 151 and 152 may end with the class byte at 123, so only 154 and 155 have a
  // symbol to consult.
  if (wp.style == 1 && (type == 154 || type == 155)) wp.style = StyleFromSymbol(r.U16(124));
  // Only class 0 has its elevation read; for others it stays kNone.
  if (cls == 0) wp.elevation = r.S16(118);
}

void WritePosition(CRecordWriter& w, size_t at, const CTessarWaypoint& wp) {
  w.U32(at, static_cast<uint32_t>(SemicirclesFromRadians(wp.latitude)));
  w.U32(at + 4, static_cast<uint32_t>(SemicirclesFromRadians(wp.longitude)));
}

void WriteCommon(CRecordWriter& w, const CTessarWaypoint& wp) {
  w.Fixed(0, 6, FilterDeviceText(wp.name, false, false));
  WritePosition(w, 6, wp);
  w.Fixed(18, 40, FilterDeviceText(wp.description, true, true));
}

void WriteSubclassPattern(CRecordWriter& w, size_t at) {
  for (size_t i = 0; i < 18; ++i) w.U8(at + i, i < 6 ? 0x00 : 0xFF);
}

bool WriteDisplayType(const CTessarWaypoint& wp, int type, bool show, std::vector<uint8_t>& out) {
  const std::wstring name = FilterDeviceText(wp.name, false, false);
  const std::wstring description = FilterDeviceText(wp.description, true, true);
  const size_t textsAt = type == 108 ? 48 : type == 109 ? 52 : 62;
  // The 6 are the closing zeros of name, description and four empty texts. For type 108 with "ABC"
  // and "X" that is 48 + 4 + 6 = 58, where the last write ends.
  CRecordWriter w(out, textsAt + name.size() + description.size() + 6);
  static const uint8_t kHead[3][4] = {{0, 255, 0, 0x60}, {1, 0, 0x1F, 0x70}, {1, 0, 0x00, 0x80}};
  static const uint8_t kHidden[3] = {1, 0x3F, 0x20};
  const int row = type - 108;
  for (size_t i = 0; i < 4; ++i) w.U8(i, kHead[row][i]);
  // Must follow the loop, since it replaces byte 2 of the head just written.
  if (!show) w.U8(2, kHidden[row]);
  w.U16(4, static_cast<uint32_t>(SymbolFromStyle(wp.style)));
  WriteSubclassPattern(w, 6);
  WritePosition(w, 24, wp);
  w.Bits(32, ElevationBits(wp.elevation));
  // The two floats at 36 and 40 have no source in the waypoint, so they go out as absent.
  w.Bits(36, kNoFloatBits);
  w.Bits(40, kNoFloatBits);
  w.Blanks(44, 2);
  w.Fixed(46, 2, FilterDeviceText(wp.country, true, false));
  // The texts start 4 bytes later in type 109 and 14 later in type 110; these writes fill that
  // room, except bytes 60 and 61, which stay zero.
  if (type >= 109) w.U32(48, 0xFFFFFFFF);
  if (type == 110) {
    w.Bits(52, kNoFloatBits);
    w.U32(56, 0xFFFFFFFF);
  }
  // Each call returns the position after its zero, so the texts follow one another without gaps,
  // in the order ReadDisplayType counts them.
  size_t at = w.Terminated(textsAt, name);
  at = w.Terminated(at, description);
  for (int i = 0; i < 4; ++i) at = w.Terminated(at, L"");
  return true;
}

void WriteClassType(const CTessarWaypoint& wp, int type, bool show, std::vector<uint8_t>& out) {
  CRecordWriter w(out, type == 151 || type == 152 ? 124 : type == 154 ? 126 : 127);
  WriteCommon(w, wp);
  // For these classes ReadClassType takes neither country nor elevation, which fits the blanks at
  // 120 and the zero left at 118.
  w.U8(123, type == 151 ? 2 : 4);
  w.Blanks(62, 30);
  w.Blanks(92, 24);
  w.Blanks(116, 2);
  w.Blanks(120, 2);
  if (type >= 154) w.U16(124, static_cast<uint32_t>(SymbolFromStyle(wp.style)));
  if (type == 155) w.U8(126, show ? 3 : 1);
}

}  // namespace

double RadiansFromSemicircles(int32_t semicircles) { return semicircles * kPi / 2147483648.0; }

int32_t SemicirclesFromRadians(double radians) {
  // A missing or non-finite coordinate is written as 0.
  if (radians == kNone || !std::isfinite(radians)) return 0;
  const double s = std::trunc(radians * 2147483648.0 / kPi);
  // Pi itself comes to 2^31, one more than an int32_t holds, so it is capped at 2147483647 before
  // the cast.
  return s >= 2147483647.0 ? 2147483647 : s <= -2147483648.0 ? INT32_MIN : static_cast<int32_t>(s);
}

std::unique_ptr<CTessarWaypoint> DecodeWaypointRecord(int type, const uint8_t* data, size_t length) {
  const size_t minimum = MinimumLength(type);
  // Past this check the fixed fields of the type are all present, so a zero read from them is data
  // and not a missing byte.
  if (minimum == 0 || length < minimum) return nullptr;
  auto wp = std::make_unique<CTessarWaypoint>();
  wp->type = type;
  wp->raw.assign(data, data + length);
  const CRecordReader r(data, length);
  switch (type) {
    case 100:
    case 103:
    case 107:
      ReadCommon(r, *wp);
      // These three types have no symbol read, so the style is set by type alone.
      wp->style = type == 100 ? 0 : 1;
      break;
    case 101:
    case 102:
    case 104:
      ReadCommon(r, *wp);
      wp->style = StyleFromSymbol(type == 101 ? r.U8(62) : r.U16(62));
      break;
    case 105:
    case 106: {
      // Type 106 has 14 bytes ahead of the layout of type 105: position, symbol at 8, name at 10.
      const size_t base = type == 105 ? 0 : 14;
      ReadPosition(r, base, *wp);
      wp->style = StyleFromSymbol(r.U16(base + 8));
      wp->name = r.Terminated(base + 10, 0);
      break;
    }
    case 108:
    case 109:
    case 110:
      if (!ReadDisplayType(r, type, *wp)) return nullptr;
      break;
    case 150: {
      // The class is read first because it decides whether country and elevation are taken.
      const int cls = r.U8(8);
      wp->name = r.Fixed(0, 6);
      if (cls != 4) wp->country = r.Fixed(6, 2);
      wp->style = StyleFromClass(150, cls);
      ReadPosition(r, 9, *wp);
      if (cls == 0) wp->elevation = r.S16(17);
      wp->description = r.Fixed(75, 40);
      break;
    }
    default:
      ReadClassType(r, type, *wp);
      break;
  }
  return wp;
}

bool EncodeWaypointRecord(const CTessarWaypoint& wp, int type, bool show, std::vector<uint8_t>& out) {
  // The raw record goes out whatever show says and whatever fields have changed.
  if (wp.type == type) {
    out = wp.raw;
    return true;
  }
  const std::wstring name = FilterDeviceText(wp.name, false, false);
  switch (type) {
    case 100:
    case 101:
    case 102:
    case 103:
    case 104:
    case 107: {
      // Indexed by type - 100, with the same lengths as MinimumLength; the zeros stand for 105 and
      // 106, which have their own case.
      static const size_t kLength[] = {58, 63, 64, 60, 65, 0, 0, 65};
      CRecordWriter w(out, kLength[type - 100]);
      WriteCommon(w, wp);
      const uint32_t symbol = static_cast<uint32_t>(SymbolFromStyle(wp.style));
      if (type == 101) w.U8(62, static_cast<uint8_t>(symbol));
      if (type == 102 || type == 104) w.U16(62, symbol);
      // The two display bytes run opposite ways: type 104 shows the name with 3 and hides it with
      // 0, while 103 and 107 show it with 0 and hide it with 1.
      if (type == 104) w.U8(64, show ? 3 : 0);
      if (type == 103 || type == 107) w.U8(59, show ? 0 : 1);
      return true;
    }
    case 105:
    case 106: {
      const size_t base = type == 105 ? 0 : 14;
      CRecordWriter w(out, base + 11 + name.size());
      WritePosition(w, base, wp);
      w.U16(base + 8, static_cast<uint32_t>(SymbolFromStyle(wp.style)));
      w.Terminated(base + 10, name);
      return true;
    }
    case 108:
    case 109:
    case 110: return WriteDisplayType(wp, type, show, out);
    case 150: {
      CRecordWriter w(out, 115);
      w.Fixed(0, 6, name);
      w.Blanks(6, 2);
      // Class 4 makes the decoder skip the country, blank here, and the elevation, which stays
      // zero at 17.
      w.U8(8, 4);
      WritePosition(w, 9, wp);
      w.Blanks(19, 24);
      w.Blanks(43, 2);
      w.Blanks(45, 30);
      w.Fixed(75, 40, FilterDeviceText(wp.description, true, true));
      return true;
    }
    case 151:
    case 152:
    case 154:
    case 155: WriteClassType(wp, type, show, out); return true;
    default: return false;
  }
}

}  // namespace tessar
