#pragma once
// How the units object reaches the magnetic model, which lives above the core
// library: the model registers its entry at start-up.
using MagneticDeclinationFn = double (*)(bool fixOk, double lat, double lon, double altitudeKm,
                                         double timeDays, bool& valid);

void SetMagneticDeclinationSource(MagneticDeclinationFn fn);

// Declination in radians, east positive (angles radians, time in days). With no
// model registered the result is 0 and valid comes back false.
double GetMagneticDeclination(bool fixOk, double lat, double lon, double altitudeKm,
                              double timeDays, bool& valid);
