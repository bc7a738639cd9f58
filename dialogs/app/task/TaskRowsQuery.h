#pragma once
// How a task list (the points of the edit task, or its alternative starts)
// answers the on-screen keyboard: it takes waypoints, its selected point is
// where the keyboard's search begins, and a chosen waypoint goes into the
// selected point, or into a new point appended from the empty row.
#include <cstdint>

#include "platform/os/types.h"

class CItfContainer;

struct TaskRowsAnswer {
  plat::LRESULT result = 0;
  bool changed = false;
  int32_t appended = -1;  // the index of a point appended from the empty row
};

// The keyboard's query 0x47D (wParam, lParam) over the points with the row
// selected; a list holds at most maxPoints.
TaskRowsAnswer AnswerKeyboardQuery(CItfContainer& points, int32_t maxPoints, int selectedRow, plat::WPARAM wParam,
                                   plat::LPARAM lParam);
