#pragma once
// The templates and control ids of the "Polar" page, the polar calculation
// and the glider list, in their portrait, landscape and tall forms.
#include <cstdint>

namespace polarui {

// Templates.
inline constexpr int32_t kPagePortrait = 145;
inline constexpr int32_t kPageLandscape = 10011;
inline constexpr int32_t kPageTall = 11011;
inline constexpr int32_t kCalcPortrait = 325;
inline constexpr int32_t kCalcLandscape = 10081;
inline constexpr int32_t kCalcTall = 11081;
inline constexpr int32_t kSelectPortrait = 290;
inline constexpr int32_t kSelectLandscape = 10077;
inline constexpr int32_t kSelectTall = 11077;

// Controls of the page (several shared with the calculation).
inline constexpr int kName = 1023;
inline constexpr int kClass = 1089;
inline constexpr int kList = 1091;
inline constexpr int kStall = 1085;
inline constexpr int kMaxWeight = 1099;
inline constexpr int kEmptyWeight = 1100;
inline constexpr int kA = 1070;
inline constexpr int kB = 1071;
inline constexpr int kC = 1072;
inline constexpr int kArea = 1073;
inline constexpr int kLoad = 1090;
inline constexpr int kRefWeight = 1098;
inline constexpr int kPilot = 1087;
inline constexpr int kCopilot = 1088;
inline constexpr int kCalculate = 1083;
inline constexpr int kEmax = 1093;
inline constexpr int kWmin = 1094;
inline constexpr int kSample1 = 1095;  // to 1097

// Controls of the calculation.
inline constexpr int kCalcNameLabel = 65500;
inline constexpr int kCalcSpeed1 = 1086;  // to 1088
inline constexpr int kCalcSink1 = 1091;   // to 1093
inline constexpr int kCalcNote = 1318;

// Controls of the glider list.
inline constexpr int kGliderList = 1061;
inline constexpr int kSelectTitle = 1293;

}  // namespace polarui

// Registers the nine templates with the window layer (again: replaced).
void RegisterPolarTemplates();
