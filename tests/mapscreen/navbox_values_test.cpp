// The texts of the navbox values from a fix, a target and the flight
// computer, in metric and imperial units. The flight values are worked out by
// hand on the program's sphere (6371 km, 111195 m a degree): a target 0.2
// degrees north and 0.15 degrees east of the aircraft at 46.5 N lies 22239 m
// north and 11460 m east (cos 46.6 = 0.6871), so 25017 m away on a bearing of
// 27.26 degrees; the polar (sink 0.5 m/s at 100 km/h, MacCready 0) glides
// 1:55.6 at 27.78 m/s, so the glide needs 450.3 m.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "config/items/NavBoxTable.h"
#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "core/text/DateFormatRow.h"
#include "input/fix/GpsFix.h"
#include "config/items/FastValue.h"
#include "mapscreen/navbox/MapNavBox.h"
#include "mapscreen/navbox/NavBoxValues.h"
#include "tests/mapscreen/support/fake_navbox_source.h"
#include "waypoints/target/TargetData.h"

using mvtest::FakeNavBoxSource;

namespace {

constexpr double kDeg = M_PI / 180.0;
constexpr double kNavboxValuesNone = -16384.0;
constexpr double kDay = 46000.0;  // a date; fix times are days
constexpr double kNavboxValuesNoon = kDay + 0.5;

double Minutes(double m) { return m / 1440.0; }

class NavBoxValuesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDateFormatLcid(0x0407);  // 24-hour times
    SetUtcOffsetSetting(0);
    units.UpdateUtcOffset();
    CGliderPolar& polar = source.polar;
    polar.a = 1.5;
    polar.b = -2.5;
    polar.c = 1.5;
    polar.mc = 0;
    polar.eteUseAlt = false;
    polar.eteCalc = 0;
    polar.Recalc(false);

    fix.quality = 6;
    fix.satellites = 8;
    fix.time = kNavboxValuesNoon;
    fix.latitude = 46.5 * kDeg;
    fix.longitude = 10.0 * kDeg;
    fix.navigationAltitude = 1500;
    fix.reserveEnergyAltitude = 1500;
    fix.gpsAltitude = 1520;
    fix.terrainElevation = 350;
    fix.groundSpeed = 30;
    fix.airspeed = 28;
    fix.track = 350.4 * kDeg;
    fix.heading = 30.0 * kDeg;
    fix.vario = -0.8;
    fix.flags = ::fix::kFlying;
    fix.windDirection = 270.3 * kDeg;
    fix.windSpeed = 5;

    target.name = L"Hill";
    target.code = L"HIL";
    target.latitude = 46.7 * kDeg;
    target.longitude = 10.15 * kDeg;
    target.elevation = 600;
    // The target in still air, so that the glide is the polar's alone.
    CGpsFix stillAir = fix;
    stillAir.windDirection = stillAir.windSpeed = kNavboxValuesNone;
    target.Update(stillAir, false, false, true, polar);
    target.CalcFinalGlide(stillAir, polar);
  }

  // The box's lines after one update in the given units.
  CMapNavBox& Run(int32_t id, int32_t numLines = 3, int32_t width = 1) {
    box = std::make_unique<CMapNavBox>(1, L"Box", id, nullptr, 0, true);
    box->numLines = numLines;
    box->width = width;
    box->UpdateFrom(Context(&target));
    return *box;
  }
  void TearDown() override {
    SetDateFormatLcid(0);
    SetUtcOffsetSetting(-100);
  }
  NavBoxContext Context(const CTargetDataBase* to) { return {fix, liveVario, to, units, source, settings}; }

  CSettings settings{false};
  CUnitConverter units;
  FakeNavBoxSource source;
  CGpsFix fix;
  CTargetDataBase target;
  double liveVario = 2.34;
  std::unique_ptr<CMapNavBox> box;
};

struct Row {
  int32_t id;
  const wchar_t* metric1;
  const wchar_t* metric2;
  const wchar_t* imperial1;
  const wchar_t* imperial2;
};

void ExpectRows(std::initializer_list<Row> rows, CUnitConverter& units,
                const std::function<CMapNavBox&(int32_t)>& run) {
  for (bool imperial : {false, true}) {
    if (imperial) units.SetImperialUnits();
    else units.SetMetricUnits();
    for (const Row& r : rows) {
      const CMapNavBox& b = run(r.id);
      EXPECT_EQ(b.line1Text, imperial ? r.imperial1 : r.metric1) << "id " << r.id << (imperial ? " imperial" : "");
      EXPECT_EQ(b.line2Text, imperial ? r.imperial2 : r.metric2) << "id " << r.id << (imperial ? " imperial" : "");
    }
  }
}

TEST_F(NavBoxValuesTest, TheTargetRowsGiveTheHandComputedGlide) {
  ASSERT_NEAR(target.distance, 25017, 5);
  ExpectRows(
             {
                 {34, L"25.0", L"km", L"15.5", L"mi"},      // 25017 m
                 {35, L"450", L"m", L"1475", L"ft"},        // 900 m - 450.3 m
                 {59, L"450", L"m", L"1477", L"ft"},        // 25017 x 0.5 / 27.78
                 {36, L"27\u00b0", L"true", L"27\u00b0", L"true"},
                 {37, L"36\u00b0\u00bb", L"true", L"36\u00b0\u00bb", L"true"},  // 27.26 - 350.4, to the right
                 {40, L"28", L"-", L"28", L"-"},            // 25017 / 900
                 {39, L"15'01\"", L"", L"15'01\"", L""},    // 25017 / 27.78 = 900.6 s
                 {38, L"12:15", L"01", L"12:15", L"01"},
                 {61, L"13.5", L"nm", L"25.0", L"km"},      // 25017 m in the other unit
                 {53, L"Hill", L"HIL", L"Hill", L"HIL"},
                 // 900 m over 25027 m is glided at 49.07 m/s, sinking 1.765 m/s.
                 {55, L"+1.8", L"m/s", L"+3.4", L"kts"},
             },
             units, [this](int32_t id) -> CMapNavBox& { return Run(id); });
  settings.system.wpByCode = true;
  EXPECT_EQ(Run(53).line1Text, L"HIL");
  EXPECT_EQ(box->line2Text, L"Hill");
}

TEST_F(NavBoxValuesTest, TheFixRowsInBothUnitSystems) {
  source.averageVario = 1.5;
  source.glideRatio = 35.4;
  source.thermalGlideRatio = 12.34;
  source.thermalCount = 1;
  source.thermals[0] = {46.45 * kDeg, 10.0 * kDeg, 900, 1400, 2.1};
  source.soaringStart = kNavboxValuesNoon - Minutes(60);
  source.soaringStartAltitude = 1000;
  source.traceAltitude = 900;
  source.acceleration = 1.234;
  ExpectRows(
             {
                 {20, L"+2.3", L"m/s", L"+4.5", L"kts"},
                 {21, L"+1.5", L"m/s", L"+2.9", L"kts"},
                 {22, L"+2.1", L"m/s", L"+4.1", L"kts"},
                 {23, L"1500", L"m", L"4921", L"ft"},
                 {24, L"350", L"m", L"1148", L"ft"},
                 {25, L"1150", L"m", L"3773", L"ft"},
                 {26, L"49", L"fl", L"49", L"fl"},
                 {27, L"108", L"km/h", L"67", L"mph"},
                 {28, L"101", L"km/h", L"63", L"mph"},
                 {29, L"350\u00b0", L"true", L"350\u00b0", L"true"},
                 {30, L"35", L"-", L"35", L"-"},
                 {80, L"12.3", L"-", L"12.3", L"-"},
                 {31, L"12:00", L"00", L"12:00", L"00"},
                 // From 270 at 5 m/s: 18 km/h, 9.7 kts.
                 {41, L"270\u00b0/18", L"km/h", L"270\u00b0/10", L"kts"},
                 // 2 m/s faster over ground; the wind 80.1 degrees off the track gives 0.86 m/s head wind.
                 {58, L"7/-3", L"km/h", L"4/-2", L"kts"},
                 {51, L"100", L"km/h", L"62", L"mph"},
                 // 28 m/s true is 26.02 m/s indicated at 1500 m; there the polar sinks 0.474 m/s.
                 {101, L"94", L"km/h", L"58", L"mph"},
                 {57, L"-0.3", L"m/s", L"-0.6", L"kts"},
                 {78, L"1500", L"m", L"1500", L"m"},
                 {79, L"4921", L"ft", L"4921", L"ft"},
                 {87, L"1520", L"m", L"4987", L"ft"},
                 {104, L"N", L"true", L"N", L"true"},
                 {105, L"NE", L"true", L"NE", L"true"},
                 // 1.5 m/s x 13.89 + 30 m/s x cos 36.9: 44.8 m/s.
                 {81, L"161", L"km/h", L"100", L"mph"},
                 {96, L"+600", L"m", L"+1969", L"ft"},
                 {111, L"500", L"m", L"1640", L"ft"},
                 {103, L"500", L"m", L"1640", L"ft"},
                 {106, L"1.23", L"", L"1.23", L""},
                 {114, L"S:OFF", L"", L"S:OFF", L""},
             },
             units, [this](int32_t id) -> CMapNavBox& { return Run(id); });
}

TEST_F(NavBoxValuesTest, PlacesAroundTheAircraft) {
  // Take-off and the last thermal 0.05 degrees south: 5558 m.
  source.takeOffLatitude = 46.45 * kDeg;
  source.takeOffLongitude = 10.0 * kDeg;
  source.thermalCount = 1;
  source.thermals[0] = {46.45 * kDeg, 10.0 * kDeg, 900, 1400, 2.1};
  source.landableName = L"Field";
  source.landableDistance = 4321;
  ExpectRows(
             {
                 {85, L"5.56", L"km", L"3.45", L"mi"},
                 {92, L"5.56", L"km", L"3.45", L"mi"},
                 // South is 170.4 degrees left of the track.
                 {91, L"\u00ab170\u00b0", L"5.56", L"\u00ab170\u00b0", L"3.45"},
                 {74, L"Field", L"4.3km", L"Field", L"2.7mi"},
             },
             units, [this](int32_t id) -> CMapNavBox& { return Run(id); });
}

TEST_F(NavBoxValuesTest, TaskRowsAfterTheStart) {
  source.task.started = true;
  source.task.pointCount = 3;
  source.task.currentPoint = 2;
  source.task.remainingDistance = 41000;
  source.task.arrivalHeight = 250;
  source.task.requiredAltitude = 1250;
  source.task.requiredGlideRatio = 33.3;
  source.task.timeToGo = Minutes(65.5);
  source.remainingMinTime = Minutes(30);
  source.timeDelta = Minutes(-5);
  source.taskSpeed = 25;
  source.recentTaskSpeed = 22;
  source.requiredSpeed = 20;
  ExpectRows(
             {
                 {42, L"41.0", L"km", L"25.5", L"mi"},
                 {43, L"250", L"m", L"820", L"ft"},
                 {95, L"1250", L"m", L"4101", L"ft"},
                 {48, L"33", L"-", L"33", L"-"},
                 {44, L" 1:05", L"30", L" 1:05", L"30"},
                 {45, L"13:05", L"30", L"13:05", L"30"},
                 {47, L"30'00\"", L"", L"30'00\"", L""},
                 {46, L"-5'00\"", L"", L"-5'00\"", L""},
                 {49, L"90", L"km/h", L"56", L"mph"},
                 {50, L"79", L"km/h", L"49", L"mph"},
                 {56, L"72", L"km/h", L"45", L"mph"},
                 {84, L"--:--", L"--", L"--:--", L"--"},
             },
             units, [this](int32_t id) -> CMapNavBox& { return Run(id); });
  EXPECT_EQ(Run(46).name, L"tDelta");
  EXPECT_EQ(Run(49).name, L"Tsk.Sp");
  EXPECT_EQ(Run(50).name, L"60'.Sp");
  // A delta of an hour or more, or a remaining time that long, keeps the hour form.
  source.remainingMinTime = Minutes(70);
  EXPECT_EQ(Run(46).line1Text, L"-0:05");
  EXPECT_EQ(box->line2Text, L"00");
}

TEST_F(NavBoxValuesTest, BeforeAGatedStartTheRowsCountDownToTheGate) {
  units.SetMetricUnits();
  source.task.pointCount = 3;
  source.task.firstGate = 0.5;
  // The start 10 km north of the aircraft (89.96 km a degree of... latitude: 0.08995 degrees).
  source.task.startLatitude = fix.latitude + 10000.0 / 111163.0 * kDeg;
  source.task.startLongitude = fix.longitude;
  source.task.nextGate = kNavboxValuesNoon + Minutes(10);
  const struct {
    double minutesToGate;
    const wchar_t* speed;
  } gates[] = {{10, L"60"}, {1, L">400"}};
  for (const auto& g : gates) {
    source.task.nextGate = kNavboxValuesNoon + Minutes(g.minutesToGate);
    EXPECT_EQ(Run(49).line1Text, g.speed) << g.minutesToGate << " min to the gate";
    EXPECT_EQ(box->name, L"VtoGate");
  }
  source.task.nextGate = kNavboxValuesNoon + Minutes(10);
  CMapNavBox& toGo = Run(46);
  EXPECT_EQ(toGo.name, L"Time2Go");
  EXPECT_EQ(toGo.line1Text, L"10'00\"");
  EXPECT_EQ(toGo.line2Text, L"12:10");
  EXPECT_EQ(Run(84).line1Text, L"-10'00\"") << "the gate still ahead";
  EXPECT_EQ(Run(86).line1Text, L"10'00\"");
  // No next gate, but a window that opened at 11:50.
  source.task.nextGate = kNavboxValuesNone;
  source.task.windowOpens = kNavboxValuesNoon - Minutes(10);
  for (int32_t id : {46, 84}) {
    EXPECT_EQ(Run(id).line1Text, L"open") << id;
    EXPECT_EQ(box->line2Text, L"11:50") << id;
  }
  EXPECT_EQ(Run(49).line1Text, L"---");
}

TEST_F(NavBoxValuesTest, FlightRecordDevicesAndButtons) {
  units.SetMetricUnits();
  source.optimized = 123456;
  source.closed = 98765;
  source.engineTime = Minutes(12) + 5 / 86400.0;
  source.takeOffTime = kNavboxValuesNoon - (2 * 60 + 3) / 1440.0 - 4 / 86400.0;
  source.loggerState = 2;
  source.soaringStart = kNavboxValuesNoon - Minutes(60);
  source.inputMode = 1;
  source.polar.mc = 1.5;
  source.powerLevel = L"45%";
  source.powerSource = L"Bat";
  const struct {
    int32_t id;
    const wchar_t* line1;
    const wchar_t* line2;
  } rows[] = {
      {32, L"123", L"km"},     {82, L"98.8", L"km"}, {83, L"12'05\"", L""}, {88, L" 2:03", L"04"},
      {65, L"", L"1.5m/s"},    {73, L"45%", L"Bat"}, {100, L"", L""},       {102, L"", L""},
      {110, L"", L""},         {115, L"---", L""},   {116, L"---", L""},    {60, L"----", L"-"},
      {64, L"---", L"mag"},    {62, L"---", L"mag"}, {63, L"---", L"mag"},  {75, L"", L"---"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(Run(r.id).line1Text, r.line1) << r.id;
    EXPECT_EQ(box->line2Text, r.line2) << r.id;
  }
  CMapNavBox& gps = Run(52);
  EXPECT_EQ(gps.name, L"GPS FS");
  EXPECT_EQ(gps.line2Text, L"primary");
  source.loggerState = 0;
  source.soaringStart = kNavboxValuesNone;
  source.inputMode = 3;
  source.replayProgress = 42;
  EXPECT_EQ(Run(52).name, L"GPS --");
  EXPECT_EQ(box->line2Text, L"42%");
  // A button keeps its label and shows the value below it.
  box = std::make_unique<CMapNavBox>(512, L"Mc+", 65, nullptr, 0, true);
  box->line1Text = L"Mc+";
  box->UpdateFrom(Context(&target));
  EXPECT_EQ(box->line1Text, L"Mc+");
  SetSpeakerVolumeSetting(60);
  EXPECT_EQ(Run(67).line2Text, L"60%");
}

TEST_F(NavBoxValuesTest, AirspaceAndTheOwnAltitudeLimit) {
  units.SetMetricUnits();
  EXPECT_EQ(Run(54).name, L"Near AS.H");
  EXPECT_EQ(box->line1Text, L"N/A");
  EXPECT_EQ(box->line2Text, L"-");
  source.hasAirspace = true;
  source.airspace.name = L"CTR X";
  source.airspace.distance = 3200;
  source.airspace.bearing = 90.5 * kDeg;
  source.airspace.vertical = 150;
  CMapNavBox& h = Run(54);
  EXPECT_EQ(h.name, L"CTR X");
  EXPECT_EQ(h.line1Text, L"3.20/90\u00b0");
  EXPECT_EQ(h.line2Text, L"km");
  EXPECT_EQ(Run(76).line1Text, L"+150");
  source.airspace.insideHorizontally = source.airspace.insideVertically = true;
  source.airspace.notam = true;
  EXPECT_EQ(Run(54).name, L"NOTAM");
  EXPECT_EQ(box->line1Text, L"Inside");
  EXPECT_EQ(box->line2Text, L"");
  EXPECT_EQ(Run(76).line1Text, L"Inside");

  // The own limit at 1700 m is nearer than an airspace 300 m below.
  settings.warnings.altitudeShowWarnings = true;
  settings.warnings.altWarnMeAlt = 1700;
  source.hasVerticalAirspace = true;
  source.verticalAirspace.vertical = -300;
  EXPECT_EQ(Run(77).line1Text, L"-200");
  source.verticalAirspace.vertical = -150;
  EXPECT_EQ(Run(77).line1Text, L"-150");
  source.verticalAirspace.insideVertically = true;
  EXPECT_EQ(Run(77).line1Text, L"Inside") << "being inside is never replaced";

  // The acrobatic box replaces the airspace.
  settings.acro.enabled = true;
  settings.acro.boxDist = 100;
  source.acroHeight = 80;
  source.acroState = 0;
  EXPECT_EQ(Run(54).name, L"H_Acro");
  EXPECT_EQ(box->line1Text, L"-80") << "outside the box";
  source.acroHeight = 1001;
  EXPECT_EQ(Run(54).line1Text, L"---") << "further than ten box distances";
}

TEST_F(NavBoxValuesTest, TrafficStatus) {
  units.SetMetricUnits();
  EXPECT_EQ(Run(112).name, L"Radar -");
  EXPECT_EQ(box->line1Text, L"---");
  source.traffic = {true, false, false, false, 3, 1};
  CMapPage* page = nullptr;
  settings.GetCurrentPage(page);
  ASSERT_NE(page, nullptr);
  page->screenDist = 5000;
  page->radarZoom = 4950;
  EXPECT_EQ(Run(112).name, L"Radar +");
  EXPECT_EQ(box->line1Text, L"3/1");
  EXPECT_EQ(box->line2Text, L"FLR");
  page->screenDist = 5051;
  source.traffic.transceiver = true;
  EXPECT_EQ(Run(112).name, L"Radar o");
  EXPECT_EQ(box->line2Text, L"FLR/TRX");
}

// Nothing known: an empty fix, an empty target and a flight computer without
// values give every row's "no value" text.
TEST_F(NavBoxValuesTest, WithoutValuesEachRowShowsItsNoValueForm) {
  units.SetMetricUnits();
  fix.Clear();
  target.Clear();
  liveVario = kNavboxValuesNone;
  const struct {
    int32_t id;
    const wchar_t* line1;
    const wchar_t* line2;
  } rows[] = {
      {20, L"---", L"m/s"},  {21, L"---", L"m/s"},  {22, L"N/A", L"m/s"},   {23, L"---", L"m"},
      {24, L"N/A", L"m"},    {25, L"N/A", L"m"},    {26, L"N/A", L"fl"},    {27, L"---", L"km/h"},
      {28, L"---", L"km/h"}, {29, L"---\u00b0", L"true"}, {30, L"N/A", L"-"}, {31, L"", L""},
      {32, L"0.00", L"km"},  {33, L"0.00", L"km"},  {34, L"---", L"km"},    {35, L"---", L"m"},
      {36, L"---\u00b0", L"true"}, {37, L"N/A", L"true"}, {38, L"--:--", L"--"}, {39, L"--:--", L"--"},
      {40, L"N/A", L"-"},    {42, L"---", L"km"},   {43, L"---", L"m"},     {44, L"--:--", L"--"},
      {45, L"--:--", L"--"}, {46, L"--:--", L"--"}, {47, L"--:--", L"--"},  {48, L"N/A", L"-"},
      {49, L"---", L"km/h"}, {50, L"---", L"km/h"}, {53, L"", L""},        {55, L"---", L"m"},
      {56, L"---", L"km/h"}, {57, L"---", L"m/s"},  {58, L"", L"km/h"},     {59, L"---", L"m"},
      {61, L"---", L"nm"},   {74, L"", L"---"},     {76, L"N/A", L"-"},     {77, L"N/A", L"-"},
      {78, L"---", L"m"},    {79, L"---", L"ft"},   {80, L"N/A", L"-"},     {81, L"N/A", L"km/h"},
      {82, L"---", L"km"},   {84, L"--:--", L"--"}, {85, L"---", L"km"},    {86, L"--:--", L"--"},
      {87, L"---", L"m"},    {88, L"--:--", L"--"}, {91, L"N/A", L"true"},  {92, L"---", L"km"},
      {95, L"---", L"m"},    {96, L"N/A", L"m"},    {101, L"---", L"km/h"}, {103, L"---", L"m"},
      {104, L"--", L"true"}, {106, L"N/A", L""},    {111, L"---", L"m"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(Run(r.id).line1Text, r.line1) << r.id;
    EXPECT_EQ(box->line2Text, r.line2) << r.id;
  }
  // Without a target the target rows keep what they showed.
  box = std::make_unique<CMapNavBox>(1, L"Dis", 34, nullptr, 0, true);
  box->line1Text = L"kept";
  box->UpdateFrom(Context(nullptr));
  EXPECT_EQ(box->line1Text, L"kept");
}

// The map view hands the live vario value with the update; without one the
// vertical speed is the fix's.
TEST_F(NavBoxValuesTest, TheVerticalSpeedTakesTheLiveValueOfTheUpdate) {
  CMapNavBox vario(16, L"Vario", 20, nullptr, 0, true);
  const CFastValue live(2.34);
  vario.Update(&fix, &live, &target, 0);
  EXPECT_EQ(vario.line1Text, L"+2.3");
  vario.Update(&fix, nullptr, &target, 0);
  EXPECT_EQ(vario.line1Text, L"-0.8");
  vario.Update(nullptr, &live, &target, 0);
  EXPECT_EQ(vario.line1Text, L"-0.8") << "no fix, no update";
}

TEST_F(NavBoxValuesTest, SlowOnTheGroundIsZeroAndBackwardsIsNegative) {
  units.SetMetricUnits();
  fix.flags = 0;
  fix.groundSpeed = 0.2;
  EXPECT_EQ(Run(27).line1Text, L"0.0");
  fix.flags = ::fix::kFlying;
  fix.groundSpeed = 5;
  fix.heading = fix.track + M_PI;  // the wind blows the glider backwards
  EXPECT_EQ(Run(27).line1Text, L"-18");
}

TEST_F(NavBoxValuesTest, TimesSplitOverTheLinesByTheBoxShape) {
  units.SetMetricUnits();
  fix.time = kDay + (13 * 3600 + 4 * 60 + 5) / 86400.0;
  EXPECT_EQ(Run(31, 3, 1).line1Text, L"13:04");
  EXPECT_EQ(box->line2Text, L"05");
  EXPECT_EQ(Run(31, 2, 2).line1Text, L"13:04:05") << "a wide two-line box shows the time whole";
  EXPECT_EQ(box->line2Text, L"");

  source.engineTime = Minutes(45) + 7 / 86400.0;
  EXPECT_EQ(Run(83, 3, 1).line1Text, L"45'07\"");
  EXPECT_EQ(Run(83, 2, 2).line1Text, L" 0:45:07");
}

// The triangle distance never shrinks while the optimiser has a route. The
// largest is kept as a number: read back from the shown "123" it would be
// 123000 m, and a smaller plain triangle of 123200 m would take the place (and
// the title) of the FAI triangle of 123456 m.
TEST_F(NavBoxValuesTest, TheTriangleDistanceIsKeptAsANumberNotReadBackFromItsText) {
  units.SetMetricUnits();
  source.oneLeg = 50000;
  source.triangle = 123456;
  source.triangleFai = true;
  CMapNavBox tri(256, L"Tri", 33, nullptr, 0, true);
  tri.UpdateFrom(Context(&target));
  EXPECT_EQ(tri.line1Text, L"123");
  EXPECT_EQ(tri.name, L"TriFAI");
  const struct {
    double triangle;
    bool fai;
    const wchar_t* line1;
    const wchar_t* title;
  } steps[] = {
      {123200, false, L"123", L"TriFAI"},  // shorter: the shown FAI triangle stays
      {90000, false, L"123", L"TriFAI"},
      {130000, false, L"130", L"Tri"},     // longer: it takes over
  };
  for (const auto& step : steps) {
    source.triangle = step.triangle;
    source.triangleFai = step.fai;
    tri.UpdateFrom(Context(&target));
    EXPECT_EQ(tri.line1Text, step.line1) << step.triangle;
    EXPECT_EQ(tri.name, step.title) << step.triangle;
  }
  // In another unit the kept distance is the same: 130 km are 80.8 mi.
  units.SetImperialUnits();
  source.triangle = 129000;
  tri.UpdateFrom(Context(&target));
  EXPECT_EQ(tri.line1Text, L"80.8");
  // A page copy carries it on.
  CMapNavBox copy(256, L"Tri", 33, nullptr, 0, true);
  copy.CopyFrom(tri);
  copy.UpdateFrom(Context(&target));
  EXPECT_EQ(copy.line1Text, L"80.8");
  // Without a route (a new flight) it starts again from nothing.
  source.oneLeg = 0;
  tri.UpdateFrom(Context(&target));
  EXPECT_EQ(tri.line1Text, L"0.00");
  source.oneLeg = 1000;
  source.triangle = 5000;
  tri.UpdateFrom(Context(&target));
  EXPECT_EQ(tri.line1Text, L"3.11");
}

// Each navbox a page offers has its row: a value formatted from the inputs,
// or a fixed label it keeps.
TEST_F(NavBoxValuesTest, EveryNavBoxOfThePageHasItsRow) {
  const int32_t kept[] = {69, 70, 71, 72, 93, 94, 97, 98};
  for (const NavBoxRow& row : g_navBoxTable) {
    CMapNavBox b(row.groupBits, row.shortName, row.valueId, row.longName, row.textId, true);
    b.line1Text = L"label";
    b.line2Text = L"x";
    const bool formatted = FormatNavBoxValue(b, Context(&target));
    const bool keeps = std::find(std::begin(kept), std::end(kept), row.valueId) != std::end(kept);
    EXPECT_NE(formatted, keeps) << row.valueId;
    if (keeps) EXPECT_EQ(b.line1Text, L"label") << row.valueId;
  }
}

}  // namespace

#include "core/geo/MagneticDeclinationSource.h"
#include "core/text/DayNumber.h"
#include "flight/MagneticModel.h"
#include "flight/notify/NotifyQueue.h"
#include "mapscreen/view/MagneticRefresh.h"

namespace {

// The published WMM2025 test values at sea level on 1 January 2025 give the
// declination; the magnetic rows are the true angles less it, truncated.
TEST_F(NavBoxValuesTest, MagneticRowsAreTrueAnglesLessTheModelsDeclination) {
  SetMagneticDeclinationSource(&ComputeMagneticVariation);
  const struct {
    double lat, lon, declination;  // degrees
  } points[] = {{80, 0, 1.28}, {0, 120, -0.16}, {-80, -120, 68.78}};
  const auto shown = [](double degrees) {
    const double d = std::fmod(degrees + 720.0, 360.0);
    return std::to_wstring(static_cast<int>(d)) + L"\u00b0";
  };
  EXPECT_EQ(Run(64).line1Text, L"---") << "no variation before the first fix";
  for (const auto& p : points) {
    SCOPED_TRACE(p.lat);
    fix.latitude = p.lat * kDeg;
    fix.longitude = p.lon * kDeg;
    fix.time = MakeDate(2025, 1, 1);
    fix.navigationAltitude = 0;
    fix.track = 100.5 * kDeg;
    target.bearing = 200.6 * kDeg;
    EXPECT_FALSE(RefreshMagneticVariation(units, fix)) << "the model's data are current";
    EXPECT_NEAR(units.GetMagneticVariation() / kDeg, p.declination, 0.01);
    EXPECT_EQ(Run(64).line1Text, shown(100.5 - p.declination)) << "magnetic track";
    EXPECT_EQ(Run(63).line1Text, shown(200.6 - p.declination)) << "magnetic bearing";
    EXPECT_EQ(Run(62).line1Text, shown(380.6 - p.declination)) << "radial";
    EXPECT_EQ(Run(64).line2Text, L"mag");
  }
  SetMagneticDeclinationSource(nullptr);
}

TEST_F(NavBoxValuesTest, OutdatedModelDataAreToldWhenTheVariationIsRecomputed) {
  SetMagneticDeclinationSource(&ComputeMagneticVariation);
  CNotifyQueue queue;
  SetNotifyQueue(&queue);
  fix.navigationAltitude = 500;
  fix.time = MakeDate(2031, 1, 1);  // past the middle of the model's sixth year
  EXPECT_TRUE(RefreshMagneticVariation(units, fix));
  EXPECT_EQ(queue.GetTopKind(), 13);
  queue.RemoveAll();
  fix.time += 10.0 / 1440;  // ten minutes on, at the same place: nothing recomputed
  EXPECT_FALSE(RefreshMagneticVariation(units, fix));
  EXPECT_EQ(queue.GetCount(), 0);
  fix.time = MakeDate(2029, 6, 1);
  EXPECT_FALSE(RefreshMagneticVariation(units, fix)) << "within the model's years";
  SetNotifyQueue(nullptr);
  SetMagneticDeclinationSource(nullptr);
}

}  // namespace
