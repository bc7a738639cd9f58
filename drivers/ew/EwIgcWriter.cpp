/*
 * Writes a flight record as an IGC file: identification and header lines, the declaration for a D
 * recorder, the fixes and events in item order, and a trailer that ends with the G line if there
 * is one. Lines go through CLines, which converts them to the Windows code page and ends them with
 * CR LF. Stored times are in the recorder's clock; utcOffset is added as the date, declaration
 * time, fixes and stamped events are written, so it must be final before the call. The style
 * chooses between the D recorder's and the barograph's lines.
 */
#include "drivers/ew/EwIgcWriter.h"

#include <cmath>
#include <cstdarg>
#include <cwctype>
#include <cstdio>

#include "core/geo/UnitConverter.h"
#include "core/io/Strm.h"
#include "core/text/DayNumber.h"
#include "drivers/framework/exports/Cp1252.h"
#include "igc/IgcRecordFormat.h"

namespace {

bool Present(double value) { return value != kEwNone; }

// The finished text and its terminator must fit 160 characters, so texts of unknown length are
// joined on outside this function.
std::wstring Printf(const wchar_t* format, ...) {
  wchar_t text[160];
  va_list args;
  va_start(args, format);
  vswprintf(text, 160, format, args);
  va_end(args);
  return text;
}

class CLines {
 public:
  explicit CLines(CStrm& out) : m_out(out) {}
  void Put(const std::wstring& line) {
    std::string bytes = WideToCp1252(line);
    bytes += "\r\n";
    uint32_t written = 0;
    m_out.Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written);
  }
  // A record its formatter refused is left out.
  void PutIf(bool ok, const std::wstring& line) {
    if (ok) Put(line);
  }
  void H(const wchar_t* code, const std::wstring& longName, wchar_t separator, const std::wstring& value) {
    std::wstring line;
    PutIf(FormatIgcHRecord(line, L'F', code, longName, separator, value), line);
  }

 private:
  CStrm& m_out;
};

std::wstring SixFields(double days) {
  int y, mo, d, h, mi, s;
  SplitDate(days, y, mo, d);
  SplitTimeRounded(days, h, mi, s);
  return Printf(L"%02d%02d%02d%02d%02d%02d", d, mo, y % 100, h, mi, s);
}

// Expects day, month and year as six digits at the start: "150724" is 15 July of year 24. Shorter
// text or a non-digit gives 1 January 1990.
double DeclaredFlightDate(const std::wstring& text) {
  if (text.size() >= 6) {
    int parts[3];
    bool ok = true;
    for (int i = 0; i < 3 && ok; ++i) {
      const wchar_t a = text[size_t(2 * i)], b = text[size_t(2 * i + 1)];
      ok = std::iswdigit(a) && std::iswdigit(b);
      parts[i] = (a - L'0') * 10 + (b - L'0');
    }
    if (ok) return MakeDate(ExpandTwoDigitYear(parts[0]), parts[1], parts[2]);
  }
  return MakeDate(1990, 1, 1);
}

void PutDeclaration(CLines& lines, const CEwFlightRecord& r) {
  CUnitConverter units;
  uint8_t mask = r.pointMask & 0x3F;
  int count = 0;
  for (int k = 0; k < 6; ++k) {
    // A slot marked as used but lacking a coordinate loses its bit, so the LEWAK line and the
    // count name just the points that have a position.
    if (!Present(r.points[k].latitude) || !Present(r.points[k].longitude)) mask &= static_cast<uint8_t>(~(1u << k));
    count += (mask >> k) & 1;
  }
  lines.Put(Printf(L"LEWAK%02X", mask));
  std::wstring line;
  lines.PutIf(FormatIgcCHeaderRecord(line, r.declarationTime + r.utcOffset, DeclaredFlightDate(r.pilotTexts[5]),
                                     count > 2 ? count : 2, 1),
              line);
  auto point = [&](const std::wstring& name, double lat, double lon) {
    lines.PutIf(FormatIgcCPointRecord(line, units, name, lat, lon, 0, false, L'N', L'E'), line);
  };
  point(L"TAKEOFF (not defined)", kEwNone, kEwNone);
  for (int k = 0; k < 6; ++k)
    if (((mask >> k) & 1) || k == 0 || k == 5) point(r.points[k].name, r.points[k].latitude, r.points[k].longitude);
  point(L"LANDING (not defined)", kEwNone, kEwNone);
}

// The datum code a text item names, or -1; pos receives its time field.
int32_t ItemDatum(const std::wstring& text, size_t& pos) {
  // In an E record the time starts at index 1 and the code follows "CGD" at index 10. The LEWAB
  // form has four more letters in front, which moves them to 5 and 14.
  pos = 1;
  if (text.rfind(L"LEWAB", 0) == 0 && text.size() > 14) {
    pos = 5;
    return static_cast<int32_t>(std::wcstol(text.c_str() + 14, nullptr, 10));
  }
  if (text.size() > 10 && text[0] == L'E' && text.compare(7, 3, L"CGD") == 0)
    return static_cast<int32_t>(std::wcstol(text.c_str() + 10, nullptr, 10));
  return -1;
}

void PutItems(CLines& lines, const CEwFlightRecord& r) {
  CUnitConverter units;
  // The datum in force at this point of the item list; the datum items change it as they are
  // passed, so the items must be taken in order.
  int32_t current = -1;
  for (size_t i = 0; i < r.items.size(); ++i) {
    const CEwItem& item = r.items[i];
    std::wstring line;
    if (item.isFix) {
      const bool position = item.positionValid;
      wchar_t datum = L'V';
      // V is a fix without a position, N a trace that named no datum, A a position in WGS 84 and D
      // one in another datum. A D fix is passed to the formatter as not valid although it has a
      // position.
      if (position) datum = r.datumCode < 0 ? L'N' : current == 100 ? L'A' : L'D';
      const bool valid = position && datum != L'D';
      const std::wstring extension{item.gpsAltitudeValid ? L'A' : L'V', datum};
      const bool ok = FormatIgcBRecord(line, units, valid, item.time + r.utcOffset, item.longitude, item.latitude,
                                       item.pressureAltitude, item.gpsAltitude, item.latitudeSign < 0 ? L'S' : L'N',
                                       item.longitudeSign < 0 ? L'W' : L'E', extension);
      lines.PutIf(ok, line);
      continue;
    }
    size_t pos = 1;
    const int32_t code = ItemDatum(item.text, pos);
    double time = item.time;
    if (code >= 0) {
      current = code;
      // Datum items carry no time of their own and take that of the next item that has one.
      for (size_t j = i + 1; j < r.items.size() && !Present(time); ++j) time = r.items[j].time;
    }
    // Text without a time, such as the LEWAM notes, or too short to hold a time field is written
    // unchanged. So is a datum item with no timed item after it.
    if (!Present(time) || item.text.size() < pos + 6) {
      lines.Put(item.text);
      continue;
    }
    StampRecordDateTime(line, item.text, true, false, time + r.utcOffset, pos);
    lines.Put(line);
  }
}

void PutTrailer(CLines& lines, const CEwFlightRecord& r, const CEwIgcStyle& style) {
  lines.Put(Printf(L"L   U%d", r.userNumber));
  lines.Put(Printf(L"L   E%d", r.errorCode));
  lines.Put(Printf(L"L   I%d", r.sampleInterval));
  // The D recorder reports a changed clock and a closed contact as bits 4 and 8 of its header
  // flags; the barograph's listing has a field for each.
  const bool clockChanged = style.dRecorder ? (r.headerFlags & 4) != 0 : r.clockChanged;
  lines.Put(Printf(L"L   D%ls", clockChanged ? L"No" : L"Yes"));
  lines.Put(L"L   F" + SixFields(r.uploadTime));
  lines.Put(L"L   P" + SixFields(r.pcTime));
  lines.Put(style.dRecorder ? L"L   SDOLVIN.DLL by Skarvel" : L"L   SBRIXA.DLL by Skarvel");
  if (style.dRecorder)
    for (int k = 0; k < 5; ++k)
      if (!r.headerTexts[k].empty()) lines.Put(Printf(L"L   C%d ", k) + EwSanitise(r.headerTexts[k]));
  const long offset = std::lround(r.utcOffset * 86400.0);
  // The offset in whole seconds, padded with zeros to 11 places, then its check as two hex digits:
  // 3600 gives LEWAT00000003600 and the check.
  lines.Put(Printf(L"LEWAT%011ld%02x", offset, EwOffsetCheck(r.firstFixTime, offset)));
  lines.Put(style.dRecorder ? std::wstring(L"L   N00N") : Printf(L"L   N%02xY", r.incidentFlags));
  const bool closed = style.dRecorder ? (r.headerFlags & 8) != 0 : !r.contactOpen;
  lines.Put(Printf(L"L   O%ls", closed ? L"closed" : L"open"));
  if (style.dRecorder) {
    std::wstring g = L"G";
    for (uint8_t b : r.securityBytes) g += Printf(L"%02X", b);
    lines.Put(g);
  } else if (!r.securityText.empty()) {
    lines.Put(L"G" + r.securityText);
  }
}

}  // namespace

// The sixth character of the serial text is the model letter: "12345c" gives "EW Avionics,C". A
// shorter text or another character there gives model B.
std::wstring EwBarographType(const std::wstring& serialText) {
  std::wstring type = L"EW Avionics,";
  const wchar_t model = serialText.size() >= 6 ? static_cast<wchar_t>(std::towupper(serialText[5])) : 0;
  return type + (model >= L'A' && model <= L'Z' ? model : L'B');
}

// Ties the offset to the month, hour and minute of the first fix, then folds in its four bytes
// from the lowest up, keeping 8 bits. For January, 00:00 and offset 0, x goes 31, 255, 223, 191,
// 159 (0x9F), and 0x9F ^ 0x5A gives 0xC5. A negative offset goes in as its 32-bit two's
// complement.
uint8_t EwOffsetCheck(double firstFixTime, long offsetSeconds) {
  int y, mo, d, h, mi, s;
  SplitDate(firstFixTime, y, mo, d);
  SplitTimeRounded(firstFixTime, h, mi, s);
  uint32_t x = static_cast<uint32_t>(mo * 31 + h * 7 + mi);
  const auto value = static_cast<uint32_t>(offsetSeconds);
  for (int i = 0; i < 4; ++i) x = (x * 33u + ((value >> (8 * i)) & 0xFFu)) & 0xFFu;
  return static_cast<uint8_t>(x ^ 0x5Au);
}

void WriteEwIgc(const CEwFlightRecord& r, const std::wstring& serial, const CEwIgcStyle& style, CStrm& out) {
  // A record without items writes nothing at all, not even a header.
  if (r.items.empty()) return;
  CLines lines(out);
  const std::wstring firstFive = serial.size() >= 5 ? serial.substr(0, 5) : std::wstring();
  std::wstring aText = serial;
  if (serial.size() >= 5) {
    // The last five characters move to the front: "ABCDE12345" becomes "12345 ABCDE", with "9850"
    // added for a D recorder. A serial shorter than five is used as it stands and gets no firmware
    // or hardware line.
    aText = serial.substr(serial.size() - 5) + L" " + serial.substr(0, serial.size() - 5);
    if (style.dRecorder) aText += L"9850";
  }
  std::wstring line;
  lines.PutIf(FormatIgcARecord(line, L"EWA", aText), line);
  int y, mo, d;
  // The offset can move the first fix past midnight, so the date is split after adding it.
  SplitDate(r.firstFixTime + r.utcOffset, y, mo, d);
  lines.Put(Printf(L"HFDTE%02d%02d%02d", d, mo, y % 100));
  const bool full = style.dRecorder || style.newHeader;
  if (full) {
    lines.H(L"FXA", L"100", 0, L"");
    lines.H(L"PLT", L"Pilot", L':', r.pilot);
    lines.H(L"GTY", L"GliderType", L':', r.gliderType);
    lines.H(L"GID", L"GliderID", L':', r.gliderId);
  }
  if (!r.datumText.empty()) {
    const int32_t code = r.datumCode < 0 ? 999 : r.datumCode;
    // The three digits stand before "GPSDATUM" in the long name. Any spelling that counts as WGS
    // 84 is written as "WGS 84"; other names stay as the trace gave them.
    lines.H(L"DTM", Printf(L"%03dGPSDATUM", code), L':', code == 100 ? std::wstring(L"WGS 84") : r.datumText);
  }
  if (full) {
    if (!firstFive.empty()) {
      lines.H(L"RFW", L"FirmwareVersion", L':', firstFive);
      lines.H(L"RHW", L"HardwareVersion", L':', firstFive);
    }
    lines.H(L"FTY", L"FRType", L':', style.dRecorder ? std::wstring(L"EW Avionics,D") : EwBarographType(serial));
  }
  if (style.dRecorder) {
    const std::wstring &type = r.pilotTexts[3], &number = r.pilotTexts[4];
    if (!type.empty() || !number.empty()) lines.H(L"GPS", L"ReceiverTypeSerial", L':', type + L"," + number);
  }
  // Declares one extension in columns 36 to 37 of the B records. It must match the two letters
  // PutItems adds, GPS altitude validity and datum.
  lines.Put(L"I013637REX");
  if (style.dRecorder) PutDeclaration(lines, r);
  // The trailer has to come after the items, because it ends with the G line, which closes an IGC
  // file.
  PutItems(lines, r);
  PutTrailer(lines, r, style);
}
