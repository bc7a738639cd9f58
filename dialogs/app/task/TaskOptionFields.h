#pragma once
// The task options dialog's fields as texts: what the "+" and "-" buttons
// make of a field's text, and the fields read back into the options.
#include <cstdint>
#include <string>

class CUnitConverter;
class CTaskOptions;

enum TaskOptionsControl : int {
  kOptDescription = 1074,
  kOptTaskTime = 1180,
  kOptBelowTime = 1181,
  kOptStartSpeed = 1182,
  kOptBelowAltitude = 1260,
  kOptStartAltitude = 1262,
  kOptStartTop = 1300,
  kOptNear = 1073,
  kOpt1000m = 1072,
  kOptLargeUp = 1243,
  kOptSmallUp = 1244,
  kOptSmallDown = 1245,
  kOptLargeDown = 1246,
  kOptMacCready = 1259,
  kOptMacCreadyLabel = 1258,
  kOptStartSettings = 1083,
};

// The field's text after a step (kind: one of the four step buttons); the
// text unchanged for a field without steps.
std::wstring StepOptionField(int field, const std::wstring& text, int kind, CUnitConverter& units);

// The texts of the fields.
struct STaskOptionTexts {
  std::wstring taskTime, startAltitude, startSpeed, belowAltitude, belowTime;
};
STaskOptionTexts FormatOptionTexts(const CTaskOptions& options, CUnitConverter& units);
// False (the options untouched) when a text does not read.
bool ReadOptionTexts(const STaskOptionTexts& texts, CTaskOptions& options, CUnitConverter& units);
