// The thermal assistant's overlay: the last full turn taken from the trace,
// the dots on the ring in the direction flown (north up: north at the top,
// east on the right; the map turned by the rotation), sized by climb up to
// the largest, and the best-lift arrow's length.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "flight/trace/TracePoint.h"
#include "mapscreen/view/ThermalAssistantLayer.h"

namespace {


TracePoint ThermalAssistantLayerAt(double trackDeg, double climb) {
  TracePoint p;
  p.track = trace::EncodeTrack(trackDeg * std::numbers::pi / 180);
  p.vario = trace::Encode16(climb, 100);
  return p;
}

TEST(ThermalAssistantLayer, TheLastFullTurnEndsWhereTheTrackHasTurnedAWholeCircle) {
  std::vector<TracePoint> points;
  for (int i = 0; i < 60; ++i) points.push_back(ThermalAssistantLayerAt(std::fmod(i * 15.0, 360.0), 1.0));  // 24 points a circle
  const std::vector<TracePoint> turn = LastFullTurn(points);
  // 25 steps of 15 degrees are the first past 360.
  EXPECT_EQ(turn.size(), 26u);
  EXPECT_TRUE(LastFullTurn({}).empty());
  EXPECT_EQ(LastFullTurn(std::vector<TracePoint>(3, ThermalAssistantLayerAt(90, 1))).size(), 3u) << "straight: all there is";
}

TEST(ThermalAssistantLayer, DotsLieOnTheRingInTheDirectionFlownSizedByClimb) {
  const std::vector<TracePoint> turn{ThermalAssistantLayerAt(0, 4.0), ThermalAssistantLayerAt(90, 2.0), ThermalAssistantLayerAt(180, -1.0), ThermalAssistantLayerAt(270, 0.0)};
  const plat::POINT c{100, 100};
  const struct {
    double rotationDeg;
    plat::POINT expected[4];
  } cases[] = {
      {0, {{100, 50}, {150, 100}, {100, 150}, {50, 100}}},   // north up
      {90, {{50, 100}, {100, 50}, {150, 100}, {100, 150}}},  // map turned a quarter: north to the left
  };
  for (const auto& cs : cases) {
    const std::vector<SThermalDot> dots = ThermalDots(turn, c, 50, 10, 2, cs.rotationDeg * std::numbers::pi / 180);
    ASSERT_EQ(dots.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(dots[i].centre.x, cs.expected[i].x, 1) << cs.rotationDeg << " " << i;
      EXPECT_NEAR(dots[i].centre.y, cs.expected[i].y, 1) << cs.rotationDeg << " " << i;
    }
    // The largest climb fills the greatest dot; 2 m/s half of it plus the base; sink only the base.
    EXPECT_EQ(dots[0].radius, 10);
    EXPECT_EQ(dots[1].radius, 7);
    EXPECT_EQ(dots[2].radius, 2);
    EXPECT_EQ(dots[3].radius, 2);
  }
}

TEST(ThermalAssistantLayer, TheArrowGrowsWithTheClimbsDeviation) {
  const struct {
    double deviation;
    int percent;
  } cases[] = {{0.4, 0}, {0.5, 20}, {1.0, 40}, {3.0, 80}, {0.0, 0}};
  for (const auto& c : cases) EXPECT_EQ(BestLiftArrowPercent(c.deviation), c.percent) << c.deviation;
}

}  // namespace
