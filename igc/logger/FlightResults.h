#pragma once
// What the flight computer worked out about the flight, put into the
// statistics block at the close: the optimised distances, the best triangle
// and the task result.
#include <cstdint>

class CActiveTask;
class CFlightOptimizer;
class CFlightStats;
class CGpsFix;

// The routes with 3, 5 and optLegs turn points, and the triangle when a route
// with one turn point exists; headerFix gives the triangle's closing distance.
void FillOptimizerResults(CFlightStats& stats, CFlightOptimizer& optimizer, int32_t optLegs,
                          const CGpsFix& headerFix);
// Finished or not, achieved distance, speed, duration from the start time and
// the start time stamp; a task never started leaves the record's defaults.
void FillTaskResults(CFlightStats& stats, CActiveTask& task);
