#pragma once
// The step of a numeric field of the point edit dialog by its "+" and "-"
// buttons: elevation, longitude, latitude, runway direction, length and
// width, and radio frequency, each with its small and large step, its range
// (the runway direction wraps) and the unit suffix of the text kept.
#include <string>

class CUnitConverter;

inline constexpr int kWpEditElevationId = 1073;
inline constexpr int kWpEditLongitudeId = 1074;
inline constexpr int kWpEditLatitudeId = 1075;
inline constexpr int kWpEditRunwayDirectionId = 1078;
inline constexpr int kWpEditRunwayLengthId = 1079;
inline constexpr int kWpEditFrequencyId = 1080;
inline constexpr int kWpEditRunwayWidthId = 1081;

enum WpEditStep : int { kStepLargeUp = 0, kStepSmallUp = 1, kStepSmallDown = 2, kStepLargeDown = 3 };

// The field's text moved by the step; false (nothing to do) for a field
// without steps or a text that does not parse.
bool StepWpEditField(int field, const std::wstring& text, int step, CUnitConverter& units, std::wstring& out);
