/*
 * Keeps the numbers that the form rows, message map and control lookups of the Files page and its
 * check dialog must agree on.
 */
#pragma once
// The templates and control ids of the "Files" page and the file check.
#include "settings/common/PageForm.h"

namespace filesui {

inline constexpr pageform::Templates kPage{202, 10039, 11039};
inline constexpr pageform::Templates kCheck{335, 10090, 11090};

// For the five fields with a "..." button, the button's id is the edit's id plus one.
inline constexpr int kTerrain = 1154;
inline constexpr int kTerrainPick = 1155;
inline constexpr int kAirspace = 1156;
inline constexpr int kAirspacePick = 1157;
inline constexpr int kVentoraDb = 1071;
// Pages may reuse ids, as the optimisation page does with 1072 and 1073: a control is looked up
// within its own dialog.
inline constexpr int kLumafileAirspace = 1072;
inline constexpr int kLumafileNotams = 1073;
inline constexpr int kWaypoints = 1158;
inline constexpr int kWaypointsPick = 1159;
inline constexpr int kFlights = 1160;
inline constexpr int kFlightsPick = 1161;
inline constexpr int kSettingsFolder = 1162;
inline constexpr int kSettingsFolderPick = 1163;
inline constexpr int kProfile = 1164;
inline constexpr int kCheckFiles = 1165;

}  // namespace filesui
