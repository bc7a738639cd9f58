// Bitmap tiles drawn where their tile lies, an over-zoomed tile showing its
// quarter of the native one; and the weather layer's time slice in the
// buffers' signature texts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "render/canvas/Canvas.h"
#include "render/datalayer/DataContainer.h"
#include "render/datalayer/DataLayerManager.h"
#include "render/datalayer/DataLayerRenderer.h"
#include "render/projection/Mercator.h"
#include "render/projection/Projection.h"
#include "tests/render/support/canvas_pixels.h"
#include "tests/support/temp_device_root.h"
#include "tools/tdbgen/ContainerWriter.h"
#include "tools/tdbgen/TileStoreWriter.h"

namespace data_layer_draw_test {

constexpr plat::COLORREF kFill = 0xFF00FF;   // magenta
constexpr plat::COLORREF kFrame = 0x202020;  // the tiles' frame of tdbgen

constexpr int kSide = 800;

class BitmapTiles : public mvtest::TempDeviceRoot {
 protected:
  void SetUp() override {
    TempDeviceRoot::SetUp();
    tdbgen::ContainerPlan plan;
    plan.kind = tdbgen::ContainerPlan::Kind::kBitmap;
    plan.west = 4, plan.north = 48, plan.east = 8, plan.south = 44;
    plan.lowZoom = 4, plan.highZoom = 7;
    plan.colour = kFill;
    const std::vector<uint8_t> bytes = tdbgen::BuildContainer(plan);
    MakeHostFile("map.tdb", std::string(bytes.begin(), bytes.end()));
    int status = -99;
    m_container.Open(L"\\map.tdb", &status);
    ASSERT_EQ(status, 0);
  }
  // An 800-pixel view at exactly a zoom of the pyramid (256-pixel tiles), the
  // tiles drawn from its top left corner on.
  void Draw(int zoom) {
    const double worldPixels = 256.0 * std::ldexp(1.0, zoom);
    m_view.SetView(kSide / 2, kSide / 2, 0.1, 0.8, kEarthCircumference * std::cos(0.8) / worldPixels * kSide, kSide);
    double lon, lat;
    m_view.ScreenToWorld(0, 0, &lon, &lat);
    ASSERT_TRUE(m_renderer.Prepare(m_container, m_container.GetMeta().layers[0], nullptr, 0, lon, lat, m_view));
    ASSERT_EQ(m_renderer.GetZoom(), zoom);
    m_canvas.FillRect(plat::RECT{0, 0, kSide, kSide}, mvtest::kWhite);
    bool more = true;
    for (int steps = 0; more && steps < 100; ++steps) m_renderer.DrawBitmapStep(m_canvas, &more);
  }
  // The screen corner of a tile, worked out from its Mercator corner.
  plat::POINT Corner(int column, int row, int zoom) const {
    const double tiles = std::ldexp(1.0, zoom);
    double lon, lat;
    MercatorToWorld(column / tiles, row / tiles, &lon, &lat);
    int32_t x, y;
    m_view.WorldToScreen(lon, lat, &x, &y);
    return plat::POINT{x, y};
  }

  CDataContainer m_container;
  CDataLayerRenderer m_renderer;
  CMapProjection m_view;
  CCanvas m_canvas{kSide, kSide};
};

// At the native zoom every tile begins with its frame at its corner; one
// level above it a tile shows the quarter of its parent that (x & 1, y & 1)
// says: the parent's frame only where the quarter's outer sides are, the top
// one above, the left one at the left. (A tile is drawn one pixel wider, so
// its right and bottom frames lie under the next tile.)
TEST_F(BitmapTiles, TilesLieAtTheirCornerAndOverZoomedOnesShowTheirQuarterUpright) {
  for (const int zoom : {7, 8}) {
    Draw(zoom);
    int checked = 0;
    for (int c = m_renderer.GetFirstColumn(); c < m_renderer.GetFirstColumn() + 4; ++c)
      for (int r = m_renderer.GetFirstRow(); r < m_renderer.GetFirstRow() + 4; ++r) {
        const plat::POINT a = Corner(c, r, zoom), b = Corner(c + 1, r + 1, zoom);
        if (a.x < 0 || a.y < 0 || b.x > kSide || b.y > kSide) continue;
        SCOPED_TRACE(std::to_string(zoom) + "/" + std::to_string(c) + "/" + std::to_string(r));
        ++checked;
        const int midX = (a.x + b.x) / 2, midY = (a.y + b.y) / 2;
        const bool native = zoom == 7, left = c % 2 == 0, top = r % 2 == 0;
        EXPECT_EQ(mvtest::PixelAt(m_canvas, midX, midY), kFill);
        EXPECT_EQ(mvtest::PixelAt(m_canvas, a.x, midY), native || left ? kFrame : kFill);
        EXPECT_EQ(mvtest::PixelAt(m_canvas, midX, a.y), native || top ? kFrame : kFill);
      }
    EXPECT_GT(checked, 0) << zoom;
  }
}

class WeatherSlices : public mvtest::TempDeviceRoot {};

// The wind's time slice follows the program clock (days since 1899): the
// signature's third text changes when a slice ends, so the buffers are drawn
// again; a weather container of another product is no wind layer.
TEST_F(WeatherSlices, TheSliceOfTheClocksTimeIsInTheSignature) {
  auto write = [&](const std::string& name, const std::string& product) {
    tdbgen::TileStoreFile file;
    file.Add("meta", "format=1\nname=" + name + "\nproduct=" + product +
                         "\nbounds=5,48,11,45\ntilesize=256\nmargin=0\nlayer=wind,4,7\n"
                         "entry=early,100,200\nentry=late,200,300\n");
    const std::vector<uint8_t> bytes = file.Build(false);
    MakeHostFile("data/weather/" + name + ".wdb", std::string(bytes.begin(), bytes.end()));
  };
  write("alps", kWindProduct);
  write("rain", "rain");
  CDataLayerManager manager;
  manager.Load(L"\\data");
  ASSERT_EQ(manager.GetWeatherCount(), 2);
  const double d = M_PI / 180;
  const GeoRect view{6 * d, 47 * d, 7 * d, 46 * d};
  const double epoch = 25569.0;  // 1 January 1970 in days since 30 December 1899
  const struct {
    double days;
    const wchar_t* slice;
  } cases[] = {{epoch + 150.0 / 1440, L"early::100"},
               {epoch + 200.0 / 1440, L"late::200"},
               {epoch + 299.5 / 1440, L"late::200"},
               {epoch + 5000.0 / 1440, L"late::200"},
               {epoch + 50.0 / 1440, L"early::100"},
               {-16384.0, L"early::100"}};
  std::wstring previous[3];
  for (const auto& c : cases) {
    SCOPED_TRACE(c.days);
    std::wstring texts[3];
    const bool changed = manager.GetSignatures(view, DataLayerMinutes(c.days), previous, texts);
    EXPECT_EQ(texts[0], L"");
    EXPECT_EQ(texts[1], L"alps::wind");
    EXPECT_EQ(texts[2], c.slice);
    EXPECT_EQ(changed, texts[2] != previous[2]);
    for (int i = 0; i < 3; ++i) previous[i] = texts[i];
  }
}

}  // namespace data_layer_draw_test
