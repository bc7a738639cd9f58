#include "igc/NamedTaskDeclaration.h"

#include "core/geo/UnitConverter.h"
#include "igc/FlightInfo.h"
#include "igc/IgcDeclaration.h"
#include "waypoints/tasks/NamedTask.h"

namespace {

// The task's points between take-off and landing, as the declaration writer asks.
class CNamedTaskDeclaration : public CDeclarationTask {
 public:
  explicit CNamedTaskDeclaration(CNamedTask& task) : m_task(task) {}
  void LockTask() override { m_task.LockArray(); }
  void UnlockTask() override { m_task.UnlockArray(); }
  double GetDeclarationTime() override { return m_task.declarationTime; }
  double GetFlightDate() override { return m_task.flightDate; }
  int GetTaskNumber() override { return m_task.taskNumber; }
  int GetInnerPointCount() override { return m_task.GetCount(); }
  // A point is declared at its zone's centre: the statistics move a finish's
  // own position onto its zone's edge.
  bool FormatPointRecord(int point, bool, bool withElevation, CUnitConverter& units, std::wstring& record) override {
    const int count = m_task.GetCount();
    if (point == -1) return !m_task.takeoff.FormatIgcC(record, units, false, withElevation).empty();
    if (point == count) return !m_task.landing.FormatIgcC(record, units, false, withElevation).empty();
    CTaskRunPoint* p = m_task.GetPoint(point, ITF_LOCK_SHARED);
    if (!p) return false;
    p->FormatIgcC(record, units, true, withElevation);
    p->Unlock(ITF_LOCK_SHARED);
    p->Release();
    return true;
  }
  // A point's own zone always; a default zone only when every zone is asked for.
  bool FormatZone(int point, bool allZones, bool withCentre, CUnitConverter& units, SZoneText& zone) override {
    CTaskRunPoint* p = m_task.GetPoint(point, ITF_LOCK_SHARED);
    if (!p) return false;
    const bool wanted = allZones || !p->zone.defaultZone;
    if (wanted) zone = DeclarationZoneParts(p->zone, units, withCentre);
    p->Unlock(ITF_LOCK_SHARED);
    p->Release();
    return wanted;
  }
  // The options travel only when the pilot gave the task a time.
  std::wstring FormatOptions(CUnitConverter& units) override {
    if (m_task.options.taskTime <= 0) return {};
    std::wstring text;
    m_task.options.Format(text, nullptr, units, L"");
    return text.starts_with(L",") ? text.substr(1) : text;
  }
  std::wstring GetName() override { return m_task.name; }
  int GetStartCount() override { return 0; }
  bool FormatStartRecord(int, CUnitConverter&, std::wstring&) override { return false; }

 private:
  CNamedTask& m_task;
};

}  // namespace

std::wstring BuildDriverDeclaration(const CFlightInfo& info, CNamedTask& task, CUnitConverter& units) {
  CNamedTaskDeclaration declared(task);
  SDeclarationForm form;
  form.zoneKey = L"OZ";
  form.optionsKey = L"TSK";
  form.nameKey = L"NAME";
  form.startKey = L"START";
  // The recorder gets every zone with its centre: a default zone is the
  // sender's default, not the recorder's.
  form.zoneCentres = true;
  form.allZones = true;
  return BuildDeclarationText(&info, &declared, form, units);
}
