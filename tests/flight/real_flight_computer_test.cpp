// The whole per-fix analysis (fix processing, wind, statistics, thermals,
// trace, thermal assistant) on the receiver log of a real flight, checked
// against the flight recorder's own file of the same flight.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "config/settings/Settings.h"
#include "flight/assist/ThermalAssistant.h"
#include "flight/computer/FlightComputer.h"
#include "flight/computer/FlightServices.h"
#include "flight/fix/FixProcessing.h"
#include "flight/fix/FlightReaderServices.h"
#include "flight/stats/FltStat.h"
#include "flight/stats/ThermalList.h"
#include "flight/trace/FlightTrace.h"
#include "flight/wind/WindProfile.h"
#include "input/InputSettings.h"
#include "input/fix/FixServices.h"
#include "input/nmea/NmeaSentenceTable.h"
#include "tests/flight/support/recorder_file.h"
#include "tests/input/support/nmea_player.h"
#include "tests/support/temp_device_root.h"

namespace {
using mvtest::RecorderFix;

// Joins the flight state that Observe works out from the fixes to the interface through which the
// analysis asks for it. The state is only as new as the last Observe call, so that call comes
// before ProcessFix for each fix.
struct RecorderLogger : CLoggerStateSource, mvtest::RecorderFlightState {
  int GetLoggerState() const override { return state; }
};

// Times are in days, with the time of day in the fraction: .5 gives 43200. Rounding absorbs the
// small error of the double, and the unset value -1 gives 0.
int DaySeconds(double days) { return static_cast<int>(std::lround((days - std::floor(days)) * 86400)); }
// 45296 seconds become 12:34:56: 45296 / 3600 = 12, 754 % 60 = 34, 45296 % 60 = 56.
std::string Clock(double days) {
  const int s = DaySeconds(days);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
  return text;
}

class RealFlightComputer : public mvtest::TempDeviceRoot {};

TEST_F(RealFlightComputer, TakeOffLandingThermalsAndRecordsAgreeWithTheRecordersFile) {
  const std::vector<RecorderFix> recorder = mvtest::ReadRecorderFixes(mvtest::TestDataDir() + "/igc/0asljd01.igc");
  SInputSettings settings;
  settings.checkGpsDateRollover = false;
  SetInputSettings(settings);
  mvtest::NmeaPlayer player(nmea::kPgrmz, 1000000, 4000);
  player.FeedAll(mvtest::ReadNmeaLines(mvtest::TestDataDir() + "/nmea/flight-0asljd01.nmea"));
  ASSERT_EQ(player.Fixes().size(), recorder.size());

  CreateGlobalSettings();  // the recovery files at their interval, as in the program
  RecorderLogger logger;
  CFlightComputer computer;
  CFlightReaderServices reader;
  // These globals point at objects local to the test. They are set before the first fix and
  // cleared after the loop, while the objects still exist.
  SetLoggerStateSource(&logger);
  SetFixProcessingHooks(&computer);
  SetFixServices(&computer);
  // The loop takes the previous flight state from the trace, so points left by another test would
  // upset the first comparison.
  GetFlightTrace().Reset(CFlightTrace::kDefaultCapacity);
  reader.OnNewFlight();
  std::vector<double> takeOffs, landings, assistantOpens;
  double soaringStart = -1, soaringAltitude = 0;
  CGpsFix previous;
  // A copy, because ProcessFix works on the fix and its flags are read afterwards.
  for (CGpsFix fix : player.Fixes()) {
    logger.Observe(fix);
    TracePoint last;
    // Read before this fix is processed, so it is the state at the preceding point. An empty trace
    // counts as not flying.
    const bool lastFlying = GetFlightTrace().GetLastPoint(last) && (last.flags & fix::kFlying);
    ASSERT_TRUE(reader.ProcessFix(fix, 1, previous));
    // The flag before against the flag after gives the change: ground to air is a take-off, air to
    // ground a landing. The time comes from the statistics, as a take-off is noticed later than it
    // happened.
    if (!lastFlying && (fix.flags & fix::kFlying)) takeOffs.push_back(GetFltStat().Snapshot().takeOffTime);
    if (lastFlying && !(fix.flags & fix::kFlying)) landings.push_back(GetFltStat().Snapshot().lastFlyingTime);
    reader.OnAcceptedFix(fix);
    // The start time is negative until soaring has begun, and until then the assistant is not
    // asked at all.
    if (GetFltStat().GetStartTime() >= 0 && GetThermalAssistant().OnFix(fix)) assistantOpens.push_back(fix.time);
    // Keeps the first start time reported, with its altitude; later changes no longer count.
    if (soaringStart < 0 && GetFltStat().GetStartTime() >= 0) {
      soaringStart = GetFltStat().GetStartTime();
      soaringAltitude = GetFltStat().Snapshot().soaringStartAltitude;
    }
  }
  SetFixServices(nullptr);
  SetFixProcessingHooks(nullptr);
  SetLoggerStateSource(nullptr);
  SetInputSettings(SInputSettings{});
  DeleteGlobalSettings();

  // Take-off: the last fix on the ground before the first fast one; landing:
  // the last flying fix, once the glider has stood still.
  ASSERT_EQ(takeOffs.size(), 1u);
  ASSERT_EQ(landings.size(), 1u);
  // Both searches need a fix faster than 30 km/h in the recording, and the take-off check also
  // needs a slower one before it, for first - 1.
  size_t first = 0, last = recorder.size() - 1;
  while (recorder[first].speed <= 30) ++first;
  while (recorder[last].speed <= 30) --last;
  EXPECT_NEAR(DaySeconds(takeOffs[0]), recorder[first - 1].seconds, 1);
  EXPECT_GT(DaySeconds(landings[0]), recorder[last].seconds);
  EXPECT_LT(DaySeconds(landings[0]), recorder[last].seconds + 60);

  const SFltStatValues v = GetFltStat().Snapshot();
  std::printf("take-off %s, landing %s, soaring start %s at %.0f m\n", Clock(v.takeOffTime).c_str(),
              Clock(v.lastFlyingTime).c_str(), Clock(soaringStart).c_str(), soaringAltitude);
  // Speeds are held in m/s and times in days, hence the factors 3.6 and 86400. The altitude
  // integral divided by the seconds in flight gives the mean altitude.
  std::printf("highest %.0f m at %s, fastest %.0f km/h at %s, best climb %.2f m/s from %s, worst %.2f m/s from %s, "
              "mean altitude %.0f m, engine %.0f s, launch elevation %.0f m (%ls)\n",
              v.highestAltitude, Clock(v.highestAltitudeTime).c_str(), v.fastestGroundSpeed * 3.6,
              Clock(v.fastestGroundSpeedTime).c_str(), v.bestClimb, Clock(v.bestClimbTime).c_str(), v.worstClimb,
              Clock(v.worstClimbTime).c_str(), v.altitudeIntegral / ((v.lastFlyingTime - v.takeOffTime) * 86400), v.engineTime * 86400,
              v.groundAltitude, v.elevationSource.c_str());
  // The records a pilot would recognise from the recorder's own file.
  int highestRecorded = 0;
  double fastestRecorded = 0;
  for (const RecorderFix& r : recorder) {
    highestRecorded = std::max(highestRecorded, r.pressureAltitude);
    fastestRecorded = std::max(fastestRecorded, r.speed);
  }
  // The recorder's speeds are in km/h already, so only the computer's value is converted.
  EXPECT_NEAR(v.fastestGroundSpeed * 3.6, fastestRecorded, 3.0);
  EXPECT_GT(v.highestAltitude, highestRecorded - 60.0);
  EXPECT_LT(v.highestAltitude, highestRecorded + 60.0);
  EXPECT_GT(v.bestClimb, 1.0);
  EXPECT_LT(v.bestClimb, 6.0);
  EXPECT_LT(v.worstClimb, -1.0);
  EXPECT_GT(v.worstClimb, -15.0);
  EXPECT_GE(soaringStart, v.takeOffTime);

  const CThermalList& thermals = GetThermalList();
  std::printf("%d thermals:\n", thermals.GetCount());
  for (int i = thermals.GetCount() - 1; i >= 0; --i) {
    ThermalRecord r;
    ASSERT_TRUE(thermals.GetAt(i, r));
    std::printf("  %s  %4.0f s  %5.0f m to %5.0f m  %5.2f m/s\n", Clock(r.startTime).c_str(),
                (r.endTime - r.startTime) * 86400, r.startAltitude, r.endAltitude, r.climb);
    // The difference is in days, so 86400 turns it into seconds: no listed thermal may be shorter
    // than 45.
    EXPECT_GE((r.endTime - r.startTime) * 86400, 45.0);
    EXPECT_GT(r.climb, -3.0);
    EXPECT_LT(r.climb, 6.0);
  }
  EXPECT_GE(thermals.GetCount(), 5);
  EXPECT_GT(thermals.GetAverageClimb(100), 0.5);
  std::printf("thermal view asked %zu times\n", assistantOpens.size());
  double direction = 0, speed = 0;
  GetWindProfile().GetCurrentWind(direction, speed);
  // 57.29578 is 180 / pi, as the direction is held in radians.
  std::printf("last wind %03.0f deg %.0f km/h\n", direction * 57.29577951308232, speed * 3.6);
  // Wind profile and trace outlive this test, so they are emptied for the ones after it, once the
  // wind has been printed.
  GetWindProfile().Reset(-1);
  GetFlightTrace().Reset(0);
}

}  // namespace
