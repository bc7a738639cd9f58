// Task preparation of a 10-point assigned-area task, and one navigation-target
// update with the glide-path check over a generated terrain map.
#include <benchmark/benchmark.h>


#include "bench/hills_map.h"
#include "config/settings/Settings.h"
#include "core/geo/Geodesy.h"
#include "input/fix/GpsFix.h"
#include "waypoints/point/WpItem.h"
#include "waypoints/target/TargetData.h"
#include "waypoints/target/TargetEnvironment.h"
#include "waypoints/taskpoint/DefaultZones.h"
#include "waypoints/tasks/NamedTask.h"

namespace {

// Times the statistics update of a whole task, and the update of a single target followed by its
// final-glide calculation. Both benchmarks point g_settings at a local object and register
// process-wide sources, then undo this after the loop, because the local objects end with the
// function.
constexpr double kDeg = geo::kDegToRad;

void BM_PrepareTenPointAreaTask(benchmark::State& state) {
  CSettings settings(false);
  CSettings* saved = g_settings;
  g_settings = &settings;
  SetDefaultZoneSource(&SettingsDefaultZone);
  SetDistCalcMethod(static_cast<int32_t>(state.range(0)));
  CNamedTask task;
  for (int i = 0; i < 10; ++i) {
    CTaskRunPoint* point = CTaskRunPoint::Alloc();
    point->latitude = (46.0 + 0.3 * (i % 3)) * kDeg;
    point->longitude = (8.0 + 0.35 * i) * kDeg;
    // The first and last points keep their zones as allocated. Between them odd points get a
    // symmetric zone with a1 of 180 degrees and even ones a fixed zone with 60.
    if (i > 0 && i < 9) {
      point->zone.defaultZone = 0;
      point->zone.style = i % 2 ? kOzSymmetric : kOzFixed;
      point->zone.r1 = 20000;
      point->zone.a1 = (i % 2 ? 180.0 : 60.0) * kDeg;
      point->latitude += 0.2 * kDeg;  // a target away from the centre, outside some areas
    }
    task.AddPoint(point);
    point->Release();
  }
  task.options.assignedArea = true;
  // Runs after the loop, when all ten points are in the task and the option is set.
  task.ApplyAreaFlag();
  for (auto _ : state) {
    task.UpdateStatistics();
    benchmark::DoNotOptimize(task.taskDistance);
  }
  SetDistCalcMethod(0);
  SetDefaultZoneSource(nullptr);
  g_settings = saved;
}
BENCHMARK(BM_PrepareTenPointAreaTask)->Arg(0)->Arg(geo::kDistMethodEllipsoid)->Unit(benchmark::kMicrosecond);

void BM_TargetUpdateWithTerrain(benchmark::State& state) {
  HillsMap map("mv_bench_tasks");
  CSettings settings(false);
  CSettings* saved = g_settings;
  g_settings = &settings;
  settings.polar.mc = 1.0;
  settings.polar.Recalc(false);
  // Must come before SetFrom, which takes the waypoint's elevation from this terrain.
  SetTargetTerrain(&map.terrain);
  auto* wp = new CWpItem();
  wp->latitude = 0.03;
  wp->longitude = 0.03;
  wp->Unlock(ITF_LOCK_EXCLUSIVE);
  CTargetDataBase target;
  target.SetFrom(wp, false);  // the elevation comes from the map
  wp->Release();
  CGpsFix fix;
  fix.quality = fix::k3D;
  fix.latitude = 0.008;
  fix.longitude = 0.006;
  fix.navigationAltitude = fix.reserveEnergyAltitude = 6000.0;
  fix.track = 0.7;
  fix.windSpeed = 8.0;
  fix.windDirection = 4.0;
  for (auto _ : state) {
    target.Update(fix, false, true, false);
    benchmark::DoNotOptimize(target.CalcFinalGlide(fix));
  }
  // Reported as a check on the setup: the two positions, in radians, lie roughly 207 km apart.
  state.counters["distance_km"] = target.distance / 1000.0;
  // Cleared while map still exists, so no pointer to its terrain is left behind.
  SetTargetTerrain(nullptr);
  g_settings = saved;
}
BENCHMARK(BM_TargetUpdateWithTerrain)->Unit(benchmark::kMicrosecond);

}  // namespace
