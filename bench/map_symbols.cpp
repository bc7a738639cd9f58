// The map symbols of a page for one fix: every symbol updated and drawn, as the map view does after each fix, at the reference screen and
// at twice its size. The fix turns a little each time, so the outlines are
// transformed anew; the radar draws a dozen targets.
#include <benchmark/benchmark.h>

#include <memory>

#include "config/items/MapSym.h"
#include "config/items/ScreenItemFactory.h"
#include "config/settings/Settings.h"
#include "core/style/ScreenScale.h"
#include "flight/traffic/RadarContainer.h"
#include "input/fix/GpsFix.h"
#include "input/instrument/TrafficSink.h"
#include "config/items/FastValue.h"
#include "mapscreen/items/MapScreenItems.h"
#include "mapscreen/symbols/RadarSym.h"
#include "render/canvas/Canvas.h"
#include "tests/mapscreen/support/own_fix.h"
#include "waypoints/target/TargetData.h"

namespace {

// Times the work one fix causes on a map page, navboxes left out. Scene builds the settings,
// traffic, target and canvas before the timed loop and lays the items out for the requested size.
// Each pass changes the fix, updates the visible items from it, then draws them in the page's
// order. Scene also sets global state that its destructor resets or clears.
constexpr double kUnset = -16384.0;

CGpsFix OwnFix() {
  CGpsFix fix = mvtest::SymbolsOwnFix();
  fix.groundSpeed = 30;
  fix.airspeed = 31;
  fix.heading = 0.3;
  fix.windDirection = 4.7;
  fix.windSpeed = 6;
  fix.vario = 1.2;
  return fix;
}

struct Scene {
  explicit Scene(int width, int height) : w(width), h(height) {
    SetScreenMeasurement(GetVerticalDpi(), width, height);
    SetScreenItemFactory(MapScreenItemFactory());
    settings = std::make_unique<CSettings>(false);
    g_settings = settings.get();
    CMapPage& page = settings->GetPage(0);
    page.radarZoom = 2000;
    page.screenDist = 20000;
    for (int i = 0; i < 5; ++i) traffic.OnStatusSentence();
    for (int i = 0; i < 12; ++i) {
      const std::string id = "A0000" + std::to_string(i);
      // The rows spread around zero: i = 0 gives -1800, -500 and -240, i = 11 gives 1500, -250 and
      // 200.
      const STrafficTarget t{L'G', L'N', id, i % 4, 300.0 * (i - 6), 250.0 * (i % 5 - 2), 40.0 * (i - 6),
                             0.1 * i, kUnset, kUnset, kUnset, 1, false};
      traffic.UpdateTarget(t);
    }
    traffic.UpdateTargets(OwnFix());
    canvas.Create(w, h);
    // Painted here and not in the timed loop, so the timing holds no background fill.
    canvas.FillRect({0, 0, w, h}, 0x60A060);
    for (CMapSym* item : page.items) {
      if (item->GetKind() != CMapSym::kNavBox && item->id != 1 && item->id != 2) item->visible = 1;
      if (auto* radar = dynamic_cast<CKestraRadarSym*>(item)) radar->SetTraffic(&traffic);
      item->Layout(&canvas, &page, w, h);
    }
    target.kind = kTargetWaypoint;
    target.distance = 25000;
    target.heightNeeded = 700;
    target.requiredGlideRatio = 36;
    target.arrivalHeight = 180;
    target.arrivalHeightBestGlide = 320;
  }
  // The body runs before the members are destroyed, so the settings go while traffic and canvas,
  // handed to the items by pointer, still exist. g_settings is cleared first so that it does not
  // point at freed settings.
  ~Scene() {
    g_settings = nullptr;
    settings.reset();
    SetScreenItemFactory(nullptr);
    SetScreenMeasurement(GetVerticalDpi(), 240, 320);
  }
  int w, h;
  std::unique_ptr<CSettings> settings;
  CRadarContainer traffic;
  CCanvas canvas;
  CTargetDataBase target;
};

void BM_UpdateAndDrawSymbols(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  CMapPage& page = scene.settings->GetPage(0);
  CGpsFix fix = OwnFix();
  CFastValue fast;
  fast.value = 1.4;
  int drawn = 0;
  for (auto _ : state) {
    fix.heading += 0.01;
    fix.track += 0.01;
    for (CMapSym* item : page.items) {
      if (item->IsVisible(&page) && item->GetKind() != CMapSym::kNavBox) item->Update(&fix, &fast, &scene.target, 0.1);
    }
    drawn = 0;
    // Walks from the last entry of order to the first, so the item at order[0] is drawn after the
    // others and lies on top. With the cast to int, an empty order starts at -1 and draws nothing.
    for (int z = static_cast<int>(page.order.size()) - 1; z >= 0; --z) {
      CMapSym* item = page.items[page.order[z]];
      if (item->id == 1 || item->id == 2 || item->GetKind() == CMapSym::kNavBox || !item->IsVisible(&page)) continue;
      item->Draw(&scene.canvas, &page, false);
      ++drawn;
    }
    benchmark::DoNotOptimize(scene.canvas.GetSurface());
  }
  state.counters["symbols"] = drawn;
}
BENCHMARK(BM_UpdateAndDrawSymbols)->Args({240, 320})->Args({480, 640})->Unit(benchmark::kMicrosecond);

}  // namespace
