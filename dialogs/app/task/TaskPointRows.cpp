/*
 * Builds the texts for one row of the task list from the task point, the flight trace and the
 * polar. TaskPointRowTexts copies what it needs out of the locked point, lets it go, then fills
 * the value columns: the start row through StartValues, later rows from the leg figures and an
 * arrival time based on AverageTaskSpeed. A value that is not known leaves its text empty.
 */
#include "dialogs/app/task/TaskPointRows.h"

#include <cmath>

#include "core/geo/UnitConverter.h"
#include "core/text/DateText.h"
#include "dialogs/app/task/TaskPointListCtrl.h"
#include "flight/trace/FlightTrace.h"
#include "polar/PolarFigures.h"
#include "waypoints/taskpoint/TaskRunPoint.h"
#include "waypoints/tasks/ActiveTask.h"

namespace {

constexpr double kTaskPointRowsUnset = -16384.0;

std::wstring TimeText(double days, bool withSeconds) {
  std::wstring text;
  FormatTime(text, days, withSeconds);
  return L" " + text;
}

// The start: its altitude and the ground speed then, when the trace reaches back to it, and its time.
void StartValues(CActiveTask& task, CUnitConverter& units, const CFlightTrace& trace, STaskPointRow& row) {
  if (task.startTime == kTaskPointRowsUnset) return;
  const int32_t at = trace.FindByTime(task.startTime);
  TracePoint point;
  // When the point found is later than the start, altitude and speed stay empty and only the time
  // is shown.
  if (at >= 0 && trace.GetPoint(at, point) && point.time <= task.startTime) {
    if (task.startAltitude != kTaskPointRowsUnset) units.FormatAltitude(row.values[0], L"%1.0f", task.startAltitude, true);
    // The trace holds the speed in hundredths, so 2500 is formatted as 25.0; -16384 marks a
    // missing speed.
    if (point.groundSpeed != -16384) units.FormatSpeedAuto(row.values[1], point.groundSpeed * 0.01, true);
  }
  row.values[3] = TimeText(task.startTime + units.GetUtcOffset(), true);
}

}  // namespace

double AverageTaskSpeed(const CPolarFigures& polar) {
  const double m = polar.mc;
  if (m <= 0) return 0;
  const CSpeedSink fly = polar.SpeedToFly(m, 0);
  // Scales the glide speed by the share of time spent gliding: with mc 2, sink 2 and speed 40 the
  // result is 40 * 2 / 4 = 20.
  return m + fly.sink > 0 ? fly.speed * m / (m + fly.sink) : 0;
}

STaskPointRow TaskPointRowTexts(CActiveTask& task, int row, const CPolarFigures& polar, CUnitConverter& units,
                                const CFlightTrace& trace) {
  STaskPointRow texts;
  const int32_t count = task.GetCount();
  if (row < 0 || row >= count) return texts;
  CTaskRunPoint* point = task.GetPoint(row, ITF_LOCK_SHARED, 0);
  if (!point) return texts;
  texts.label = TaskRowLabel(row, count) + (point->zone.assignedArea ? L"AAT-" : L"");
  texts.pointName = point->GetDisplayName();
  texts.name = texts.label + texts.pointName;
  units.FormatDistanceWithUnit(texts.radius, point->zone.r1);
  const double bearing = point->legBearing, leg = point->legDistance, fromStart = point->cumulativeDistance;
  point->Unlock(ITF_LOCK_SHARED);
  point->Release();
  if (row == 0) {
    StartValues(task, units, trace, texts);
    return texts;
  }
  units.FormatBearing(texts.values[0], bearing, true, false, false);
  units.FormatDistanceWithUnit(texts.values[1], leg);
  units.FormatDistanceWithUnit(texts.values[2], fromStart);
  const double speed = AverageTaskSpeed(polar);
  if (speed <= 0) return texts;
  const double seconds = std::floor(fromStart / speed);
  // Without a start time the base is 0, so the column shows the flying time instead of a clock
  // time: 5400 s is 0.0625 day, or 1:30.
  const double start = task.startTime != kTaskPointRowsUnset ? task.startTime + units.GetUtcOffset() : 0;
  texts.values[3] = TimeText(start + seconds / 86400.0, false);
  return texts;
}
