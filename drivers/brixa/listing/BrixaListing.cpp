/*
 * Turns the printed lines of one trace into the items and header values of a flight record. Handle
 * sends lines that start with a control character to DataLine and the others to HeaderLine, whose
 * return value tells the caller to go on, wait or stop. DataLine builds a running time across
 * midnights, then stores an event, a UTC sample or a datum change, or passes the fields to Sample,
 * which appends fixes. Samples share the running time m_t and the last position m_last, so lines
 * must come in printed order, with Finish after the last.
 */
#include "drivers/brixa/listing/BrixaListing.h"

#include <cmath>
#include <cwctype>

#include "core/geo/Geodesy.h"
#include "core/text/DayNumber.h"
#include "core/text/TextUtil.h"
#include "drivers/brixa/listing/BrixaText.h"
#include "igc/IgcRecordFormat.h"

namespace {

// A search with rfind from position 0 can match at the start of the line and nowhere else.
bool Starts(const std::wstring& line, const wchar_t* label) { return line.rfind(label, 0) == 0; }

// The rest of the line after the label and one more character, trimmed.
std::wstring Rest(const std::wstring& line, const wchar_t* label) {
  // For a line that is just the label, from lies one past its size, where substr would throw; the
  // test gives an empty text instead.
  const size_t from = std::wcslen(label) + 1;
  return from < line.size() ? EwTrim(line.substr(from)) : std::wstring();
}

std::vector<std::wstring> RestFields(const std::wstring& line, const wchar_t* label) {
  return EwFields(Rest(line, label));
}

// Needs two fields, which the callers check. A date that does not parse counts as 0 and leaves the
// time of day.
double DateTime(const std::vector<std::wstring>& f) {
  double date = 0;
  EwParseDate(f[0], date);
  return date + EwParseTime(f[1]);
}

// Matches the fixed layout N52d12.30' by its letter and marks; the digits themselves are not
// checked.
bool IsLatitude(const std::wstring& f) {
  return f.size() >= 10 && (f[0] == L'N' || f[0] == L'S') && f[3] == L'd' && f[9] == L'\'';
}

// As for latitude with three degree digits, for example W001d15.60', which moves each mark one
// place to the right.
bool IsLongitude(const std::wstring& f) {
  return f.size() >= 11 && (f[0] == L'E' || f[0] == L'W') && f[4] == L'd' && f[10] == L'\'';
}

// Degrees and decimal minutes in radians; the hemisphere letter signs it.
double Angle(const std::wstring& f, size_t degreeDigits) {
  // N52d12.30' with two degree digits gives 52 and, from index 4, 12.30: 52.205 degrees or about
  // 0.9111 radians.
  double degrees = 0, minutes = 0;
  EwParseNumber(f.substr(1, degreeDigits), degrees);
  EwParseNumber(f.substr(degreeDigits + 2, 5), minutes);
  const double value = (degrees + minutes / 60.0) * geo::kPi / 180.0;
  return f[0] == L'S' || f[0] == L'W' ? -value : value;
}

// The field member is the index of the altitude, with the time as field 0, in a line that has the
// word "altitude". In "10:00:00 Contact close, altitude 1.234" it is 4; without that word the
// value stands one place earlier.
struct EventKind {
  const wchar_t* text;
  const wchar_t* code;  // empty: no E record
  size_t field;
};

// Tested in this order: the first text the line holds decides.
const EventKind kEvents[] = {
    {L"Tag number", L"PEV", 5},    {L"Contact close", L"EUP", 4},  {L"Contact open", L"EDN", 4},
    {L"Photo", L"PHO", 3},         {L"Camera connect", L"CCN", 4}, {L"Camera disconnect", L"CDC", 4},
    {L"GPS connect", L"GCN", 4},   {L"GPS disconnect", L"GDC", 4}, {L"GPS fix missed", L"", 5},
    {L"Fast sampling", L"", 4},    {L"Fast", L"", 3},              {L"Clock reset", L"", 4},
};

}  // namespace

// Record and serial are held by reference and must outlive this object. The step is in days like
// the times, so 4 seconds become 4/86400.
CBrixaListing::CBrixaListing(CEwFlightRecord& record, std::wstring& serial, double dayBase, int interval)
    : m_record(record), m_serial(serial), m_dayBase(dayBase), m_step(interval / 86400.0) {}

CBrixaListing::Step CBrixaListing::Handle(const std::wstring& line) {
  if (!line.empty() && line[0] < 0x20) {
    DataLine(line);
    return kGoOn;
  }
  return HeaderLine(line);
}

// The first label that matches decides, and a line with no known label is ignored. Values are
// overwritten only when their fields are present.
CBrixaListing::Step CBrixaListing::HeaderLine(const std::wstring& line) {
  CEwFlightRecord& r = m_record;
  auto fields = [&](const wchar_t* label) { return RestFields(line, label); };
  if (Starts(line, L"EW Barograph - serial number")) {
    const auto f = fields(L"EW Barograph - serial number");
    if (!f.empty()) m_serial = f[0];
  } else if (Starts(line, L"Calculating security code...")) {
    return kWaitLong;
  } else if (Starts(line, L"Security:")) {
    const auto f = fields(L"Security:");
    if (!f.empty()) r.securityText = f[0];
  } else if (Starts(line, L"Pilot's name:")) {
    r.pilot = Rest(line, L"Pilot's name:");
  } else if (Starts(line, L"Aircraft ident:")) {
    const size_t from = std::wcslen(L"Aircraft ident:") + 1;
    const size_t type = line.find(L"type:");
    // The test type >= from keeps the unsigned length type - from from wrapping around.
    if (type != std::wstring::npos && type >= from) {
      r.gliderId = EwTrim(line.substr(from, type - from));
      r.gliderType = EwTrim(line.substr(type + 5));
    } else {
      r.gliderId = Rest(line, L"Aircraft ident:");
      r.gliderType.clear();
    }
  } else if (Starts(line, L"OO no:")) {
    return kDone;
  } else if (Starts(line, L"Printed at")) {
    const auto f = fields(L"Printed at");
    if (f.size() >= 2) {
      r.uploadTime = DateTime(f);
      // The PC clock is read together with the recorder's printed time, so the two form a pair.
      r.pcTime = NowLocal();
    }
  } else if (Starts(line, L"Started at") || Starts(line, L"Ended at")) {
    const bool start = Starts(line, L"Started at");
    const auto f = fields(start ? L"Started at" : L"Ended at");
    if (f.size() >= 2) (start ? r.flightStart : r.flightEnd) = DateTime(f);
  } else if (Starts(line, L"Contact input started")) {
    const auto f = fields(L"Contact input started");
    // The size test keeps longer words that begin with "open" from counting.
    if (!f.empty()) r.contactOpen = StartsWith(f[0], L"open", true) && f[0].size() == 4;
  } else if (Starts(line, L"NOTE: Barograph date or time has been")) {
    r.clockChanged = true;
  } else if (Starts(line, L"Trace incident flags")) {
    const auto f = fields(L"Trace incident flags");
    // The flags are printed in hexadecimal: "1A" gives 26. The cast keeps the low 8 bits.
    if (!f.empty()) r.incidentFlags = static_cast<uint8_t>(std::wcstoul(f[0].c_str(), nullptr, 16));
  } else {
    const std::pair<const wchar_t*, uint16_t*> numbers[] = {
        {L"User number", &r.userNumber}, {L"Sample interval", &r.sampleInterval},
        {L"Trace stopped by error", &r.errorCode}};
    for (const auto& [label, target] : numbers) {
      if (!Starts(line, label)) continue;
      const auto f = fields(label);
      int value = 0;
      // A value that does not parse leaves the target unchanged; a larger one is cut to 16 bits.
      if (!f.empty() && EwParseInt(f[0], value)) *target = static_cast<uint16_t>(value);
      break;
    }
  }
  return kGoOn;
}

void CBrixaListing::DataLine(std::wstring line) {
  // Drops a closing control character. A line that held nothing else is empty now, hence the check
  // before the first character is skipped.
  if (line.back() < 0x20) line.pop_back();
  const std::vector<std::wstring> fields = EwFields(EwTrim(line.substr(line.empty() ? 0 : 1)));
  if (fields.empty()) return;
  double t = m_dayBase + EwParseTime(fields[0]) + m_dayOffset;
  // A negative value marks a provisional time, that of the first data line. Sample replaces it at
  // the first fix with a position, and Finish turns it positive if none came.
  if (m_record.firstFixTime == 0) m_record.firstFixTime = -t;
  // Lines carry no date, so a time earlier than the previous line's means a new day: 00:00:10
  // after 23:59:50 raises the offset by 1, which later lines then include.
  if (t < m_previous) {
    m_dayOffset += 1;
    t += 1;
  }
  // m_previous keeps the printed time while Sample moves m_t on, so the midnight test never
  // compares with a calculated sample time.
  m_previous = t;
  m_t = t;
  for (const EventKind& kind : kEvents) {
    // This finds the text anywhere in the line, so "Fast sampling" has to stand before "Fast" in
    // the table, or its altitude would be looked for in the wrong field.
    if (line.find(kind.text) == std::wstring::npos) continue;
    if (*kind.code) {
      // After a GPS disconnect the old position must not be repeated, so it is cleared before this
      // line's own sample is taken.
      if (kind.code == std::wstring(L"GDC")) m_last = Position();
      std::wstring record;
      FormatIgcERecord(record, t, kind.code, L"");
      AddText(record, t);
    }
    const size_t k = line.find(L", altitude") == std::wstring::npos ? kind.field - 1 : kind.field;
    if (k < fields.size()) Sample(fields, k);
    return;
  }
  if (line.find(L"UTC") != std::wstring::npos) {
    if (fields.size() < 3) return;
    double utc = EwParseTime(fields[2]);
    double date = 0;
    if (fields.size() >= 4 && EwParseDate(fields[3], date)) utc += date;
    else if (fields.size() < 4) utc += std::floor(t);
    m_record.AddUtcSample(t, utc);
    return;
  }
  if (const size_t datum = line.find(L"Datum"); datum != std::wstring::npos) {
    const size_t from = datum + 6;
    m_record.AddDatumChange(from < line.size() ? EwTrim(line.substr(from)) : std::wstring(), t, m_lastDatum);
    return;
  }
  // Sample returns an index beyond k, so the loop ends. Three altitudes in one line become samples
  // at t, t + m_step and t + 2 * m_step.
  for (size_t k = 1; k < fields.size();) k = Sample(fields, k);
}

size_t CBrixaListing::Sample(const std::vector<std::wstring>& fields, size_t k) {
  double value = 0;
  if (!EwParseNumber(fields[k], value)) {
    Comment(fields[k]);
    return k + 1;
  }
  CEwItem fix;
  fix.time = m_t;
  // An altitude printed as 1.234 is stored as 1234.
  fix.pressureAltitude = std::round(value * 1000.0);
  m_t += m_step;
  // The latitude after the altitude, with only labelled fields between.
  size_t lat = 0, lon = 0, gps = 0;
  // The search stops at the next plain number, which is the next sample's altitude, so a position
  // is not given to the wrong sample. Index 0 is the time field and can therefore mean "not
  // found".
  for (size_t j = k + 1; j < fields.size() && !lat; ++j) {
    double number = 0;
    if (IsLatitude(fields[j])) lat = j;
    else if (EwParseNumber(fields[j], number)) break;
    else if (fields[j].size() > 1 && fields[j][1] == L'G') gps = j;
  }
  for (size_t j = lat + 1; lat && j < fields.size() && !lon; ++j) {
    if (IsLongitude(fields[j])) lon = j;
    else if (IsLatitude(fields[j])) break;
  }
  // Without a full position the last one is repeated, or kEwNone if there is none. Only the
  // altitude is used up; labelled fields after it come back through Sample and end as comments.
  if (!lon) {
    fix.latitude = m_last.latitude;
    fix.longitude = m_last.longitude;
    fix.latitudeSign = m_last.latitudeSign;
    fix.longitudeSign = m_last.longitudeSign;
    fix.gpsAltitude = m_last.gpsAltitude;
    m_record.items.push_back(fix);
    return k + 1;
  }
  if (gps) {
    std::wstring text = fields[gps];
    // The G stands in place of the decimal point: 1G234 becomes 1.234 and gives 1234.
    text[1] = L'.';
    double km = 0;
    if (EwParseNumber(text, km)) {
      fix.gpsAltitude = std::round(km * 1000.0);
      fix.gpsAltitudeValid = true;
    }
  }
  // Unused fields before the longitude are kept as comments, which come ahead of their fix in the
  // items.
  for (size_t j = k + 1; j < lon; ++j)
    if (j != lat && j != gps) Comment(fields[j]);
  fix.positionValid = true;
  fix.latitude = Angle(fields[lat], 2);
  fix.longitude = Angle(fields[lon], 3);
  fix.latitudeSign = fields[lat][0] == L'S' ? -1 : 1;
  fix.longitudeSign = fields[lon][0] == L'W' ? -1 : 1;
  m_last = {fix.latitude, fix.longitude, fix.gpsAltitude, fix.latitudeSign, fix.longitudeSign};
  if (m_record.firstFixTime <= 0) m_record.firstFixTime = fix.time;
  m_record.items.push_back(fix);
  return lon + 1;
}

// A field no sample takes; written as it came, without a time of its own.
void CBrixaListing::Comment(const std::wstring& field) { AddText(L"L   " + field, kEwNone); }

void CBrixaListing::AddText(const std::wstring& text, double time) {
  CEwItem item;
  item.isFix = false;
  item.text = text;
  item.time = time;
  m_record.items.push_back(item);
}

void CBrixaListing::Finish() {
  // Still negative means that no fix had a position, so the time of the first data line is taken.
  if (m_record.firstFixTime < 0) m_record.firstFixTime = -m_record.firstFixTime;
  m_record.FinishUtcOffset();
}
