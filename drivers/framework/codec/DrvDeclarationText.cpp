// Declarations as declaration text: for the host in the one-line form with the
// keys "OZ", "TSK", "NAME" and "START" and only the points' own zones; for a
// recorder with the long keys and every zone. Read back with the IGC reader.
#include <cwctype>
#include <utility>

#include "core/geo/UnitConverter.h"
#include "core/text/DayNumber.h"
#include "drivers/framework/codec/DrvTextCodec.h"
#include "drivers/framework/exports/Cp1252.h"
#include "drivers/framework/log/DrvLog.h"
#include "igc/FlightInfo.h"
#include "igc/IgcDeclaration.h"
#include "igc/IgcFlight.h"
#include "igc/IgcRecordFormat.h"
#include "igc/IgcTaskLink.h"
#include "waypoints/taskpoint/PointText.h"
#include "waypoints/zone/OzBase.h"

namespace {

// A declaration's points: take-off, the task's points, landing.
class CDrvDeclarationTask : public CDeclarationTask {
 public:
  explicit CDrvDeclarationTask(const CDrvDeclaration& d) : m_d(d) {}
  double GetDeclarationTime() override { return m_d.declarationTime; }
  double GetFlightDate() override { return m_d.flightDate; }
  int GetTaskNumber() override { return m_d.taskNumber; }
  int GetInnerPointCount() override { return m_d.points.size() < 2 ? 0 : int(m_d.points.size()) - 2; }
  bool FormatPointRecord(int point, bool, bool, CUnitConverter& units, std::wstring& record) override {
    const size_t index = size_t(point + 1);
    if (index >= m_d.points.size()) return false;
    const CDrvTaskPoint& p = m_d.points[index];
    return FormatIgcCPointRecord(record, units, p.name, p.latitude, p.longitude, 0, false, L'N', L'E');
  }
  // A point without its own zone is written with the default zone's values
  // when every zone is asked for.
  bool FormatZone(int point, bool allZones, bool withCentre, CUnitConverter& units, SZoneText& zone) override {
    const size_t index = size_t(point + 1);
    if (index >= m_d.points.size()) return false;
    const std::wstring& text = m_d.points[index].zone;
    if (text.empty() && !allZones) return false;
    COzBase parsed;
    if (!text.empty()) parsed.ParseCup(true, text, units);
    zone = DeclarationZoneParts(parsed, units, withCentre);
    return true;
  }
  std::wstring FormatOptions(CUnitConverter&) override { return {}; }
  std::wstring GetName() override { return m_d.taskName; }
  int GetStartCount() override { return 0; }
  bool FormatStartRecord(int, CUnitConverter&, std::wstring&) override { return false; }

 private:
  const CDrvDeclaration& m_d;
};

// Two digits of the header line as a number, -1 when they are none.
int HeaderDigits(const std::wstring& line, size_t at) {
  if (at + 2 > line.size() || !std::iswdigit(line[at]) || !std::iswdigit(line[at + 1])) return -1;
  return (line[at] - L'0') * 10 + (line[at + 1] - L'0');
}

// DDMMYY from the position; 0 for "000000" or a date that does not exist.
double HeaderDate(const std::wstring& line, size_t at) {
  const int day = HeaderDigits(line, at), month = HeaderDigits(line, at + 2), year = HeaderDigits(line, at + 4);
  if (day < 0 || month < 0 || year < 0) return 0;
  return MakeDate(ExpandTwoDigitYear(year), month, day);
}

double HeaderTime(const std::wstring& line, size_t at) {
  const int h = HeaderDigits(line, at), m = HeaderDigits(line, at + 2), s = HeaderDigits(line, at + 4);
  return h < 0 || m < 0 || s < 0 ? 0 : MakeTime(h, m, s, 0);
}

// Collects the C records the reader hands over into the declaration's points.
class CDrvDeclarationLink : public CIgcTaskLink {
 public:
  explicit CDrvDeclarationLink(CDrvDeclaration& d) : m_d(d) {}
  void LockTask() override {}
  void UnlockTask() override {}
  void ClearTask() override {
    m_takeoff = m_landing = {};
    m_points.clear();
    m_d.taskName.clear();
  }
  void ParseDeclarationHeader(const std::wstring& line, CUnitConverter&) override {
    if (line.size() < 23) return;
    m_d.declarationTime = HeaderDate(line, 1);
    if (m_d.declarationTime > 0) m_d.declarationTime += HeaderTime(line, 7);
    m_d.flightDate = HeaderDate(line, 13);
    m_d.taskNumber = std::wcstol(line.substr(19, 4).c_str(), nullptr, 10);
  }
  void SetTakeoffPoint(const std::wstring& line, CUnitConverter&) override { m_takeoff = Point(line); }
  void SetLandingPoint(const std::wstring& line, CUnitConverter&) override { m_landing = Point(line); }
  void AddTaskPoint(const std::wstring& line, CUnitConverter&) override { m_points.push_back(Point(line)); }
  int GetPointCount() override { return int(m_points.size()); }
  // A zone in list form comes in up to three lines: each adds to the last.
  void ParseZone(int point, const std::wstring& line, bool clearFirst, CUnitConverter& units) override {
    if (point < 0 || size_t(point) >= m_points.size()) return;
    std::wstring& kept = m_points[size_t(point)].zone;
    COzBase zone;
    if (!clearFirst && !kept.empty()) zone.ParseCup(true, kept, units);
    zone.ParseCup(clearFirst, line, units);
    kept = DeclarationZoneText(zone, units);
  }
  void ParseOptions(const std::wstring&, bool, CUnitConverter&) override {}
  void SetName(const std::wstring& name) override { m_d.taskName = name; }
  void ClearAlternativeStarts() override {}
  void AddAlternativeStart(const std::wstring&, CUnitConverter&) override {}
  void EndOfData() override {
    m_d.points.clear();
    if (m_points.empty()) return;
    m_d.points.push_back(m_takeoff);
    m_d.points.insert(m_d.points.end(), m_points.begin(), m_points.end());
    m_d.points.push_back(m_landing);
  }

 private:
  static CDrvTaskPoint Point(const std::wstring& line) {
    CPointTextFields fields;
    ParseIgcCRecord(line, fields);
    return {fields.name, fields.latitude, fields.longitude, {}, fields.elevation};
  }
  CDrvDeclaration& m_d;
  CDrvTaskPoint m_takeoff, m_landing;
  std::vector<CDrvTaskPoint> m_points;
};
// The pilot's texts, the same in the declaration and in the flight's header.
constexpr std::pair<std::wstring CDrvDeclaration::*, std::wstring CFlightInfo::*> kTexts[] = {
    {&CDrvDeclaration::pilot, &CFlightInfo::pilot},
    {&CDrvDeclaration::copilot, &CFlightInfo::secondCrew},
    {&CDrvDeclaration::gliderType, &CFlightInfo::gliderType},
    {&CDrvDeclaration::gliderId, &CFlightInfo::gliderId},
    {&CDrvDeclaration::competitionClass, &CFlightInfo::competitionClass},
    {&CDrvDeclaration::competitionId, &CFlightInfo::competitionId}};
}  // namespace

namespace {
std::string DeclarationText(const CDrvDeclaration& d, const SDeclarationForm& form) {
  CUnitConverter units;
  CFlightInfo info;
  for (const auto& [declared, header] : kTexts) info.*header = d.*declared;
  CDrvDeclarationTask task(d);
  info.Unlock(ITF_LOCK_EXCLUSIVE);
  // By table: the system's converter keeps per-thread state that would pin
  // the library in memory after the host unloads it.
  return WideToCp1252(BuildDeclarationText(&info, &task, form, units));
}
}  // namespace

bool CDrvTextCodec::WriteDeclaration(const CDrvDeclaration& d, std::string& text) {
  SDeclarationForm form;
  form.zoneKey = L"OZ";
  form.optionsKey = L"TSK";
  form.nameKey = L"NAME";
  form.startKey = L"START";
  text = DeclarationText(d, form);
  return true;
}

bool CDrvTextCodec::WriteRecorderDeclaration(const CDrvDeclaration& d, std::string& text) {
  SDeclarationForm form;
  form.allZones = true;
  text = DeclarationText(d, form);
  return true;
}

bool CDrvTextCodec::ReadDeclaration(std::string_view text, CDrvDeclaration& d) {
  d = CDrvDeclaration();
  CFlightInfo info;
  CDrvDeclarationLink link(d);
  CIgcFlight flight(&info, &link);
  info.Unlock(ITF_LOCK_EXCLUSIVE);
  flight.Unlock(ITF_LOCK_EXCLUSIVE);
  flight.ReadFromBuffer(text.data(), text.size());
  for (const auto& [declared, header] : kTexts) d.*declared = info.*header;
  if (flight.GetMalformedCount() != 0) DrvLog("Declaration text: %d records malformed", flight.GetMalformedCount());
  return flight.GetMalformedCount() == 0;
}
