/*
 * Settles at start-up whether an interrupted flight is taken up again, then restores or clears its
 * state. AskRecovery comes first, ConfirmRecovery may replace its result, and RecoverFlightState
 * acts on the outcome. The store's flag carries the flight's status from one run to the next.
 */
#include "programs/mventora/recovery/StartupRecovery.h"

#include "config/AppSettingsStore.h"
#include "flight/FlightSettings.h"
#include "programs/mventora/Console.h"
#include "programs/mventora/recovery/FlightRecovery.h"
#include "programs/mventora/recovery/RecoveryArchives.h"

namespace {
SRecoveryStart Ask(CAppSettingsStore& store, int answer, const std::function<bool(const std::wstring&)>& ask) {
  SRecoveryStart start;
  start.endedInFlight = true;
  // An answer of -1 without a question box stays -1, which counts as yes below because only 0
  // means no.
  if (answer < 0 && ask) {
    answer = ask(kRecoveryQuestion) ? 1 : 0;
  } else {
    Say(kRecoveryQuestion);
  }
  start.recovering = answer != 0;
  Say(std::wstring(L"recovery: ") + (start.recovering ? L"yes" : L"no") +
      (answer < 0 ? L" (no question box; --recover no starts afresh)" : L""));
  if (start.recovering) store.SetRecoverFlag(CAppSettingsStore::kRecovering);
  return start;
}
}  // namespace

SRecoveryStart AskRecovery(CAppSettingsStore& store, int answer, const std::function<bool(const std::wstring&)>& ask) {
  // A flag left at kRecovering does not bring the question, so a recovery that broke off itself is
  // not repeated on the flag's word.
  if (store.GetRecoverFlag() != CAppSettingsStore::kFlightInProgress) return SRecoveryStart{};
  return Ask(store, answer, ask);
}

SRecoveryStart ConfirmRecovery(CAppSettingsStore& store, const SRecoveryStart& start, bool loggerOpen, int answer) {
  if (start.endedInFlight || !loggerOpen) return start;
  Say(L"the flight logger's state shows a flight left open (the settings store did not keep it)");
  return Ask(store, answer, {});
}

void RecoverFlightState(CAppSettingsStore& store, const SRecoveryStart& start) {
  // Archiving comes first because a no deletes these files below. A failed archive is reported but
  // stops neither path.
  if (start.endedInFlight && RecoveryEnabled()) {
    int generation = 0;
    if (ArchiveRecoveryFiles(RecoveryFilePath(RecoveryFolder(), L""), &generation))
      Say(L"recovery files archived as generation " + std::to_wstring(generation));
    else
      SayError(L"the recovery files could not be archived");
  }
  if (start.recovering) {
    Say(LoadAllFlightState());
    // The flight goes on, so another unexpected end must bring the question again.
    store.SetRecoverFlag(CAppSettingsStore::kFlightInProgress);
    return;
  }
  DeleteAllFlightState();
  ResetAllFlightState();
  store.SetRecoverFlag(CAppSettingsStore::kNoFlight);
}
