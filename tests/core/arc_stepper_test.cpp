// An arc's points from the stepper are Destination's points: to the last bit
// one at a time, within 1e-12 rad along a walk. OpenAir outlines must not move
// when the per-arc work is hoisted.
#include "core/geo/ArcStepper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <random>
#include <vector>

#include "core/geo/Geodesy.h"

namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct SArcCentre {
  double lon, lat, distance;
};

// Centres all over the sphere, at the poles and next to them, on the date
// line, with distances from none to a quarter of the earth and negative ones.
std::vector<SArcCentre> ArcCentres() {
  std::vector<SArcCentre> centres = {
      {0.0, 0.0, 0.0},           {0.0, 0.0, 1e-9},        {3.1, 0.2, 5000.0},      {-3.14159, -0.7, 20000.0},
      {0.1, geo::kPi / 2, 9000.0}, {0.1, -geo::kPi / 2, 9000.0}, {0.2, 1.5707963, 4000.0}, {0.4, 0.8, -7400.0},
      {0.0, 0.9, 1e7},           {geo::kNoValue, 0.5, 1000.0}, {0.5, geo::kNoValue, 1000.0}, {0.5, 0.5, geo::kNoValue},
  };
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> lon(-geo::kPi, geo::kPi), lat(-1.5, 1.5), nm(0.1, 60.0);
  for (int i = 0; i < 400; ++i) centres.push_back({lon(rng), lat(rng), nm(rng) * 1852.0});
  return centres;
}

TEST(CArcStepper, EveryPointOfEveryArcIsDestinationsToTheLastBit) {
  const double bearings[] = {0.0, geo::kPi / 2, geo::kPi, -1.0, 7.5, geo::kNoValue};
  for (int method : {0, geo::kDistMethodEllipsoid}) {
    SetDistCalcMethod(method);
    for (const SArcCentre& c : ArcCentres()) {
      const CArcStepper arc(c.lon, c.lat, c.distance);
      // A whole circle in 2-degree steps, as the OpenAir reader walks it, and a few odd bearings.
      std::vector<double> walk(bearings, bearings + std::size(bearings));
      for (double b = 0.0; b <= 6.32; b += 0.03490658503988659) walk.push_back(b);
      for (double b : walk) {
        double lon1 = 1.0, lat1 = 2.0, lon2 = 1.0, lat2 = 2.0;
        const bool expected = Destination(lon1, lat1, c.lon, c.lat, c.distance, b);
        ASSERT_EQ(arc.PointAt(lon2, lat2, b), expected) << c.lon << " " << c.lat << " " << c.distance << " " << b;
        if (!expected) continue;
        ASSERT_TRUE(SameBits(lon1, lon2) && SameBits(lat1, lat2))
            << "method " << method << " centre " << c.lon << " " << c.lat << " distance " << c.distance
            << " bearing " << b << ": " << lon1 << " " << lat1 << " against " << lon2 << " " << lat2;
      }
    }
  }
  SetDistCalcMethod(0);
}

// Radians between two longitudes, whole turns apart counted as none.
double LongitudeApart(double a, double b) { return std::fabs(std::remainder(a - b, geo::kTwoPi)); }

// A walk round each circle and along arcs both ways, as the OpenAir reader
// makes them: every point within 1e-12 rad of Destination's for its bearing.
TEST(CArcStepper, AWalkStaysWithinAMillionthOfAMillionthOfARadianOfDestination) {
  const double steps[] = {0.03490658503988659, -0.03490658503988659, 0.001};
  for (int method : {0, geo::kDistMethodEllipsoid}) {
    SetDistCalcMethod(method);
    for (const SArcCentre& c : ArcCentres()) {
      for (double step : steps) {
        CArcStepper arc(c.lon, c.lat, c.distance);
        const double start = c.lon * 3.0;  // any bearing, also beyond a turn
        arc.StartWalk(start, step);
        for (int k = 0; k < 400; ++k) {
          const double bearing = start + k * step;
          double lon1 = 1.0, lat1 = 2.0, lon2 = 1.0, lat2 = 2.0;
          const bool expected = Destination(lon1, lat1, c.lon, c.lat, c.distance, bearing);
          ASSERT_EQ(arc.NextPoint(lon2, lat2), expected) << k;
          if (!expected) continue;
          ASSERT_LE(std::fabs(lat1 - lat2), 1e-12) << "method " << method << " centre " << c.lon << " " << c.lat
                                                   << " distance " << c.distance << " point " << k;
          // Beside a pole a longitude means nothing.
          if (std::fabs(std::cos(lat1)) > 1e-6) ASSERT_LE(LongitudeApart(lon1, lon2), 1e-12) << k;
        }
      }
    }
  }
  SetDistCalcMethod(0);
}

}  // namespace
