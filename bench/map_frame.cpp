// Frame composition of the map view at the three screen sizes: the sample
// flight's task, trace and warned airspace with the notification box over a
// plain background, from a new fix to the finished back buffer. One timer
// tick of the main frame is 100 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "airspace/draw/MapAirspaceLayer.h"
#include "airspace/draw/WarnedLayer.h"
#include "airspace/warning/AirspaceWarnings.h"
#include "airspace/warning/WarningStep.h"
#include "config/items/ScreenItemFactory.h"
#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "flight/notify/NotifyQueue.h"
#include "flight/trace/FlightTrace.h"
#include "input/clock/GpsClock.h"
#include "mapscreen/items/MapScreenItems.h"
#include "mapscreen/symbols/WaypointStrips.h"
#include "mapscreen/view/MapView.h"
#include "mapscreen/view/PlainBackground.h"
#include "mapscreen/view/ThreadBackground.h"
#include "mapscreen/view/WaypointSelection.h"
#include "render/mapthread/MapThread.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/point/WpItem.h"
#include "waypoints/point/WpStyle.h"
#include "platform/os/thread/sync.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/window.h"
#include "tests/airspace/support/map_scene.h"

namespace {

using namespace mvscene;

// The program's objects the view reads, set up once.
struct Scene {
  Scene() {
    SetScreenItemFactory(MapScreenItemFactory());
    settings = std::make_unique<CSettings>(false);
    g_settings = settings.get();
    CMapPage& page = settings->GetPage(0);
    page.showTask = page.showCurTrk = page.showTarget = page.fltTrack = true;
    page.fltLen = 1800;
    page.screenDist = 30000;
    SetMapBackground(&background);
    SetNotifyQueue(&queue);
    BuildTask(GetActiveTask());
    db = new CAirspaceContainer();
    double lon = 0, lat = 0;
    Along(kCorowa, kYerong, 0.47, 0, fixLon, fixLat);
    Along(kCorowa, kYerong, 0.47, 4550, lon, lat);
    AddRestricted(*db, lon, lat, 6000);
    pass = std::make_unique<CAirspaceWarningStep>(*db);
    layer = std::make_unique<CWarnedAirspaceLayer>(*pass);
    SetWarnedAirspaceLayer(layer.get());
    // Half an hour of trace up the first leg, one point a second.
    for (int i = 0; i < 1800; ++i) {
      double tLon = 0, tLat = 0;
      Along(kCorowa, kYerong, 0.47 * i / 1800, 0, tLon, tLat);
      GetFlightTrace().AddFix(Fix(tLon, tLat, kNoon + i / 86400.0, Course(kCorowa, kYerong), 1500, false), false,
                              true);
    }
    fix = Fix(fixLon, fixLat, kNoon + 1800 / 86400.0, Course(kCorowa, kYerong) - 0.35, 1500, false);
    SyncClockToFix(fix.time, plat::GetTickCount());
    CWarningContext context;
    context.queue = &queue;
    pass->OnFix(fix);
    pass->Step(context);
  }
  std::unique_ptr<CSettings> settings;
  CPlainBackground background;
  CNotifyQueue queue;
  CAirspaceContainer* db = nullptr;
  std::unique_ptr<CAirspaceWarningStep> pass;
  std::unique_ptr<CWarnedAirspaceLayer> layer;
  double fixLon = 0, fixLat = 0;
  CGpsFix fix;
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

// The window the view is made in, and the view aimed at the target with the scene's fix.
plat::HWND CreateBenchHost(int width, int height) {
  plat::WNDCLASS wc;
  wc.lpfnWndProc = &plat::DefWindowProc;
  wc.lpszClassName = L"BenchHost";
  plat::RegisterClass(wc);
  return plat::CreateWindowEx(0, L"BenchHost", L"", plat::WS_POPUP | plat::WS_VISIBLE, 0, 0, width, height, nullptr,
                              0);
}

void OpenViewAtFix(CMapView& view, plat::HWND host, int width, int height, const Scene& scene) {
  view.CreateView(host, {0, 0, width, height});
  view.GetTarget().longitude = kJerildad.lon;
  view.GetTarget().latitude = kJerildad.lat;
  view.OnFix(scene.fix);
}

// Frames over the thread's buffer: the first asks for it, the thread draws it.
void ComposeOverThread(benchmark::State& state, const Scene& scene, CMapThread& thread, int width, int height) {
  const plat::HWND host = CreateBenchHost(width, height);
  {
    CMapView view;
    OpenViewAtFix(view, host, width, height, scene);
    view.Refresh(0);  // the request
    thread.Step();    // the buffer
    for (auto _ : state) {
      view.Refresh(0);
      benchmark::ClobberMemory();
    }
  }
  plat::DestroyWindow(host);
}

void BM_ComposeFrame(benchmark::State& state) {
  Scene& scene = TheScene();
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const plat::HWND host = CreateBenchHost(width, height);
  {
    CMapView view;
    OpenViewAtFix(view, host, width, height, scene);
    for (auto _ : state) {
      view.Refresh(0);  // a new fix: target, projection, items, frame
      benchmark::ClobberMemory();
    }
  }
  plat::DestroyWindow(host);
}
BENCHMARK(BM_ComposeFrame)->Args({240, 320})->Args({480, 272})->Args({800, 480})->Unit(benchmark::kMillisecond);

// The same over a buffer of the real "Map" thread (no map file: its airspaces
// and the sample's waypoints), copied turned into the frame, the waypoints
// drawn with their arrival heights: what the program's UI thread does per fix.
void BM_ComposeFrameOverMapBuffer(benchmark::State& state) {
  Scene& scene = TheScene();
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  CWpContainerBase points;
  for (const Place* p : {&kCorowa, &kYerong, &kJerildad}) {
    auto* point = new CWpItem();
    point->SetName(p->name);
    point->longitude = p->lon;
    point->latitude = p->lat;
    point->elevation = 150;
    point->style = kStyleGliderSite;
    point->Unlock(ITF_LOCK_EXCLUSIVE);
    points.Add(point);
    point->Release();
  }
  CMapWaypointSelector selector(&points);
  CMapAirspaceLayer airspaces(*scene.db);
  SetMapWaypointSelector(&selector);
  SetMapAirspaceLayer(&airspaces);
  CMapThread thread;
  CMapThreadBackground background(thread);
  SetMapBackground(&background);
  scene.settings->GetPage(0).showWp = true;
  ComposeOverThread(state, scene, thread, width, height);
  SetMapBackground(&scene.background);
  SetMapAirspaceLayer(nullptr);
  SetMapWaypointSelector(nullptr);
}
BENCHMARK(BM_ComposeFrameOverMapBuffer)
    ->Args({240, 320})
    ->Args({480, 272})
    ->Args({800, 480})
    ->Unit(benchmark::kMillisecond);

// The frame with the waypoints of a well-filled file around the glider: 120
// points of every style in the view, each with its style's picture and its
// label rows, the airfields with their reach boxes.
void BM_ComposeFrameWithWaypointLabels(benchmark::State& state) {
  Scene& scene = TheScene();
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  MakeWaypointSymbolStrips();
  CWpContainerBase points;
  for (int i = 0; i < 120; ++i) {
    auto* point = new CWpItem();
    point->SetName(L"POINT " + std::to_wstring(i));
    // A spiral out to about 14 km from the glider.
    const double r = 1000 + 110.0 * i, a = i * 2.4;
    point->longitude = scene.fixLon + r * std::sin(a) / (6371000 * std::cos(scene.fixLat));
    point->latitude = scene.fixLat + r * std::cos(a) / 6371000;
    point->elevation = 150 + 5 * i;
    point->style = i % kStyleCount;
    point->SetRunwayDirection(a);
    point->Unlock(ITF_LOCK_EXCLUSIVE);
    points.Add(point);
    point->Release();
  }
  CMapWaypointSelector selector(&points);
  SetMapWaypointSelector(&selector);
  CMapThread thread;
  CMapThreadBackground background(thread);
  SetMapBackground(&background);
  CMapPage& page = scene.settings->GetPage(0);
  page.showWp = true;
  for (WaypointLabels& row : page.waypointLabels) row.zoom = 1e6;
  ComposeOverThread(state, scene, thread, width, height);
  SetMapBackground(&scene.background);
  SetMapWaypointSelector(nullptr);
  FreeWaypointSymbolStrips();
}
BENCHMARK(BM_ComposeFrameWithWaypointLabels)
    ->Args({240, 320})
    ->Args({480, 272})
    ->Args({800, 480})
    ->Unit(benchmark::kMillisecond);

}  // namespace
