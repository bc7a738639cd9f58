/*
 * Decodes a binary trace into a flight record in one forward pass. The header must come first: it
 * sets the read position, the time of the first fix and the step between fixes. After that one
 * record at a time is taken, either a fix or an event, and its items are appended in trace order.
 * Fixes carry no time of their own and may leave out coordinate parts that have not changed, so
 * the decoder keeps a running clock and the last known parts. A record cut short by the end of the
 * data ends the decoding without an error.
 */
#include "drivers/dolvin/trace/DolvinTrace.h"

#include <cmath>

#include "drivers/framework/device/DrvResult.h"
#include "drivers/framework/log/DrvLog.h"
#include "igc/IgcRecordFormat.h"

namespace {

constexpr double kDolvinTracePi = 3.14159265358979323846;
constexpr int kDolvinTraceErrTrace = -20;

// Steps of 5 metres from -350: raw 70 is 0 m and the 12-bit maximum 4095 is 20125 m.
double Altitude(int raw) { return (raw - 70) * 5.0; }

class CDecoder {
 public:
  CDecoder(const CDolvinBytes& data, CEwFlightRecord& record) : m_d(data), m_r(record) {}

  // The header; false when the data ends inside it.
  bool Header() {
    // 28 fixed bytes and the length byte of the first text.
    if (!m_d.Has(0, 29)) return false;
    m_r.headerFlags = m_d.Byte(0);
    m_r.sampleInterval = m_d.Word(1);
    m_r.firstFixTime = m_d.DateTime(6);
    m_r.userNumber = m_d.Word(18);
    for (int i = 0; i < 8; ++i) m_r.securityBytes[i] = m_d.Byte(20 + size_t(i));
    size_t p = 28;
    // Each text is preceded by its length, so a damaged length would shift everything after it;
    // the check stops at a text that runs past the data.
    for (auto& text : m_r.headerTexts) {
      const size_t length = m_d.Byte(p);
      if (!m_d.Has(p, 1 + length)) return false;
      text = Trim(m_d.Text(p + 1, length));
      p += 1 + length;
    }
    m_r.pointMask = m_d.Byte(p++) & 0x3F;
    for (int k = 0; k < 6; ++k) {
      // A slot whose bit is clear takes no bytes in the trace.
      if (!((m_r.pointMask >> k) & 1)) continue;
      m_r.points[k] = m_d.Point(p);
      p += 13;
    }
    m_r.declarationTime = m_d.DateTime(p);
    p += 6;
    static const size_t kWidths[6] = {12, 8, 8, 12, 12, 6};
    for (int i = 0; i < 6; ++i) {
      m_r.pilotTexts[i] = Trim(m_d.Text(p, kWidths[i]));
      p += kWidths[i];
    }
    // Reads past the end give 0, so one check here covers the points, the declaration time and the
    // pilot texts. On failure the record already holds what was read.
    if (!m_d.Has(0, p)) return false;
    m_r.pilot = m_r.pilotTexts[0];
    m_r.gliderType = m_r.pilotTexts[1];
    m_r.gliderId = m_r.pilotTexts[2];
    m_p = p;
    m_t = m_r.firstFixTime;
    m_step = m_r.sampleInterval / 86400.0;
    return true;
  }

  // One record; 1 go on, 0 the end, -20 an unknown event.
  int Record() {
    const uint8_t f = m_d.Byte(m_p);
    if (f & 1) return Fix(f);
    const int kind = f >> 4;
    static const wchar_t* const kCodes[8] = {L"GCN", L"GDC", nullptr, nullptr, L"EDN", L"EUP", nullptr, L"PEV"};
    switch (kind) {
      case 0:
      case 1: return Event(kCodes[kind], false);
      case 4:
      case 5:
      case 7: return Event(kCodes[kind], true);
      case 2:
        if (!m_d.Has(m_p, 10)) return 0;
        m_r.AddDatumChange(Trim(m_d.Text(m_p + 1, 9)), m_t, m_lastDatum);
        m_p += 10;
        return 1;
      case 3: {
        if (!m_d.Has(m_p, 13)) return 0;
        const double recorder = m_d.DateTime(m_p + 1);
        double utc = m_d.DateTime(m_p + 7);
        // Below 1 the UTC stamp had no date, so the day of the recorder's stamp is used.
        if (utc < 1) utc += std::floor(recorder);
        m_r.AddUtcSample(recorder, utc);
        m_p += 13;
        return 1;
      }
      case 6:
        m_r.errorCode = f & 0x0F;
        m_p += 1;
        return 0;
      default:
        DrvLog("  ERR: Unknown event: %d", kind);
        return kDolvinTraceErrTrace;
    }
  }

  size_t Position() const { return m_p; }

 private:
  static std::wstring Trim(const std::wstring& text) {
    const size_t first = text.find_first_not_of(L' ');
    if (first == std::wstring::npos) return {};
    return text.substr(first, text.find_last_not_of(L' ') - first + 1);
  }

  int Fix(uint8_t f) {
    size_t p = m_p + 1;
    const bool position = f & 2;
    // The flag byte, the coordinates with their optional parts, two altitude bytes and a third
    // with a position. Flags 0x01 need 3 bytes, 0x03 need 6 and 0xF3 need 10. Checking before
    // anything changes keeps the clock and the last coordinates intact for a cut record.
    const size_t need = 1 + (position ? 2 + ((f >> 4) & 1) + ((f >> 5) & 1) + ((f >> 6) & 1) + ((f >> 7) & 1) : 0) +
                        2 + (position ? 1 : 0);
    if (!m_d.Has(m_p, need)) return 0;
    CEwItem fix;
    fix.time = m_t;
    // The clock also moves for a fix without a position, or later fixes would get too early a
    // time.
    m_t += m_step;
    if (position) {
      // The order of reading is fixed: latitude degrees, high and low byte, then the same for
      // longitude. A part whose flag is clear keeps its last value. Degrees 51, high 11 and low
      // 184 give 11 * 256 + 184 = 3000, so 51.5 degrees.
      if (f & 0x10) {
        const uint8_t b = m_d.Byte(p++);
        m_latSign = b & 0x80 ? -1 : 1;
        m_latDegrees = b & 0x7F;
      }
      if (f & 0x40) m_latHigh = m_d.Byte(p++);
      const int latLow = m_d.Byte(p++);
      if (f & 0x20) m_lonDegrees = m_d.Byte(p++);
      const int lonSign = f & 4 ? 1 : -1;
      if (f & 0x80) m_lonHigh = m_d.Byte(p++);
      const int lonLow = m_d.Byte(p++);
      fix.latitude = m_latSign * (m_latDegrees + (m_latHigh * 256 + latLow) / 6000.0) * kDolvinTracePi / 180.0;
      fix.longitude = lonSign * (m_lonDegrees + (m_lonHigh * 256 + lonLow) / 6000.0) * kDolvinTracePi / 180.0;
      fix.positionValid = true;
      fix.latitudeSign = static_cast<int8_t>(m_latSign);
      fix.longitudeSign = static_cast<int8_t>(lonSign);
    }
    const int a = m_d.Byte(p++), b = m_d.Byte(p++);
    // Two 12-bit altitudes share the middle byte, its high half ending the pressure value and its
    // low half starting the GPS one. Bytes 0x05, 0x00, 0x64 give raw 80 and 100, so 50 m and 150
    // m.
    fix.pressureAltitude = Altitude(a * 16 + b / 16);
    if (position) {
      const int c = m_d.Byte(p++);
      fix.gpsAltitude = Altitude((b % 16) * 256 + c);
      fix.gpsAltitudeValid = true;
    }
    m_r.items.push_back(fix);
    m_p = p;
    return 1;
  }

  // Adds an E record and then a fix with the same time. An event has its own time stamp and leaves
  // the running fix clock alone. 0xFF in place of the position flags means that no position
  // follows, making the record 10 bytes long instead of 16.
  int Event(const wchar_t* code, bool withPosition) {
    const bool position = withPosition && m_d.Byte(m_p + 9) != 0xFF;
    const size_t length = position ? 16 : withPosition ? 10 : 9;
    if (!m_d.Has(m_p, length)) return 0;
    const double e = m_d.DateTime(m_p + 1);
    CEwItem text;
    text.isFix = false;
    text.time = e;
    FormatIgcERecord(text.text, e, code, L"");
    m_r.items.push_back(text);
    CEwItem fix;
    fix.time = e;
    fix.pressureAltitude = Altitude(m_d.Byte(m_p + 7) * 16 + m_d.Byte(m_p + 8) / 16);
    if (position) {
      m_d.Position(m_p + 9, fix.latitude, fix.longitude);
      fix.positionValid = true;
    }
    m_r.items.push_back(fix);
    m_p += length;
    return 1;
  }

  const CDolvinBytes& m_d;
  CEwFlightRecord& m_r;
  size_t m_p = 0;
  double m_t = 0, m_step = 0;
  int32_t m_lastDatum = -1;
  int m_latSign = 1, m_latDegrees = 0, m_latHigh = 0, m_lonDegrees = 0, m_lonHigh = 0;
};

}  // namespace

int DecodeDolvinTrace(const CDolvinBytes& data, CEwFlightRecord& record, const DolvinTraceStep& step) {
  CDecoder decoder(data, record);
  if (!decoder.Header()) {
    DrvLog("  ERR: trace header cut short");
    return kDolvinTraceErrTrace;
  }
  while (decoder.Position() < data.Size()) {
    // Asked before a record is decoded, with the position where it starts.
    if (step && !step(decoder.Position(), data.Size())) return kDrvCancelled;
    const int rc = decoder.Record();
    if (rc <= 0) return rc;
  }
  return 0;
}
