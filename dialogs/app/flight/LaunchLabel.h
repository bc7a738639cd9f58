#pragma once
// What the flight properties' altitude label names after its unit: with
// automatic QNH the source of the launch elevation, else the nearest
// airfield within 2 km of the launch with its elevation, else the
// terrain's elevation there ("GND").
#include <string>

class CUnitConverter;
struct SFltStatValues;

std::wstring LaunchAltitudeSuffix(bool autoQnh, const SFltStatValues& launch, CUnitConverter& units);
