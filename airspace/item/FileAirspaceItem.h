#pragma once
// The item both readers create. An item of a binary file keeps only the
// place of its outline in the file's decoded copy and loads the points the
// first time they are needed.
#include "airspace/item/AirspaceItem.h"

class CFileAirspaceItem : public CAirspaceItem {
 public:
  CFileAirspaceItem() = default;
  bool EnsureGeometry() override;

  double coordinateScale = 0.0;  // radians per unit of a point delta
  int elementSize = 0;           // bytes of one sub-record in the file
  // Where the file's point deltas start: its record's west and south, kept
  // apart from the box, which the reader corrects from the outline.
  CGeoPoint fileOrigin{};
};
