/*
 * Numbers for the options sheet's templates and controls, shared by the code that registers the
 * templates and the pages that use the controls. A control number has to be unique only within its
 * page: 1008 is the take-off name on the task page and the language list on the UI page.
 */
#pragma once
// Templates and controls of the options sheet's pages.
#include "settings/common/PageForm.h"

namespace wizopt {

inline constexpr pageform::Templates kUnitsTemplates{139, 10012, 11012};
inline constexpr pageform::Templates kFilesTemplates{140, 10013, 11013};
inline constexpr pageform::Templates kTaskOptionsTemplates{141, 10014, 11014};
inline constexpr pageform::Templates kUiTemplates{142, 10015, 11015};

// Files.
inline constexpr int kWaypointFileField = 1026;
inline constexpr int kWaypointFilePick = 1027;
// Task options.
inline constexpr int kTaskName = 1074;
inline constexpr int kTaskTime = 1180;
inline constexpr int kTakeoffName = 1008;
inline constexpr int kTakeoffLongitude = 1015;
inline constexpr int kTakeoffLatitude = 1016;
inline constexpr int kLandingName = 1009;
inline constexpr int kLandingLongitude = 1017;
inline constexpr int kLandingLatitude = 1018;
// UI.
inline constexpr int kSheetCursors = 1231;
inline constexpr int kLanguage = 1008;
inline constexpr int kRegional = 1036;

}  // namespace wizopt
