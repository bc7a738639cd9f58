#include "igc/FlightStats.h"

#include "core/geo/UnitConverter.h"
#include "core/text/NumberText.h"
#include "core/text/TextUtil.h"
#include "igc/DateTimeStamp.h"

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

bool KeyIs(const std::wstring& key, const wchar_t* name) {
  return key.size() == wcslen(name) && StartsWith(key, name, true);
}

}  // namespace

bool CFlightStats::ParseRecord(const std::wstring& line, CUnitConverter& units) {
  if (!StartsWith(line, L"LMQV", true) && !StartsWith(line, L"LXQW", true)) return true;
  std::wstring rest = line.size() > 6 ? line.substr(6) : std::wstring();
  std::wstring key;
  const size_t colon = rest.find(L':');
  if (colon == std::wstring::npos) {
    key.swap(rest);
  } else {
    key = rest.substr(0, colon);
    rest.erase(0, colon + 1);
  }
  if (KeyIs(key, L"ENDINFO")) return ++endMarkers <= 1;

  CStrList list(true, kDupAccept, L'"', L',');
  if (colon != std::wstring::npos) list.AssignDelimited(rest, false);
  if (list.IsEmpty()) return true;
  CRecordFields f(list, units);
  const int recordVersion = f.Int(0, -1);

  if (KeyIs(key, L"CLOUDUPLOAD")) {
    if (list.GetSize() < 2) return true;
    version = recordVersion;
    if (version > 0 && IsDateTimeStamp(f.Text(1))) cloudUploads.Add(f.Text(1));
    return true;
  }
  static const wchar_t* const kKeys[] = {L"TKOFFLAND", L"TKOFFLANDALT", L"SOARINGBEGIN", L"OPT", L"TRIANGLE",
                                         L"FLTSTAT1", L"FLTSTAT2", L"FLTSTAT", L"FLTVARIO", L"TASK"};
  bool known = false;
  for (const wchar_t* name : kKeys) known = known || KeyIs(key, name);
  if (!known) return true;
  version = recordVersion;
  if (KeyIs(key, L"TKOFFLAND")) {
    if (version <= 0) return true;
    f.PadTo(1 + ((list.GetSize() - 1) + 1) / 2 * 2);
    for (int i = 1; i + 1 < list.GetSize(); i += 2)
      if (IsDateTimeStamp(f.Text(i)) && IsDateTimeStamp(f.Text(i + 1))) {
        timeStamps.Add(f.Text(i));
        timeStamps.Add(f.Text(i + 1));
      }
  } else if (KeyIs(key, L"TKOFFLANDALT")) {
    f.PadTo(3);
    takeoffAltitude = f.Number(1);
    landingAltitude = f.Number(2);
  } else if (KeyIs(key, L"SOARINGBEGIN")) {
    f.PadTo(3);
    soaringBeginTime = f.Stamp(1);
    soaringBeginAltitude = f.Number(2);
  } else if (KeyIs(key, L"OPT")) {
    f.PadTo(7);
    if (f.Int(1, 0) == 3) distance3 = f.Number(2);
    if (f.Int(3, 0) == 5) distance5 = f.Number(4);
    turnPointsN = f.Int(5, kNoValue);
    distanceN = f.Number(6);
  } else if (KeyIs(key, L"TRIANGLE")) {
    f.PadTo(4);
    triangleIsFai = KeyIs(f.Text(1), L"FAI");
    triangleDistance = f.Number(2);
    triangleClosing = f.Number(3);
  } else if (KeyIs(key, L"FLTSTAT1")) {
    f.PadTo(7);
    averageSpeed = f.Number(1);
    averageClimb = f.Number(2);
    circlingShare = f.Number(3);
    maxAltitude = f.Number(4);
    averageAltitude = f.Number(5);
    maxSpeed = f.Number(6);
  } else if (KeyIs(key, L"FLTSTAT2")) {
    f.PadTo(3);
    maxAltitudeTime = f.Stamp(1);
    maxSpeedTime = f.Stamp(2);
  } else if (KeyIs(key, L"FLTSTAT")) {
    f.PadTo(9);
    averageSpeed = f.Number(1);
    averageClimb = f.Number(2);
    circlingShare = f.Number(3);
    maxAltitude = f.Number(4);
    maxAltitudeTime = f.Stamp(5);
    averageAltitude = f.Number(6);
    maxSpeed = f.Number(7);
    maxSpeedTime = f.Stamp(8);
  } else if (KeyIs(key, L"FLTVARIO")) {
    f.PadTo(6);
    varioWindow = f.Int(1, kNoValue);
    bestClimb = f.Number(2);
    bestClimbTime = f.Stamp(3);
    worstClimb = f.Number(4);
    worstClimbTime = f.Stamp(5);
  } else if (KeyIs(key, L"TASK")) {
    f.PadTo(6);
    taskFinished = f.Int(1, 0) != 0;
    taskDistance = f.Number(2);
    taskSpeed = f.Number(3);
    taskDuration = f.Number(4);
    taskStartTime = f.Stamp(5);
  }
  return true;
}

double CFlightStats::PairEntry(int fromEnd) const {
  const int n = timeStamps.GetSize();
  if (n == 0 || n % 2 != 0) return kNoValue;
  return ParseDateTimeStamp(timeStamps.GetAt(n - fromEnd));
}

double CFlightStats::GetTakeoffTime() const { return PairEntry(2); }
double CFlightStats::GetLandingTime() const { return PairEntry(1); }

double CFlightStats::GetFlightDuration() const {
  const double takeoff = GetTakeoffTime(), landing = GetLandingTime();
  return takeoff == kNoValue || landing == kNoValue ? kNoValue : landing - takeoff;
}

double CFlightStats::GetLastCloudUpload() const {
  return cloudUploads.IsEmpty() ? kNoValue : ParseDateTimeStamp(cloudUploads.GetAt(cloudUploads.GetSize() - 1));
}
