#pragma once
// Task editing by touch on the map: the edits a stroke asks of the edit
// task, done by the task dialogs' library (registered at start-up). Each edit
// ends with the task fixed up and its statistics fresh. UI thread.
#include <cstdint>

class IMapTaskEdits {
 public:
  virtual ~IMapTaskEdits() = default;
  // A new point at index (the point count appends) standing at the position:
  // on a waypoint within snapMetres, else a free user point. False when refused.
  virtual bool InsertAt(int32_t index, double longitude, double latitude, double snapMetres) = 0;
  virtual bool Remove(int32_t index) = 0;
  // The point follows the stylus; with snap, it is placed as a new point is.
  virtual void MoveTo(int32_t index, double longitude, double latitude, bool snap, double snapMetres) = 0;
};

void SetMapTaskEdits(IMapTaskEdits* edits);
IMapTaskEdits* GetMapTaskEdits();

class CFaiArea;
// The FAI area of the corner being edited, drawn while the task is edited on
// the map (the flight's own area is the optimiser's, GetFaiArea).
CFaiArea& GetEditFaiArea();
