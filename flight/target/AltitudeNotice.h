#pragma once
// The notice that the glider is about to reach the altitude the pilot watches
// ("AltitudeShowWarnings", "AltWarnMeAlt", "AltWarnMeTime"): the present
// altitude, carried ahead by the trace's average climb, within 200 m above it.
#include "flight/target/WarningSettings.h"

class CGpsFix;

bool IsApproachingAltitude(double displayAltitude, double averageClimb, const SAltitudeWatch& watch);
// Posts the notice when due (every step while it holds); true when posted.
bool CheckAltitudeApproach(const CGpsFix& fix, double averageClimb);
