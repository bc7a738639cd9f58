#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cwchar>
#include <filesystem>

#include "config/mappage/MapPage.h"
#include "render/canvas/Canvas.h"
#include "render/labels/LabelGrid.h"
#include "render/labels/MapLabelsDraw.h"
#include "render/mapthread/MapThread.h"
#include "render/picture/DibImage.h"
#include "render/picture/ScreenFormat.h"
#include "terrain/Terrain.h"
#include "tests/render/support/held_map_thread.h"
#include "tests/render/support/png_file.h"
#include "tests/support/temp_device_root.h"
#include "tests/support/test_paths.h"
#include "tools/vtmgen/VtmWriter.h"

namespace {

constexpr int kWidth = 800, kHeight = 480;

struct Rgb {
  int r, g, b;
  int Sum() const { return r + g + b; }
};

Rgb ToRgb(plat::COLORREF c) { return Rgb{int(plat::GetRValue(c)), int(plat::GetGValue(c)), int(plat::GetBValue(c))}; }

// A colour as the 16-bit screen keeps it.
Rgb Screen(plat::COLORREF c) {
  uint8_t r, g, b;
  UnpackRgb565(PackRgb565(plat::GetRValue(c), plat::GetGValue(c), plat::GetBValue(c)), &r, &g, &b);
  return Rgb{r, g, b};
}

bool Same(const Rgb& a, const Rgb& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// The generated country drawn by the real "Map" thread into an 800 x 480 view.
class MapPicture : public mvtest::TempDeviceRoot {
 protected:
  void SetUp() override {
    TempDeviceRoot::SetUp();
    m_grid.tileWidth = m_grid.tileHeight = 0.02;
    m_grid.samplesPerTile = 128;
    AddSampleLandscape(m_grid);
    ASSERT_TRUE(WriteVtm(m_grid, Host("country.vtm")));
    ASSERT_TRUE(m_terrain.Open(L"\\country.vtm", nullptr));
    m_page.SetMapPaintDefaults();
    m_page.surfaceObjects = true;
    plat::LOGFONTW log{};
    log.lfHeight = -13;
    log.lfWeight = plat::FW_BOLD;
    std::wcsncpy(log.lfFaceName, L"Tahoma", plat::LF_FACESIZE - 1);
    m_page.fonts[kFontMap].SetLogFont(&log);
  }
  void TearDown() override {
    m_terrain.Close();
    TempDeviceRoot::TearDown();
  }

  // Position of frame coordinates (0..1 across the country, south-west origin).
  void At(double u, double v, double* lon, double* lat) const {
    *lon = m_grid.SampleLon(0) + u * m_grid.tileWidth;
    *lat = m_grid.SampleLat(0) + v * m_grid.tileHeight;
  }

  // Renders the view of the given span centred on (u, v) and draws its names;
  // saved as a picture when named.
  void Draw(double span, double u, double v, const std::string& name = {}) {
    CMapThread thread(0, 4, &m_terrain);
    double lon, lat;
    At(u, v, &lon, &lat);
    m_view.SetView(kWidth / 2, kHeight / 2, lon, lat, span, kWidth);
    MapViewRequest request;
    request.projection = &m_view;
    request.viewport = plat::RECT{0, 0, kWidth, kHeight};
    double box[4];
    GetWorldBounds(m_view, box, request.viewport);
    request.area = GeoRect{box[0], box[1], box[2], box[3]};
    request.page = &m_page;
    ASSERT_TRUE(thread.Request(request));
    thread.Start();
    ASSERT_TRUE(mvtest::WaitForRenders(thread, 1));
    ASSERT_NE(m_image.Create(kWidth, kHeight, 16, nullptr, false), nullptr);
    GeoRect area = request.area;
    request.keepRequest = true;
    ASSERT_EQ(thread.GetBackground(m_image, m_view, request.viewport, request, area, true), 0);
    SDL_Surface* surface = CreateScreenSurfaceFrom(kWidth, kHeight, m_image.GetBits(),
                                                   static_cast<uint32_t>(m_image.GetStride()) * kHeight);
    ASSERT_NE(surface, nullptr);
    {
      CCanvas canvas;
      canvas.Attach(surface, true);
      CLabelGrid grid;
      grid.Reset(request.viewport);
      thread.WithLayer(0, [&](const CMapLayerBuffer& buffer) {
        m_names = buffer.labels.size();
        DrawMapLabels(canvas, &m_page, m_view, buffer.labels, grid, CMapLabel::kSourceTerrain);
      });
    }
    if (name.empty()) return;
    const std::string folder = mvtest::BinaryDir() + "/tests/render/pictures";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(mvtest::WritePng(m_image, folder + "/" + name));
  }

  Rgb Pixel(double u, double v) {
    double lon, lat;
    At(u, v, &lon, &lat);
    int32_t x, y;
    m_view.WorldToScreen(lon, lat, &x, &y);
    EXPECT_TRUE(x >= 0 && y >= 0 && x < kWidth && y < kHeight) << u << "," << v;
    if (!(x >= 0 && y >= 0 && x < kWidth && y < kHeight)) return Rgb{-1, -1, -1};
    uint8_t r, g, b;
    UnpackRgb565(reinterpret_cast<const uint16_t*>(m_image.Line(y))[x], &r, &g, &b);
    return Rgb{r, g, b};
  }

  VtmGrid m_grid;
  CTerrain m_terrain;
  CMapPage m_page;
  CMapProjection m_view;
  CDibImage m_image;
  size_t m_names = 0;
};

TEST_F(MapPicture, CountryAtThreeSpansLooksLikeAMap) {
  const Rgb water = Screen(m_page.elementStyles[0].pen.GetBrushColor());
  const Rgb sea = Screen(m_page.backgroundColor);
  const struct {
    double span;
    size_t names;   // collected over the buffer round the country's middle
    bool elements;  // water and towns are drawn up to 100 km
    bool raster;    // smooth elevations; further out the bands, flat inside
  } cases[] = {{30000, 1, true, true}, {80000, 3, true, true}, {400000, 6, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.span);
    // Round the mountain: its top lies in a higher band than its foot, and with
    // light from the north-west its north-west flank is brighter than its
    // south-east flank at the same height (where the slopes are smooth).
    Draw(c.span, 0.3, 0.7);
    if (HasFatalFailure()) return;
    EXPECT_FALSE(Same(Pixel(0.3, 0.7), Pixel(0.3, 0.63)));
    if (c.raster) EXPECT_GT(Pixel(0.27, 0.73).Sum(), Pixel(0.33, 0.67).Sum() + 30);
    // The lake is water where the map elements are drawn.
    Draw(c.span, 0.73, 0.31);
    EXPECT_EQ(Same(Pixel(0.73, 0.31), water), c.elements);
    Draw(c.span, 0.5, 0.55, "country-" + std::to_string(int(c.span / 1000)) + "km.png");
    EXPECT_GE(m_names, c.names);
  }
  // Beyond the country's edge: the page's background.
  EXPECT_TRUE(Same(Pixel(1.2, 0.5), sea));
}

}  // namespace
