#pragma once
// A declaration as the pilot pages make one: pilot data, an own class, a
// take-off, turn points and a landing.
#include <numbers>
#include <string>

#include "core/text/DayNumber.h"
#include "drivers/framework/data/DrvData.h"

namespace mvtest {

inline constexpr double kNvkRad = std::numbers::pi / 180;

inline CDrvTaskPoint NvkTaskPoint(const std::wstring& name, double latDeg, double lonDeg) {
  return {name, latDeg * kNvkRad, lonDeg * kNvkRad};
}

inline CDrvDeclaration SampleNorvikDeclaration(int turnPoints = 2) {
  CDrvDeclaration d;
  d.pilot = L"JOHN DOE";
  d.gliderType = L"ASW 28";
  d.gliderId = L"D-1234";
  d.competitionId = L"XY";
  d.competitionClass = L"Club";
  d.taskNumber = 3;
  d.declarationTime = MakeDate(2024, 5, 17) + MakeTime(9, 30, 15, 0);
  d.flightDate = MakeDate(2024, 5, 18);
  d.points.push_back(NvkTaskPoint(L"LAUNCH", 46.5, 7.25));
  for (int i = 0; i < turnPoints; ++i) d.points.push_back(NvkTaskPoint(L"TP" + std::to_wstring(i), 46.6 + i * 0.01, 7.3 - i * 0.01));
  d.points.push_back(NvkTaskPoint(L"HOME", 46.5, 7.26));
  return d;
}

}  // namespace mvtest
