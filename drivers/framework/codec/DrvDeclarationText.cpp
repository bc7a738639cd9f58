// Declarations as declaration text: written in the one-line form with the
// keys "OZ", "TSK", "NAME" and "START", read back with the IGC reader.
#include <utility>

#include "core/geo/UnitConverter.h"
#include "drivers/framework/codec/DrvTextCodec.h"
#include "drivers/framework/log/DrvLog.h"
#include "igc/FlightInfo.h"
#include "igc/IgcDeclaration.h"
#include "igc/IgcFlight.h"
#include "igc/IgcRecordFormat.h"
#include "igc/IgcTaskLink.h"
#include "platform/os/text/codepage.h"
#include "waypoints/taskpoint/PointText.h"

namespace {
constexpr uint32_t kCodePage = 1252;

// A declaration's points: take-off, the task's points, landing.
class CDrvDeclarationTask : public CDeclarationTask {
 public:
  explicit CDrvDeclarationTask(const CDrvDeclaration& d) : m_d(d) {}
  double GetDeclarationTime() override { return 0; }
  double GetFlightDate() override { return 0; }
  int GetTaskNumber() override { return m_d.taskNumber; }
  int GetInnerPointCount() override { return m_d.points.size() < 2 ? 0 : int(m_d.points.size()) - 2; }
  bool FormatPointRecord(int point, bool, bool, CUnitConverter& units, std::wstring& record) override {
    const size_t index = size_t(point + 1);
    if (index >= m_d.points.size()) return false;
    const CDrvTaskPoint& p = m_d.points[index];
    return FormatIgcCPointRecord(record, units, p.name, p.latitude, p.longitude, 0, false, L'N', L'E');
  }
  bool FormatZone(int, bool, bool, CUnitConverter&, SZoneText&) override { return false; }
  std::wstring FormatOptions(CUnitConverter&) override { return {}; }
  std::wstring GetName() override { return {}; }
  int GetStartCount() override { return 0; }
  bool FormatStartRecord(int, CUnitConverter&, std::wstring&) override { return false; }

 private:
  const CDrvDeclaration& m_d;
};

// Collects the C records the reader hands over into the declaration's points.
class CDrvDeclarationLink : public CIgcTaskLink {
 public:
  explicit CDrvDeclarationLink(CDrvDeclaration& d) : m_d(d) {}
  void LockTask() override {}
  void UnlockTask() override {}
  void ClearTask() override {
    m_takeoff = m_landing = {};
    m_points.clear();
  }
  void ParseDeclarationHeader(const std::wstring& line, CUnitConverter&) override {
    if (line.size() >= 23) m_d.taskNumber = std::wcstol(line.substr(19, 4).c_str(), nullptr, 10);
  }
  void SetTakeoffPoint(const std::wstring& line, CUnitConverter&) override { m_takeoff = Point(line); }
  void SetLandingPoint(const std::wstring& line, CUnitConverter&) override { m_landing = Point(line); }
  void AddTaskPoint(const std::wstring& line, CUnitConverter&) override { m_points.push_back(Point(line)); }
  int GetPointCount() override { return int(m_points.size()); }
  void ParseZone(int, const std::wstring&, bool, CUnitConverter&) override {}
  void ParseOptions(const std::wstring&, bool, CUnitConverter&) override {}
  void SetName(const std::wstring&) override {}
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
    return {fields.name, fields.latitude, fields.longitude};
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

bool CDrvTextCodec::WriteDeclaration(const CDrvDeclaration& d, std::string& text) {
  CUnitConverter units;
  CFlightInfo info;
  for (const auto& [declared, header] : kTexts) info.*header = d.*declared;
  CDrvDeclarationTask task(d);
  SDeclarationForm form;
  form.zoneKey = L"OZ";
  form.optionsKey = L"TSK";
  form.nameKey = L"NAME";
  form.startKey = L"START";
  info.Unlock(ITF_LOCK_EXCLUSIVE);
  return plat::WideToMultiByte(kCodePage, BuildDeclarationText(&info, &task, form, units), text);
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
