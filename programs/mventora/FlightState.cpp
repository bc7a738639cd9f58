#include "programs/mventora/FlightState.h"

#include "config/profile/ProfileHooks.h"
#include "flight/trace/FlightTrace.h"
#include "programs/mventora/startup/LoadedSettings.h"
#include "programs/mventora/recovery/StartupRecovery.h"

void StartFlightState(CAppSettingsStore& store, const SRecoveryStart& recovery) {
  // Without room the trace takes no fix, and with it go take-off, landing,
  // circling and the climb the logger asks for.
  GetFlightTrace().Reset(TraceCapacity(GetHistSizeSetting()));
  RecoverFlightState(store, recovery);
}
