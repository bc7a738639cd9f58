#include "flight/computer/InstrumentHooks.h"

#include "flight/stats/FltStat.h"

bool CFlightInstrumentHooks::GetFlightStartTime(double& days) {
  const double start = GetFltStat().GetStartTime();
  if (start == SFltStatValues::kUnset) return false;
  days = start;
  return true;
}
