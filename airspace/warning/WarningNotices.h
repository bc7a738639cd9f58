#pragma once
// The notices of the warning pass and the resets of an item's warning state.
#include <cstdint>

#include "airspace/enum/AirspaceEnum.h"

class CAirspaceItem;
class CGpsFix;
struct CWarningContext;

// One item's distances in one evaluation.
struct CWarningCase {
  int index;
  double horizontal;  // |edge distance|
  double vertical;    // |vertical distance| inside the area, else INT_MAX
  int combinedFlags;
  int64_t now;
};

// Acknowledgement, silencing and the inside notice cleared; no pause.
void ResetWarning(CAirspaceItem& item);
// The entering (priority 200) or approaching (100) message; the item enters warning state.
void NotifyWarning(CAirspaceEnum& airspaces, CAirspaceItem& item, const CWarningCase& c, const CGpsFix& fix,
                   const CWarningContext& context);
// Inside in three dimensions: one notice per encounter.
void NotifyInside(CAirspaceItem& item, int index, int64_t now, const CGpsFix& fix, const CWarningContext& context);
// "Airspace warnings degraded" once while flying fixes have no altitude.
void PostDegradedNotice(CAirspaceEnum::CWarningState& w, const CGpsFix& fix, const CWarningContext& context);
