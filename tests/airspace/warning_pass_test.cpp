/*
 * Runs the airspace warning pass over synthetic squares and checks what it queues and what it
 * leaves in each item. A test places squares, evaluates one fix after another and reads the queue
 * between them, emptying it so that a later message is known to be new. The sign of warningPause
 * carries the state: negative while the airspace is warned, zero at rest, positive while the pilot
 * has paused it. Several tests depend on the order of their fixes, since an encounter lasts from
 * the first warning until the aircraft has left or landed. The last test checks the pause clock by
 * itself.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/os/text/text.h"
#include "tests/airspace/support/warning_fixture.h"

namespace {

using namespace airspace;
using mvtest::SLimits;

constexpr double kWarningPassSide = 10000.0;
constexpr double kUnset = fix::kUnset;
// The east edge of a square of kWarningPassSide at the equator lies 0.002 degrees west of the date line.
constexpr double kDateLineWest = 180.0 - kWarningPassSide / kEarthRadius / mvtest::kDeg - 0.002;

// One fix against one square and the warning expected from it. The offsets east and north are
// metres from the south-west corner, so -400, 5000 is 400 m west of the middle of the west side,
// and 5000, 5000 is the centre.
struct STrack {
  const char* name;
  double lon0, lat0;  // the square's south-west corner
  SLimits limits;
  double east, north, altitude, trackDeg;
  bool flying;
  double terrain, altitudeOffset;
  int priority;  // of the queued warning, 0 none
  std::vector<uint16_t> sounds;
};

const SLimits kMsl;  // 1000 - 2000 m above sea level
const SLimits kSurfaceToMsl{kRefAgl, 0.0f, kRefMsl, 1500.0f};
const SLimits kFlightLevels{kRefStd, 1524.0f, kRefStd, 3048.0f};  // FL 50 - FL 100
const SLimits kMslFloor1700{kRefMsl, 1700.0f, kRefMsl, 3000.0f};
// The lists are compared whole, so order and length count as well as the sounds themselves.
const std::vector<uint16_t> kApproach{1, 49};
const std::vector<uint16_t> kAlarm{0, notify::kSoundRepeat};

// FixAt flies at 30 m/s unless told otherwise. Heading in from 400 m the border is about 13 s away
// and the row expects an alarm; from 700 m it is about 23 s away and an approach warning is due.
// Vertically 50 m outside a limit warns, at 950 under a floor of 1000 and at 2050 over a ceiling
// of 2000, while 500 and 2200 are too far off.
const STrack kTracks[] = {
    {"side, along the edge", 146, -36, kMsl, -400, 5000, 1500, 0, true, kUnset, 0, notify::kWarning, kApproach},
    {"side, heading in", 146, -36, kMsl, -400, 5000, 1500, 90, true, kUnset, 0, notify::kAlarm, kAlarm},
    {"side, 700 m away heading in", 146, -36, kMsl, -700, 5000, 1500, 90, true, kUnset, 0, notify::kWarning,
     kApproach},
    {"side, far", 146, -36, kMsl, -5000, 5000, 1500, 90, true, kUnset, 0, 0, {}},
    {"side, above the ceiling band", 146, -36, kMsl, -400, 5000, 2200, 90, true, kUnset, 0, 0, {}},
    {"from below, near the floor", 146, -36, kMsl, 5000, 5000, 950, 0, true, kUnset, 0, notify::kWarning, kApproach},
    {"from below, far", 146, -36, kMsl, 5000, 5000, 500, 0, true, kUnset, 0, 0, {}},
    {"from above, near the ceiling", 146, -36, kMsl, 5000, 5000, 2050, 0, true, kUnset, 0, notify::kWarning,
     kApproach},
    {"on the ground", 146, -36, kMsl, -400, 5000, 1500, 90, false, kUnset, 0, 0, {}},
    {"without altitude", 146, -36, kMsl, -400, 5000, kUnset, 0, true, kUnset, 0, notify::kWarning, kApproach},
    {"across the date line", kDateLineWest, 0, kMsl, kWarningPassSide + 400, 5000, 1500, 270, true, kUnset, 0, notify::kAlarm,
     kAlarm},
    {"surface floor over terrain, above the ceiling", 146, -36, kSurfaceToMsl, 5000, 5000, 1550, 0, true, 500, 0,
     notify::kWarning, kApproach},
    {"surface floor over terrain, far above", 146, -36, kSurfaceToMsl, 5000, 5000, 1800, 0, true, 500, 0, 0, {}},
    {"flight level floor, pressure altitude below", 146, -36, kFlightLevels, 5000, 5000, 1450, 0, true, kUnset, 200,
     notify::kWarning, kApproach},
    {"sea-level floor, QNH lifts the altitude near it", 146, -36, kMslFloor1700, 5000, 5000, 1450, 0, true, kUnset,
     200, notify::kWarning, kApproach},
    {"sea-level floor, without QNH far below", 146, -36, kMslFloor1700, 5000, 5000, 1450, 0, true, kUnset, 0, 0, {}},
};

class WarningTracks : public mvtest::WarningPassTest {};

TEST_F(WarningTracks, EachTrackGivesItsWarning) {
  for (const STrack& t : kTracks) {
    SCOPED_TRACE(t.name);
    SInputSettings input = GetInputSettings();
    // The offset is added for sea-level limits but not for flight levels. With 200 m, an altitude
    // of 1450 counts as 1650 against the floor of 1700 and warns. Against FL 50, 1524 m, it stays
    // 1450 and lies below; lifted to 1650 it would be inside.
    input.altitudeOffset = t.altitudeOffset;
    SetInputSettings(input);
    db->Clear();
    queue.RemoveAll();
    CAirspaceItem* item = AddSquare(L"R1", t.lon0, t.lat0, kWarningPassSide, t.limits);
    CGpsFix fix = FixAt(t.lon0, t.lat0, t.east, t.north, t.altitude, t.trackDeg);
    if (!t.flying) fix.flags = 0;
    fix.terrainElevation = t.terrain;
    // The enumeration of the previous row belongs to items the database has just cleared, so each
    // row starts a new one.
    Pass();
    Evaluate(fix);
    const CNotifyMsg* warning = Warning();
    EXPECT_EQ(item->warningPause < 0, t.priority != 0);
    ASSERT_EQ(warning != nullptr, t.priority != 0);
    if (!warning) continue;
    EXPECT_EQ(warning->priority, t.priority);
    EXPECT_EQ(warning->GetSounds(), t.sounds);
    // An alarm carries the airspace itself, an approach warning does not; the notice box depends
    // on this difference.
    EXPECT_EQ(warning->related, t.priority == notify::kAlarm ? item : nullptr);
    EXPECT_EQ(warning->extra, 0);
    // The negative pause also records when: its amount is the time of the fix in seconds.
    EXPECT_EQ(item->warningPause, -SecondsOfDayNumber(fix.time));
  }
  // The input settings are shared by the whole program, so the offset of the last row is taken
  // back for later tests.
  SInputSettings input = GetInputSettings();
  input.altitudeOffset = 0;
  SetInputSettings(input);
}

TEST_F(WarningTracks, InsideNoticeOnceThenResetOnLeaving) {
  CAirspaceItem* item = AddSquare(L"R1", 146, -36, kWarningPassSide);
  Evaluate(FixAt(146, -36, -400, 5000, 1500, 90));
  ASSERT_EQ(Warning()->priority, notify::kAlarm);
  queue.RemoveAll();

  // Now 300 m inside the west border and between the limits. The inside notice has the priority of
  // an alarm but the sounds of an approach, and no airspace is attached to it.
  Evaluate(FixAt(146, -36, 300, 5000, 1500, 0));
  ASSERT_NE(Warning(), nullptr) << "inside in three dimensions";
  EXPECT_EQ(Warning()->priority, notify::kAlarm);
  EXPECT_EQ(Warning()->GetSounds(), kApproach);
  EXPECT_EQ(Warning()->related, nullptr);
  EXPECT_NE(Warning()->body.find(L"Inside"), std::wstring::npos) << plat::WideToUtf8(Warning()->body);
  EXPECT_TRUE(item->insideNoticeGiven);
  queue.RemoveAll();

  Evaluate(FixAt(146, -36, 600, 5000, 1500, 0));
  EXPECT_EQ(Warning(), nullptr) << "one inside notice per encounter";
  EXPECT_LT(item->warningPause, 0);

  // 3000 m outside and flying away ends the encounter, which also makes the inside notice due
  // again next time.
  Evaluate(FixAt(146, -36, -3000, 5000, 1500, 270));
  EXPECT_EQ(item->warningPause, 0) << "left: reset";
  EXPECT_FALSE(item->insideNoticeGiven);
}

TEST_F(WarningTracks, InsideWithoutAnEarlierWarningStillTellsThePilot) {
  CAirspaceItem* item = AddSquare(L"R1", 146, -36, kWarningPassSide);
  // The first fix is already at the centre, as when the program is started in flight.
  Evaluate(FixAt(146, -36, 5000, 5000, 1500, 0));
  ASSERT_NE(Warning(), nullptr) << "no fix came near the border before this one";
  EXPECT_EQ(Warning()->priority, notify::kAlarm);
  EXPECT_TRUE(item->insideNoticeGiven);
  EXPECT_LT(item->warningPause, 0);
}

TEST_F(WarningTracks, GroundResetsAWarnedAirspace) {
  CAirspaceItem* item = AddSquare(L"R1", 146, -36, kWarningPassSide);
  Evaluate(FixAt(146, -36, -400, 5000, 1500, 0));
  ASSERT_LT(item->warningPause, 0);
  // Both marks are set by hand, to show that landing clears them together with the pause. The
  // landed fix has the same place and altitude, so the flying flag is what makes the difference.
  item->acknowledged = item->silenced = 1;
  CGpsFix landed = FixAt(146, -36, -400, 5000, 1500, 0);
  landed.flags = 0;
  Evaluate(landed);
  EXPECT_EQ(item->warningPause, 0);
  EXPECT_FALSE(item->acknowledged);
  EXPECT_FALSE(item->silenced);
}

TEST_F(WarningTracks, FixWithoutAltitudeWarnsByAreaAndSaysSoOnce) {
  // Without an altitude neither limit can be compared, so the area alone decides. At 1500 m the
  // floor of 3000 m is far above and rules the airspace out.
  SLimits high{kRefMsl, 3000.0f, kRefStd, 5000.0f};
  CAirspaceItem* item = AddSquare(L"High", 146, -36, kWarningPassSide, high);
  Evaluate(FixAt(146, -36, -400, 5000, kUnset, 0));
  EXPECT_LT(item->warningPause, 0) << "an MSL floor does not hide the airspace from a fix without altitude";
  ASSERT_EQ(Messages(kWarningsDegradedKind).size(), 1u);
  queue.RemoveAll();
  Evaluate(FixAt(146, -36, -400, 5000, kUnset, 0));
  EXPECT_TRUE(Messages(kWarningsDegradedKind).empty()) << "once";

  // A fix with altitude also rearms the degraded message, so the next loss of altitude is reported
  // again.
  Evaluate(FixAt(146, -36, -400, 5000, 1500, 0));
  EXPECT_EQ(item->warningPause, 0) << "with altitude the floor far above excludes it again";
  Evaluate(FixAt(146, -36, -400, 5000, kUnset, 0));
  EXPECT_EQ(Messages(kWarningsDegradedKind).size(), 1u) << "a new loss of altitude says it again";
}

TEST_F(WarningTracks, AcknowledgedWarningStaysQuietUntilTheEncounterEnds) {
  CAirspaceItem* item = AddSquare(L"R1", 146, -36, kWarningPassSide);
  Evaluate(FixAt(146, -36, -400, 5000, 1500, 0));
  ASSERT_NE(Warning(), nullptr);
  // A pause of zero with the last argument false acknowledges the warning; with true, as in the
  // redraw test below, it switches paused warnings on again.
  SetWarningPause(*airspaces, 0, 0, nullptr, false);
  EXPECT_TRUE(item->acknowledged);
  EXPECT_LT(item->warningPause, 0) << "acknowledging keeps the warning state";
  queue.RemoveAll();
  // Heading in from 350 m would raise an alarm if the warning had not been acknowledged.
  Evaluate(FixAt(146, -36, -350, 5000, 1500, 90));
  EXPECT_EQ(Warning(), nullptr);
  // Leaving ends the encounter and clears the mark, so the same fix as at the start warns afresh.
  Evaluate(FixAt(146, -36, -5000, 5000, 1500, 270));
  EXPECT_FALSE(item->acknowledged);
  Evaluate(FixAt(146, -36, -400, 5000, 1500, 0));
  EXPECT_NE(Warning(), nullptr) << "a new encounter warns again";
}

TEST_F(WarningTracks, SilencedAlarmHasNoSound) {
  CAirspaceItem* item = AddSquare(L"R1", 146, -36, kWarningPassSide);
  Evaluate(FixAt(146, -36, -400, 5000, 1500, 0));
  // Muting takes the sounds away but neither the message nor its rise from warning to alarm.
  item->silenced = 1;
  queue.RemoveAll();
  Evaluate(FixAt(146, -36, -400, 5000, 1500, 90));
  ASSERT_NE(Warning(), nullptr);
  EXPECT_EQ(Warning()->priority, notify::kAlarm);
  EXPECT_TRUE(Warning()->GetSounds().empty());
}

TEST_F(WarningTracks, TimedPauseEndsAfterItsSeconds) {
  CAirspaceItem* item = AddSquare(L"R1", 146, -36, kWarningPassSide);
  // Fix times are day numbers, so one second is 1/86400 of a day.
  const double second = 1.0 / 86400;
  Evaluate(FixAt(146, -36, -400, 5000, 1500, 0));
  SetWarningPause(*airspaces, 0, 300, db, true);
  // A pause is a change the user file keeps, so passing the database marks the item's file. An
  // item that came from no file has a negative index and nothing to mark.
  EXPECT_TRUE(db->IsFileModified(item->fileIndex) || item->fileIndex < 0);
  queue.RemoveAll();
  // One second before the 300 s are over the pause still holds; the next fix, one second after,
  // warns again.
  Evaluate(FixAt(146, -36, -400, 5000, 1500, 0, 30, mvtest::kNoon + 299 * second));
  EXPECT_EQ(Warning(), nullptr);
  EXPECT_GT(item->warningPause, 0);
  Evaluate(FixAt(146, -36, -400, 5000, 1500, 0, 30, mvtest::kNoon + 301 * second));
  EXPECT_NE(Warning(), nullptr);
}

// The map draws an airspace whose warnings are off differently: a pass that
// turns them off or on asks for the redraw once, a pass that changes nothing does not.
TEST_F(WarningTracks, APassThatTurnsWarningsOffOrOnAsksTheMapForARedraw) {
  // Static, so that the lambda can count without a capture. It is set to zero separately because a
  // static keeps its value when the test is repeated in one run.
  static int redraws = 0;
  redraws = 0;
  SetWarningRedrawNotifier([] { ++redraws; });
  AddSquare(L"R1", 146, -36, kWarningPassSide);
  const CGpsFix fix = FixAt(146, -36, -400, 5000, 1500, 0);
  Evaluate(fix);
  const int first = redraws;  // a new item takes its flags
  Evaluate(fix);
  EXPECT_EQ(redraws, first) << "nothing changed";
  // Setting the pause asks for nothing yet; the count is read after the next pass has found the
  // state changed.
  SetWarningPause(*airspaces, 0, kPauseAlways, nullptr, true);
  Evaluate(fix);
  EXPECT_EQ(redraws, first + 1) << "warnings off";
  SetWarningPause(*airspaces, 0, 0, nullptr, true);
  Evaluate(fix);
  EXPECT_EQ(redraws, first + 2) << "warnings on again";
  SetWarningRedrawNotifier(nullptr);
}

TEST_F(WarningTracks, TodayPauseEndsAtLocalMidnight) {
  CAirspaceItem* item = AddSquare(L"R1", 146, -36, kWarningPassSide);
  // 23:30. The two later fixes are at 23:59:24 and at 36 s past midnight, so the end of the day
  // lies between them.
  const double lateEvening = 46000.0 + 23.5 / 24;
  Evaluate(FixAt(146, -36, -400, 5000, 1500, 0, 30, lateEvening));
  SetWarningPause(*airspaces, 0, kPauseToday, nullptr, true);
  queue.RemoveAll();
  Evaluate(FixAt(146, -36, -400, 5000, 1500, 0, 30, 46000.0 + 23.99 / 24));
  EXPECT_EQ(Warning(), nullptr);
  Evaluate(FixAt(146, -36, -400, 5000, 1500, 0, 30, 46001.0 + 0.01 / 24));
  EXPECT_NE(Warning(), nullptr);
  EXPECT_LT(item->warningPause, 0);
}

TEST_F(WarningTracks, AlwaysPauseNeverEnds) {
  CAirspaceItem* item = AddSquare(L"R1", 146, -36, kWarningPassSide);
  Evaluate(FixAt(146, -36, -400, 5000, 1500, 0));
  SetWarningPause(*airspaces, 0, kPauseAlways, nullptr, true);
  queue.RemoveAll();
  // Almost 54000 days after the pause was set, so no timed pause could still be running.
  Evaluate(FixAt(146, -36, -400, 5000, 1500, 0, 30, 99999.0));
  EXPECT_EQ(Warning(), nullptr);
  EXPECT_EQ(item->warningPause, kPausedForever);
  EXPECT_TRUE(item->warningDisabled);
  // The first argument says whether permanent pauses are lifted as well.
  db->EnableAllWarnings(false, airspaces);
  EXPECT_EQ(item->warningPause, kPausedForever) << "permanent pauses kept";
  db->EnableAllWarnings(true, airspaces);
  EXPECT_EQ(item->warningPause, 0);
}

// Seconds just before the 32-bit pause clock of 2147483646 s wrapped (in 2036).
TEST_F(WarningTracks, PauseSetBeforeTheOldClockWrapStillEnds) {
  AddSquare(L"R1", 146, -36, kWarningPassSide);
  const double wrap = 2.0 * kStoredPauseModulus / 86400.0;
  const double second = 1.0 / 86400;
  Evaluate(FixAt(146, -36, -400, 5000, 1500, 0, 30, wrap - 100 * second));
  // Set 100 s before the wrap for 50 s, the pause ends 50 s before it. The next fix is 400 s after
  // the wrap; an end time misread across the wrap would keep the airspace quiet.
  SetWarningPause(*airspaces, 0, 50, nullptr, true);
  queue.RemoveAll();
  Evaluate(FixAt(146, -36, -400, 5000, 1500, 0, 30, wrap + 400 * second));
  EXPECT_NE(Warning(), nullptr) << "a 50 s pause is over 500 s later, across the wrap";
}

// Asks CanPostAirspaceWarning directly, with a message for item 77 already queued. At equal
// priority the queued message gives way to its own item or to the nearest airspace; a higher
// priority replaces it whatever the item. The sound flag is an output too and is cleared when the
// post is refused.
TEST_F(WarningTracks, SecondAirspaceDoesNotReplaceAnEqualMessageUnlessNearest) {
  AddSquare(L"Near", 146, -36, kWarningPassSide);
  AddSquare(L"Other", 146, -36.2, kWarningPassSide);
  // A queued alarm of another item of the same priority stays.
  auto* other = new CNotifyMsg(kWarningNoticeKind, notify::kAlarm, 10000, L"other", L"", 100, 100, 77);
  queue.Post(other);
  Pass();
  bool sound = true;
  EXPECT_FALSE(CanPostAirspaceWarning(*airspaces, &queue, notify::kAlarm, 1, sound));
  EXPECT_FALSE(sound);
  EXPECT_TRUE(CanPostAirspaceWarning(*airspaces, &queue, notify::kAlarm, 77, sound)) << "its own message";
  // Set by hand in place of a finished pass, to make item 1 the nearest.
  airspaces->warning.nearestOutsideIndex = 1;
  EXPECT_TRUE(CanPostAirspaceWarning(*airspaces, &queue, notify::kAlarm, 1, sound)) << "the nearest airspace";
  EXPECT_TRUE(sound);
  queue.RemoveAll();
  queue.Post(new CNotifyMsg(kWarningNoticeKind, notify::kWarning, 10000, L"other", L"", 100, 100, 77));
  EXPECT_TRUE(CanPostAirspaceWarning(*airspaces, &queue, notify::kAlarm, 0, sound)) << "a higher priority replaces";
  EXPECT_FALSE(CanPostAirspaceWarning(*airspaces, nullptr, notify::kAlarm, 0, sound)) << "no queue";
}

TEST_F(WarningTracks, PassResumesAcrossCallsAndPublishesAtTheEnd) {
  AddSquare(L"A", 146, -36, kWarningPassSide);         // inside the area, below it
  AddSquare(L"B", 146.2, -36, kWarningPassSide);       // outside, about 13 km east
  AddSquare(L"C", 145.7, -36, kWarningPassSide);       // outside, about 18 km west
  AddSquare(L"Far", 150, -30, kWarningPassSide);
  CAirspaceEnum& e = Pass();
  // One item per call: with four squares the first three calls return 0 for unfinished and the
  // fourth returns 1. Results appear with the last call, so a reader in between does not take the
  // nearest of the items seen so far for the final one.
  context.maxItems = 1;
  const CGpsFix fix = FixAt(146, -36, 5000, 5000, 500, 0);
  SyncClockToFix(fix.time, plat::GetTickCount());
  std::vector<int> results;
  for (int i = 0; i < 4; ++i) {
    results.push_back(EvaluateWarnings(e, fix, context));
    if (i < 3) {
      EXPECT_EQ(e.warning.nearestOutsideIndex, -1) << "nothing published mid-pass";
    }
  }
  EXPECT_EQ(results, (std::vector<int>{0, 0, 0, 1}));
  ASSERT_GE(e.warning.nearestOutsideIndex, 0);
  CAirspaceItem* nearest = e.GetNearest();
  ASSERT_NE(nearest, nullptr);
  EXPECT_EQ(nearest->name, L"B");
  // The getter returns the item with a shared lock and a reference; both have to be given back.
  ReleaseLockedItem(nearest, ITF_LOCK_SHARED);
  CAirspaceItem* above = e.GetNearestAboveBelow();
  ASSERT_NE(above, nullptr);
  EXPECT_EQ(above->name, L"A");
  // The aircraft is at 500 m and the floor at 1000 m, so the distance is 500 - 1000 = -500,
  // negative for below.
  EXPECT_NEAR(e.warning.aboveBelowDistance, -500.0, 1.0);
  ReleaseLockedItem(above, ITF_LOCK_SHARED);
  EXPECT_EQ(e.warning.warnedCount, 0);
  // The far one got only the cheap estimate.
  CAirspaceItem* far = Named(L"Far");
  // An exact calculation would have filled in the nearest point; for a distant airspace it is
  // skipped and the edge distance is an estimate.
  EXPECT_EQ(far->nearestPoint.x, kNoValue);
  EXPECT_GT(far->edgeDistance, 500000.0);
}

TEST_F(WarningTracks, WarnedCountCoversEveryWarnedItem) {
  AddSquare(L"A", 146, -36, kWarningPassSide);
  AddSquare(L"B", 146, -36.0 - kWarningPassSide / kEarthRadius / mvtest::kDeg - 0.0036, kWarningPassSide);  // 400 m south of A
  AddSquare(L"C", 147, -36, kWarningPassSide);
  Evaluate(FixAt(146, -36, -300, 5000, 1500, 0));
  EXPECT_EQ(airspaces->warning.warnedCount, 1);
  // 200 m south of A and 200 m north of B, each about 360 m away at the nearest corner because the
  // fix is also 300 m to the west. A is still warned from the first fix and B joins it; C, a
  // degree to the east, is out of reach.
  Evaluate(FixAt(146, -36, -300, -200, 1500, 0));  // between A and B
  EXPECT_EQ(airspaces->warning.warnedCount, 2);
}

// An item's type and class, the one warning flag switched off for it, and whether it may still
// warn. With -1 the default settings apply, which leave some kinds off.
struct SRule {
  const char* name;
  int type, airspaceClass;
  int disabledFlag;  // -1 none
  bool warned;
};

// A class with a flag of its own decides before the type: the restricted area of class 3 still
// warns with flag 7 off, while the terminal area of class 3 goes quiet with flag 2 off. Without
// such a class the type decides, and types that have no flag fall under the one for other types.
TEST_F(WarningTracks, ClassAndTypeFlags) {
  const SRule rules[] = {
      {"restricted of class C, type flag off", kTypeRestricted, 3, 7, true},
      {"TMA of class C, class C off", kTypeTerminal, 3, 2, false},
      {"TMA without class, other types on", kTypeTerminal, 0, -1, true},
      {"TMA without class, other types off", kTypeTerminal, 0, kOtherTypesFlag, false},
      {"class E by default off", kTypeUnknown, 5, -1, false},
      {"glider sector by default off", kTypeGliderSector, 0, -1, false},
      {"RMZ flag", kTypeRmz, 0, 15, false},
      {"class G counts as other", kTypeUnknown, 7, -1, true},
  };
  CAirspaceEnum& e = Pass();
  for (const SRule& r : rules) {
    SCOPED_TRACE(r.name);
    CAirspaceWarningSettings s;
    if (r.disabledFlag >= 0) s.flags[static_cast<size_t>(r.disabledFlag)] = false;
    CAirspaceItem item;
    item.type = r.type;
    item.airspaceClass = r.airspaceClass;
    item.inactive = 0;
    EXPECT_EQ(IsWarningEnabled(e, item, false, s), r.warned);
    // An inactive airspace does not warn, whatever its flags say.
    item.inactive = 1;
    EXPECT_FALSE(IsWarningEnabled(e, item, false, s));
    // The item lives on the stack, so its initial exclusive lock is given back but no reference is
    // released.
    item.Unlock(ITF_LOCK_EXCLUSIVE);
  }
}

TEST_F(WarningTracks, AltitudeBandOfAnMslFloor) {
  SLimits floor2000{kRefMsl, 2000.0f, kRefMsl, 3000.0f};
  CAirspaceItem* item = AddSquare(L"R1", 146, -36, kWarningPassSide, floor2000);
  Evaluate(FixAt(146, -36, -400, 5000, 1500, 0));
  EXPECT_EQ(item->warningPause, 0) << "500 m below the floor";
  Evaluate(FixAt(146, -36, -400, 5000, 1950, 0));
  EXPECT_LT(item->warningPause, 0) << "50 m below the floor";
}

TEST(WarningClock, StoredPausesRoundTripNearNow) {
  const int64_t now = SecondsOfDayNumber(mvtest::kNoon);
  // A pause still running, one a day long and one that ended ten seconds ago all have to come back
  // exactly. The current time is passed in to place the stored number near now.
  for (int64_t pause : {now + 300, now + 86400, now - 10}) {
    EXPECT_EQ(PauseFromStored(PauseToStored(pause), now, 0.0), pause);
  }
  EXPECT_EQ(PauseToStored(kPausedForever), kPauseAlways);
  EXPECT_EQ(PauseFromStored(kPauseAlways, now, 0.0), kPausedForever);
  EXPECT_EQ(PauseToStored(-now), 0) << "a warning state is not kept";
  EXPECT_EQ(PauseFromStored(kPauseToday, now, 0.0), NextLocalMidnight(now, 0.0));
  // 23:30 UTC is 09:30 the next day at UTC+10: midnight comes 14.5 hours later.
  const int64_t lateUtc = SecondsOfDayNumber(46000.0 + 23.5 / 24);
  // 14.5 hours are 14 * 3600 + 1800 = 52200 s. With no offset the same moment is half an hour,
  // 1800 s, before midnight.
  EXPECT_EQ(NextLocalMidnight(lateUtc, 10.0 / 24) - lateUtc, 14 * 3600 + 1800);
  EXPECT_EQ(NextLocalMidnight(lateUtc, 0.0) - lateUtc, 1800);
}

}  // namespace
