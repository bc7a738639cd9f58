#include "programs/mventora/recovery/StartupRecovery.h"

#include "config/AppSettingsStore.h"
#include "flight/FlightSettings.h"
#include "programs/mventora/Console.h"
#include "programs/mventora/recovery/FlightRecovery.h"
#include "programs/mventora/recovery/RecoveryArchives.h"

SRecoveryStart AskRecovery(CAppSettingsStore& store, int answer) {
  SRecoveryStart start;
  start.endedInFlight = store.GetRecoverFlag() == CAppSettingsStore::kFlightInProgress;
  if (!start.endedInFlight) return start;
  Say(L"Last shutdown was unexpected. Would you like to attempt a recovery?");
  start.recovering = answer != 0;
  Say(std::wstring(L"recovery: ") + (start.recovering ? L"yes" : L"no") +
      (answer < 0 ? L" (no question box; --recover no starts afresh)" : L""));
  if (start.recovering) store.SetRecoverFlag(CAppSettingsStore::kRecovering);
  return start;
}

void RecoverFlightState(CAppSettingsStore& store, const SRecoveryStart& start) {
  if (start.endedInFlight && RecoveryEnabled()) {
    int generation = 0;
    if (ArchiveRecoveryFiles(RecoveryFilePath(RecoveryFolder(), L""), &generation))
      Say(L"recovery files archived as generation " + std::to_wstring(generation));
    else
      SayError(L"the recovery files could not be archived");
  }
  if (start.recovering) {
    const bool task = LoadAllFlightState();
    Say(std::wstring(L"flight state recovered: trace, wind, thermals, statistics") +
        (task ? L" and task" : L"; the task starts again at its first point"));
    store.SetRecoverFlag(CAppSettingsStore::kFlightInProgress);
    return;
  }
  DeleteAllFlightState();
  ResetAllFlightState();
  store.SetRecoverFlag(CAppSettingsStore::kNoFlight);
}
