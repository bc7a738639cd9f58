// Traffic targets: id texts, the track history, positions from relative and
// absolute reports, climb rates and alias names.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>

#include "flight/traffic/RadarAliasItem.h"
#include "flight/traffic/Rp.h"
#include "flight/traffic/RpIds.h"
#include "polar/PolarFigures.h"
#include "tests/flight/support/fix_builder.h"

namespace {
// Times are in days, so this is one second.
constexpr double kSec = 1.0 / 86400.0;

TEST(TrafficIds, PrefixesAreCaseSensitiveAndOnlyAtTheStart) {
  struct Case {
    const wchar_t* text;
    wchar_t letter;
    const wchar_t* id;
  };
  // The letter '?' passed as the default shows that no prefix was recognised; the text then stays
  // whole. "FL" is shorter than a prefix and must be handled without reading past its end.
  const Case cases[] = {
      {L"FLRDDA857", L'G', L"DDA857"}, {L"ICA3C4A2B", L'I', L"3C4A2B"}, {L"OGN123", L'O', L"123"},
      {L"flrDDA857", L'?', L"flrDDA857"},  // another case is no prefix
      {L"XYZ123", L'?', L"XYZ123"},        {L"FL", L'?', L"FL"},
  };
  for (const Case& c : cases) {
    const rp::SIdText split = rp::SplitIdText(c.text, L'?');
    EXPECT_EQ(split.letter, c.letter) << c.text;
    EXPECT_EQ(split.id, c.id) << c.text;
  }
  EXPECT_EQ(rp::JoinIdText(L'I', L"AB"), L"ICAAB");
  // A letter without a prefix is written as "FLR", so splitting the text again gives a device id
  // and not '?'.
  EXPECT_EQ(rp::JoinIdText(L'?', L"AB"), L"FLRAB");  // no prefix of its own
}

TEST(TrafficIds, AliasesStoreIcaoIdsAsDeviceIdsAndSortByLetterThenId) {
  CRadarAliasItem alias;
  // The prefix wins over the default letter, but an ICAO id is then filed under 'G', so one
  // aircraft has one alias whichever way it is reported.
  alias.SetIdText(L"ICA3c4a2b", L'G');
  EXPECT_EQ(alias.idType, L'G');
  // The searched letter 'I' is folded to 'G' as well; otherwise an ICAO target would never find
  // its alias.
  EXPECT_EQ(CompareAliasItems(alias, L"3C4A2B", L'I'), 0);
  // The letter decides first: 'G' comes before 'O' although the id 3C4A2B is greater than 000000.
  // Only with equal letters, as in the next check, does the id count.
  EXPECT_LT(CompareAliasItems(alias, L"000000", L'O'), 0);
  EXPECT_GT(CompareAliasItems(alias, L"000000", L'G'), 0);
}

TEST(TrafficIds, AgeLimitsByAircraftType) {
  EXPECT_DOUBLE_EQ(rp::GetRpAgeLimit(1), 10 * kSec);
  // 100 and 119 are the two ends of a range with the longer limit; 120 below is already outside
  // it.
  for (int type : {7, 11, 12, 100, 119}) EXPECT_DOUBLE_EQ(rp::GetRpAgeLimit(type), 30 * kSec) << type;
  EXPECT_DOUBLE_EQ(rp::GetRpAgeLimit(120), 10 * kSec);
  // A whole day, since the limit is in days.
  EXPECT_DOUBLE_EQ(rp::GetRpAgeLimit(15), 1.0);
}

TEST(TrafficTrack, AFullTrackIsHalvedEvenlyBeforeTheNextPoint) {
  CRpTrack track;
  // Fills the track to its 60 points. They span less than the 300 s track time, so none is dropped
  // for its age.
  for (int i = 0; i < 60; ++i) track.AddPoint({i * kSec, 0, 0, double(i)}, 300);
  track.AddPoint({60 * kSec, 0, 0, 60.0}, 300);
  SRpTrackPoint points[60];
  const int n = track.CopyNewestFirst(points, 60);
  // The 60 points shrink to the 30 with even seconds, 0 to 58, and the new one at 60 s makes 31.
  // Thinning evenly keeps the oldest point and so the full length of the track.
  ASSERT_EQ(n, 31);
  EXPECT_EQ(points[0].altitude, 60.0);
  // The newest first: index 1 holds 58 and index 30 holds 0.
  for (int i = 1; i < n; ++i) EXPECT_EQ(points[i].altitude, 58.0 - 2 * (i - 1)) << i;
}

TEST(TrafficTrack, PointsOlderThanTheTrackTimeAreDropped) {
  CRpTrack track;
  for (int s : {0, 100, 200, 301}) track.AddPoint({s * kSec, 0, 0, double(s)}, 300);
  // 301 - 300 = 1: the point at 0 s is at or before the cutoff.
  EXPECT_EQ(track.GetCount(), 3);
  // The cutoff moves to 500 - 300 = 200 s, so the points at 100 and 200 go, and those at 301 and
  // 500 stay.
  track.AddPoint({500 * kSec, 0, 0, 500}, 300);
  EXPECT_EQ(track.GetCount(), 2);  // 200 is at the cutoff
}

TEST(TrafficTrack, NearestInTimePrefersTheEarlierPointOnATie) {
  CRpTrack track;
  SRpTrackPoint p;
  // On an empty track the search fails and also resets the output, so a caller cannot mistake an
  // old value for a result.
  EXPECT_FALSE(track.FindNearestInTime(0, p));
  EXPECT_EQ(p.altitude, rp::kUnset);
  track.AddPoint({10 * kSec, 0, 0, 1}, 300);
  track.AddPoint({20 * kSec, 0, 0, 2}, 300);
  // 15 s is 5 s from both points, and the earlier one wins; 19 s is nearer to the later one.
  ASSERT_TRUE(track.FindNearestInTime(15 * kSec, p));
  EXPECT_EQ(p.altitude, 1);
  ASSERT_TRUE(track.FindNearestInTime(19 * kSec, p));
  EXPECT_EQ(p.altitude, 2);
}

// The two altitudes differ by 40 m, so a test can tell which one a result was built on.
CGpsFix OwnFix(double seconds) {
  CGpsFix fix = mvtest::GoodFix(seconds, 0.83, 0.21);
  fix.navigationAltitude = 1000;
  fix.gpsAltitude = 1040;
  return fix;
}

TEST(TrafficTarget, RelativeReportsBecomePositionsAroundTheOwnAircraft) {
  CRp target;
  target.source = L'F';
  target.relativeNorth = 1000;
  target.relativeEast = -500;
  target.relativeVertical = 120;
  // Marks a relative report not yet turned into a position; UpdatePosition clears it.
  target.updatePending = true;
  const CGpsFix fix = OwnFix(0);
  target.UpdatePosition(fix, 300, CPolarFigures());
  EXPECT_FALSE(target.updatePending);
  EXPECT_EQ(target.positionUpdated[0], 1);
  // About 1118 m; the 3 m allow for the conversion to latitude and longitude and back.
  EXPECT_NEAR(target.distance, std::hypot(1000.0, 500.0), 3.0);
  // North-west: between 270 and 360 degrees.
  EXPECT_NEAR(target.bearing, std::atan2(-500.0, 1000.0) + 2 * M_PI, 0.01);
  // The relative height is added to each own altitude separately: 1000 + 120 here and 1040 + 120
  // for the GPS altitude.
  EXPECT_DOUBLE_EQ(target.elevation, 1120);
  EXPECT_DOUBLE_EQ(target.gpsAltitude, 1160);
  EXPECT_DOUBLE_EQ(target.lastUpdateTime, fix.time);
  EXPECT_EQ(target.trackHistory.GetCount(), 1);
}

TEST(TrafficTarget, AbsoluteReportsGiveRoundedRelativeValues) {
  CRp target;
  target.source = L'O';
  const CGpsFix fix = OwnFix(0);
  // The factor is the angle in radians of one metre along a meridian, so the target is 300.4 m
  // north, which rounds to 300.
  target.latitude = fix.latitude + 300.4 * 1.5696677356929333e-7;
  target.longitude = fix.longitude;
  target.elevation = 950.5;  // 49.5 below: rounds away from zero
  target.lastUpdateTime = fix.time;
  target.UpdatePosition(fix, 300, CPolarFigures());
  EXPECT_EQ(target.relativeNorth, 300);
  EXPECT_EQ(target.relativeEast, 0);
  EXPECT_EQ(target.relativeVertical, -50);
}

TEST(TrafficTarget, ATargetWithoutDirectionKeepsItsDistanceAndNoBearing) {
  CRp target;
  target.source = L'F';
  // East stays unset, so there is no direction to place the target in; the single value is taken
  // as its distance.
  target.relativeNorth = 2941;
  target.UpdatePosition(OwnFix(0), 300, CPolarFigures());
  EXPECT_FALSE(target.HasBearing());
  EXPECT_EQ(target.distance, 2941);
  EXPECT_EQ(target.bearing, rp::kUnset);
}

TEST(TrafficTarget, ClimbRateNeedsAtLeastOneSecondOfTrack) {
  CRp target;
  target.source = L'F';
  target.relativeNorth = 0;
  target.relativeEast = 0;
  // No track yet, so there is no rate rather than a rate of zero.
  EXPECT_EQ(target.GetClimbRate(15), rp::kUnset);
  // Leaves points at 0, 5, 10, 15 and 20 s. Fifteen seconds before the newest is the point at 5 s:
  // (40 - 10) m / 15 s = 2 m/s.
  for (int s = 0; s <= 20; s += 5) {
    target.relativeVertical = 2 * s;  // 2 m/s
    target.UpdatePosition(OwnFix(s), 300, CPolarFigures());
  }
  EXPECT_NEAR(target.GetClimbRate(15), 2.0, 1e-6);
  CRp fresh;
  fresh.source = L'F';
  // The offsets are unset by default and must be given as 0 for the target to get a position.
  fresh.relativeNorth = fresh.relativeEast = fresh.relativeVertical = 0;
  fresh.UpdatePosition(OwnFix(0), 300, CPolarFigures());
  EXPECT_EQ(fresh.GetClimbRate(15), rp::kUnset);  // the nearest point is the newest
}

TEST(TrafficTarget, AliasNamesByPrecedence) {
  struct Case {
    wchar_t idClass;
    const wchar_t* compId;
    const wchar_t* name;
    const wchar_t* id;
    const wchar_t* shown;
  };
  // The competition id comes first, then the name, then the id, and "?" if all are empty. The
  // class 'Y' hides even a known alias.
  const Case cases[] = {
      {L'N', L"MF", L"Markus", L"DDA857", L"MF"},     {L'N', L"", L"Markus", L"DDA857", L"Markus"},
      {L'N', L"", L"", L"DDA857", L"DDA857"},         {L'N', L"", L"", L"", L"?"},
      {L'Y', L"MF", L"Markus", L"DDA857", L"<stlth>"},
  };
  for (const Case& c : cases) {
    CRp target;
    target.idClass = c.idClass;
    target.SetCode(c.id);
    CRadarAliasItem alias;
    alias.source = L'F';
    alias.texts[CRadarAliasItem::kCompId] = c.compId;
    alias.texts[CRadarAliasItem::kName] = c.name;
    target.SetFromAlias(&alias);
    EXPECT_EQ(target.GetName(), c.shown) << c.compId << "/" << c.name;
    EXPECT_EQ(target.aliasState, L'F');
    // Without an alias the name becomes empty; it does not fall back to the id.
    target.SetFromAlias(nullptr);
    EXPECT_EQ(target.GetName(), L"");
  }
}
}  // namespace

#include "flight/traffic/RadarContainer.h"
#include "flight/traffic/RadarEnum.h"
#include "input/instrument/TrafficSink.h"

namespace {
TEST(TrafficSnapshot, FindsByIdTextAndDrawsTheSelectedTargetLast) {
  CRadarContainer traffic;
  for (auto [id, north] : {std::pair{"AA0001", 300.0}, std::pair{"AA0002", 900.0}, std::pair{"AA0003", 600.0}})
    traffic.UpdateTarget({L'G', L'N', id, 0, north, 0, 0, 0, -16384, -16384, -16384, 1, false});
  // Computes the positions and distances that the sorting and the rectangle search below rely on.
  traffic.UpdateTargets(OwnFix(0));
  CRadarEnum snapshot(&traffic);
  struct Find {
    const wchar_t* text;
    bool found;
  };
  // "FLR" and a bare id in any case mean a device id; "ICA" asks for another id type, so the same
  // digits do not match.
  for (const Find& f : {Find{L"FLRAA0002", true}, Find{L"aa0002", true}, Find{L"ICAAA0002", false}}) {
    CRp* target = snapshot.FindById(f.text);
    EXPECT_EQ(target != nullptr, f.found) << f.text;
    if (target) target->Release();
  }
  CRp* pinned = snapshot.FindById(L"AA0002");
  ASSERT_NE(pinned, nullptr);
  // Spells the order by the last digit of each id. GetAt takes a reference even without a lock, so
  // each item is released.
  auto order = [&] {
    std::wstring ids;
    for (int32_t i = 0; i < snapshot.GetCount(); ++i) {
      CItfBase* item = snapshot.GetAt(i, ITF_LOCK_NONE, 0);
      ids += std::wstring(static_cast<CRp*>(item)->GetCode().substr(5)) + L" ";
      item->Release();
    }
    return ids;
  };
  // The distances are about 300, 900 and 600 m. The selected target ranks as the nearest whichever
  // way the list is sorted: last here, first in the ascending sort below.
  snapshot.Sort(CRadarEnum::kByDistance, false, pinned);
  EXPECT_EQ(order(), L"3 1 2 ");  // farthest first, the selected one last, drawn on top
  snapshot.Sort(CRadarEnum::kByDistance, true, pinned);
  EXPECT_EQ(order(), L"2 1 3 ");
  snapshot.Sort(CRadarEnum::kByDistance, true, nullptr);
  EXPECT_EQ(order(), L"1 3 2 ");
  // FindById gave a reference that had to last through the sorts using the target.
  pinned->Release();
  // The corners are given as longitude, latitude, in radians. The targets lie at longitude 0.21,
  // just north of latitude 0.83: inside this rectangle, west of the next.
  EXPECT_TRUE(snapshot.AnyInside(0.2, 0.83, 0.3, 0.84));
  EXPECT_FALSE(snapshot.AnyInside(0.3, 0.83, 0.4, 0.84));
}

// The map sorts and searches its snapshot while the "Target" thread moves the
// same targets: each key and position is read under the target's lock
// (ThreadSanitizer reports it otherwise).
TEST(TrafficSnapshot, SortingBesideTheTargetThreadMovingTheTargetsKeepsAWholeOrder) {
  CRadarContainer traffic;
  const char* ids[] = {"AA0001", "AA0002", "AA0003", "AA0004"};
  auto report = [&](int step) {
    // Neighbours are 200 m apart and the step shifts a distance by at most 6 m, so the true order
    // never changes while the targets move.
    for (int i = 0; i < 4; ++i)
      traffic.UpdateTarget({L'G', L'N', ids[i], 0, 200.0 * (i + 1) + step % 7, 0, 0, 0, -16384, -16384, -16384, 1, false});
  };
  // The targets must exist with positions before the snapshot is taken and the thread starts.
  report(0);
  traffic.UpdateTargets(OwnFix(0));
  CRadarEnum snapshot(&traffic);
  std::atomic<bool> done{false};
  std::thread target([&] {
    for (int step = 1; !done; ++step) {
      report(step);
      traffic.UpdateTargets(OwnFix(step * 0.1));
    }
  });
  // Alternating the direction makes each pass reorder the list instead of finding it sorted.
  for (int i = 0; i < 200; ++i) {
    snapshot.Sort(CRadarEnum::kByDistance, i % 2 == 0, nullptr);
    (void)snapshot.AnyInside(-4, -2, 4, 2);
  }
  // The thread uses locals of this test by reference, so it is stopped and joined before they go
  // out of scope.
  done = true;
  target.join();
  // Sorted once more with nothing moving, so the result is fixed; each target must appear exactly
  // once, none lost or doubled by the sorts before.
  snapshot.Sort(CRadarEnum::kByDistance, true, nullptr);
  std::wstring order;
  for (int32_t i = 0; i < snapshot.GetCount(); ++i) {
    CItfBase* item = snapshot.GetAt(i, ITF_LOCK_NONE, 0);
    order += std::wstring(static_cast<CRp*>(item)->GetCode().substr(5)) + L" ";
    item->Release();
  }
  EXPECT_EQ(order, L"1 2 3 4 ");
}
}  // namespace
