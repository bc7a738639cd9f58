/*
 * Checks a single task point in isolation: what it takes from a waypoint, how it turns into text
 * and back, and how it is copied, compared, bound to a nearby waypoint, given a default zone and
 * stored. A point carries two positions, its own latitude and longitude and the centre of its
 * zone, and many checks turn on which of the two a call reads or moves. It also holds a counted
 * reference to its source waypoint, so the tests read GetRefCount to see that the reference is
 * taken and dropped. CTaskRunPoint objects come from Alloc or PointAt and go back through Release.
 * The default zones come from a globally set source, which the DefaultZone fixture installs before
 * each of its tests and removes afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/geo/UnitConverter.h"
#include "core/io/StateArchive.h"
#include "tests/waypoints/support/state_file.h"
#include "tests/waypoints/support/wp_fixture.h"
#include "waypoints/container/WpEnumMid.h"
#include "waypoints/taskpoint/DefaultZones.h"
#include "waypoints/taskpoint/TaskRunPoint.h"

using wptest::AddWp;
using wptest::kUnset;
using wptest::MakeWp;

namespace {

double TaskPointDeg(double d) { return d * geo::kDegToRad; }

// A point made from a waypoint, with its zone centre there.
CTaskRunPoint* PointAt(const std::wstring& name, double latDeg, double lonDeg, int32_t type = kTaskPointTurn) {
  // The reference from MakeWp is released once SetWaypoint has taken its own, so the point
  // returned is the sole owner of its waypoint and the count stands at 1.
  CWpItem* wp = MakeWp(name, latDeg, lonDeg, kStyleWaypoint, 450, L"C" + name);
  CTaskRunPoint* p = CTaskRunPoint::Alloc();
  p->SetWaypoint(wp, true);
  p->type = type;
  wp->Release();
  return p;
}

TEST(TaskPoint, ClearedPointHasNoRoleNoPositionAndNoSource) {
  CTaskRunPoint* p = PointAt(L"A", 46, 7);
  p->type = kTaskPointStart;
  p->legDistance = 1000;
  p->reserved = 3;
  p->achieved[0] = 5;
  p->achievedFlag = 1;
  CWpItem* source = p->GetSourceWaypoint();
  ASSERT_NE(source, nullptr);
  // An extra reference keeps the waypoint alive beyond Clear, so its count can still be read: 2
  // while the point holds it, 1 once Clear has let go.
  source->AddRef();
  EXPECT_EQ(source->GetRefCount(), 2);
  p->Clear();
  EXPECT_EQ(source->GetRefCount(), 1);
  source->Release();
  EXPECT_EQ(p->type, kTaskPointNotSet);
  EXPECT_EQ(p->legDistance, 0);
  EXPECT_EQ(p->reserved, 0);
  EXPECT_EQ(p->name, L"");
  EXPECT_EQ(p->latitude, kUnset);
  EXPECT_EQ(p->zone.latitude, kUnset);
  EXPECT_EQ(p->achievedFlag, 0);
  // Slot 3 is cleared to 0 and the other slots to kUnset, so a loop that treats them alike would
  // get that one wrong.
  for (int i = 0; i < CTaskRunPoint::kAchievedCount; ++i) EXPECT_EQ(p->achieved[i], i == 3 ? 0 : kUnset) << i;
  EXPECT_EQ(p->GetSourceWaypoint(), nullptr);
  EXPECT_EQ(p->GetPointType(), kPointTask);
  p->Release();
}

TEST(TaskPoint, WaypointGivesNameCodeCentreAndPositionButAnAreaKeepsItsTarget) {
  CWpItem* wp = MakeWp(L"Peak", 46.5, 7.5, kStyleMountainTop, 2970, L"PK");
  CTaskRunPoint* p = CTaskRunPoint::Alloc();
  p->SetWaypoint(wp, true);
  EXPECT_EQ(p->name, L"Peak");
  EXPECT_EQ(p->code, L"PK");
  EXPECT_EQ(p->elevation, 2970);
  EXPECT_EQ(p->latitude, wp->latitude);
  EXPECT_EQ(p->zone.longitude, wp->longitude);
  EXPECT_EQ(p->GetSourceWaypoint(), wp);

  // For an assigned area the point's own position is the target, which may differ from the zone
  // centre. Setting another waypoint here moves the centre to 47 degrees while the target stays at
  // 46.6.
  p->zone.assignedArea = true;
  p->latitude = TaskPointDeg(46.6);  // the target inside the area
  p->longitude = TaskPointDeg(7.6);
  CWpItem* other = MakeWp(L"Other", 47, 8);
  p->SetWaypoint(other, false);
  EXPECT_EQ(p->latitude, TaskPointDeg(46.6));
  EXPECT_EQ(p->zone.latitude, TaskPointDeg(47));
  EXPECT_EQ(p->GetSourceWaypoint(), other);
  // Back to the test's own reference: replacing the source released the point's hold on the first
  // waypoint.
  EXPECT_EQ(wp->GetRefCount(), 1);
  p->Release();
  EXPECT_EQ(other->GetRefCount(), 1);
  wp->Release();
  other->Release();
}

TEST(TaskPoint, DisplayNameIsTheCodeOnlyWhenAskedAndPresent) {
  wptest::CLiveSettings live;
  COzPoint p;
  p.name = L"Name";
  EXPECT_EQ(p.GetDisplayName(), L"Name");
  // With the code still empty the name is shown even though codes are asked for, so a point is
  // never displayed blank here.
  live.Settings().system.wpByCode = true;
  EXPECT_EQ(p.GetDisplayName(), L"Name");
  p.code = L"CD";
  EXPECT_EQ(p.GetDisplayName(), L"CD");
}

TEST(TaskPoint, TextsUseTheZoneCentreWhenAskedAndSetTheSpeedStyle) {
  CUnitConverter units;
  COzPoint p;
  p.name = L"Target";
  p.latitude = TaskPointDeg(46.5);
  p.longitude = TaskPointDeg(7.5);
  p.elevation = 800;
  p.zone.latitude = TaskPointDeg(46);
  p.zone.longitude = TaskPointDeg(7);
  std::wstring out;
  // Degrees are followed by minutes in thousandths: 46.5 degrees is 46 degrees 30.000 minutes,
  // written 4630000N, and the longitude has three degree digits, 00730000E. The last argument adds
  // the elevation after "::", and the one before it switches to the zone centre, as the next line
  // shows with 46 and 7.
  EXPECT_EQ(p.FormatIgcC(out, units, false, true), L"C4630000N00730000ETarget::800");
  EXPECT_EQ(p.FormatIgcC(out, units, true, false), L"C4600000N00700000ETarget");
  EXPECT_NE(p.FormatText(out, units, true).find(L"Lat=4600.000N,Lon=00700.000E"), std::wstring::npos) << out;

  COzPoint back;
  // Preset to a different style, so the 2 checked below can only have come from the text.
  back.zone.speedStyle = 3;
  ASSERT_TRUE(back.ParseText(p.FormatText(out, units, false) + L",SpeedStyle=2", units));
  EXPECT_EQ(back.name, L"Target");
  // The own position went into the text, not the zone centre. 46.5 degrees is a whole number of
  // minutes, so three decimals lose nothing and the tight tolerance holds.
  EXPECT_NEAR(back.latitude, TaskPointDeg(46.5), 1e-9);
  EXPECT_EQ(back.zone.speedStyle, 2);
  // A western longitude is read as negative, and the name begins right after the hemisphere
  // letter.
  back.ParseIgcC(L"C4600000N00700000WGate", units);
  EXPECT_EQ(back.name, L"Gate");
  EXPECT_EQ(back.longitude, -TaskPointDeg(7));
  EXPECT_EQ(back.elevation, 800);  // no "::" part: kept
}

TEST(TaskPoint, CopyTakesTheSourceAndTheZoneOnlyWhenAsked) {
  CTaskRunPoint* a = PointAt(L"A", 46, 7, kTaskPointFinish);
  a->zone.r1 = 3000;
  a->legBearing = 1.5;
  a->achieved[6] = 12;
  CTaskRunPoint* b = CTaskRunPoint::Alloc();
  // Without the zone, the role, leg values, achieved values and source still come across; the 3000
  // m radius does not.
  b->CopyFrom(*a, false);
  EXPECT_EQ(b->type, kTaskPointFinish);
  EXPECT_EQ(b->legBearing, 1.5);
  EXPECT_EQ(b->achieved[6], 12);
  EXPECT_EQ(b->GetSourceWaypoint(), a->GetSourceWaypoint());
  // Both points now share one waypoint, each with a reference of its own, so either may be
  // released first.
  EXPECT_EQ(b->GetSourceWaypoint()->GetRefCount(), 2);
  EXPECT_NE(b->zone.r1, 3000);
  b->CopyFrom(*a, true);
  EXPECT_EQ(b->zone.r1, 3000);
  EXPECT_TRUE(b->IsEqualTyped(*a, true));
  a->Release();
  b->Release();
}

TEST(TaskPoint, TypedComparisonLooksAtRoleCentreAndFinishElevation) {
  CTaskRunPoint* a = PointAt(L"A", 46, 7, kTaskPointFinish);
  CTaskRunPoint* b = CTaskRunPoint::Alloc();
  b->CopyFrom(*a, true);
  EXPECT_TRUE(a->IsEqualTyped(*b, false));

  b->type = kTaskPointTurn;
  EXPECT_FALSE(a->IsEqualTyped(*b, false));
  b->type = kTaskPointFinish;

  b->elevation += 5;  // a finish outside the speed section compares elevations
  EXPECT_FALSE(a->IsEqualTyped(*b, false));
  // With speed style 2 on both finishes the 5 m difference in elevation is ignored, unless
  // positions are compared too.
  a->zone.speedStyle = b->zone.speedStyle = 2;
  EXPECT_TRUE(a->IsEqualTyped(*b, false));
  EXPECT_FALSE(a->IsEqualTyped(*b, true));  // with positions every elevation counts

  // 1e-7 radians is about 0.6 m on the ground, so even a shift of less than a metre in the centre
  // makes the points differ.
  b->zone.latitude += 1e-7;
  EXPECT_FALSE(a->IsEqualTyped(*b, false));
  b->zone.latitude = a->zone.latitude;
  b->latitude += 1e-7;  // the own position counts only with positions
  // The elevations are made equal again so that the shifted own latitude is the sole difference
  // left.
  b->elevation = a->elevation;
  EXPECT_TRUE(a->IsEqualTyped(*b, false));
  EXPECT_FALSE(a->IsEqualTyped(*b, true));
  a->Release();
  b->Release();
}

TEST(TaskPoint, BindsTheWaypointNearestToTheZoneCentreWithin50m) {
  CWpContainerBase container;
  // One degree of latitude is taken as 111195 m, which puts this waypoint about 60 m north of the
  // zone centre and the next one about 40 m, on either side of the 50 m limit.
  AddWp(container, MakeWp(L"Far", 46.0 + 60.0 / 111195.0, 7));
  AddWp(container, MakeWp(L"Near", 46.0 + 40.0 / 111195.0, 7));
  CWpEnumMid waypoints(&container);
  CTaskRunPoint* p = CTaskRunPoint::Alloc();
  p->zone.latitude = TaskPointDeg(46);
  p->zone.longitude = TaskPointDeg(7);
  p->achievedFlag = 1;
  p->BindNearestWaypoint(&waypoints);
  ASSERT_NE(p->GetSourceWaypoint(), nullptr);
  EXPECT_EQ(p->GetSourceWaypoint()->GetName(), L"Near");
  // Binding to a waypoint also resets the achieved flag.
  EXPECT_EQ(p->achievedFlag, 0);

  // A search that finds nothing drops the earlier source instead of keeping it.
  p->zone.latitude = TaskPointDeg(45);  // nothing within 50 m
  p->BindNearestWaypoint(&waypoints);
  EXPECT_EQ(p->GetSourceWaypoint(), nullptr);
  p->zone.latitude = TaskPointDeg(46);
  p->BindNearestWaypoint(&waypoints);
  p->achievedFlag = 1;
  // A null list also drops the source, but leaves the achieved flag as it was, unlike a successful
  // binding.
  p->BindNearestWaypoint(nullptr);
  EXPECT_EQ(p->GetSourceWaypoint(), nullptr);
  EXPECT_EQ(p->achievedFlag, 1);
  p->Release();
}

// Default zones as a profile would hold them: a 3 km start line, 500 m
// cylinders and a 1 km finish cylinder.
bool TestDefaults(int32_t type, COzTrack& out) {
  out.Clear();
  out.defaultZone = false;
  out.style = type == kTaskPointStart ? 2 : 1;
  out.lineOnly = type == kTaskPointStart;
  // For the start line r1 is half the length, so 1500 stands for 3 km. Types other than start and
  // finish get the 500 m cylinder.
  out.r1 = type == kTaskPointStart ? 1500 : type == kTaskPointFinish ? 1000 : 500;
  return true;
}

class DefaultZone : public ::testing::Test {
 protected:
  // The source is global. Without the reset in TearDown, later tests would get these zones as
  // well.
  void SetUp() override { SetDefaultZoneSource(&TestDefaults); }
  void TearDown() override { SetDefaultZoneSource(nullptr); }
};

TEST_F(DefaultZone, AppliedZoneIsTheDefaultOfItsType) {
  const struct {
    int32_t type;
    int32_t r1;
    bool line;
  } cases[] = {{kTaskPointStart, 1500, true}, {kTaskPointTurn, 500, false}, {kTaskPointFinish, 1000, false}};
  for (const auto& c : cases) {
    CTaskRunPoint* p = PointAt(L"A", 46, 7, c.type);
    p->zone.assignedArea = true;
    p->zone.autoNext = false;
    EXPECT_FALSE(p->IsDefaultZone());
    p->ApplyDefaultZone();
    EXPECT_EQ(p->zone.r1, c.r1);
    EXPECT_EQ(p->zone.lineOnly, c.line);
    // TestDefaults hands out the zone with this flag off, so it is ApplyDefaultZone that turns it
    // on.
    EXPECT_TRUE(p->zone.defaultZone);
    EXPECT_TRUE(p->zone.autoNext);
    EXPECT_FALSE(p->zone.assignedArea);
    EXPECT_EQ(p->zone.latitude, TaskPointDeg(46));  // the centre stays
    EXPECT_TRUE(p->IsDefaultZone());
    // Radii may differ by up to 10 m and still count as the default: for the start 1510 passes,
    // and the further metre to 1511 does not.
    p->zone.r1 += 10;
    EXPECT_TRUE(p->IsDefaultZone());
    p->zone.r1 += 1;
    EXPECT_FALSE(p->IsDefaultZone());
    p->Release();
  }
}

TEST_F(DefaultZone, PointWithoutRoleComparesWithACleared) {
  CTaskRunPoint* p = PointAt(L"A", 46, 7, kTaskPointNotSet);
  p->zone.r1 = 5000;
  EXPECT_FALSE(p->IsDefaultZone());
  p->ApplyDefaultZone();
  EXPECT_TRUE(p->IsDefaultZone());
  EXPECT_EQ(p->zone.r1, 10);
  EXPECT_EQ(p->zone.latitude, TaskPointDeg(46));
  // With no source installed, a turn point is judged the same way as a point without a role, so
  // the cleared zone with its r1 of 10 still counts as default.
  SetDefaultZoneSource(nullptr);
  p->type = kTaskPointTurn;
  EXPECT_TRUE(p->IsDefaultZone());
  p->Release();
}

class TaskPointState : public wptest::StateFileTest {};

TEST_F(TaskPointState, RecordKeepsTheStoredValuesAndNotTheSource) {
  CTaskRunPoint* p = PointAt(L"Z\u00fcrich Nord", 47.5, 8.5, kTaskPointStart);
  p->reserved = 1.25;
  p->cumulativeDistance = 1;
  p->legDistance = 2;
  p->legBearing = 3;
  p->nominalCumulativeDistance = 4;
  p->nominalLegDistance = 5;
  p->nominalLegBearing = 6;
  // Every slot gets a value of its own, so two slots swapped in the record would show up.
  for (int i = 0; i < CTaskRunPoint::kAchievedCount; ++i) p->achieved[i] = 100 + i;
  p->achievedFlag = 7;
  p->zone.r1 = 2500;
  WriteFile([&](CStateArchive& a) { EXPECT_TRUE(p->WriteState(a)); });
  CStateArchive in(kPath);
  in.Open(CStateArchive::kRead);
  CTaskRunPoint* back = CTaskRunPoint::Alloc();
  // A leftover value in a slot the record does not keep: ReadState has to reset it to kUnset, not
  // just leave it alone.
  back->achieved[0] = 1;
  ASSERT_TRUE(back->ReadState(in));
  // The reader must consume exactly what the writer produced, or whatever follows a point in a
  // longer archive would be read from the wrong place.
  EXPECT_EQ(in.GetRemaining(), 0u);
  EXPECT_TRUE(back->IsEqualTyped(*p, true));
  EXPECT_EQ(back->name, p->name);
  EXPECT_EQ(back->code, p->code);
  EXPECT_EQ(back->reserved, 1.25);
  EXPECT_EQ(back->nominalLegBearing, 6);
  EXPECT_EQ(back->achievedFlag, 7);
  for (int i = 0; i < CTaskRunPoint::kAchievedCount; ++i)
    EXPECT_EQ(back->achieved[i], i == 0 || i == 2 ? kUnset : 100 + i) << i;  // values 1 and 3 are not kept
  EXPECT_EQ(back->zone.r1, 2500);
  // Name and code survive, but the link to the waypoint does not; it has to be bound again after
  // reading.
  EXPECT_EQ(back->GetSourceWaypoint(), nullptr);
  p->Release();
  back->Release();
}

}  // namespace
