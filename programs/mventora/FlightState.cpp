#include "programs/mventora/FlightState.h"

#include "config/profile/ProfileHooks.h"
#include "flight/trace/FlightTrace.h"
#include "programs/mventora/Console.h"
#include "programs/mventora/startup/LoadedSettings.h"
#include "programs/mventora/recovery/StartupRecovery.h"

void StartFlightState(CAppSettingsStore& store, const SRecoveryStart& recovery) {
  // Without room the trace takes no fix, and with it go take-off, landing,
  // circling and the climb the logger asks for.
  const int32_t asked = GetHistSizeSetting();
  if (asked > kMaxTracePoints)
    Say(L"the trace history size " + std::to_wstring(asked) + L" is beyond " + std::to_wstring(kMaxTracePoints) +
        L" points; " + std::to_wstring(kMaxTracePoints) + L" are kept");
  GetFlightTrace().Reset(TraceCapacity(asked));
  RecoverFlightState(store, recovery);
}
