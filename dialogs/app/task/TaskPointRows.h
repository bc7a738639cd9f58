#pragma once
// The two lines of a row of the task editor's list: below, in bold, the
// point's label and name with its zone radius at the right; above, the leg's
// bearing, its distance, the distance from the start and the arrival time at
// the MacCready speed (for the start: its altitude, ground speed and time).
#include <string>

class CActiveTask;
class CFlightTrace;
class CUnitConverter;
struct CPolarFigures;

struct STaskPointRow {
  std::wstring name;       // label ("Start: ", "1. ", "Finish: "), "AAT-" and the display name
  std::wstring label;      // the name's label and "AAT-"
  std::wstring pointName;  // the name's display name
  std::wstring radius;     // the zone's radius with unit
  std::wstring values[4];  // right-aligned at the four value columns
};

// Row of a task of count points (the empty row and rows past it stay empty).
STaskPointRow TaskPointRowTexts(CActiveTask& task, int row, const CPolarFigures& polar, CUnitConverter& units,
                                const CFlightTrace& trace);
// The average cross-country speed at the polar's MacCready (0 without one).
double AverageTaskSpeed(const CPolarFigures& polar);
