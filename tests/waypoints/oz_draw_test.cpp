// What a zone draws, seen through a recording painter.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/geo/Geodesy.h"
#include "core/geo/UnitConverter.h"
#include "waypoints/zone/OzPainter.h"
#include "waypoints/zone/OzTrack.h"

namespace {

// Flat projection: one pixel per 100 m around the zone centre at (200, 200).
class RecordingPainter : public IOzPainter {
 public:
  // Copies the centre as it is now, so a painter has to be made after the zone's position is set.
  explicit RecordingPainter(const COzTrack& zone) : m_lon(zone.longitude), m_lat(zone.latitude) {}

  plat::POINT Project(double lon, double lat) const override {
    // Angles become metres through the earth radius, with longitude narrowed by the cosine of the
    // latitude. Screen y grows downwards, so north is subtracted: a point 3000 m north of the
    // centre lands at (200, 170).
    const double x = (lon - m_lon) * std::cos(m_lat) * geo::kEarthRadius / 100.0;
    const double y = (lat - m_lat) * geo::kEarthRadius / 100.0;
    return plat::POINT{int32_t(std::lround(200 + x)), int32_t(std::lround(200 - y))};
  }
  void Select(const CPenBrush& style) override { selected.push_back(style.GetPenColor()); }
  // A colour used nowhere else here, so a fill that carries it must have asked the canvas for its
  // pen.
  uint32_t GetPenColor() const override { return 0x123456; }
  void Polyline(const plat::POINT*, int count, bool closed, bool antialias) override {
    polylines.push_back({count, closed});
    // Checked in the painter, so it holds for outlines drawn by any of the tests.
    EXPECT_TRUE(antialias);
  }
  void FillPolygonTransparent(const plat::POINT*, int count, plat::COLORREF color, int) override {
    fills.push_back({count, int(color)});
  }
  // Computes no real offset. It notes the delta, whose sign tells inside from outside, and doubles
  // the points, so the caller gets a band of the size it was told.
  int OffsetPolygon(CPointArray& points, int count, int delta) override {
    deltas.push_back(delta);
    points.resize(size_t(2 * count));
    return 2 * count;
  }
  void Line(plat::POINT, plat::POINT) override { ++lines; }
  void FillRect(int x, int y, int, int, plat::COLORREF color) override { rects.push_back({x, y, int(color)}); }
  // Fixed text size: 8 pixels a character and 12 high, so "TP1" measures 24 by 12.
  plat::SIZE TextExtent(const std::wstring& text) override { return plat::SIZE{int32_t(8 * text.size()), 12}; }
  void Text(int x, int y, const std::wstring& text) override { texts.push_back({x, y, text}); }
  // The label grid's answers in turn (then yes), and what was asked of it.
  bool PlaceLabel(int x, int, int, int, bool force, const std::wstring&) override {
    asked.push_back({x, force});
    ++labels;
    // The request is stored first, so its index is also its turn. Without prepared answers the
    // first place asked for is granted.
    const size_t turn = asked.size() - 1;
    return turn >= answers.size() || answers[turn];
  }
  std::vector<bool> answers;
  struct Ask {
    int x;
    bool force;
  };
  std::vector<Ask> asked;

  struct Poly {
    int count;
    bool closed;
  };
  struct Pair {
    int count;
    int color;
  };
  struct Rect {
    int x, y, color;
  };
  struct Label {
    int x, y;
    std::wstring text;
  };
  std::vector<uint32_t> selected;
  std::vector<Poly> polylines;
  std::vector<Pair> fills;
  std::vector<int> deltas;
  std::vector<Rect> rects;
  std::vector<Label> texts;
  int lines = 0;
  int labels = 0;

 private:
  double m_lon;
  double m_lat;
};

struct OzDraw : ::testing::Test {
  OzDraw() {
    CUnitConverter units;
    zone.ParseCup(true, L"OZ=0,R1=3km,A1=45,SpeedStyle=2", units);
    // Centre in radians.
    zone.longitude = 0.12;
    zone.latitude = 0.8;
    // Set by hand, since the drawing goes by the radius in use; without one nothing is drawn.
    zone.radiusInUse = 3000;
    styles.normal.SetPenColor(0x0000FF);
    styles.alternate.SetPenColor(0x00FF00);
    styles.currentFill = 0xFF0000;
    styles.screenScale = 2;
  }
  // Mind the direction: a fill alpha of 0 is the opaque style, which draws bands, while 128 gives
  // plain outlines.
  void Opaque(bool on) { styles.normal.SetFillAlpha(on ? 0 : 128); }

  COzTrack zone;
  OzDrawStyles styles;
  // Working buffer that Draw enlarges as needed and that the draws of one test share.
  CPointArray points;
};

TEST_F(OzDraw, PointsOtherThanTheCurrentAndNextGetTheirOutline) {
  Opaque(true);
  RecordingPainter painter(zone);
  // The two numbers are this zone's index and the current one: here 5 against 2, so it is neither
  // the current point nor the next, 3.
  zone.Draw(painter, nullptr, styles, points, 5, 2, false, L"");
  ASSERT_EQ(painter.polylines.size(), 1u);
  // At 3 km the arc has 60 points, and the centre at both ends makes 62.
  EXPECT_EQ(painter.polylines[0].count, 62);
  EXPECT_TRUE(painter.polylines[0].closed);
  EXPECT_EQ(painter.selected, std::vector<uint32_t>{0x0000FF});
  EXPECT_TRUE(painter.fills.empty());
  EXPECT_GE(points.size(), 62u);
}

TEST_F(OzDraw, ATranslucentStyleDrawsOutlinesAndTheCurrentPointInTheAlternateStyle) {
  Opaque(false);
  RecordingPainter painter(zone);
  zone.Draw(painter, nullptr, styles, points, 2, 2, false, L"");
  EXPECT_EQ(painter.selected, std::vector<uint32_t>{0x00FF00});
  EXPECT_TRUE(painter.fills.empty());
  RecordingPainter next(zone);
  zone.Draw(next, nullptr, styles, points, 3, 2, false, L"");
  EXPECT_EQ(next.selected, std::vector<uint32_t>{0x0000FF});
}

TEST_F(OzDraw, AnOpaqueStyleGivesTheCurrentAndNextPointABand) {
  Opaque(true);
  RecordingPainter current(zone);
  zone.Draw(current, nullptr, styles, points, 2, 2, false, L"");
  ASSERT_EQ(current.fills.size(), 1u);
  EXPECT_EQ(current.fills[0].color, 0xFF0000);
  EXPECT_EQ(current.deltas, std::vector<int>{-10});  // inside while not entered
  ASSERT_EQ(current.polylines.size(), 1u);
  // With a band the outline is drawn open, although it has the same 62 points.
  EXPECT_FALSE(current.polylines[0].closed);
  EXPECT_EQ(current.polylines[0].count, 62);

  // An entry time with the exit time still unset means "inside now", which turns the band's offset
  // from -10 to 10.
  zone.entryTime = 45000.5;  // entered and not left: the band goes outside
  RecordingPainter next(zone);
  zone.Draw(next, nullptr, styles, points, 3, 2, false, L"");
  EXPECT_EQ(next.deltas, std::vector<int>{10});
  ASSERT_EQ(next.fills.size(), 1u);
  EXPECT_EQ(next.fills[0].color, 0x123456);  // the canvas's own colour
}

// The label goes right of the centre, else to the first free place left,
// above, below, then at the corners; else forced right; the grid refuses even
// that where the same text shows already (or a screen item covers it).
TEST_F(OzDraw, TheLabelTakesAFreePlaceAndIsNotDrawnTwice) {
  // Expected places for a 24 by 12 label around (200, 200): left subtracts the full width, middle
  // half of it. The top of 194 in the side cases is 200 less half the height.
  const int offset = styles.labelOffset + 1, right = 200 + offset, left = 200 - offset - 8 * 3, middle = 200 - 12;
  const int above = 200 - offset - 1 - 12, below = 200 + offset + 1;
  const std::vector<bool> refused(8, false);
  // Builds k refusals followed by one last answer. after(2, true) is no, no, yes, so the third
  // place is taken; after(8, ...) gets as far as the ninth, forced request.
  auto after = [&](size_t k, bool last) {
    std::vector<bool> answers(refused.begin(), refused.begin() + static_cast<long>(k));
    answers.push_back(last);
    return answers;
  };
  struct Case {
    std::vector<bool> answers;
    int drawnAt, drawnTop;  // -1: not drawn
  } cases[] = {
      {after(0, true), right, 194},  {after(1, true), left, 194},   {after(2, true), middle, above},
      {after(3, true), middle, below}, {after(7, true), left, below}, {after(8, true), right, 194},
      {after(8, false), -1, -1},
  };
  for (const Case& c : cases) {
    RecordingPainter painter(zone);
    painter.answers = c.answers;
    zone.Draw(painter, nullptr, styles, points, 3, 0, false, L"TP1");
    // As many requests as answers: Draw must stop at the first yes and must not ask again after
    // the forced one.
    ASSERT_EQ(painter.asked.size(), c.answers.size()) << c.drawnAt;
    // Only the ninth request may be forced. Forcing earlier would pass over free places.
    EXPECT_EQ(painter.asked.back().force, c.answers.size() == 9) << c.drawnAt;
    if (c.drawnAt < 0) {
      EXPECT_TRUE(painter.texts.empty());
      continue;
    }
    ASSERT_EQ(painter.texts.size(), 1u) << c.drawnAt;
    EXPECT_EQ(painter.texts[0].x, c.drawnAt);
    EXPECT_EQ(painter.texts[0].y, c.drawnTop);
    EXPECT_EQ(painter.asked.back().x, c.drawnAt);
  }
}

TEST_F(OzDraw, ConeSpokesNearestPointLabelAndCentre) {
  Opaque(false);
  OzTaskRules rules;
  rules.essCone = 0.5;
  // A known nearest point is needed for its mark. It is put on the centre here.
  zone.nearestLongitude = zone.longitude;
  zone.nearestLatitude = zone.latitude;
  RecordingPainter painter(zone);
  zone.Draw(painter, &rules, styles, points, 0, 0, true, L"TP1");
  // Points 0, 10, 20 and on to 60 get a spoke, which makes seven.
  EXPECT_EQ(painter.lines, 7);  // every 10th of 62 points
  ASSERT_EQ(painter.rects.size(), 2u);
  EXPECT_EQ(painter.rects[0].color, 0x00FF00);  // the nearest point in the zone's style
  EXPECT_EQ(painter.rects[1].color, 0);         // the black centre mark
  ASSERT_EQ(painter.texts.size(), 1u);
  EXPECT_EQ(painter.texts[0].x, 200 + styles.labelOffset + 1);
  EXPECT_EQ(painter.texts[0].text, L"TP1");
  // The painter has no prepared answers, so the first place is granted and there is one request.
  EXPECT_EQ(painter.labels, 1);

  // An unset cone turns the spokes off even though rules are passed.
  rules.essCone = OzTaskRules::kUnset;
  RecordingPainter none(zone);
  zone.Draw(none, &rules, styles, points, 1, 0, false, L"");
  EXPECT_EQ(none.lines, 0);
  EXPECT_TRUE(none.rects.empty());  // not the current point, no centre asked
  EXPECT_TRUE(none.texts.empty());
}

TEST_F(OzDraw, AZoneWithoutShapeDrawsNothing) {
  // -16384 marks the radius as unset, so there is no outline to draw and the label goes with it.
  zone.radiusInUse = -16384;
  RecordingPainter painter(zone);
  zone.Draw(painter, nullptr, styles, points, 0, 0, true, L"X");
  EXPECT_TRUE(painter.polylines.empty());
  EXPECT_TRUE(painter.texts.empty());
}

}  // namespace
