// The flight state shared between threads: the Reader writes the trace,
// wind, statistics and thermals while other threads read them and the UI
// resets the trace. Run under ThreadSanitizer (make tsan CTEST_ARGS="-L flight").
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "flight/assist/AcroBox.h"
#include "flight/assist/ThermalAssistant.h"
#include "flight/stats/FltStat.h"
#include "flight/stats/ThermalList.h"
#include "flight/trace/FlightTrace.h"
#include "flight/wind/WindProfile.h"
#include "tests/flight/support/fix_builder.h"

namespace {

TEST(FlightStateThreads, ReadersNeverMeetAHalfWrittenState) {
  CFlightTrace trace;
  trace.Reset(64);  // small: thinned again and again under the readers
  CWindProfile wind(&trace);
  CFltStat stat(&trace);
  CThermalList thermals;
  CThermalAssistant assistant;
  std::atomic<bool> done{false}, resetsDone{false};
  std::atomic<int> readerPasses{0};

  std::thread reader([&] {
    double sink = 0;
    while (!done.load()) {
      TracePoint p;
      if (trace.GetLastPoint(p)) sink += p.time;
      const int32_t count = trace.GetCount();
      sink += trace.FindByTime(mvtest::kStartDay + count / mvtest::kDay);
      sink += trace.GetAltitude(count / 2) + trace.GetAverageVario() + trace.GetGlideRatio(true);
      for (const TracePoint& q : trace.CopyPoints(0, count)) sink += q.latitude;
      double d = 0, s = 0;
      wind.GetWindBetween(0, 3000, d, s);
      sink += d + s + wind.GetStrongestBand();
      sink += stat.Snapshot().highestAltitude + stat.GetStartTime() + thermals.GetAverageClimb(4);
      ThermalRecord r;
      if (thermals.GetAt(0, r)) sink += r.climb;
      sink += assistant.GetState().lastDeviation;
      readerPasses.fetch_add(1);
    }
    EXPECT_TRUE(std::isfinite(sink) || std::isnan(sink));
  });
  std::thread ui([&] {
    // The settings applied while flying: a new array under the readers.
    for (int i = 0; i < 20 && !resetsDone.load(); ++i) {
      while (readerPasses.load() < i * 5 && !resetsDone.load()) std::this_thread::yield();
      trace.Reset(64 + i);
    }
  });

  double latitude = 0.8, longitude = 0.15;
  for (int s = 0; s < 3000; ++s) {
    // The last resets come before the last fixes, so the trace ends with points.
    if (s == 2900) {
      resetsDone = true;
      ui.join();
    }
    const double heading = s * 0.25;
    CGpsFix fix = mvtest::GoodFix(s, latitude, longitude);
    fix.groundSpeed = 25 + 3 * std::sin(heading);
    fix.track = std::fmod(heading, geo::kTwoPi);
    fix.vario = 1.0 + std::sin(heading);
    fix.navigationAltitude = 1000 + s * 0.5;
    fix.energyAltitude = fix.navigationAltitude;
    fix.turnAngle = heading;
    fix.turnRate = 0.25;
    fix.circleCount = static_cast<int32_t>(heading / geo::kTwoPi) % 50;
    fix.flags = fix::kFlying | fix::kThermalDetection | fix::kNoAirspeed | (s % 400 < 300 ? fix::kCirclingRight : 0);
    wind.OnFix(fix, false);
    stat.OnFix(fix, false);
    if (fix.IsCircling()) {
      if (s % 400 == 0) thermals.OnCirclingStart(fix);
      thermals.Update(fix, false);
    } else if (s % 400 == 300) {
      thermals.OnCirclingEnd(fix);
    }
    assistant.OnFix(fix);
    trace.AddFix(fix, false, false);
    mvtest::MoveBy(latitude, longitude, fix.groundSpeed * std::sin(heading), fix.groundSpeed * std::cos(heading));
  }
  // The reader has read at least once before the writer stops (however the threads were scheduled).
  while (readerPasses.load() == 0) std::this_thread::yield();
  done = true;
  reader.join();
  EXPECT_GT(readerPasses.load(), 0);
  EXPECT_GT(trace.GetCount(), 0);
}

}  // namespace
