#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "render/canvas/Canvas.h"
#include "render/mapthread/MapThread.h"
#include "render/picture/DibImage.h"
#include "terrain/Terrain.h"
#include "tests/render/support/held_map_thread.h"
#include "tests/support/temp_device_root.h"
#include "tests/support/thread_switches.h"
#include "tools/vtmgen/VtmWriter.h"

namespace {

constexpr int kViewSide = 240;
constexpr uint32_t kWritesPerRender = 1000;

// A north-up view of kViewSide pixels square spanning the given metres.
CMapProjection View(double span, double lon = 0.01, double lat = 0.01) {
  CMapProjection p;
  p.SetView(kViewSide / 2, kViewSide / 2, lon, lat, span, kViewSide);
  return p;
}

GeoRect AreaOf(const CProjection& p) {
  double box[4];
  GetWorldBounds(p, box, plat::RECT{0, 0, kViewSide, kViewSide});
  return GeoRect{box[0], box[1], box[2], box[3]};
}

MapViewRequest RequestFor(const CProjection& p, const CMapPage* page) {
  MapViewRequest r;
  r.projection = &p;
  r.viewport = plat::RECT{0, 0, kViewSide, kViewSide};
  r.area = AreaOf(p);
  r.page = page;
  return r;
}

// The layer logic, stepped on the test's own thread over a page without map.
class MapLayers : public ::testing::Test {
 protected:
  void SetUp() override {
    m_page.SetMapPaintDefaults();
    m_page.showMap = false;
    MapThreadSettings settings;
    settings.distanceFactor = 0.001;  // kilometres
    settings.useThermalAssistant = false;
    settings.thermalAssistantZoom = 1000;
    m_thread.SetSettings(settings);
    m_thread.Invalidate(0);
  }
  void RequestAndStep(double span, double lon = 0.01, double lat = 0.01) {
    const CMapProjection view = View(span, lon, lat);
    ASSERT_TRUE(m_thread.Request(RequestFor(view, &m_page)));
    m_thread.Step();
  }
  double LayerSpan(int layer) {
    double span = -1;
    m_thread.WithLayer(layer, [&](const CMapLayerBuffer& b) { span = b.projection ? b.projection->GetViewSpan() : -1; });
    return span;
  }
  int Background(double span, double lon = 0.01, double lat = 0.01) {
    CMapProjection view = View(span, lon, lat);
    CDibImage target;
    EXPECT_NE(target.Create(kViewSide, kViewSide, 16, nullptr, false), nullptr);
    GeoRect area = AreaOf(view);
    MapViewRequest r = RequestFor(view, &m_page);
    r.keepRequest = true;
    return m_thread.GetBackground(target, view, plat::RECT{0, 0, kViewSide, kViewSide}, r, area, true);
  }

  CMapPage m_page;
  CTerrain m_closed;
  CMapThread m_thread{0, 4, &m_closed};
};

TEST_F(MapLayers, OneRequestRendersOneLayerAndRepeatedOnesFillTheTable) {
  EXPECT_EQ(Background(2000), -1);
  RequestAndStep(2000);
  EXPECT_EQ(m_thread.GetCompletedRenders(), 1);
  m_thread.Step();  // no new request: nothing
  EXPECT_EQ(m_thread.GetCompletedRenders(), 1);
  for (int i = 0; i < 4; ++i) RequestAndStep(2000);
  EXPECT_EQ(m_thread.GetCompletedRenders(), 5);
  const double spans[] = {2000, 20000, 35000, 100000, 500000};
  for (int layer = 0; layer < CMapThread::kLayers; ++layer) EXPECT_DOUBLE_EQ(LayerSpan(layer), spans[layer]) << layer;
  RequestAndStep(2000);  // everything covered: nothing more
  EXPECT_EQ(m_thread.GetCompletedRenders(), 5);
}

using mvtest::ThreadSwitches;

// Idle, the running thread waits for work instead of polling: at most a few
// wake-ups in a second (a slower machine only wakes it less), and a request
// still wakes it at once.
TEST_F(MapLayers, IdleTheRunningThreadWaitsForWork) {
  ASSERT_EQ(m_thread.Start(), 1);
  const CMapProjection view = View(2000);
  ASSERT_TRUE(m_thread.Request(RequestFor(view, &m_page)));
  for (int i = 0; i < 3000 && m_thread.GetCompletedRenders() < 1; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(m_thread.GetCompletedRenders(), 1);
  const long before = ThreadSwitches("Map");
  ASSERT_GE(before, 0);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_LT(ThreadSwitches("Map") - before, 10);
  m_thread.Stop();
}

// A repaint asks for the same view again (a blinking symbol, a fix that did
// not move the map): once everything is drawn it does not wake the thread,
// while a moved view still does.
TEST_F(MapLayers, TheSameViewAgainLeavesTheDrawnThreadAsleep) {
  ASSERT_EQ(m_thread.Start(), 1);
  const CMapProjection view = View(2000);
  for (int layer = 0; layer < CMapThread::kLayers; ++layer) {
    ASSERT_TRUE(m_thread.Request(RequestFor(view, &m_page)));
    for (int i = 0; i < 3000 && m_thread.GetCompletedRenders() <= layer; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(m_thread.GetCompletedRenders(), layer + 1);
  }
  const long before = ThreadSwitches("Map");
  ASSERT_GE(before, 0);
  for (int i = 0; i < 60; ++i) {
    ASSERT_TRUE(m_thread.Request(RequestFor(view, &m_page)));
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_LT(ThreadSwitches("Map") - before, 10);
  const CMapProjection moved = View(2000, 0.05, 0.05);
  ASSERT_TRUE(m_thread.Request(RequestFor(moved, &m_page)));
  for (int i = 0; i < 3000 && m_thread.GetCompletedRenders() <= CMapThread::kLayers; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_GT(m_thread.GetCompletedRenders(), CMapThread::kLayers);
  m_thread.Stop();
}

TEST_F(MapLayers, BackgroundTakesTheNearestBufferNeverOneMuchFiner) {
  for (int i = 0; i < 5; ++i) RequestAndStep(2000);
  // Zoomed out to 200 km: every finer buffer is excluded, the 500 km one is taken.
  EXPECT_EQ(Background(200000), 4);
  RequestAndStep(200000);  // layer 0 follows the view
  EXPECT_DOUBLE_EQ(LayerSpan(0), 200000);
  // Zoomed in again to 2 km: the coarser buffer nearest in metres per pixel.
  EXPECT_EQ(Background(2000), 1);
}

// The buffers drawn where the map stood before the first fix show nothing of
// the place the first fix brings (nor hold its waypoints): no background there
// until its own render is ready.
TEST_F(MapLayers, BuffersOfAnotherPlaceAreNoBackground) {
  constexpr double kFar = 0.5;  // radians: thousands of km from every buffer
  for (int i = 0; i < 5; ++i) RequestAndStep(2000);
  EXPECT_EQ(Background(2000, kFar, kFar), -1);
  RequestAndStep(2000, kFar, kFar);
  EXPECT_EQ(Background(2000, kFar, kFar), 0);
  // A view that still reaches a quarter of its width into the buffer takes it.
  GeoRect outer{};
  m_thread.WithLayer(0, [&](const CMapLayerBuffer& b) { outer = b.outer; });
  const GeoRect view = AreaOf(View(2000, kFar, kFar));
  EXPECT_EQ(Background(2000, outer.east + (view.east - view.west) / 4, kFar), 0);
}

TEST_F(MapLayers, ChangeBitsOutsideTheBackgroundMaskChangeNothing) {
  for (int i = 0; i < 5; ++i) RequestAndStep(2000);
  const struct {
    uint32_t mask;
    int renders;
  } cases[] = {{0x100, 0}, {0x20, 5}, {0x8000, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    const int before = m_thread.GetCompletedRenders();
    m_thread.Invalidate(c.mask);
    for (int i = 0; i < 5; ++i) RequestAndStep(2000);
    EXPECT_EQ(m_thread.GetCompletedRenders() - before, c.renders);
  }
}

TEST_F(MapLayers, ThermalAssistantZoomSetsTheSecondLayer) {
  const struct {
    bool use;
    double zoom;
    double span;
  } cases[] = {{true, 1000, 4000}, {true, 100, 1000}, {false, 1000, 20000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zoom);
    MapThreadSettings settings;
    settings.useThermalAssistant = c.use;
    settings.thermalAssistantZoom = c.zoom;
    m_thread.SetSettings(settings);
    m_thread.Invalidate(0x20);
    for (int i = 0; i < 5; ++i) RequestAndStep(2000);
    EXPECT_DOUBLE_EQ(LayerSpan(1), c.span);
  }
}

// The thermal view only nudges the thread (its request is kept): a settings
// change made while it is open is still drawn, not held until it closes.
TEST_F(MapLayers, AChangeReachesTheThreadThroughAKeptRequest) {
  RequestAndStep(2000);
  ASSERT_EQ(m_thread.GetCompletedRenders(), 1);
  m_thread.Invalidate(CMapThread::kBackgroundChangeMask);
  Background(2000);
  m_thread.Step();
  EXPECT_EQ(m_thread.GetCompletedRenders(), 2);
}

TEST_F(MapLayers, InvalidProjectionIsNotAsked) {
  CMapProjection unset;
  EXPECT_FALSE(m_thread.Request(RequestFor(unset, &m_page)));
  m_thread.Step();
  EXPECT_EQ(m_thread.GetCompletedRenders(), 0);
}

TEST_F(MapLayers, PixelsOutsideTheBufferComeWhiteAndInsideFromIt) {
  m_page.backgroundColor = 0x0000FF;  // red frame round the white inner part
  RequestAndStep(2000);
  CMapProjection view = View(2000);
  CDibImage target;
  ASSERT_NE(target.Create(kViewSide, kViewSide, 16, nullptr, false), nullptr);
  GeoRect area = AreaOf(view);
  MapViewRequest r = RequestFor(view, &m_page);
  r.keepRequest = true;
  ASSERT_EQ(m_thread.GetBackground(target, view, plat::RECT{0, 0, kViewSide, kViewSide}, r, area, false), 0);
  // The buffer is larger than the view: the view's centre shows its white inside.
  const uint16_t centre = *reinterpret_cast<const uint16_t*>(target.Line(kViewSide / 2) + kViewSide);
  EXPECT_EQ(centre, 0xFFFF);
}

// The real thread over a generated map.
class MapThreadRun : public mvtest::TempDeviceRoot {
 protected:
  void SetUp() override {
    TempDeviceRoot::SetUp();
    VtmGrid grid;
    grid.tileWidth = grid.tileHeight = 0.02;
    grid.samplesPerTile = 64;
    AddSampleLandscape(grid);
    ASSERT_TRUE(WriteVtm(grid, Host("land.vtm")));
    ASSERT_TRUE(m_terrain.Open(L"\\land.vtm", nullptr));
    m_page.SetMapPaintDefaults();
    m_page.surfaceObjects = true;
  }
  void TearDown() override {
    m_thread.reset();
    m_terrain.Close();
    TempDeviceRoot::TearDown();
  }
  CTerrain m_terrain;
  CMapPage m_page;
  std::unique_ptr<mvtest::HeldMapThread> m_thread;
};

TEST_F(MapThreadRun, PainterGetsTheLastReadyBufferWhileTheThreadIsHeldMidRender) {
  m_thread = std::make_unique<mvtest::HeldMapThread>(0, 4, &m_terrain);
  const CMapProjection first = View(30000, 0.008, 0.008);
  ASSERT_TRUE(m_thread->Request(RequestFor(first, &m_page)));
  m_thread->Start();
  ASSERT_TRUE(mvtest::WaitForRenders(*m_thread, 1));

  // Pan far enough that layer 0 is stale, with settings changed on two threads at once.
  m_thread->Hold();
  std::thread a([&] { m_thread->Invalidate(0x20); });
  std::thread b([&] { m_thread->Invalidate(0x200); });
  a.join();
  b.join();
  const CMapProjection second = View(30000, 0.012, 0.012);
  ASSERT_TRUE(m_thread->Request(RequestFor(second, &m_page)));
  ASSERT_TRUE(m_thread->WaitUntilHeld());
  EXPECT_EQ(m_thread->StateWhileHeld(), 0x230u);  // both bits reached the render

  CMapProjection view = second;
  CDibImage target;
  ASSERT_NE(target.Create(kViewSide, kViewSide, 16, nullptr, false), nullptr);
  GeoRect area = AreaOf(view);
  MapViewRequest r = RequestFor(view, &m_page);
  EXPECT_EQ(m_thread->GetBackground(target, view, plat::RECT{0, 0, kViewSide, kViewSide}, r, area, true), 0);
  // The buffer handed over is the first view's: centred on it.
  double centreLon = 0;
  m_thread->WithLayer(0, [&](const CMapLayerBuffer& buffer) {
    double lat;
    ASSERT_TRUE(buffer.projection);
    buffer.projection->GetCentre(&centreLon, &lat);
  });
  EXPECT_DOUBLE_EQ(centreLon, 0.008);
  m_thread->Release();
  ASSERT_TRUE(mvtest::WaitForRenders(*m_thread, 2));
}

// The pilot switches the map's terrain on and off while the thread draws the
// settings' own page: a render draws a copy of the page taken under the
// settings' shared lock (ThreadSanitizer reports the race without it; the
// writer shares no other lock with the thread), and the writer never holds
// the thread off.
TEST_F(MapThreadRun, ThePageChangedOnAnotherThreadWhileTheThreadDrawsIt) {
  CreateGlobalSettings();
  CMapPage& page = g_settings->GetPage(0);
  page.SetMapPaintDefaults();
  m_thread = std::make_unique<mvtest::HeldMapThread>(0, 4, &m_terrain);
  std::atomic<bool> stop{false};
  // A bounded number of writes per render: a writer that never lets go
  // starves the reader on a loaded machine, which the pilot's taps never do.
  std::thread writer([&] {
    int renders = -1;
    for (uint32_t i = 0, since = 0; !stop.load(std::memory_order_relaxed); ++i) {
      if (const int now = m_thread->GetCompletedRenders(); now != renders) renders = now, since = 0;
      if (since < kWritesPerRender) {
        ++since;
        auto lock = g_settings->WriteLock();
        page.showMap = !page.showMap;
        page.backgroundColor = 0x010101 * (i & 0xFF);
      }
      std::this_thread::yield();
    }
  });
  m_thread->Start();
  for (int i = 0; i < 10; ++i) {
    const CMapProjection view = View(30000 + 3000 * i);
    ASSERT_TRUE(m_thread->Request(RequestFor(view, &page)));
    EXPECT_TRUE(mvtest::WaitForRenders(*m_thread, i + 1)) << "view " << i << " is drawn";
  }
  stop.store(true, std::memory_order_relaxed);
  writer.join();
  m_thread.reset();
  DeleteGlobalSettings();
}

// Automatic hill shading ("ShadowDir" 0) is lit as the sun stands at the view's
// fix: shadows fall away from it. Stepped on the test's thread.
TEST_F(MapThreadRun, AutomaticShadingFollowsTheSun) {
  m_thread = std::make_unique<mvtest::HeldMapThread>(0, 4, &m_terrain);
  const CMapProjection view = View(30000, 0.01, 0.01);
  const auto picture = [&](int shadowDir, double time) {
    m_page.shadowDir = shadowDir;
    MapViewRequest r = RequestFor(view, &m_page);
    r.fixLon = 0.0;  // the sun due north or south at 12:00 UTC
    r.fixLat = 0.01;
    r.fixTime = time;
    m_thread->Invalidate(0x20);
    EXPECT_TRUE(m_thread->Request(r));
    m_thread->Step();
    std::vector<uint8_t> pixels;
    m_thread->WithLayer(0, [&](const CMapLayerBuffer& b) {
      const SDL_Surface* s = b.surface.get();
      const auto* bytes = static_cast<const uint8_t*>(s->pixels);
      pixels.assign(bytes, bytes + static_cast<size_t>(s->pitch) * s->h);
    });
    return pixels;
  };
  const double juneNoon = 46194.5, decemberNoon = 46377.5;  // 2026-06-21, 2026-12-21 12:00 UTC
  const struct {
    const char* what;
    double time;
    int litAs;  // the fixed direction that gives the same picture
  } cases[] = {{"June: the sun north, shadows south", juneNoon, 180},
               {"December: the sun south, shadows north", decemberNoon, 360},
               {"no time: the default light", -16384.0, 135}};
  std::vector<std::vector<uint8_t>> seen;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> automatic = picture(0, c.time);
    EXPECT_EQ(automatic, picture(c.litAs, c.time));
    for (const auto& other : seen) EXPECT_NE(automatic, other);
    seen.push_back(automatic);
  }
}

}  // namespace
