#include "programs/mventora/FlightState.h"

#include "flight/computer/FlightComputer.h"
#include "flight/trace/FlightTrace.h"
#include "programs/mventora/Console.h"

void StartFlightState(bool flightOpen) {
  // Without room the trace takes no fix, and with it go take-off, landing,
  // circling and the climb the logger asks for.
  GetFlightTrace().Reset(CFlightTrace::kDefaultCapacity);
  if (!flightOpen) return;
  // The files stay untouched until the next take-off starts a new flight.
  if (LoadFlightRecovery())
    Say(L"flight state recovered: trace, wind, thermals and statistics");
  else
    Say(L"flight state partly recovered: what its files did not hold starts empty");
}
