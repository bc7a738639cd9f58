#pragma once
// The units object's magnetic variation follows the aircraft: refreshed from
// the magnetic model with each new fix (the units object recomputes only when
// the fix has moved a degree or an hour on), and the pilot is told when the
// model's data are out of date. UI thread, which also reads the variation for
// the navboxes, so the units object needs no lock for it.
class CGpsFix;
class CUnitConverter;

// True when the "data outdated!" notice was posted.
bool RefreshMagneticVariation(CUnitConverter& units, const CGpsFix& fix);
