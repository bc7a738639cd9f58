/*
 * Brings the flight state back after a run that ended in flight, or clears it away.
 * LoadAllFlightState reads the recovery files, then the task, and hands both results to
 * RecoveryReport, which words the pilot's message. The delete functions act on the saved files and
 * the reset functions on the modules in memory, so dropping a flight takes both.
 */
#include "programs/mventora/recovery/FlightRecovery.h"

#include <utility>
#include <vector>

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
// Built on first use and then kept, so saving and deleting work on the same marker object.
CRecoveryFile& SettingsMarker() {
  static CRecoveryFile marker(kStateFileNames[0]);
  return marker;
}

// With recovery off the optimiser's file is left alone.
void DeleteOptimizerState() {
  if (RecoveryEnabled())
    plat::DeleteFile(RecoveryFilePath(RecoveryFolder(), CFlightOptimizer::kStateFileName));
}
}  // namespace

bool SaveSettingsMarker(bool force) {
  return SettingsMarker().Save(force, [](CStateArchive&) {});
}

std::wstring LoadAllFlightState() {
  // Each module that cannot read its file is left empty by its own load or
  // reset here; the others still come back.
  const SRecoveredState state = LoadFlightRecovery();
  GetFlightOptimizer().Reset();
  const bool task = GetActiveTask().LoadState();
  if (!task) GetActiveTask().ResetNavigation();
  return RecoveryReport(state, task);
}

std::wstring RecoveryReport(const SRecoveredState& state, bool task) {
  std::vector<std::wstring> back, lost;
  const std::pair<bool, const wchar_t*> parts[] = {
      {state.trace, L"trace"}, {state.wind, L"wind"}, {state.thermals, L"thermals"}, {state.statistics, L"statistics"}};
  // Sorts the names by result and keeps their order. With trace, wind and task back the report
  // reads "flight state recovered: trace, wind and task; not recovered (...): thermals and
  // statistics".
  for (const auto& [recovered, name] : parts) (recovered ? back : lost).push_back(name);
  // "a, b and c"
  const auto list = [](const std::vector<std::wstring>& names) {
    std::wstring text;
    // The first name is tested before the last, so a single name gets no "and".
    for (size_t i = 0; i < names.size(); ++i)
      text += (i == 0 ? L"" : i + 1 == names.size() ? L" and " : L", ") + names[i];
    return text;
  };
  std::wstring text;
  if (!back.empty()) {
    // The trace, wind, thermals and statistics list ends in ", statistics and task" as before.
    text = L"flight state recovered: ";
    for (size_t i = 0; i < back.size(); ++i) text += (i == 0 ? L"" : L", ") + back[i];
    text += task ? L" and task" : L"";
  }
  if (!lost.empty()) {
    text += (text.empty() ? L"flight state not recovered" : L"; not recovered") +
            std::wstring(L" (no state saved, or unreadable; they start afresh): ") + list(lost);
  }
  // When other parts came back, the task is already named at the end of their list.
  if (back.empty() && task) text += L"; the task was recovered";
  if (!task) text += L"; the task starts again at its first point";
  return text;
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
