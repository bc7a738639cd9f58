#pragma once
// The item both readers create. An item of a binary file keeps only the
// place of its outline in the file's decoded copy and loads the points the
// first time they are needed.
#include "airspace/item/AirspaceItem.h"

class CFileAirspaceItem : public CAirspaceItem {
 public:
  CFileAirspaceItem() = default;
  bool EnsureGeometry() override;

  // Where the item's outline starts in the decoded copy (stream).
  int32_t geometryOffset = 0;
  // Where the file's point deltas start: its record's west and south (floats
  // in the file), kept apart from the box, which the reader corrects from the outline.
  float fileWest = 0.0f;
  float fileSouth = 0.0f;
};

// The pool's block classes: an item of a file takes the 256-byte one. A national
// file holds tens of thousands of them; the next class is twice the size.
static_assert(sizeof(CFileAirspaceItem) <= 256, "an airspace read from a file fits a 256-byte pool block");
