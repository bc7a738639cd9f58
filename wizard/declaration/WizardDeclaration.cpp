#include "wizard/declaration/WizardDeclaration.h"

#include "core/geo/Geodesy.h"
#include "core/geo/UnitConverter.h"
#include "igc/FlightInfo.h"
#include "igc/IgcDeclaration.h"
#include "igc/IgcFlight.h"
#include "igc/TaskIgcLink.h"
#include "waypoints/tasks/NamedTask.h"
#include "wizard/settings/WizardSettings.h"
#include "wizard/settings/WizardUnits.h"

namespace {

constexpr double kCloseFinish = 100.0;  // m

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
  bool FormatZone(int, bool, bool, CUnitConverter&, SZoneText&) override { return false; }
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

void CopyPilot(const CFlightInfo& info, SDeclaredPilot& pilot) {
  pilot.pilot = info.pilot;
  pilot.competitionId = info.competitionId;
  pilot.gliderType = info.gliderType;
  pilot.gliderId = info.gliderId;
}

}  // namespace

std::wstring BuildWizardDeclaration(const CWizardSettings& settings, CNamedTask& task) {
  CUnitConverter& units = WizardUnits();
  CFlightInfo info;
  info.pilot = settings.pilot;
  info.gliderType = settings.gliderType;
  info.gliderId = settings.registration;
  info.competitionClass = settings.competitionClass;
  info.competitionId = settings.cn;
  info.Unlock(ITF_LOCK_EXCLUSIVE);
  CNamedTaskDeclaration declared(task);
  SDeclarationForm form;
  form.zoneKey = L"OZ";
  form.optionsKey = L"TSK";
  form.nameKey = L"NAME";
  form.startKey = L"START";
  return BuildDeclarationText(&info, &declared, form, units);
}

bool ReadDeclarationFile(const std::wstring& path, CNamedTask& task) {
  CFlightInfo info;
  CTaskIgcLink link(task);
  CIgcFlight flight(&info, &link);
  info.Unlock(ITF_LOCK_EXCLUSIVE);
  flight.Unlock(ITF_LOCK_EXCLUSIVE);
  int reserved = 0;
  return !path.empty() && flight.ReadTaskFromFile(path, reserved) == 1;
}

void ReadDeclarationText(const std::string& text, CNamedTask& task, SDeclaredPilot& pilot) {
  CFlightInfo info;
  CTaskIgcLink link(task);
  CIgcFlight flight(&info, &link);
  info.Unlock(ITF_LOCK_EXCLUSIVE);
  flight.Unlock(ITF_LOCK_EXCLUSIVE);
  flight.ReadFromBuffer(text.data(), text.size());
  CopyPilot(info, pilot);
}

void NormaliseDeclaredTask(CNamedTask& task) {
  const int count = task.GetCount();
  CTaskRunPoint* first = task.GetPoint(0, ITF_LOCK_EXCLUSIVE);
  if (!first) return;
  first->zone.assignedArea = 0;
  CTaskRunPoint* last = count >= 2 ? task.GetPoint(count - 1, ITF_LOCK_EXCLUSIVE) : nullptr;
  if (last) {
    double distance = 0, bearing = 0;
    if (DistanceBearing(distance, bearing, first->longitude, first->latitude, last->longitude, last->latitude) &&
        distance < kCloseFinish) {
      last->longitude = first->longitude;
      last->latitude = first->latitude;
    }
    last->Unlock(ITF_LOCK_EXCLUSIVE);
    last->Release();
  }
  first->Unlock(ITF_LOCK_EXCLUSIVE);
  first->Release();
}
