/*
 * Walks the flight memory record by record and writes IGC text. Convert finds a record's length,
 * has Plausible check it and hands it to Dispatch, whose handlers append to m_out, flushed in
 * blocks. Records lean on earlier ones through the members: fixes add to the last origin, and B
 * and K values use the last definitions. Text follows the order of the image, except that a header
 * may wait for its class text and an event waits for the next fix.
 */
#include "drivers/norvik/convert/NvkConverter.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/io/Strm.h"
#include "core/text/FormatText.h"
#include "drivers/framework/exports/Cp1252.h"
#include "drivers/norvik/convert/NvkTables.h"
#include "drivers/norvik/link/BlockCrc.h"
#include "platform/os/text/text.h"

namespace {

constexpr size_t kConverterTrailerSize = 256;
constexpr size_t kFlushAt = 64 * 1024;

enum Tag : uint8_t {
  kLastText = 0x3F,
  kEnd = 0x40,
  kSkip42 = 0x42,
  kSkip43 = 0x43,
  kVersions = 0x7F,
  kStart = 0x80,
  kSkip81 = 0x81,
  kOrigin = 0xA0,
  kFixValid = 0xBF,
  kFixInvalid = 0xC3,
  kSecurity3 = 0xEF,
  kSecurity = 0xF0,
  kClassText = 0xF1,
  kEvent = 0xF4,
  kSecurityText = 0xF5,
  kSerial = 0xF6,
  kTask = 0xF7,
  kBValues = 0xF9,
  kKRecord = 0xFA,
  kDate = 0xFB,
  kFlightInfo = 0xFD,
  kKDefinition = 0xFE,
  kBDefinition = 0xFF,
};

// A zero-terminated text inside a fixed field: the recorder's 8-bit text
// (code page 1252, as the declaration wrote it) as the IGC file's UTF-8.
std::string Text(const uint8_t* bytes, size_t length) {
  const char* start = reinterpret_cast<const char*>(bytes);
  // strnlen stops at the first zero or at the field's end, so a field filled to its last byte
  // needs no terminator.
  return plat::WideToUtf8(Cp1252ToWide(std::string_view(start, strnlen(start, length))));
}

int32_t ReadSigned32(const uint8_t* p) { return static_cast<int32_t>(ReadBe32(p)); }
int16_t ReadSigned16(const uint8_t* p) { return static_cast<int16_t>(ReadBe16(p)); }

}  // namespace

void CNvkConverter::Reset() {
  m_out.clear();
  m_manufacturer = "???";
  m_flightNumber = 0;
  m_day = m_month = m_year = 0;
  m_originTime = 0;
  m_originLat = m_originLon = 0;
  m_lastFixTime = 0;
  m_eventPending = false;
  m_event.clear();
  m_bCount = m_kCount = 0;
  m_info = FlightInfo();
  m_headerWaits = false;
  m_converterLine = false;
  m_lastTimeOfDay = -1;
  m_damage.clear();
}

void CNvkConverter::Append(const char* format, ...) {
  std::string line;
  va_list args;
  va_start(args, format);
  FormatTextV(line, format, args);
  va_end(args);
  m_out += line;
}

void CNvkConverter::Flush(CStrm& out) {
  uint32_t written = 0;
  if (!m_out.empty()) out.Write(m_out.data(), static_cast<uint32_t>(m_out.size()), &written);
  m_out.clear();
}

int NvkExtensionCount(const uint8_t* body) { return __builtin_popcount(ReadBe16(body + 2)); }

size_t NvkBodyLength(uint8_t tag, int bCount, int kCount, const uint8_t* trailer) {
  if (tag <= kLastText) return tag;
  switch (tag) {
    case kEnd: return 9;
    case kSkip42: return 38;
    case kSkip43: return 454;
    case kVersions: return 2;
    case kStart: return 9;
    case kSkip81: return 12;
    case kOrigin: return 12;
    case kFixValid:
    case kFixInvalid: return 10;
    case kSecurity3: return 131;
    case kSecurity: return 66;
    case kClassText:
    case kEvent:
    case kSerial: return 9;
    case kSecurityText: return 22;
    case kTask: return 229;
    case kBValues: return 2 * static_cast<size_t>(bCount);
    // One byte of seconds, then a 16-bit value for each defined extension: with three of them the
    // body is 1 + 2 * 3 = 7 bytes. The definition therefore has to be dispatched before its
    // records are measured.
    case kKRecord: return 1 + 2 * static_cast<size_t>(kCount);
    case kDate: return 4;
    case kFlightInfo: return 119;
    case kKDefinition:
    case kBDefinition: return 4;
    default: return trailer[tag];
  }
}

int CNvkConverter::Convert(const uint8_t* image, size_t size, CStrm& out, const ProgressFn& progress) {
  Reset();
  // Must come before the subtraction below, which would wrap around for a smaller size.
  if (size < kConverterTrailerSize) {
    m_damage = "it is shorter than its table of record lengths";
    return kNvkShortImage;
  }
  m_trailer = image + size - kConverterTrailerSize;
  // The trailer is the table of lengths, never records.
  const size_t limit = size - kConverterTrailerSize;
  // No percent equals -1, so the first pass reports position 0; after that the callback runs when
  // the whole percent changes, not for each record.
  int lastPercent = -1;
  size_t position = 0;
  for (;;) {
    if (progress) {
      const int percent = static_cast<int>(position * 100 / size);
      if (percent != lastPercent) progress(static_cast<int64_t>(position), static_cast<int64_t>(size));
      lastPercent = percent;
    }
    while (position < limit && image[position] == 0) ++position;
    if (position >= limit) break;
    const uint8_t tag = image[position++];
    const size_t length = NvkBodyLength(tag, m_bCount, m_kCount, m_trailer);
    // An end tag with fewer than 9 bytes between it and the trailer also counts as cut off.
    if (length > limit - position) {
      // Power lost while the recorder wrote the record: what came before stands.
      m_damage = FormattedText("the memory ends inside a record (record 0x%02X at byte %zu)", tag, position - 1);
      return EndCut(out, kNvkTruncated);
    }
    if (tag == kEnd) {
      Flush(out);
      return 0;
    }
    // Checked before Dispatch, which appends text and changes the state. A fix is tested against
    // the origin that Dispatch stored from an earlier record, so the two calls cannot be split
    // into separate passes.
    if (!Plausible(tag, image + position, length)) {
      m_damage += FormattedText(" (record 0x%02X at byte %zu)", tag, position - 1);
      Flush(out);
      return kNvkDamaged;
    }
    Dispatch(tag, image + position, length);
    position += length;
    if (m_out.size() >= kFlushAt) Flush(out);
  }
  m_damage = "the memory has no end-of-flight record";
  return EndCut(out, kNvkNoEnd);
}

// The fixes there are make a flight, marked as ending early; without a fix
// the image holds no flight.
int CNvkConverter::EndCut(CStrm& out, int withoutFixes) {
  // Fix sets this flag with its first record, valid or not, so it also tells whether the image
  // gave a fix.
  const bool hasFixes = m_converterLine;
  if (hasFixes) Append("%s\r\n", kNvkCutOffRecord);
  else m_damage += withoutFixes == kNvkNoEnd ? " and no fix" : ", before any fix";
  Flush(out);
  return hasFixes ? kNvkCutOff : withoutFixes;
}

void CNvkConverter::Dispatch(uint8_t tag, const uint8_t* body, size_t length) {
  if (tag <= kLastText) {
    m_out += Text(body, length);
    m_out += "\r\n";
    return;
  }
  switch (tag) {
    case kSkip42:
    case kSkip43:
    case kSkip81: break;
    case kVersions:
      Append("HFRFWFIRMWAREVERSION:%1.1f\r\n", body[1] / 10.0);
      Append("HFRHWHARDWAREVERSION:%1.1f\r\n", body[0] / 10.0);
      break;
    // Kept for the A record, which Serial writes; a start record coming later would not reach it.
    case kStart: m_flightNumber = body[8]; break;
    case kOrigin: Origin(body); break;
    case kFixValid: Fix(body, 'A'); break;
    case kFixInvalid: Fix(body, 'V'); break;
    // The body is 131 bytes: a count and 130 bytes after it. A count of 128 gives 130, and a
    // larger one is held at 130.
    case kSecurity3: Security(body + 1, std::min(body[0] + 2, 130), "G3"); break;
    case kSecurity: {
      const char* prefix = body[1] == 13 ? "G0" : body[1] == 14 ? "G1" : body[1] == 15 ? "G2" : "";
      Security(body + 2, std::min<int>(body[0], 64), prefix);
      break;
    }
    case kClassText:
      if (m_headerWaits) WriteHeader(Text(body, 9));
      m_headerWaits = false;
      break;
    case kEvent:
      m_event = Text(body, 9);
      m_eventPending = true;
      break;
    case kSecurityText: Append("G%22.22s\r\n", Text(body, 22).c_str()); break;
    case kSerial: Serial(body); break;
    case kTask: Task(body); break;
    case kBValues:
      AppendValues(body, m_bCount, m_bWidths, m_bSigned);
      m_out += "\r\n";
      break;
    case kKRecord:
      m_out += 'K';
      AppendTime(m_lastFixTime + body[0]);
      AppendValues(body + 1, m_kCount, m_kWidths, m_kSigned);
      m_out += "\r\n";
      break;
    case kDate:
      m_day = body[0];
      m_month = body[1];
      m_year = ReadBe16(body + 2);
      break;
    case kFlightInfo: ReadFlightInfo(body); break;
    // Columns count from 1. A K line holds its letter and a time of 6 before the extensions, so
    // they begin at 8. A B line is filled up to 35 (letter 1, time 6, latitude 8, longitude 9,
    // validity 1, two altitudes of 5), so they begin at 36.
    case kKDefinition: Extensions(body, 'J', 8, m_kCount, m_kWidths, m_kSigned); break;
    case kBDefinition: Extensions(body, 'I', 36, m_bCount, m_bWidths, m_bSigned); break;
    default: Unknown(tag, body, length); break;
  }
}

// Times of day: a flight through midnight goes on at 00:00:00, its date
// record's day running on, as a reader of IGC files expects.
void CNvkConverter::AppendTime(int64_t t) {
  t %= 86400;
  Append("%02ld%02ld%02ld", static_cast<long>(t / 3600), static_cast<long>((t % 3600) / 60), static_cast<long>(t % 60));
}

void CNvkConverter::AppendLatitude(int32_t v) {
  // Positions are thousandths of a minute, 60000 to the degree: 2850500 is 47 degrees and 30500,
  // written 4730500N. Division gives both parts the sign of v, so both drop it and the letter
  // carries it: -30500 becomes 0030500S.
  Append("%02ld%05ld%c", std::labs(v / 60000L), std::labs(v % 60000L), v >= 0 ? 'N' : 'S');
}

void CNvkConverter::AppendLongitude(int32_t v) {
  Append("%03ld%05ld%c", std::labs(v / 60000L), std::labs(v % 60000L), v >= 0 ? 'E' : 'W');
}

void CNvkConverter::AppendValues(const uint8_t* values, int count, const int* widths, const bool* isSigned) {
  for (int i = 0; i < count; ++i) {
    const uint16_t raw = ReadBe16(values + 2 * i);
    // The sign takes one place of the width: -25 in a width of 5 becomes -0025.
    if (isSigned[i])
      Append("%0*d", widths[i], static_cast<int16_t>(raw));
    else
      Append("%0*u", widths[i], static_cast<unsigned>(raw));
  }
}

void CNvkConverter::Origin(const uint8_t* body) {
  m_originTime = ReadBe32(body);
  m_originLat = ReadSigned32(body + 4);
  m_originLon = ReadSigned32(body + 8);
  Append("L%sORIGIN", m_manufacturer.c_str());
  AppendTime(m_originTime);
  AppendLatitude(m_originLat);
  AppendLongitude(m_originLon);
  m_out += "\r\n";
}

void CNvkConverter::Fix(const uint8_t* body, char validity) {
  if (!m_converterLine) {
    Append("LQVConversion-DLL-%s\r\n", kNvkConverterDate);
    m_converterLine = true;
  }
  // The time offset is unsigned and 16 bits wide, so a fix lies at most 65535 seconds after its
  // origin.
  const int64_t time = m_originTime + ReadBe16(body);
  if (m_eventPending) {
    m_out += 'E';
    AppendTime(time);
    m_out += m_event;
    m_out += "\r\n";
    m_eventPending = false;
  }
  m_out += 'B';
  AppendTime(time);
  AppendLatitude(m_originLat + ReadSigned16(body + 2));
  AppendLongitude(m_originLon + ReadSigned16(body + 4));
  Append("%c%05d%05d", validity, ReadSigned16(body + 6), ReadSigned16(body + 8));
  // With extensions defined the line stays open: the B values record that follows appends its
  // columns and the line end.
  if (m_bCount == 0) m_out += "\r\n";
  m_lastFixTime = time;
}

void CNvkConverter::Extensions(const uint8_t* body, char letter, int firstColumn, int& count, int* widths,
                               bool* isSigned) {
  const uint16_t mask = ReadBe16(body + 2);
  count = 0;
  if (mask == 0) return;
  std::string defs;
  int start = firstColumn;
  for (int bit = 0; bit < nvk::kExtensionBits; ++bit) {
    if (!(mask & (1u << bit))) continue;
    const nvk::ExtensionBit& e = nvk::Extension(bit);
    defs += FormattedText("%02d%02d%s", start, start + e.width - 1, e.code);
    widths[count] = e.width;
    isSigned[count] = e.isSigned;
    ++count;
    start += e.width;
  }
  Append("%c%02d%s\r\n", letter, count, defs.c_str());
}

void CNvkConverter::Serial(const uint8_t* body) {
  const std::string text = Text(body, 9);
  // Goes into the origin and unknown L records from here on; until then they carry the question
  // marks from Reset.
  m_manufacturer = text.substr(0, 3);
  Append("A%sFLIGHT:%d\r\n", text.c_str(), m_flightNumber);
  // The date has to come from a date record dispatched before this one.
  Append("HFDTE%02d%02d%02d\r\n", m_day, m_month, m_year % 100);
}

void CNvkConverter::ReadFlightInfo(const uint8_t* body) {
  m_info.pilot = Text(body + 3, 19);
  m_info.gliderType = Text(body + 22, 12);
  m_info.gliderId = Text(body + 34, 8);
  m_info.competitionId = Text(body + 42, 4);
  m_info.classIndex = body[46];
  m_info.datumIndex = body[57];
  m_info.fixAccuracy = body[58];
  m_info.gps = Text(body + 59, 60);
  // The class line stands inside the header, so with the recorder's own class the whole header
  // waits until Dispatch meets the class text.
  m_headerWaits = m_info.classIndex == nvk::kOwnClassIndex;
  if (!m_headerWaits) WriteHeader(nvk::ClassName(m_info.classIndex));
}

void CNvkConverter::WriteHeader(const std::string& className) {
  Append("HFFXA%03d\r\n", m_info.fixAccuracy);
  Append("HFPLTPILOT:%s\r\n", m_info.pilot.c_str());
  Append("HFGTYGLIDERTYPE:%s\r\n", m_info.gliderType.c_str());
  Append("HFGIDGLIDERID:%s\r\n", m_info.gliderId.c_str());
  Append("HFDTM%03dGPSDATUM:%s\r\n", m_info.datumIndex,
         m_info.datumIndex == nvk::kUnknownDatum ? "UNKNOWN" : nvk::DatumName(m_info.datumIndex));
  Append("HFCIDCOMPETITIONID:%s\r\n", m_info.competitionId.c_str());
  Append("HFCCLCOMPETITIONCLASS:%s\r\n", className.c_str());
  Append("HFGPSGPS:%s\r\n", m_info.gps.c_str());
}

void CNvkConverter::Task(const uint8_t* body) {
  Append("C%02d%02d%02d", body[4], body[5], body[6]);
  AppendTime(ReadBe32(body));
  // The turn-point count is signed: a task without points has -2.
  Append("%02d%02d%02d%04d%02d\r\n", body[7], body[8], body[9], ReadBe16(body + 10), static_cast<int8_t>(body[12]));
  // Four arrays of 12 slots lie one after another: flags at 13, longitudes at 25, latitudes at 73,
  // names at 121. The last name ends at 121 + 12 * 9 = 229, the task's body length. A slot with
  // flag 0 is skipped.
  for (int slot = 0; slot < 12; ++slot) {
    if (body[13 + slot] == 0) continue;
    m_out += 'C';
    AppendLatitude(ReadSigned32(body + 73 + 4 * slot));
    AppendLongitude(ReadSigned32(body + 25 + 4 * slot));
    m_out += Text(body + 121 + 9 * slot, 9);
    m_out += "\r\n";
  }
}

// count is bounded by the record body: a corrupt length byte must not read
// past it.
void CNvkConverter::Security(const uint8_t* bytes, int count, const char* prefix) {
  static const char kHex[] = "0123456789ABCDEF";
  m_out += prefix;
  // After a two-character prefix the first line takes 31 bytes (2 + 62 = 64 characters); later
  // lines start with G alone and take 32 (65 characters).
  int column = 2;
  for (int i = 0; i < count; ++i) {
    if (column > 63) {
      m_out += "\r\nG";
      column = 1;
    }
    m_out += kHex[bytes[i] >> 4];
    m_out += kHex[bytes[i] & 15];
    column += 2;
  }
  m_out += "\r\n";
}

void CNvkConverter::Unknown(uint8_t tag, const uint8_t* body, size_t length) {
  static const char kHex[] = "0123456789ABCDEF";
  const std::string head = "L" + m_manufacturer + "UNKNOWN";
  m_out += head;
  // Index 0 is the tag, so the loop runs one past the body length. Twenty bytes go on a line: a
  // body of 25 makes 26 with its tag, split into 20 and 6.
  for (size_t i = 0; i <= length; ++i) {
    if (i > 0 && i % 20 == 0) m_out += "\r\n" + head;
    const uint8_t byte = i == 0 ? tag : body[i - 1];
    m_out += kHex[byte >> 4];
    m_out += kHex[byte & 15];
  }
  m_out += "\r\n";
}
