// The task navigator's cost per fix on a 5-point assigned-area task: start
// cylinder, three areas of 20 km, finish ring; the glider flies through every
// area, so their sample chains grow and thin as in flight.
#include <benchmark/benchmark.h>

#include <vector>

#include "config/settings/Settings.h"
#include "core/geo/Geodesy.h"
#include "tests/waypoints/support/nav_flight.h"
#include "waypoints/taskpoint/DefaultZones.h"
#include "waypoints/tasks/ActiveTask.h"

namespace {

using wptest::LatLon;

void BM_NavigatorStepOnAFivePointAreaTask(benchmark::State& state) {
  CSettings settings(false);
  settings.polar.mc = 1;
  settings.polar.Recalc(false);
  CSettings* saved = g_settings;
  g_settings = &settings;
  SetDefaultZoneSource(&SettingsDefaultZone);
  SetDistCalcMethod(geo::kDistMethodEllipsoid);
  const std::vector<LatLon> points = {{46.0, 8.0}, {46.3, 8.6}, {45.8, 9.2}, {46.3, 9.6}, {46.0, 8.0}};
  CActiveTask task;
  for (size_t i = 0; i < points.size(); ++i) {
    CTaskRunPoint* p = CTaskRunPoint::Alloc();
    p->latitude = points[i].lat * geo::kDegToRad;
    p->longitude = points[i].lon * geo::kDegToRad;
    p->elevation = 400;
    p->zone.defaultZone = 0;
    p->zone.style = kOzSymmetric;
    p->zone.r1 = i == 0 || i == 4 ? 3000 : 20000;
    p->zone.a1 = 3.141592653589793;
    p->zone.assignedArea = i > 0 && i < 4;
    p->zone.autoNext = !p->zone.assignedArea;
    task.AddPoint(p);
    p->Release();
  }
  task.UpdateStatistics();
  // Through the middle of every area and 10 km beyond it, one fix a second at 30 m/s.
  std::vector<LatLon> turns = {wptest::Move(points[0], 6000, 270)};
  for (size_t i = 0; i < points.size(); ++i) {
    turns.push_back(points[i]);
    if (i > 0 && i < 4) turns.push_back(wptest::Move(points[i], 10000, 0));
  }
  const std::vector<CGpsFix> fixes = wptest::SamplePath(turns, 30, 1, 46000.5);
  wptest::CNavTestHost host;
  size_t i = 0;
  for (auto _ : state) {
    if (i == fixes.size()) {
      state.PauseTiming();
      task.ResetNavigation();
      host.trace.clear();
      i = 0;
      state.ResumeTiming();
    }
    host.AddTrace(fixes[i]);
    task.OnFix(fixes[i], false);
    if (task.pendingPoint > task.currentPoint) wptest::PressTaskButton(task);
    ++i;
  }
  state.counters["fixes"] = static_cast<double>(fixes.size());
  SetDefaultZoneSource(nullptr);
  g_settings = saved;
}
BENCHMARK(BM_NavigatorStepOnAFivePointAreaTask);

}  // namespace
