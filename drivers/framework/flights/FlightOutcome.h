#pragma once
// What a library tells its pilot of a flight that did not come whole: the
// host shows the box and, knowing the pilot was told, shows no second one.
#include <string>

// Kept, with the family's cut-off mark in the file; answered kDrvFlightCutOff.
void TellFlightCutOff(const std::wstring& flight, const std::string& why);
// Not kept at all; answered kDrvFlightDamaged.
void TellFlightDamaged(const std::wstring& flight, const std::string& why);
