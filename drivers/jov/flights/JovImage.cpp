/*
 * Holds one flight as a single buffer of consecutive sections and turns that buffer into IGC text.
 * Lay fixes the section offsets and zeroes the space, the download then fills the sections through
 * At, and WriteSummary puts its text at the start. WriteJovIgc reads nothing but the image and its
 * layout: it decodes the header fields, the waypoint table, the declaration and the packed fixes
 * in turn, and ends with the image itself in base64.
 */
#include "drivers/jov/flights/JovImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/io/Strm.h"
#include "core/text/BinaryText.h"
#include "core/text/FormatText.h"
#include "drivers/jov/data/JovTables.h"
#include "drivers/jov/flights/JovPacked.h"

namespace jov {

namespace {

std::string Coordinate(double degrees, int degreeDigits, char positive, char negative) {
  const double a = std::fabs(degrees);
  const int d = static_cast<int>(a);
  // Truncated, so the minutes stay below 60: 47.5625 degrees gives 0.5625 * 60000 = 33750 and the
  // text "4733750N".
  const int milliMinutes = static_cast<int>((a - d) * 60000);
  return FormattedText("%0*d%05d%c", degreeDigits, d, milliMinutes, degrees < 0 ? negative : positive);
}

// A stored text up to its zero, without the blanks that pad it.
std::string Text(const uint8_t* p, size_t n) {
  // A field filled to its last byte has no zero; find then returns p + n and the whole field is
  // taken.
  const size_t end = static_cast<size_t>(std::find(p, p + n, 0) - p);
  return Trimmed(std::string(reinterpret_cast<const char*>(p), end));
}

class CIgcOut {
 public:
  explicit CIgcOut(CStrm& out) : m_out(out) {}
  void Line(const std::string& text) {
    const std::string line = text + "\r\n";
    uint32_t written = 0;
    m_out.Write(line.data(), static_cast<uint32_t>(line.size()), &written);
  }
  void Raw(const std::string& text) {
    uint32_t written = 0;
    m_out.Write(text.data(), static_cast<uint32_t>(text.size()), &written);
  }

 private:
  CStrm& m_out;
};

const char* UnitsLine(int code) {
  static const char* const kUnits[] = {"HFUNTUnits: nmi,ft,kt", "HFUNTUnits: km,m,m/s", "HFUNTUnits: km,ft,kt",
                                       "HFUNTUnits: mi,ft,kt"};
  return code >= 0 && code < 4 ? kUnits[code] : nullptr;
}

std::string FlagLetters(int flags) {
  static const char kLetters[] = "TAMLSFHE";
  std::string out;
  // The letters close up to the left: 9 has bits 0 and 3 set and gives "TL" and six blanks.
  for (int bit = 0; bit < 8; ++bit)
    if (flags & (1 << bit)) out += kLetters[bit];
  return Padded(out, 8);
}

void WriteBase64(CIgcOut& igc, const uint8_t* image, size_t length) {
  std::string text;
  Base64Encode(image, static_cast<int>(length), text);
  std::replace(text.begin(), text.end(), '*', '/');  // the standard alphabet
  // 72 characters carry 54 image bytes; the last line is filled up with blanks.
  for (size_t at = 0; at < text.size(); at += 72) igc.Line("LBIN" + Padded(text.substr(at, 72), 72));
}

}  // namespace

std::string JovLatitude(double degrees) { return Coordinate(degrees, 2, 'N', 'S'); }
std::string JovLongitude(double degrees) { return Coordinate(degrees, 3, 'E', 'W'); }

bool CJovImage::Lay(const SJovLayout& layout) {
  if (!layout.Fits()) return false;
  m_layout = layout;
  // Clears the previous flight, so a section that receives fewer bytes than its length ends in
  // zeros.
  std::fill(m_bytes.begin(), m_bytes.begin() + static_cast<long>(layout.Length()), 0);
  return true;
}

void CJovImage::WriteSummary(const std::string& serial, const std::string& competitionId, const std::string& pilot) {
  const SJovLayout& l = m_layout;
  const std::string text =
      FormattedText("%s,0,%s,0,%s,%u,0,100,64,%u,%u,%u,100,69,32,%u,%u,%u|", serial.c_str(), competitionId.c_str(),
                    pilot.c_str(), l.size / 22, l.size, l.size + 169, l.size + 164, l.record, l.count, l.head);
  // The summary has its 100 bytes; the rest of a longer one is cut.
  std::memcpy(m_bytes.data(), text.data(), std::min<size_t>(text.size(), 100));
}

bool WriteJovIgc(const uint8_t* image, size_t length, const SJovLayout& l, CStrm& out) {
  // Everything below reads at offsets from the layout, so that is checked against the real length
  // first.
  if (!l.Fits() || l.Length() > length) return false;
  const uint8_t* config = image + l.Config();
  const uint8_t* version = image + l.Version();
  const uint8_t* block = image + l.Waypoints();
  CIgcOut igc(out);
  igc.Line("ACAM" + SerialText(config[2] << 8 | config[3]));
  const SPacked flight{image + l.kFlight, l.size};
  const size_t firstLength = PackedRecordLength(flight.bytes, flight.length);
  const SJovFix first = DecodePackedFix(SPacked{flight.bytes, firstLength});
  // Damaged digits can decode to more than two figures, up to 225; the limits keep the date at six
  // digits.
  igc.Line(FormattedText("HFDTE%02d%02d%02d", std::min(first.day, 31), std::min(first.month, 12), first.year % 100));
  igc.Line("HFFXA050");
  igc.Line("HFPLTPilot: " + PilotText(std::string(reinterpret_cast<const char*>(config + 4), 24)));
  igc.Line("HFGTYGliderType: " + Text(config + 28, 9));
  igc.Line("HFCIDCompetitionID: " + Text(config + 37, 3));
  igc.Line(FormattedText("HFDTM%03dDatum: WGS-84", config[41]));
  igc.Line("HFRFWFIRMWAREVERSION: " + Text(version + 9, 6));
  // A byte of 10 prints as 2.10.
  igc.Line(FormattedText("HFRHWHARDWAREVERSION: %4.2lf ", 2 + config[96] / 100.0));
  igc.Line("HFSITSite: " + Text(block, std::min<uint64_t>(32, l.WaypointBytes())));
  igc.Line("HFTZOTimezone: 0");
  if (const char* units = UnitsLine(config[0])) igc.Line(units);
  // Must agree with the B lines below: FXA in columns 36 to 38, ENL in 39 to 41, and 42 to 47 for
  // rex and status together.
  igc.Line("I033638FXA3941ENL4247REX");
  igc.Line("LCAMN JOV Ventora conversion");
  CJovTables table;
  // Has to come before the declaration, whose C records take their names from this table.
  table.DecodeWaypointBlock(block, l.WaypointBytes(), std::min<int>(static_cast<int>(l.count), kMostStoredRecords),
                            static_cast<int>(l.record), static_cast<int>(l.head));
  for (size_t i = 0; i < table.waypoints.size() && i < 255; ++i) {
    const SJovWaypoint& w = table.waypoints[i];
    igc.Line(FormattedText("LCAMN%05d", w.number) + JovLatitude(w.latitude) + JovLongitude(w.longitude) +
             FormattedText("%06d", w.elevation) + FlagLetters(w.flags) + Padded(w.name, 12));
  }
  const SJovDeclaration declaration = DecodeDeclaration(image + l.Declaration(), 69);
  igc.Raw(DeclarationCRecords(declaration, first.day, first.month, first.year, &table, true));
  size_t at = 0;
  for (int records = 0; at < flight.length && records < 65536; ++records) {
    // The length is at least 1 while bytes remain, so the loop moves on; a last record without its
    // end digit runs to the end of the block.
    const size_t n = PackedRecordLength(flight.bytes + at, flight.length - at);
    const SJovFix f = DecodePackedFix(SPacked{flight.bytes + at, n});
    at += n;
    if (f.PilotEvent()) igc.Line(FormattedText("E%02d%02d%02dPEV", f.hour, f.minute, f.second));
    igc.Line(FormattedText("B%02d%02d%02d", f.hour, f.minute, f.second) + JovLatitude(f.latitude) +
             JovLongitude(f.longitude) + (f.Invalid() ? "V" : "A") +
             FormattedText("%05d%05d%03d%03d%03d%03d", f.pressureAltitude, f.gnssAltitude, 15 * f.fxa, f.enl,
                           15 * f.rex, f.status));
  }
  WriteBase64(igc, image, static_cast<size_t>(l.Length()));
  return true;
}

}  // namespace jov
