#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "render/contour/Contours.h"

namespace {

// A grid of samples from a function of the sample's position (c + 0.5, r + 0.5).
std::vector<int16_t> Grid(int w, int h, const std::function<double(double, double)>& f) {
  std::vector<int16_t> g(static_cast<size_t>(w) * h);
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) g[r * w + c] = static_cast<int16_t>(std::lround(f(c + 0.5, r + 0.5)));
  return g;
}

std::vector<ContourLine> Trace(int w, int h, const std::vector<int16_t>& g, int level) {
  std::vector<ContourLine> lines;
  TraceContours(w, h, g.data(), level, lines);
  return lines;
}

bool IsClosed(const ContourLine& line) {
  return line.size() > 2 && line.front().x == line.back().x && line.front().y == line.back().y;
}

// Distance of a point to the level curve of f, from the first-order expansion.
double DistanceToLevel(const std::function<double(double, double)>& f, const ContourPoint& p, double level) {
  const double e = 1e-4;
  const double gx = (f(p.x + e, p.y) - f(p.x - e, p.y)) / (2 * e), gy = (f(p.x, p.y + e) - f(p.x, p.y - e)) / (2 * e);
  return std::fabs(f(p.x, p.y) - level) / std::hypot(gx, gy);
}

TEST(Contours, GridsWithoutACrossingGiveNothing) {
  const struct {
    int w, h;
    int16_t value;
    int level;
  } cases[] = {{5, 5, 10, 20}, {5, 5, 30, 20}, {5, 5, 20, 20}, {1, 6, 0, 20}, {6, 1, 0, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " value " << c.value);
    std::vector<int16_t> g(static_cast<size_t>(c.w) * c.h, c.value);
    if (c.w == 1 || c.h == 1) g[g.size() / 2] = 100;  // a crossing the narrow grid cannot trace
    EXPECT_TRUE(Trace(c.w, c.h, g, c.level).empty());
  }
}

TEST(Contours, SingleHighSampleIsOneClosedRingRoundIt) {
  const std::vector<int16_t> g = {0, 0, 0, 0, 100, 0, 0, 0, 0};
  const auto lines = Trace(3, 3, g, 50);
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].size(), 5u);
  EXPECT_TRUE(IsClosed(lines[0]));
  // Every crossing lies half-way along an edge from the centre sample (1.5, 1.5).
  for (const ContourPoint& p : lines[0]) EXPECT_NEAR(std::fabs(p.x - 1.5) + std::fabs(p.y - 1.5), 0.5, 1e-6);
}

TEST(Contours, SampleEqualToTheLevelCountsAsAbove) {
  const std::vector<int16_t> g = {0, 0, 0, 0, 50, 0, 0, 0, 0};
  EXPECT_EQ(Trace(3, 3, g, 50).size(), 1u);
  EXPECT_TRUE(Trace(3, 3, g, 51).empty());
}

TEST(Contours, ConeGivesOneClosedCircleAtEachLevel) {
  const auto cone = [](double x, double y) { return 3000.0 - 100.0 * std::hypot(x - 20.0, y - 18.0); };
  const auto g = Grid(40, 36, cone);
  for (int level : {1400, 2000, 2500, 2900}) {
    SCOPED_TRACE(level);
    const auto lines = Trace(40, 36, g, level);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(IsClosed(lines[0]));
    for (const ContourPoint& p : lines[0]) ASSERT_LE(DistanceToLevel(cone, p, level), 0.5) << p.x << "," << p.y;
  }
  // At 1100 m the circle (radius 19) leaves the grid at its top and bottom only: two open arcs.
  const auto cut = Trace(40, 36, g, 1100);
  ASSERT_EQ(cut.size(), 2u);
  for (const auto& line : cut) {
    EXPECT_FALSE(IsClosed(line));
    for (const ContourPoint& p : line) ASSERT_LE(DistanceToLevel(cone, p, 1100), 0.5);
  }
}

TEST(Contours, TwoPeaksSplitAboveTheSaddleAndJoinBelowIt) {
  const auto peaks = [](double x, double y) {
    return 1000.0 * (std::exp(-(std::pow(x - 10, 2) + std::pow(y - 12, 2)) / 30.0) +
                     std::exp(-(std::pow(x - 22, 2) + std::pow(y - 12, 2)) / 30.0));
  };
  const auto g = Grid(32, 24, peaks);
  const double saddle = peaks(16, 12);
  const struct {
    int level;
    size_t rings;
  } cases[] = {{static_cast<int>(saddle) + 40, 2}, {static_cast<int>(saddle) - 40, 1}, {150, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    const auto lines = Trace(32, 24, g, c.level);
    ASSERT_EQ(lines.size(), c.rings);
    for (const auto& line : lines) {
      EXPECT_TRUE(IsClosed(line));
      for (const ContourPoint& p : line) ASSERT_LE(DistanceToLevel(peaks, p, c.level), 0.5);
    }
  }
}

TEST(Contours, SaddleSurfaceGivesOpenBranchesEndingAtTheBorder) {
  // z = x^2 - y^2 round the grid's centre: the level lines are hyperbolas that
  // leave the grid, passing through the saddle cells in both senses.
  const auto saddle = [](double x, double y) { return 20.0 * (std::pow(x - 15.3, 2) - std::pow(y - 15.7, 2)); };
  const auto g = Grid(31, 31, saddle);
  for (int level : {400, -400, 30, -30}) {
    SCOPED_TRACE(level);
    const auto lines = Trace(31, 31, g, level);
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& line : lines) {
      EXPECT_FALSE(IsClosed(line));
      for (const ContourPoint* end : {&line.front(), &line.back()}) {
        const bool onBorder = end->x < 1.0 || end->x > 30.0 || end->y < 1.0 || end->y > 30.0;
        EXPECT_TRUE(onBorder) << end->x << "," << end->y;
      }
      for (const ContourPoint& p : line) ASSERT_LE(DistanceToLevel(saddle, p, level), 0.5);
    }
  }
}

TEST(Contours, AmbiguousCellSeparatesTheCornersNearestTheLevel) {
  // One cell with two opposite corners above: the line pairs off round the two
  // corners whose side the centre does not share.
  const ContourPoint ul{0.5, 0.5}, ur{1.5, 0.5}, ll{0.5, 1.5}, lr{1.5, 1.5};
  const struct {
    std::vector<int16_t> samples;
    int level;
    ContourPoint isolated[2];
  } cases[] = {
      {{0, 100, 100, 0}, 90, {ur, ll}},  // centre (50) below the level: the high corners stand alone
      {{0, 100, 100, 0}, 10, {ul, lr}},  // centre above: the low corners stand alone
      {{100, 0, 0, 100}, 90, {ul, lr}},
      {{100, 0, 0, 100}, 10, {ur, ll}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.samples[0] << " " << c.samples[1] << " level " << c.level);
    const auto lines = Trace(2, 2, c.samples, c.level);
    ASSERT_EQ(lines.size(), 2u);
    bool found[2] = {false, false};
    for (const auto& line : lines) {
      ASSERT_EQ(line.size(), 2u);
      const ContourPoint mid{(line[0].x + line[1].x) / 2, (line[0].y + line[1].y) / 2};
      for (int k = 0; k < 2; ++k)
        if (std::hypot(mid.x - c.isolated[k].x, mid.y - c.isolated[k].y) < 0.5) found[k] = true;
    }
    EXPECT_TRUE(found[0] && found[1]);
  }
}

TEST(Contours, CrossingFractionStaysOffTheSamples) {
  const struct {
    int a, level, b;
    float expected;
  } cases[] = {{0, 0, 100, 0.02f}, {0, 100, 100, 0.98f}, {0, 50, 100, 0.5f}, {7, 7, 7, 0.5f}, {100, 25, 0, 0.74f}};
  for (const auto& c : cases) EXPECT_NEAR(ContourFraction(c.a, c.level, c.b), c.expected, 1e-6);
}

}  // namespace
