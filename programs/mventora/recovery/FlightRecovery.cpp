#include "programs/mventora/recovery/FlightRecovery.h"

#include "core/io/StateArchive.h"
#include "flight/FlightSettings.h"
#include "flight/RecoveryFile.h"
#include "flight/computer/FlightComputer.h"
#include "flight/stats/FltStat.h"
#include "flight/stats/ThermalList.h"
#include "flight/trace/FlightTrace.h"
#include "flight/wind/WindProfile.h"
#include "igc/optimizer/FlightOptimizer.h"
#include "platform/os/fs/fs.h"
#include "waypoints/tasks/ActiveTask.h"

namespace {
CRecoveryFile& SettingsMarker() {
  static CRecoveryFile marker(kStateFileNames[0]);
  return marker;
}

void DeleteOptimizerState() {
  if (RecoveryEnabled())
    plat::DeleteFile(RecoveryFilePath(RecoveryFolder(), CFlightOptimizer::kStateFileName));
}
}  // namespace

bool SaveSettingsMarker(bool force) {
  return SettingsMarker().Save(force, [](CStateArchive&) {});
}

bool LoadAllFlightState() {
  // Each module that cannot read its file is left empty by its own load or
  // reset here; the others still come back.
  LoadFlightRecovery();
  GetFlightOptimizer().Reset();
  const bool task = GetActiveTask().LoadState();
  if (!task) GetActiveTask().ResetNavigation();
  return task;
}

void DeleteAllFlightState() {
  SettingsMarker().Delete();
  DeleteFlightRecovery();
  DeleteOptimizerState();
  GetActiveTask().DeleteState();
}

void ResetAllFlightState() {
  ResetFlightState();
  GetFlightOptimizer().Reset();
  GetActiveTask().ResetNavigation();
}
