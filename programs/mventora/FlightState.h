#pragma once
// The flight computer's state at start: the trace gets its room, then a
// flight the last run left open is taken up from the recovery files or,
// refused, every state file goes and the flight state starts afresh.
class CAppSettingsStore;
struct SRecoveryStart;

void StartFlightState(CAppSettingsStore& store, const SRecoveryStart& recovery);
