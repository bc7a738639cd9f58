#pragma once
// Where a block of screen texts goes when a mark of the map lies under it:
// the nearest place just past one of the marks (above, below, or further
// from the item's marker) that covers no mark, no other screen item and
// stays on the screen.
#include <vector>

#include "platform/os/types.h"

struct SClearPlaceInput {
  plat::RECT block;                 // the texts at their own place
  std::vector<plat::RECT> marks;    // what the map shows that the texts must not hide
  std::vector<plat::RECT> others;   // the other screen items
  plat::RECT bounds;                // the screen
  int away = 1;                     // +1 the texts may move right, -1 left
};

// The shift (x, y) to the chosen place; (0, 0) when no mark lies under the
// block or no place is clear.
plat::POINT ClearPlaceShift(const SClearPlaceInput& input);
