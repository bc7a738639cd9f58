#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <vector>

#include "airspace/draw/AirspaceMapDraw.h"
#include "airspace/draw/MapAirspaceLayer.h"
#include "airspace/enum/AirspaceEnum.h"
#include "config/items/MapSym.h"
#include "config/mappage/MapPage.h"
#include "config/settings/Settings.h"
#include "core/geo/Geodesy.h"
#include "platform/ui/gfx/png_file.h"
#include "render/canvas/Canvas.h"
#include "render/labels/MapLabel.h"
#include "render/projection/Projection.h"
#include "tests/airspace/support/airspace_fixture.h"
#include "tests/render/support/canvas_pixels.h"

namespace {

using namespace airspace;
constexpr double kDeg = geo::kDegToRad;
constexpr plat::COLORREF kWhite = 0xFFFFFF;
constexpr int kSize = 200;

using mvtest::PixelAt;

int Red(plat::COLORREF c) { return c & 0xFF; }
int Green(plat::COLORREF c) { return (c >> 8) & 0xFF; }
int Blue(plat::COLORREF c) { return (c >> 16) & 0xFF; }
// A colour between white and the channel's pure colour: the channel full, the others partly.
bool TintedRed(plat::COLORREF c) { return Red(c) > 200 && Green(c) > 20 && Green(c) < 235 && Blue(c) < 235; }
bool TintedGreen(plat::COLORREF c) { return Green(c) > 200 && Red(c) > 20 && Red(c) < 235; }

class AirspaceDrawTest : public mvtest::AirspaceRoot {
 protected:
  void SetUp() override {
    AirspaceRoot::SetUp();
    page.SetAirspaceDefaults();
    page.hideInactiveAirspace = page.hideOffAirspace = false;
    ASSERT_TRUE(canvas.Create(kSize, kSize));
    Clear();
  }
  void Clear() { canvas.FillRect(plat::RECT{0, 0, kSize, kSize}, kWhite); }

  // A north-up view of span metres across the canvas, centred on the position.
  void View(double lonDeg, double latDeg, double span) {
    projection.SetView(kSize / 2, kSize / 2, lonDeg * kDeg, latDeg * kDeg, span, kSize);
    double w, n, e, s;
    projection.ScreenToWorld(0, 0, &w, &n);
    projection.ScreenToWorld(kSize, kSize, &e, &s);
    view = {w, n, e, s};
  }

  // A square of side metres centred on the position.
  CAirspaceItem* Square(double lonDeg, double latDeg, double side, int type, int airspaceClass) {
    auto* item = new CAirspaceItem();
    const double y = latDeg * kDeg, dy = side / 2 / kEarthRadius, dx = dy / std::cos(y), x = lonDeg * kDeg;
    const CGeoPoint ring[] = {{x - dx, y - dy}, {x + dx, y - dy}, {x + dx, y + dy}, {x - dx, y + dy}};
    item->SetPoints(ring, 4);
    item->type = type;
    item->airspaceClass = airspaceClass;
    item->name = L"SQUARE";
    item->inactive = item->warningDisabled = 0;
    item->notamFilteredOut = item->notamHidden = 0;
    db->AddItem(item);
    item->Unlock(ITF_LOCK_EXCLUSIVE);
    item->Release();
    return item;
  }

  void DrawOne(CAirspaceItem* item, bool highlight, const int32_t* fillOverride = nullptr) {
    item->Draw(canvas, projection, &page, points, false, nullptr, highlight, fillOverride);
  }
  // The first pixel from the left edge of the square along the middle row that is not white.
  int LeftEdge() {
    for (int x = 0; x < kSize; ++x)
      if (PixelAt(canvas, x, kSize / 2) != kWhite) return x;
    return -1;
  }

  CMapPage page;
  CCanvas canvas;
  CMapProjection projection;
  CGeoBox view;
  CPointArray points;
};

TEST_F(AirspaceDrawTest, CategoryStylesFrameBandAndFill) {
  // Class C: a frame with no fill; inside its border zoom a translucent band along the inside.
  CAirspaceItem* classC = Square(146, -36, 10000, kTypeUnknown, 3);
  View(146, -36, 40000);
  DrawOne(classC, false);
  EXPECT_EQ(PixelAt(canvas, kSize / 2, kSize / 2), kWhite) << "frame only";
  const int edge = LeftEdge();
  ASSERT_GT(edge, 0);
  EXPECT_GT(Green(PixelAt(canvas, edge, kSize / 2)), 200);
  for (int x = edge; x < edge + 6; ++x) EXPECT_FALSE(TintedGreen(PixelAt(canvas, x, kSize / 2))) << x;

  Clear();
  View(146, -36, 15000);
  DrawOne(classC, false);
  EXPECT_EQ(PixelAt(canvas, kSize / 2, kSize / 2), kWhite) << "a band, not a fill";
  const int bandEdge = LeftEdge();
  bool band = false;
  for (int x = bandEdge; x < bandEdge + 8; ++x) band = band || TintedGreen(PixelAt(canvas, x, kSize / 2));
  EXPECT_TRUE(band) << "translucent band inside the border";

  Clear();
  const int32_t cursorInfo = 13;
  DrawOne(classC, false, &cursorInfo);
  EXPECT_TRUE(TintedGreen(PixelAt(canvas, kSize / 2, kSize / 2))) << "an override fills, never bands";

  // A control zone (half-transparent fill) is filled at every scale.
  Clear();
  CAirspaceItem* ctr = Square(146, -36, 10000, kTypeControlZone, 4);
  DrawOne(ctr, false);
  EXPECT_TRUE(TintedRed(PixelAt(canvas, kSize / 2, kSize / 2)));
}

TEST_F(AirspaceDrawTest, WarningHighlightWithAndWithoutFill) {
  CAirspaceItem* item = Square(146, -36, 10000, kTypeRestricted, 0);
  View(146, -36, 40000);
  DrawOne(item, true);
  EXPECT_TRUE(TintedRed(PixelAt(canvas, kSize / 2, kSize / 2))) << "\"Fill alarmed airspaces\" on";
  Clear();
  page.fillWarnAirspace = false;
  DrawOne(item, true);
  EXPECT_EQ(PixelAt(canvas, kSize / 2, kSize / 2), kWhite);
  const plat::COLORREF frame = PixelAt(canvas, LeftEdge() + 1, kSize / 2);
  EXPECT_GT(Red(frame), 200);
  EXPECT_LT(Green(frame), 60) << "the highlight pen";
}

// The line to a warned airspace starts at the aircraft symbol: none while the
// symbol has not been placed (its empty rectangle would start it in the top
// left corner).
TEST_F(AirspaceDrawTest, TheDistanceLineWaitsForThePlacedAircraftSymbol) {
  CSettings settings(false);
  CMapPage& items = settings.GetPage(0);
  items.SetAirspaceDefaults();
  items.showAsDistance = true;
  CAirspaceItem* item = Square(146.05, -36, 2000, kTypeRestricted, 0);
  item->warningPause = -1;
  item->nearestPoint = CGeoPoint{146.04 * kDeg, -36 * kDeg};
  item->edgeDistance = 3600;
  View(146, -36, 40000);
  CAirspaceEnum all(db);
  CMapSym* aircraft = items.FindSym(10);
  ASSERT_NE(aircraft, nullptr);
  aircraft->rect = plat::RECT{0, 0, 0, 0};
  DrawWarnedAirspaces(all, canvas, view, projection, &items, points);
  int x = 0;
  for (int y = 2; y < 40; ++y)
    for (x = 2; x < 40; ++x) ASSERT_EQ(PixelAt(canvas, x, y), kWhite) << x << "," << y;
  // Placed over the view's centre: the line runs from there towards the border.
  Clear();
  aircraft->rect = plat::RECT{kSize / 2 - 10, kSize / 2 - 10, kSize / 2 + 10, kSize / 2 + 10};
  DrawWarnedAirspaces(all, canvas, view, projection, &items, points);
  EXPECT_NE(PixelAt(canvas, kSize / 2 + 5, kSize / 2), kWhite);
}

TEST_F(AirspaceDrawTest, LabelsGoToTheListAndNotamsSayNotam) {
  CAirspaceItem* notam = Square(146, -36, 10000, kTypeNotam, 0);
  notam->EditNotam().id = L"YMMMC1234/26";
  View(146, -36, 40000);
  std::vector<CMapLabel> labels;
  notam->Draw(canvas, projection, &page, points, true, &labels, false, nullptr);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].text, L"NOTAM");
  EXPECT_EQ(labels[0].source, CMapLabel::kSourceAirspace);
  EXPECT_NEAR(labels[0].longitude, 146 * kDeg, 1e-9);
  EXPECT_NEAR(labels[0].latitude, -36 * kDeg, 1e-9);

  // A single screen point is drawn as a degenerate polygon, without trouble.
  View(146, -36, 5.0e7);
  notam->Draw(canvas, projection, &page, points, false, nullptr, false, nullptr);
}

TEST_F(AirspaceDrawTest, SlicesResumeAndSkipWhatIsOutOfView) {
  Square(146, -36, 10000, kTypeRestricted, 0);
  Square(146.05, -36, 10000, kTypeRestricted, 0);
  Square(150, -30, 10000, kTypeRestricted, 0);  // out of view
  CAirspaceEnum all(db);
  View(146, -36, 40000);
  int resume = -1;
  DrawAirspaces(all, canvas, view, projection, &page, points, resume, false, nullptr);
  EXPECT_EQ(resume, -1);
  EXPECT_EQ(LeftEdge(), -1) << "a negative index draws nothing";
  std::vector<CMapLabel> labels;
  resume = all.GetCount() - 1;
  DrawAirspaces(all, canvas, view, projection, &page, points, resume, true, &labels);
  EXPECT_EQ(resume, -1);
  EXPECT_EQ(labels.size(), 2u) << "the item out of view is skipped";
  DrawAirspaces(all, canvas, view, projection, nullptr, points, resume = 2, true, &labels);
  EXPECT_EQ(resume, -1) << "no page, nothing to resume";
}

// The "Map" thread's layer: a buffer (index 0) takes the database as it is
// then, so an airspace loaded since is in the next buffer.
TEST_F(AirspaceDrawTest, TheMapThreadLayerTakesTheDatabaseAnewForEachBuffer) {
  Square(146, -36, 10000, kTypeRestricted, 0);
  View(146, -36, 40000);
  const GeoRect area{view.west, view.north, view.east, view.south};
  CMapAirspaceLayer layer(*db);
  std::vector<CMapLabel> labels;
  EXPECT_EQ(layer.DrawAirspaces(canvas, projection, page, area, 0, labels), -1);
  EXPECT_EQ(labels.size(), 1u);
  EXPECT_NE(LeftEdge(), -1);
  Square(146.05, -36, 10000, kTypeRestricted, 0);
  labels.clear();
  EXPECT_EQ(layer.DrawAirspaces(canvas, projection, page, area, 0, labels), -1);
  EXPECT_EQ(labels.size(), 2u);
  // Out of the buffer's area: nothing.
  labels.clear();
  Clear();
  const GeoRect far{area.west + 1, area.north, area.east + 1, area.south};
  EXPECT_EQ(layer.DrawAirspaces(canvas, projection, page, far, 0, labels), -1);
  EXPECT_TRUE(labels.empty());
}

// The national file drawn over Sydney, one airspace warned: saved as a PNG and checked there.
TEST_F(AirspaceDrawTest, NationalFileOverAProjectionToAPng) {
  int error = 0;
  ASSERT_TRUE(db->LoadFile(CopyReal("AirspaceAus-DAA.txt"), error, true, true, true)) << error;
  for (int i = 0; i < db->GetCount(); ++i) {
    CAirspaceItem* item = At(i);
    item->inactive = item->warningDisabled = 0;
    item->notamFilteredOut = item->notamHidden = 0;
  }
  CAirspaceEnum all(db);
  View(151.0, -33.9, 120000);
  std::vector<CMapLabel> labels;
  int resume = all.GetCount() - 1;
  while (resume >= 0) DrawAirspaces(all, canvas, view, projection, &page, points, resume, true, &labels);
  EXPECT_GT(labels.size(), 20u);
  for (const CMapLabel& label : labels) EXPECT_FALSE(label.text.empty());

  // Warn the airspace whose box holds the view's centre and is the smallest.
  CAirspaceItem* warned = nullptr;
  const double cx = 151.0 * kDeg, cy = -33.9 * kDeg;
  for (int i = 0; i < db->GetCount(); ++i) {
    CAirspaceItem* item = At(i);
    if (!item->Contains(cx, cy)) continue;
    if (!warned || item->equivalentRadius < warned->equivalentRadius) warned = item;
  }
  ASSERT_NE(warned, nullptr);
  warned->warningPause = -1;
  DrawWarnedAirspaces(all, canvas, view, projection, &page, points);

  const std::string path = Host("airspace-sydney.png");
  SDL_Surface* s = canvas.GetSurface();
  auto picture = plat::CSurface::Create(s->w, s->h);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) picture->SetPixel(x, y, PixelAt(canvas, x, y));
  ASSERT_EQ(plat::SavePng(*picture, path), 0);
  auto png = plat::LoadPng(path);
  ASSERT_NE(png, nullptr);
  int drawn = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) drawn += png->GetPixel(x, y) != kWhite;
  EXPECT_GT(drawn, kSize * kSize / 20) << "frames and fills of the Sydney airspaces";
  EXPECT_LT(drawn, kSize * kSize) << "not one blot";
  EXPECT_TRUE(TintedRed(png->GetPixel(kSize / 2, kSize / 2))) << "the warned airspace is highlighted";
  EXPECT_EQ(png->GetPixel(kSize - 2, kSize / 2), kWhite) << "open sea east of the coast";
}

}  // namespace
