/*
 * Reads the program's own statistics records back into one object, a line per call. ParseRecord
 * strips the prefix, splits off the key and cuts the rest into fields, the first of which is the
 * record's version. Plain rows of values are filled from a table of member pointers; the records
 * for uploads, take-off and landing pairs and optimised distances have code of their own. The time
 * getters work on the stored stamp texts and parse them on each call. Clear has to run before the
 * object is used for another file, since stamps are appended.
 */
#include "igc/FlightStats.h"

#include <iterator>

#include "core/geo/UnitConverter.h"
#include "core/text/NumberText.h"
#include "core/text/TextUtil.h"
#include "igc/DateTimeStamp.h"

// Duplicates are accepted in both lists: dropping a repeated stamp would shift the take-off and
// landing pairs.
CFlightStats::CFlightStats() : timeStamps(true, kDupAccept, L'"', L','), cloudUploads(true, kDupAccept, L'"', L',') {
  Clear();
}

void CFlightStats::Clear() {
  version = -1;
  endMarkers = 0;
  timeStamps.RemoveAll();
  soaringBeginTime = takeoffAltitude = landingAltitude = soaringBeginAltitude = kNoValue;
  distance3 = distance5 = distanceN = kNoValue;
  turnPointsN = -1;
  triangleDistance = triangleClosing = kNoValue;
  triangleIsFai = false;
  averageSpeed = averageClimb = circlingShare = maxAltitude = averageAltitude = maxSpeed = kNoValue;
  maxAltitudeTime = maxSpeedTime = kNoValue;
  varioWindow = kNoValue;
  bestClimb = worstClimb = bestClimbTime = worstClimbTime = kNoValue;
  taskFinished = false;
  taskDistance = taskSpeed = taskDuration = taskStartTime = kNoValue;
  cloudUploads.RemoveAll();
}

namespace {

// The fields of one record, padded with empty ones to the count its key needs.
class CRecordFields {
 public:
  CRecordFields(CStrList& list, CUnitConverter& units) : m_list(list), m_units(units) {}
  // Only lengthens the list. The accessors below do not check their index, so it has to be called
  // before fields that a short record may lack are read.
  void PadTo(int count) {
    if (m_list.GetSize() < count) m_list.SetSize(count);
  }
  const std::wstring& Text(int i) const { return m_list.GetAt(i); }
  int Int(int i, int def) { return m_units.ParseInt(Text(i), def); }
  double Number(int i) { return m_units.ParseDouble(Text(i), kNoValue); }
  double Stamp(int i) const { return ParseDateTimeStamp(Text(i)); }

 private:
  CStrList& m_list;
  CUnitConverter& m_units;
};

// The length test keeps "FLTSTAT1" from matching "FLTSTAT", so the order of the rule table does
// not matter.
bool FlightStatsKeyIs(const std::wstring& key, const wchar_t* name) {
  return key.size() == wcslen(name) && StartsWith(key, name, true);
}

// How the fields after the version fill the record, for the records that are
// a plain row of values.
struct FieldRule {
  // The kind decides which of the three pointers is set and used; stamps are stored through
  // number, as day numbers.
  enum Kind { kNone, kNumber, kStamp, kInt, kFlag, kFai } kind = kNone;
  double CFlightStats::*number = nullptr;
  int CFlightStats::*integer = nullptr;
  bool CFlightStats::*flag = nullptr;
};
FieldRule N(double CFlightStats::*f) { return {FieldRule::kNumber, f}; }
FieldRule S(double CFlightStats::*f) { return {FieldRule::kStamp, f}; }
FieldRule I(int CFlightStats::*f) { return {FieldRule::kInt, nullptr, f}; }
FieldRule F(bool CFlightStats::*f, FieldRule::Kind kind) { return {kind, nullptr, nullptr, f}; }

struct RecordRule {
  const wchar_t* key;
  // Eight slots fit the longest record, FLTSTAT. Slots not listed stay kNone and are skipped.
  FieldRule fields[8];
};

// Rows without fields only make their key known; ParseRecord handles TKOFFLAND and OPT itself.
const RecordRule* FindRule(const std::wstring& key) {
  using S_ = CFlightStats;
  static const RecordRule kRules[] = {
      {L"TKOFFLANDALT", {N(&S_::takeoffAltitude), N(&S_::landingAltitude)}},
      {L"SOARINGBEGIN", {S(&S_::soaringBeginTime), N(&S_::soaringBeginAltitude)}},
      {L"TRIANGLE", {F(&S_::triangleIsFai, FieldRule::kFai), N(&S_::triangleDistance), N(&S_::triangleClosing)}},
      {L"FLTSTAT1",
       {N(&S_::averageSpeed), N(&S_::averageClimb), N(&S_::circlingShare), N(&S_::maxAltitude),
        N(&S_::averageAltitude), N(&S_::maxSpeed)}},
      {L"FLTSTAT2", {S(&S_::maxAltitudeTime), S(&S_::maxSpeedTime)}},
      {L"FLTSTAT",
       {N(&S_::averageSpeed), N(&S_::averageClimb), N(&S_::circlingShare), N(&S_::maxAltitude),
        S(&S_::maxAltitudeTime), N(&S_::averageAltitude), N(&S_::maxSpeed), S(&S_::maxSpeedTime)}},
      {L"FLTVARIO",
       {I(&S_::varioWindow), N(&S_::bestClimb), S(&S_::bestClimbTime), N(&S_::worstClimb), S(&S_::worstClimbTime)}},
      {L"TASK",
       {F(&S_::taskFinished, FieldRule::kFlag), N(&S_::taskDistance), N(&S_::taskSpeed), N(&S_::taskDuration),
        S(&S_::taskStartTime)}},
      {L"TKOFFLAND", {}},
      {L"OPT", {}},
  };
  for (const RecordRule& rule : kRules)
    if (FlightStatsKeyIs(key, rule.key)) return &rule;
  return nullptr;
}


}  // namespace

// Returns false only for a second or later ENDINFO record; lines that are foreign, unknown or
// empty give true and change no value.
bool CFlightStats::ParseRecord(const std::wstring& line, CUnitConverter& units) {
  if (!StartsWith(line, L"LMQV", true) && !StartsWith(line, L"LXQW", true)) return true;
  // The key starts at index 6, two characters after the four-letter prefix.
  std::wstring rest = line.size() > 6 ? line.substr(6) : std::wstring();
  std::wstring key;
  const size_t colon = rest.find(L':');
  if (colon == std::wstring::npos) {
    key.swap(rest);
  } else {
    key = rest.substr(0, colon);
    rest.erase(0, colon + 1);
  }
  if (FlightStatsKeyIs(key, L"ENDINFO")) return ++endMarkers <= 1;

  CStrList list(true, kDupAccept, L'"', L',');
  if (colon != std::wstring::npos) list.AssignDelimited(rest, false);
  if (list.IsEmpty()) return true;
  CRecordFields f(list, units);
  const int recordVersion = f.Int(0, -1);

  if (FlightStatsKeyIs(key, L"CLOUDUPLOAD")) {
    if (list.GetSize() < 2) return true;
    version = recordVersion;
    // An upload stamp that does not parse is dropped, though the version is still taken.
    if (version > 0 && IsDateTimeStamp(f.Text(1))) cloudUploads.Add(f.Text(1));
    return true;
  }
  const RecordRule* rule = FindRule(key);
  if (!rule) return true;
  version = recordVersion;
  if (FlightStatsKeyIs(key, L"TKOFFLAND")) {
    if (version <= 0) return true;
    // Rounds the stamps up to full pairs. A version and three stamps make 4 fields, padded to 1 +
    // (3 + 1) / 2 * 2 = 5; the third stamp then meets an empty partner and is dropped.
    f.PadTo(1 + ((list.GetSize() - 1) + 1) / 2 * 2);
    // Both stamps of a pair are added or neither, which keeps the list even, as PairEntry
    // requires.
    for (int i = 1; i + 1 < list.GetSize(); i += 2)
      if (IsDateTimeStamp(f.Text(i)) && IsDateTimeStamp(f.Text(i + 1))) {
        timeStamps.Add(f.Text(i));
        timeStamps.Add(f.Text(i + 1));
      }
    return true;
  }
  if (FlightStatsKeyIs(key, L"OPT")) {
    f.PadTo(7);
    // The two fixed distances are taken only when the field before them names the expected number,
    // 3 or 5; otherwise the earlier value stays.
    if (f.Int(1, 0) == 3) distance3 = f.Number(2);
    if (f.Int(3, 0) == 5) distance5 = f.Number(4);
    turnPointsN = f.Int(5, kNoValue);
    distanceN = f.Number(6);
    return true;
  }
  // With the padding, fields missing from a short record are overwritten with no value, or false
  // for flags, rather than left from an earlier record.
  f.PadTo(1 + int(std::size(rule->fields)));
  for (int i = 0; i < int(std::size(rule->fields)); ++i) {
    const FieldRule& field = rule->fields[i];
    switch (field.kind) {
      case FieldRule::kNumber:
        this->*field.number = f.Number(i + 1);
        break;
      case FieldRule::kStamp:
        this->*field.number = f.Stamp(i + 1);
        break;
      case FieldRule::kInt:
        this->*field.integer = f.Int(i + 1, kNoValue);
        break;
      case FieldRule::kFlag:
        this->*field.flag = f.Int(i + 1, 0) != 0;
        break;
      case FieldRule::kFai:
        this->*field.flag = FlightStatsKeyIs(f.Text(i + 1), L"FAI");
        break;
      default:
        break;
    }
  }
  return true;
}

// Counts from the end, so with several flights the last pair is used: of four stamps, 2 gives
// index 2, the take-off, and 1 gives index 3, the landing. An empty or odd list gives no value.
double CFlightStats::PairEntry(int fromEnd) const {
  const int n = timeStamps.GetSize();
  if (n == 0 || n % 2 != 0) return kNoValue;
  return ParseDateTimeStamp(timeStamps.GetAt(n - fromEnd));
}

double CFlightStats::GetTakeoffTime() const { return PairEntry(2); }
double CFlightStats::GetLandingTime() const { return PairEntry(1); }

double CFlightStats::GetFlightDuration() const {
  const double takeoff = GetTakeoffTime(), landing = GetLandingTime();
  // In days, like the stamps: two hours are 1/12. Both ends are tested first, since the marker is
  // an ordinary number and would subtract unnoticed.
  return takeoff == kNoValue || landing == kNoValue ? kNoValue : landing - takeoff;
}

double CFlightStats::GetLastCloudUpload() const {
  // The last one added, which need not be the latest in time.
  return cloudUploads.IsEmpty() ? kNoValue : ParseDateTimeStamp(cloudUploads.GetAt(cloudUploads.GetSize() - 1));
}
