#include "igc/IgcFix.h"

#include "core/text/NumberText.h"

const wchar_t* CFixMid::GetClassName() const { return L"CFixMid"; }

void CFixMid::Clear() {
  valid = false;
  latitude = longitude = pressureAltitude = gnssAltitude = time = kNoValue;
}

void CIgcFix::Clear() {
  CFixMid::Clear();
  enl = fxa = kNoValue;
  leg = vario = groundSpeed = airspeed = heading = track = float(kNoValue);
}
