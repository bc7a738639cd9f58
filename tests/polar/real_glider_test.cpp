// Polars of real gliders, each built from the three points of its published
// speed polar (data/gliders.csv), checked against a
// brute-force optimum.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "polar/GliderPolar.h"
#include "tests/support/test_paths.h"

namespace {

constexpr double kRealGliderTestUnset = -16384.0;

struct PolarPoint {
  double kmh;
  double sink;
};
struct Glider {
  std::string name;
  PolarPoint points[3];
};

// Rows of the list: a Standard class single-seater, a two-seat trainer, an
// 18 m flapped glider. Speed (km/h) and sink (m/s, down) at the reference mass.
const std::vector<Glider>& Gliders() {
  static const std::vector<Glider> gliders = [] {
    std::vector<Glider> out;
    std::ifstream in(mvtest::ProgramDataDir() + "/gliders.csv");
    std::string line;
    while (std::getline(in, line)) {
      std::vector<std::string> cells;
      std::stringstream row(line);
      for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
      if (cells.size() != 13 || (cells[0] != "Discus" && cells[0] != "ASK-21" && cells[0] != "ASG-29 (18m)")) continue;
      Glider g{cells[0], {}};
      for (int i = 0; i < 3; ++i) g.points[i] = {std::stod(cells[6 + 2 * i]), std::stod(cells[7 + 2 * i])};
      out.push_back(g);
    }
    return out;
  }();
  return gliders;
}

// Solves sink = a x^2 + b x + c through the points, x in units of 100 km/h.
void Fit(const Glider& g, CGliderPolar& p) {
  double x[3], y[3];
  for (int i = 0; i < 3; ++i) {
    x[i] = g.points[i].kmh / 100.0;
    y[i] = g.points[i].sink;
  }
  const double d01 = (y[1] - y[0]) / (x[1] - x[0]);
  const double d12 = (y[2] - y[1]) / (x[2] - x[1]);
  p.a = (d12 - d01) / (x[2] - x[0]);
  p.b = d01 - p.a * (x[0] + x[1]);
  p.c = y[0] - p.a * x[0] * x[0] - p.b * x[0];
  p.SetName(L"fitted");
}

// The speed that maximises the achieved cross-country speed for a climb:
// minimises (sink + climb) / v by a scan and golden-section refinement.
double NumericSpeedToFly(const CPolarFigures& f, double climb) {
  auto cost = [&](double v) { return (f.Sink(v) + climb) / v; };
  double best = f.vMinSink;
  for (double v = f.vMinSink; v < 120; v += 0.5) {
    if (cost(v) < cost(best)) best = v;
  }
  double lo = std::fmax(f.vMinSink, best - 0.5), hi = best + 0.5;
  const double r = (std::sqrt(5.0) - 1) / 2;
  for (int i = 0; i < 100; ++i) {
    const double m1 = hi - r * (hi - lo), m2 = lo + r * (hi - lo);
    if (cost(m1) < cost(m2)) {
      hi = m2;
    } else {
      lo = m1;
    }
  }
  return (lo + hi) / 2;
}

TEST(RealGliders, FittedPolarGoesThroughThePublishedPoints) {
  for (const Glider& g : Gliders()) {
    CGliderPolar p;
    Fit(g, p);
    p.Recalc(false);
    for (const PolarPoint& point : g.points) {
      EXPECT_NEAR(p.GetSink(point.kmh / 3.6), point.sink, 1e-9) << g.name << " at " << point.kmh;
    }
    // The best glide against a scan of the fitted polar.
    const CPolarFigures f = p.Figures();
    double scanned = 0;
    for (double v = 15; v < 70; v += 0.001) scanned = std::fmax(scanned, v / f.Sink(v));
    EXPECT_NEAR(f.bestGlide.speed / f.bestGlide.sink, scanned, 1e-3) << g.name;
  }
  EXPECT_EQ(Gliders().size(), 3u);
}

TEST(RealGliders, SpeedToFlyIsTheTrueOptimumForEveryLoadBugsAndMacCready) {
  for (const Glider& g : Gliders()) {
    for (double overload : {1.0, 1.25, 1.6}) {
      for (double bugs : {0.0, 10.0, 20.0}) {
        CGliderPolar p;
        Fit(g, p);
        p.overload = overload;
        p.bugs = bugs;
        double previous = 0;
        for (double mc = 0; mc <= 5.0; mc += 0.5) {
          p.mc = mc;
          p.Recalc(false);
          const CPolarFigures f = p.Figures();
          const double expected = NumericSpeedToFly(f, mc);
          EXPECT_NEAR(f.stf.speed, expected, 1e-4) << g.name << " q " << overload << " bugs " << bugs << " mc " << mc;
          EXPECT_NEAR(f.stf.sink, f.Sink(f.stf.speed), 1e-12);
          EXPECT_GT(f.stf.speed, previous);
          previous = f.stf.speed;
          if (mc > 0) {
            EXPECT_NEAR(p.McForSpeed(f.stf.speed, kRealGliderTestUnset), mc, 1e-9);
          }
        }
      }
    }
  }
}

TEST(RealGliders, BallastFollowsTheSimilarityLaw) {
  // With the loading ratio q the polar keeps its shape: every point moves to
  // sqrt(q) times its speed and sink.
  for (const Glider& g : Gliders()) {
    CGliderPolar dry, wet;
    Fit(g, dry);
    Fit(g, wet);
    dry.Recalc(false);
    wet.empty = 250;
    wet.minWeight = 350;
    wet.maxWeight = 525;
    wet.SetLoad(wet.RatioForBallastPercent(100), CGliderPolar::kLoadRatio);
    wet.Recalc(false);
    const double r = std::sqrt(wet.overload);
    EXPECT_NEAR(wet.overload, 1.5, 1e-12);
    for (double v = 20; v <= 50; v += 5) {
      EXPECT_NEAR(wet.GetSink(v * r), r * dry.GetSink(v), 1e-9) << g.name << " at " << v;
    }
    EXPECT_NEAR(wet.Figures().bestGlide.speed, r * dry.Figures().bestGlide.speed, 1e-9);
    // Same best glide ratio, at a higher speed.
    EXPECT_NEAR(wet.Figures().bestGlide.speed / wet.Figures().bestGlide.sink,
                dry.Figures().bestGlide.speed / dry.Figures().bestGlide.sink, 1e-9);
  }
}

TEST(RealGliders, BugsCostGlideAndSlowTheMinimumSink) {
  for (const Glider& g : Gliders()) {
    CGliderPolar clean, dirty;
    Fit(g, clean);
    Fit(g, dirty);
    clean.Recalc(false);
    dirty.bugs = 15;
    dirty.Recalc(false);
    const CPolarFigures c = clean.Figures(), d = dirty.Figures();
    EXPECT_LT(d.bestGlide.speed / d.bestGlide.sink, c.bestGlide.speed / c.bestGlide.sink) << g.name;
    EXPECT_LT(d.vMinSink, c.vMinSink);
    EXPECT_LT(d.stf.speed, c.stf.speed);
  }
}

}  // namespace
