// Fix processing on the receiver log of a real flight, checked against the
// flight recorder's own file of the same flight (its track and ground-speed
// columns): circling phases and the take-off and landing.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "core/geo/Geodesy.h"
#include "flight/fix/FixProcessing.h"
#include "flight/fix/FixProcessingHooks.h"
#include "tests/flight/support/recorder_file.h"
#include "tests/flight/support/trace_point.h"
#include "input/InputSettings.h"
#include "input/nmea/NmeaSentenceTable.h"
#include "tests/input/support/nmea_player.h"
#include "tests/support/test_paths.h"

namespace {
using mvtest::RecorderFix;

// Circling as the recorder's track shows it: turning more than 5 deg/s on
// average over the two intervals around a fix.
std::vector<bool> RecorderCircling(const std::vector<RecorderFix>& fixes) {
  std::vector<bool> circling(fixes.size(), false);
  auto turn = [&](size_t a, size_t b) {
    double d = fixes[b].track - fixes[a].track;
    while (d > 180) d -= 360;
    while (d < -180) d += 360;
    return d / std::max(1, fixes[b].seconds - fixes[a].seconds);
  };
  for (size_t i = 1; i + 1 < fixes.size(); ++i) circling[i] = std::fabs(turn(i - 1, i) + turn(i, i + 1)) / 2 > 5.0;
  return circling;
}

int Phases(const std::vector<bool>& circling, size_t minimum) {
  int phases = 0;
  size_t run = 0;
  for (size_t i = 0; i <= circling.size(); ++i) {
    if (i < circling.size() && circling[i]) {
      ++run;
    } else {
      if (run >= minimum) ++phases;
      run = 0;
    }
  }
  return phases;
}

// The trace keeps the accepted fixes; the logger's flight state stands in as
// the recorder's own detection would.
struct RecordedFlight : CFixProcessingHooks, mvtest::RecorderFlightState {
  bool hasPoint = false;
  STraceFixPoint point;
  std::vector<std::pair<char, double>> events;

  bool GetLastTracePoint(STraceFixPoint& p) override {
    if (hasPoint) p = point;
    return hasPoint;
  }
  int GetLoggerState() override { return state; }
  double GetStartTime() override { return 0; }
  void OnTakeOff(const CGpsFix& fix) override { events.push_back({'T', fix.time}); }
  void OnLanding(const CGpsFix& fix) override { events.push_back({'L', fix.time}); }
  void Trace(const CGpsFix& fix) {
    hasPoint = true;
    point = mvtest::TracePointOf(fix);
  }
};
}  // namespace

TEST(RealFlightProcessing, CirclingTakeOffAndLandingAgreeWithTheRecordersFile) {
  const std::vector<RecorderFix> recorder = mvtest::ReadRecorderFixes(mvtest::TestDataDir() + "/igc/0asljd01.igc");
  ASSERT_EQ(recorder.size(), 4020u);
  SInputSettings settings;
  settings.checkGpsDateRollover = false;
  SetInputSettings(settings);
  mvtest::NmeaPlayer player(nmea::kPgrmz, 1000000, 4000);
  player.FeedAll(mvtest::ReadNmeaLines(mvtest::TestDataDir() + "/nmea/flight-0asljd01.nmea"));
  ASSERT_EQ(player.Fixes().size(), recorder.size());

  RecordedFlight flight;
  SetFixProcessingHooks(&flight);
  CFixProcessor processor;
  CGpsFix previous;
  std::vector<bool> circling;
  for (CGpsFix fix : player.Fixes()) {
    flight.Observe(fix);
    ASSERT_TRUE(processor.ProcessFix(fix, 1, previous));
    flight.Trace(fix);
    circling.push_back(fix.IsCircling());
  }
  SetFixProcessingHooks(nullptr);
  SetInputSettings(SInputSettings{});

  const std::vector<bool> expected = RecorderCircling(recorder);
  size_t agree = 0, circlingFixes = 0;
  for (size_t i = 0; i < expected.size(); ++i) {
    agree += circling[i] == expected[i];
    circlingFixes += expected[i];
  }
  EXPECT_GT(circlingFixes, 300u) << "a soaring flight circles";
  EXPECT_GT(agree, expected.size() * 93 / 100) << agree << " of " << expected.size();
  // Thermals of a minute or more: the same ones, give or take a few.
  const int recorderThermals = Phases(expected, 15), thermals = Phases(circling, 15);
  EXPECT_NEAR(thermals, recorderThermals, std::max(2, recorderThermals / 10))
      << thermals << " against " << recorderThermals;

  // One take-off and one landing, placed by what the recorder's file shows of
  // the flight itself: on the ground is standing still (below 5 km/h), in the
  // air is 20 m above the field.
  ASSERT_EQ(flight.events.size(), 2u);
  EXPECT_EQ(flight.events[0].first, 'T');
  EXPECT_EQ(flight.events[1].first, 'L');
  const int startField = recorder.front().pressureAltitude, endField = recorder.back().pressureAltitude;
  size_t up = 0, down = recorder.size() - 1;
  while (recorder[up].pressureAltitude <= startField + 20) ++up;
  while (recorder[down].pressureAltitude <= endField + 20) --down;
  size_t standing = up, stopped = down;
  while (recorder[standing].speed >= 5) --standing;
  while (recorder[stopped].speed >= 5) ++stopped;
  const double day = std::floor(flight.events[0].second);
  const double takeOff = (flight.events[0].second - day) * 86400, landing = (flight.events[1].second - day) * 86400;
  EXPECT_GT(takeOff, recorder[standing].seconds) << "after the glider last stood on the field";
  EXPECT_LE(takeOff, recorder[up].seconds) << "before it was 20 m up";
  EXPECT_GT(landing, recorder[down].seconds) << "after it was last 20 m up";
  EXPECT_LE(landing, recorder[stopped].seconds + 60) << "within a minute of standing still";
}
