// Post-processing of a loaded flight: positions, legs and speeds, the vario
// and its unit, circling by the turn rate, take-offs and landings.
#include <gtest/gtest.h>

#include <cmath>

#include "core/lists/StrList.h"
#include "igc/DateTimeStamp.h"
#include "igc/postprocess/FlightPostProcess.h"
#include "tests/igc/support/fix_track.h"

namespace {
using mvtest::FixTrack;

bool Circling(const CIgcFix* f) { return HasBit(f->flags, kIgcFixCircling); }
bool Straight(const CIgcFix* f) { return HasBit(f->flags, kIgcFixStraight); }

TEST(PostProcessClean, EmptyPositionsTakeTheLastAndMissingPressureTakesGnss) {
  FixTrack t;
  t.Fly(3, 1, 20);
  t.fixes[1]->latitude = t.fixes[1]->longitude = 0;
  for (CIgcFix* f : t.fixes) f->pressureAltitude = -16384.0;
  t.fixes[2]->flags |= (1u << 3) | (1u << 8);
  postprocess::Clean(t.fixes);
  EXPECT_EQ(t.fixes[1]->latitude, t.fixes[0]->latitude);
  EXPECT_EQ(t.fixes[1]->longitude, t.fixes[0]->longitude);
  for (CIgcFix* f : t.fixes) EXPECT_EQ(f->pressureAltitude, f->gnssAltitude);
  EXPECT_EQ(t.fixes[2]->flags, kIgcFixLetterA);
}

TEST(PostProcessMotion, LegsTracksAndGroundSpeedsOfAStraightGlide) {
  FixTrack t;
  t.Add();
  t.Fly(10, 2, 30);  // north at 30 m/s, a fix every 2 s
  postprocess::LegsAndGroundSpeeds(t.fixes);
  for (size_t i = 1; i + 1 < t.fixes.size(); ++i) {
    EXPECT_NEAR(t.fixes[i]->leg, 60, 0.5) << i;
    EXPECT_NEAR(t.fixes[i]->groundSpeed, 30, 0.3) << i;
    EXPECT_NEAR(t.fixes[i]->track, 0, 3e-3) << i;
  }
  EXPECT_EQ(t.fixes.back()->leg, 0);
}

TEST(PostProcessMotion, AJumpToAnInvalidFixIsPulledBackAndVLettersKeepTheSpeed) {
  FixTrack t;
  t.Fly(4, 1, 25);
  CIgcFix* far = t.fixes[2];
  far->latitude += 0.01;  // 64 km in one second
  far->valid = false;
  far->flags = kIgcFixLetterV;
  postprocess::LegsAndGroundSpeeds(t.fixes);
  EXPECT_EQ(far->latitude, t.fixes[1]->latitude);
  EXPECT_EQ(t.fixes[1]->leg, 0);
  // Next to a 'V' fix the speed is the one before.
  EXPECT_EQ(t.fixes[1]->groundSpeed, t.fixes[0]->groundSpeed);
}

TEST(PostProcessVario, FilledFromThePressureAltitudeWithTheEnergyOfTheAirspeed) {
  FixTrack t;
  t.Fly(6, 1, 30, 0, 2.0);
  postprocess::Vario(t.fixes);
  for (size_t i = 1; i + 1 < t.fixes.size(); ++i) EXPECT_NEAR(t.fixes[i]->vario, 2.0, 1e-4) << i;

  // Pulling up from 40 to 30 m/s in level flight is a climb in energy... of nothing:
  // the height gained equals the energy lost, so the compensated vario is 0.
  FixTrack p;
  for (int i = 0; i < 3; ++i) {
    CIgcFix* f = p.Add();
    f->time += i / 86400.0;
    const double tas = 40 - 5 * i;
    f->airspeed = static_cast<float>(tas);
    f->pressureAltitude = 500 + (40 * 40 - tas * tas) / 19.62;
  }
  postprocess::Vario(p.fixes);
  EXPECT_NEAR(p.fixes[1]->vario, 0, 1e-3);
}

TEST(PostProcessVario, AVarioRecordedInCentimetresIsScaledToMetres) {
  FixTrack t;
  t.Fly(20, 1, 30, 0, 1.5);
  for (CIgcFix* f : t.fixes) f->vario = 15.0f;  // read as dm/s: ten times too large
  t.fixes[0]->vario = -16384.0f;                // one fix without a recorded value
  postprocess::Vario(t.fixes);
  EXPECT_NEAR(t.fixes[5]->vario, 1.5, 1e-4);
  EXPECT_NEAR(t.fixes.back()->vario, 1.5, 1e-4);
}

// The smoothed turn rate settles at the turn rate: above 6 degrees per second
// a fix is circling; between 2 and 6 only while it was circling and climbs.
TEST(PostProcessPhases, CirclingFollowsTheTurnRateRule) {
  struct Case {
    double rate, climb;
    bool circling;
  } cases[] = {{0, 0, false}, {1, 0, false}, {4, 0, false}, {4, 2, false}, {8, 0, true}, {15, 0, true}, {-12, 0, true}};
  for (const Case& c : cases) {
    FixTrack t;
    t.Fly(120, 1, 25, c.rate, c.climb);
    postprocess::LegsAndGroundSpeeds(t.fixes);
    postprocess::Vario(t.fixes);
    postprocess::Phases(t.fixes);
    const CIgcFix* late = t.fixes[100];
    EXPECT_EQ(Circling(late), c.circling) << c.rate;
    EXPECT_EQ(Straight(late), !c.circling) << c.rate;
    if (c.circling) {
      EXPECT_TRUE(HasBit(late->flags, c.rate > 0 ? kIgcFixCirclingRight : kIgcFixCirclingLeft)) << c.rate;
    }
  }
  // Once circling, 4 degrees per second with a climb keeps it circling.
  FixTrack t;
  t.Fly(60, 1, 25, 10, 2);
  t.Fly(60, 1, 25, 4, 2);
  postprocess::LegsAndGroundSpeeds(t.fixes);
  postprocess::Vario(t.fixes);
  postprocess::Phases(t.fixes);
  EXPECT_TRUE(Circling(t.fixes[110]));
}

TEST(PostProcessPhases, ShortPiecesJoinTheFlightAroundThem) {
  struct Case {
    const char* what;
    double straightSeconds, circleSeconds;
    bool middleCircling;
  } cases[] = {
      {"150 m straight between circles", 6, 120, true},
      {"600 m straight between circles", 24, 120, false},
  };
  for (const Case& c : cases) {
    FixTrack t;
    t.Fly(static_cast<int>(c.circleSeconds), 1, 25, 15, 1);
    t.Fly(static_cast<int>(c.straightSeconds), 1, 25, 0, 1);
    t.Fly(static_cast<int>(c.circleSeconds), 1, 25, 15, 1);
    PostProcessFixes(t.fixes, *std::make_unique<CStrList>());
    const size_t middle = static_cast<size_t>(c.circleSeconds + c.straightSeconds / 2);
    EXPECT_EQ(Circling(t.fixes[middle]), c.middleCircling) << c.what;
  }
  // 30 s of circling between glides is flown straight; 90 s is a thermal.
  for (int seconds : {30, 90}) {
    FixTrack t;
    t.Fly(120, 1, 30);
    t.Fly(seconds, 1, 25, 15);
    t.Fly(120, 1, 30);
    CStrList stamps;
    PostProcessFixes(t.fixes, stamps);
    EXPECT_EQ(Circling(t.fixes[120 + seconds / 2]), seconds == 90) << seconds;
    EXPECT_TRUE(Straight(t.fixes[120 + seconds / 2]) != (seconds == 90)) << seconds;
  }
}

std::vector<std::wstring> Stamps(FixTrack& t) {
  CStrList list;
  PostProcessFixes(t.fixes, list);
  std::vector<std::wstring> out;
  for (int i = 0; i < list.GetSize(); ++i) out.push_back(list.GetAt(i));
  return out;
}

std::wstring StampAt(const CIgcFix* f) { return FormatDateTimeStamp(f->time); }

TEST(PostProcessTakeoff, AFlightBetweenGroundRunsAndTheFlightsThatAreNone) {
  {
    // The last fix on the ground already has a speed (its leg leads away), so
    // the take-off is the fix before it; the landing is the last moving fix.
    FixTrack t;
    t.Fly(60, 1, 0);
    t.Fly(600, 1, 25);
    t.Fly(120, 1, 0);
    EXPECT_EQ(Stamps(t), (std::vector<std::wstring>{StampAt(t.fixes[58]), StampAt(t.fixes[659])}));
  }
  {  // never faster than the threshold, never 1 m/s up or down
    FixTrack t;
    t.Fly(600, 1, 0.5, 0, 0.2);
    EXPECT_TRUE(Stamps(t).empty());
  }
  {  // 150 m of flight
    FixTrack t;
    t.Fly(60, 1, 0);
    t.Fly(6, 1, 25);
    t.Fly(120, 1, 0);
    EXPECT_TRUE(Stamps(t).empty());
  }
  {  // still flying at the last fix
    FixTrack t;
    t.Fly(60, 1, 0);
    t.Fly(300, 1, 25);
    // The last fix has no speed of its own (no fix after it).
    EXPECT_EQ(Stamps(t), (std::vector<std::wstring>{StampAt(t.fixes[58]), StampAt(t.fixes[t.fixes.size() - 2])}));
  }
  {  // two flights
    FixTrack t;
    t.Fly(60, 1, 0);
    t.Fly(300, 1, 25);
    t.Fly(300, 1, 0);
    t.Fly(300, 1, 25);
    t.Fly(120, 1, 0);
    EXPECT_EQ(Stamps(t).size(), 4u);
  }
  {  // a lift on the ground (vario only) that never flies starts no endless search
    FixTrack t;
    t.Fly(60, 1, 0);
    t.Fly(5, 1, 0, 0, 3);
    t.Fly(300, 1, 0);
    EXPECT_TRUE(Stamps(t).empty());
  }
}

TEST(PostProcess, NoFixesNoStamps) {
  CStrList stamps;
  stamps.Add(L"x");
  PostProcessFixes({}, stamps);
  EXPECT_EQ(stamps.GetSize(), 0);
}

}  // namespace
