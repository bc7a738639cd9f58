/*
 * Checks a glider's speed polar, the parabola sink = A v^2 + B v + C with v in m/s, and the
 * figures derived from it. The tests set the stored fields directly, call Recalc to refresh the
 * figures, and compare these with values worked out from the parabola or with the limits the class
 * keeps. The crew polar, the source of the ETE values and the speed-to-fly listener are set
 * through static functions and shared by all polars, so a test that sets one puts it back to null
 * before it ends.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/settings/XmlProfileArchive.h"
#include "polar/GliderPolar.h"

namespace {

constexpr double kUnset = -16384.0;
constexpr double kKmh = 1 / 3.6;

// The altitude is passed as unset, which leaves the density correction out, so the result can be
// compared exactly with the plain figures.
double Stf(const CGliderPolar& p, double mc) { return p.SpeedToFly(mc, kUnset).speed; }

TEST(GliderPolar, DefaultPolarDerivesTheDocumentedFigures) {
  CGliderPolar p;
  const CPolarFigures f = p.Figures();
  EXPECT_EQ(p.name, L"Default");
  EXPECT_NEAR(f.A, 0.00251424, 1e-12);
  EXPECT_NEAR(f.B, -0.1044, 1e-12);
  EXPECT_NEAR(f.C, 1.69, 1e-12);
  EXPECT_NEAR(f.vMinSink, 20.76, 0.01);
  // The best glide is where the tangent from the origin touches the parabola. There B drops out
  // and the speed is sqrt(C / A): 1.69 / 0.00251424 is 672.2, whose root is 25.93.
  EXPECT_NEAR(f.bestGlide.speed, std::sqrt(1.69 / 0.00251424), 1e-9);
  EXPECT_NEAR(f.bestGlide.speed, 25.93, 0.01);
  EXPECT_EQ(f.stf.speed, f.bestGlide.speed);  // Mc 0
}

TEST(GliderPolar, BugsScaleTheQuadraticTermAndLoadingScalesTheWholePolar) {
  CGliderPolar clean;
  CGliderPolar p;
  p.bugs = 10;
  p.Recalc(false);
  EXPECT_NEAR(p.Figures().A / clean.Figures().A, 1.046773, 1e-9);
  EXPECT_EQ(p.Figures().B, clean.Figures().B);
  EXPECT_EQ(p.Figures().C, clean.Figures().C);

  // The bugs go back to 0 so that the ratios below show the loading alone. A load ratio q moves
  // each point of the polar to sqrt(q) times its speed and sink, so A is divided and C multiplied
  // by sqrt(1.44) = 1.2.
  p.bugs = 0;
  p.overload = 1.44;
  p.Recalc(false);
  EXPECT_NEAR(clean.Figures().A / p.Figures().A, 1.2, 1e-12);
  EXPECT_NEAR(p.Figures().C / clean.Figures().C, 1.2, 1e-12);
}

TEST(GliderPolar, SpeedToFlyNeverFallsBelowMinimumSink) {
  CGliderPolar p;
  const CPolarFigures f = p.Figures();
  // The unlimited speed is sqrt((C + mc) / A) with C = 1.69. For -1.69 the root is 0, for -2.0 its
  // argument is negative, and for -1.5 it gives about 8.7 m/s, still below the 20.76 m/s of
  // minimum sink.
  for (double mc : {-1.69, -2.0, -1.5}) {
    EXPECT_EQ(Stf(p, mc), f.vMinSink) << mc;
    EXPECT_NEAR(p.SpeedToFly(mc, kUnset).sink, f.Sink(f.vMinSink), 1e-12);
  }
  EXPECT_GT(Stf(p, 0.5), f.vMinSink);
}

TEST(GliderPolar, SpeedForGlideIsCappedAt250Kmh) {
  CGliderPolar p;
  // A ratio of 0 must give the cap as well, although no glide speed belongs to it.
  EXPECT_EQ(p.SpeedForGlide(0, 0), CPolarFigures::kMaxSpeed);
  EXPECT_EQ(p.SpeedForGlide(2, 0), CPolarFigures::kMaxSpeed);  // would need about 240 m/s
  const CPolarFigures f = p.Figures();
  // Where reachable, the sink times the ratio is the airspeed less the offset.
  for (double ratio : {15.0, 20.0, 25.0}) {
    for (double wind : {-5.0, 0.0, 5.0}) {
      const double v = p.SpeedForGlide(ratio, wind);
      // At the cap the equation below no longer holds, so a capped result has to stop the test
      // first.
      ASSERT_LT(v, CPolarFigures::kMaxSpeed);
      EXPECT_NEAR(f.Sink(v) * ratio, v - wind, 1e-6) << ratio << " " << wind;
    }
  }
}

TEST(GliderPolar, LoadsAreClampedAndKeepTheCrew) {
  // Without masses the ratio is kept between 0.8 and 3.0. With them the lower limit is the empty
  // glider plus its crew: (230 + 80) / 300 = 1.033. Ballast of 100 kg gives (230 + 80 + 100) /
  // 300, while -50 kg would give 260 / 300 and is raised to the limit.
  const struct {
    double value;
    int32_t kind;
    bool masses;  // empty 230 kg, reference 300 kg, pilot 80 kg
    double overload;
  } cases[] = {
      {0.5, CGliderPolar::kLoadRatio, false, 0.8},
      {4.0, CGliderPolar::kLoadRatio, false, 3.0},
      {1.2, CGliderPolar::kLoadRatio, false, 1.2},
      {36.0, CGliderPolar::kWingLoading, false, 1.2},  // MinLoad 30
      {100.0, CGliderPolar::kWaterBallast, false, 1.0},  // no masses: unchanged
      {100.0, CGliderPolar::kWaterBallast, true, 410.0 / 300.0},
      {-50.0, CGliderPolar::kWaterBallast, true, 310.0 / 300.0},  // lighter than empty plus crew
      {0.9, CGliderPolar::kLoadRatio, true, 310.0 / 300.0},
  };
  for (const auto& c : cases) {
    CGliderPolar p;
    if (c.masses) {
      p.empty = 230;
      p.minWeight = 300;
    }
    p.SetLoad(c.value, c.kind);
    EXPECT_NEAR(p.overload, c.overload, 1e-12) << c.value << " kind " << c.kind;
  }
  CGliderPolar p;
  p.empty = 230;
  p.minWeight = 300;
  p.overload = 1.5;
  // The flying mass is 1.5 * 300 = 450 kg, and what remains after the empty mass and the crew is
  // water, 140 kg.
  EXPECT_NEAR(p.GetLoad(CGliderPolar::kWaterBallast), 450 - 230 - 80, 1e-9);
  EXPECT_NEAR(p.GetLoad(CGliderPolar::kWingLoading), 45.0, 1e-12);
  // Ballast can't be told without the pilot's mass, and a kind that isn't known gives the same
  // unset value.
  p.pilotWeight = kUnset;
  EXPECT_EQ(p.GetLoad(CGliderPolar::kWaterBallast), kUnset);
  EXPECT_EQ(p.GetLoad(7), kUnset);
}

TEST(GliderPolar, CrewComesFromTheRegisteredPolar) {
  CGliderPolar live;
  live.pilotWeight = 90;
  live.copilotWeight = 75;
  CGliderPolar copy;
  EXPECT_EQ(copy.GetCrewMass(), 80);
  // From here each polar takes its crew from the registered one, which is read at the time of the
  // call: the copilot unset below counts as nothing and leaves 90.
  CGliderPolar::SetCrewPolar(&live);
  EXPECT_EQ(copy.GetCrewMass(), 165);
  live.copilotWeight = kUnset;
  EXPECT_EQ(copy.GetCrewMass(), 90);
  // The registered polar is a local variable, so the pointer must not outlive this test.
  CGliderPolar::SetCrewPolar(nullptr);
}

TEST(GliderPolar, BallastPercentConversions) {
  CGliderPolar p;
  EXPECT_EQ(p.RatioForBallastPercent(50), 1.0);  // no reference mass
  EXPECT_EQ(p.BallastPercentForRatio(1.3), 0.0);
  EXPECT_EQ(p.BallastPercentForRatio(kUnset), kUnset);
  p.minWeight = 350;
  // With no maximum mass set, full ballast counts as 150 kg.
  EXPECT_NEAR(p.RatioForBallastPercent(100), (150.0 + 350.0) / 350.0, 1e-12);
  p.maxWeight = 525;
  for (double percent : {0.0, 25.0, 60.0, 100.0}) {
    EXPECT_NEAR(p.BallastPercentForRatio(p.RatioForBallastPercent(percent)), percent, 1e-9);
  }
  p.maxWeight = 350.5;  // range within 1 kg
  EXPECT_EQ(p.BallastPercentForRatio(1.2), 0.0);
}

TEST(GliderPolar, ClimbFillsIncludeEqualityOnTheLowerSide) {
  CGliderPolar p;
  // With Mc 2.0 a climb of 1.5 still belongs to fill 1 and one of 2.0 to fill 2. With Mc unset the
  // same two limits lie at 2.0 and 2.5.
  const struct {
    double climb;
    double mc;
    int fill;
  } cases[] = {{0.0, 2.0, 0},    {-1.0, 2.0, 0}, {1.5, 2.0, 1}, {1.6, 2.0, 2}, {2.0, 2.0, 2},
               {2.01, 2.0, 3},   {2.0, kUnset, 1}, {2.5, kUnset, 2}, {2.6, kUnset, 3}};
  for (const auto& c : cases) {
    // Comparing addresses proves which element was chosen; fills with equal colours would hide a
    // wrong index.
    EXPECT_EQ(&p.ClimbFill(c.climb, c.mc), &p.climbFills[c.fill]) << c.climb << " at " << c.mc;
  }
  EXPECT_EQ(p.GetClimbColour(3.0), 0x0000FFu);  // red above Mc
}

TEST(GliderPolar, CopyTakesStoredAndDerivedValues) {
  CGliderPolar source;
  source.SetName(L"A very long glider name exceeding");
  source.a = 2.1;
  source.mc = 1.5;
  source.bugs = 5;
  source.climbFills[2].SetPenWidth(3);
  source.Recalc(false);
  CGliderPolar target;
  target.CopyFrom(source);
  EXPECT_EQ(target.name, L"A very long glider n");
  EXPECT_EQ(target.a, 2.1);
  // The target was not recalculated, so equal speeds mean that the derived figures were copied
  // too.
  EXPECT_EQ(target.Figures().stf.speed, source.Figures().stf.speed);
  EXPECT_EQ(target.climbFills[2].GetPenWidth(), 3);
  source.mc = 0;
  source.Recalc(false);
  EXPECT_NE(target.Figures().stf.speed, source.Figures().stf.speed);
}

TEST(GliderPolar, EteValuesFollowTheMode) {
  struct Source : CGliderPolar::IEteSource {
    double MeanThermalClimb() override { return 1.8; }
    double RecentCruiseSpeed() override { return 33.0; }
  } source;
  CGliderPolar p;
  p.mc = 1.0;
  p.Recalc(false);
  double climb = 0, speed = 0;
  // Mode 0 needs no source. Modes 1 and 2 take the climb from it and modes 2 and 3 the cruise
  // speed; in mode 1 the speed is the speed to fly for the measured climb.
  p.GetEteValues(0, climb, speed);
  EXPECT_EQ(climb, 1.0);
  EXPECT_EQ(speed, Stf(p, 1.0));
  CGliderPolar::SetEteSource(&source);
  p.GetEteValues(1, climb, speed);
  EXPECT_EQ(climb, 1.8);
  EXPECT_EQ(speed, Stf(p, 1.8));
  p.GetEteValues(2, climb, speed);
  EXPECT_EQ(climb, 1.8);
  EXPECT_EQ(speed, 33.0);
  p.GetEteValues(3, climb, speed);
  EXPECT_EQ(climb, 1.0);
  EXPECT_EQ(speed, 33.0);
  CGliderPolar::SetEteSource(nullptr);
  p.GetEteValues(2, climb, speed);
  EXPECT_EQ(climb, kUnset);
}

TEST(GliderPolar, RecalcNotifiesTheSpeedToFlyListener) {
  // The variable is static because the listener captures nothing and still has to reach it.
  static double heard = 0;
  CGliderPolar::SetStfListener([](double speed) { heard = speed; });
  CGliderPolar p;
  p.mc = 2;
  p.Recalc(false);
  EXPECT_EQ(heard, 0);
  p.Recalc(true);
  EXPECT_EQ(heard, Stf(p, 2));
  CGliderPolar::SetStfListener(nullptr);
}

TEST(GliderPolar, NettoAndAltitudeCorrection) {
  CGliderPolar p;
  const CPolarFigures f = p.Figures();
  EXPECT_EQ(p.GetNetto(kUnset, 1, 0), kUnset);
  EXPECT_EQ(p.GetNetto(30, kUnset, 0), kUnset);
  // Sinking exactly as the polar says is still air.
  EXPECT_NEAR(p.GetNetto(30, -f.Sink(30), 50), 0, 1e-12);
  // Above 100 m the climb is corrected for density and the sink back to true.
  const CSpeedSink high = p.SpeedToFly(2, 3000);
  // For 3000 m this comes to about 0.862, so Mc 2 enters the speed as 1.724 and gives about 36.9
  // m/s instead of 38.3.
  const double density = (0.03 * 5.2568 - 4.7231) * 0.03 + 0.9991;
  EXPECT_NEAR(high.speed, std::sqrt((f.C + 2 * density) / f.A), 1e-9);
  EXPECT_NEAR(high.sink, f.Sink(high.speed) / density, 1e-9);
}

TEST(GliderPolar, ProfileRoundTripAndItsRules) {
  CXmlProfileArchive archive;
  ASSERT_TRUE(archive.Create(L"CONFIG"));
  CGliderPolar source;
  source.SetName(L"Club 15");
  source.gliderClass = 5;
  source.eteCalc = 2;
  source.eteUseAlt = false;
  source.minWeight = 320;
  source.mc = 1.5;
  source.overload = 0.6;  // below what a read keeps
  source.climbFills[3].SetBrushColor(0x123456);
  ASSERT_TRUE(source.Write(L"System", L"PolarSettings", &archive));

  CGliderPolar read;
  ASSERT_TRUE(read.Read(L"System", L"PolarSettings", &archive));
  EXPECT_EQ(read.name, L"Club 15");
  EXPECT_EQ(read.gliderClass, 5);
  EXPECT_EQ(read.eteCalc, 2);
  EXPECT_FALSE(read.eteUseAlt);
  EXPECT_EQ(read.minWeight, 320);
  // The floor on reading is 0.75, lower than the 0.8 of SetLoad.
  EXPECT_EQ(read.overload, 0.75);
  EXPECT_EQ(read.climbFills[3].GetBrushColor(), 0x123456u);
  EXPECT_EQ(read.Figures().mc, 1.5);  // recalculated after reading

  archive.SetString(L"System", L"PolarSettings", L"");
  CGliderPolar untouched;
  untouched.mc = 3;
  // A failed read must leave the object as it was, so that the name and Mc below keep their
  // values.
  EXPECT_FALSE(untouched.Read(L"System", L"PolarSettings", &archive));
  EXPECT_EQ(untouched.name, L"Default");
  EXPECT_EQ(untouched.mc, 3);
  EXPECT_FALSE(untouched.Write(L"System", L"PolarSettings", nullptr));
}

}  // namespace
