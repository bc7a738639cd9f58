// The navboxes of one fix: every visible navbox of the page updated from the
// fix, the target and the live flight computer, then drawn over the map, as
// the map view does for each new fix. Arguments: screen width and height, and
// 0 for the page's default navboxes or 1 with all 81 switched on.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "config/items/MapSym.h"
#include "config/items/ScreenItemFactory.h"
#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "input/fix/GpsFix.h"
#include "mapscreen/items/MapScreenItems.h"
#include "render/canvas/Canvas.h"
#include "waypoints/target/TargetData.h"

namespace {

constexpr double kDeg = M_PI / 180.0;

struct Scene {
  Scene() {
    SetScreenItemFactory(MapScreenItemFactory());
    settings = std::make_unique<CSettings>(false);
    g_settings = settings.get();
    fix.quality = 6;
    fix.satellites = 9;
    fix.time = 46000.5;
    fix.latitude = 46.5 * kDeg;
    fix.longitude = 10.0 * kDeg;
    fix.navigationAltitude = fix.reserveEnergyAltitude = 1500;
    fix.gpsAltitude = 1520;
    fix.terrainElevation = 350;
    fix.groundSpeed = 30;
    fix.airspeed = 28;
    fix.track = 0.3;
    fix.heading = 0.35;
    fix.vario = 1.2;
    fix.windDirection = 4.7;
    fix.windSpeed = 5;
    fix.flags = fix::kFlying;
    target.name = L"Hill";
    target.code = L"HIL";
    target.latitude = 46.7 * kDeg;
    target.longitude = 10.15 * kDeg;
    target.elevation = 600;
    target.Update(fix, false, false, true);
    target.CalcFinalGlide(fix);
  }
  std::unique_ptr<CSettings> settings;
  CGpsFix fix;
  CTargetDataBase target;
};

void BM_NavBoxesOfOneFix(benchmark::State& state) {
  static Scene scene;
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  CMapPage& page = scene.settings->GetPage(0);
  for (CMapSym* item : page.items) {
    if (item->GetKind() != CMapSym::kNavBox) continue;
    if (state.range(2)) item->visible = 1;
    item->rect = {0, 0, 0, 0};
  }
  CCanvas canvas(width, height);
  int shown = 0;
  for (CMapSym* item : page.items) {
    if (item->GetKind() != CMapSym::kNavBox || !item->IsVisible(&page)) continue;
    item->Update(&scene.fix, nullptr, &scene.target, 0);
    item->Layout(&canvas, &page, width, height);
    ++shown;
  }
  for (auto _ : state) {
    canvas.FillRect({0, 0, width, height}, 0xC08040);
    for (CMapSym* item : page.items) {
      if (item->GetKind() != CMapSym::kNavBox || !item->IsVisible(&page)) continue;
      item->Update(&scene.fix, nullptr, &scene.target, 0);
      item->Draw(&canvas, &page, false);
    }
    benchmark::ClobberMemory();
  }
  state.counters["navboxes"] = shown;
}
BENCHMARK(BM_NavBoxesOfOneFix)
    ->Args({240, 320, 0})
    ->Args({480, 640, 0})
    ->Args({240, 320, 1})
    ->Args({480, 640, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
