#pragma once
// Pressure (Pa) to altitude (m) by a piecewise-linear fit of the standard
// atmosphere, for sentences that report only the static pressure.
double PressureToAltitude(double pascal);
