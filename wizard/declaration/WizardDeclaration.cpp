/*
 * Turns the settings and the task into declaration text, and reads such text or a file back
 * through the IGC reader. For reading, a CFlightInfo and a CTaskIgcLink around the caller's task
 * are handed by pointer to a CIgcFlight, which does the parsing. NormaliseDeclaredTask works on
 * the task alone.
 */
#include "wizard/declaration/WizardDeclaration.h"

#include "core/geo/Geodesy.h"
#include "core/geo/UnitConverter.h"
#include "igc/FlightInfo.h"
#include "igc/NamedTaskDeclaration.h"
#include "igc/IgcFlight.h"
#include "igc/TaskIgcLink.h"
#include "waypoints/tasks/NamedTask.h"
#include "wizard/settings/WizardSettings.h"
#include "wizard/settings/WizardUnits.h"

namespace {

constexpr double kCloseFinish = 100.0;  // m

void CopyPilot(const CFlightInfo& info, SDeclaredPilot& pilot) {
  pilot.pilot = info.pilot;
  pilot.competitionId = info.competitionId;
  pilot.gliderType = info.gliderType;
  pilot.gliderId = info.gliderId;
}

}  // namespace

std::wstring BuildWizardDeclaration(const CWizardSettings& settings, CNamedTask& task) {
  CFlightInfo info;
  info.pilot = settings.pilot;
  info.gliderType = settings.gliderType;
  info.gliderId = settings.registration;
  info.competitionClass = settings.competitionClass;
  info.competitionId = settings.cn;
  info.Unlock(ITF_LOCK_EXCLUSIVE);
  return BuildDriverDeclaration(info, task, WizardUnits());
}

bool ReadDeclarationFile(const std::wstring& path, CNamedTask& task) {
  CFlightInfo info;
  CTaskIgcLink link(task);
  // Declared last because it holds pointers to info and link: destruction runs in reverse, so the
  // flight goes before both.
  CIgcFlight flight(&info, &link);
  info.Unlock(ITF_LOCK_EXCLUSIVE);
  flight.Unlock(ITF_LOCK_EXCLUSIVE);
  int reserved = 0;
  // An empty path is refused before the reader is called, and no result but 1 counts as success.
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

// Each point comes locked and referenced, so each needs both Unlock and Release. A finish 60 m
// from the start takes over its coordinates but keeps its name; one at exactly 100 m stays where
// it is.
void NormaliseDeclaredTask(CNamedTask& task) {
  const int count = task.GetCount();
  CTaskRunPoint* first = task.GetPoint(0, ITF_LOCK_EXCLUSIVE);
  if (!first) return;
  first->zone.assignedArea = 0;
  // With a single point the first is also the last, so it is not fetched and locked a second time.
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
