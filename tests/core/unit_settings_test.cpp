/*
 * Exercises CUnitConverter from choosing units through to formatted text. A unit set, a locale or
 * a single unit name decides the names, and from these follow the factors and edit increments that
 * the formatting methods use. Some inputs belong to the whole process rather than to one
 * converter: the user locale, environment variables, the UTC offset setting and the magnetic
 * model. The tests put these in place before asking the converter to update, so the order of setup
 * and update calls matters. The last test runs formatting in several threads while another
 * converter is copied in.
 */
#include "core/geo/MagneticDeclinationSource.h"
#include "core/geo/UnitConverter.h"
#include "platform/os/text/locale_info.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace {
// Marks an unknown value. A new converter reports it as its magnetic variation, and the tests pass
// it as an unknown altitude, longitude or time.
constexpr double kUnitSettingsTestNo = -16384.0;
// Pi / 180. The converter takes and returns angles in radians, while the tests state them in
// degrees.
constexpr double kUnitSettingsTestDeg = 0.017453292519943295;

// Collects ten names: the quantities 0 to 8 in the order of EQuantity, then the temperature unit,
// which has its own getter. The expected lists below depend on that order, so moving an enumerator
// means reordering them too.
std::vector<std::wstring> Names(const CUnitConverter& u) {
  std::vector<std::wstring> names;
  for (int q = 0; q < 9; ++q) names.push_back(u.Quantity(static_cast<EQuantity>(q)).unitName);
  names.push_back(u.GetTemperatureUnit());
  return names;
}
}  // namespace

TEST(CUnitConverterSettings, UnitSets) {
  CUnitConverter u;
  using V = std::vector<std::wstring>;
  // A new converter is metric without any call.
  EXPECT_EQ(Names(u), (V{L"km", L"m", L"km/h", L"m/s", L"km/h", L"km/h", L"kg/m2", L"mbar", L"kg",
                         L"\u00b0C"}));
  u.SetImperialUnits();
  EXPECT_EQ(Names(u), (V{L"mi", L"ft", L"mph", L"kts", L"mph", L"kts", L"lb/ft2", L"inHg", L"lbs",
                         L"\u00b0F"}));
  // Applied on top of the imperial set, not on a new converter, so leftovers would show: lb/ft2
  // has to go back to kg/m2 and lbs to kg.
  u.SetMixedUnits();
  EXPECT_EQ(Names(u), (V{L"km", L"ft", L"kts", L"kts", L"km/h", L"kts", L"kg/m2", L"mbar", L"kg",
                         L"\u00b0C"}));
  // Switching unit sets leaves these at their initial values. The variation stays unknown because
  // no update has run.
  EXPECT_EQ(u.GetBallastKind(), kBallastWater);
  EXPECT_EQ(u.GetCoordMask(), L"DDMMSS");
  EXPECT_EQ(u.GetMagneticVariation(), kUnitSettingsTestNo);
}

TEST(CUnitConverterSettings, UnitSetsFollowTheUserLocale) {
  CUnitConverter u;
  // 1033 is English (United States). The choice holds for the whole process, so the test ends by
  // setting 0; the next test needs the locale to come from the environment again.
  plat::SetUserDefaultLCID(1033);
  u.SetUnitsFromLocale();
  EXPECT_EQ(u.Quantity(EQuantity::Distance).unitName, L"mi");
  EXPECT_EQ(u.GetTemperatureUnit(), L"\u00b0F");
  plat::SetUserDefaultLCID(2057);  // English (United Kingdom)
  u.SetUnitsFromLocale();
  EXPECT_EQ(u.Quantity(EQuantity::Distance).unitName, L"km");
  plat::SetUserDefaultLCID(0);
}

// From the environment: the plain C and POSIX locales name no country and
// give metric units, as an unknown one does; a country's locale its own.
TEST(CUnitConverterSettings, UnitSetsFollowTheEnvironmentsLocale) {
  const struct {
    const char* lang;
    const wchar_t* distance;
  } cases[] = {{"C.UTF-8", L"km"},     {"C", L"km"},     {"POSIX", L"km"}, {"en_US.UTF-8", L"mi"},
               {"de_DE.UTF-8", L"km"}, {"en_GB", L"km"}, {"", L"km"},      {"xx_YY", L"km"}};
  // Copied into strings before anything changes, because a pointer from getenv may become invalid
  // after setenv or unsetenv. An unset variable is saved as empty text, which the loop at the end
  // turns back into unset.
  const std::string saved[3] = {std::getenv("LC_ALL") ? std::getenv("LC_ALL") : "",
                                std::getenv("LC_MESSAGES") ? std::getenv("LC_MESSAGES") : "",
                                std::getenv("LANG") ? std::getenv("LANG") : ""};
  // LC_ALL and LC_MESSAGES take precedence over LANG, so they have to be gone for LANG to decide.
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  for (const auto& c : cases) {
    setenv("LANG", c.lang, 1);
    // A new converter for each case, so that the result of the previous locale cannot pass for
    // this one.
    CUnitConverter u;
    u.SetUnitsFromLocale();
    EXPECT_EQ(u.Quantity(EQuantity::Distance).unitName, c.distance) << c.lang;
  }
  const char* names[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  for (int i = 0; i < 3; ++i)
    if (saved[i].empty()) unsetenv(names[i]); else setenv(names[i], saved[i].c_str(), 1);
}

// A factor is the number of display units in one SI unit: 1609.343 m times 1 / 1609.343 gives 1
// mile. The expected values keep the rounding of their constants. For km/h that is 1 /
// 0.2777777777 = 3.600000001008, and a plain 3.6 would miss the tolerance.
TEST(CUnitConverterSettings, FactorsFromUnitNames) {
  struct Case {
    EQuantity q;
    const wchar_t* unit;
    double factor;
  } cases[] = {
      {EQuantity::Distance, L"km", 0.001},
      {EQuantity::Distance, L"nm", 1 / 1853.181},
      {EQuantity::Distance, L"miles", 1 / 1609.343},  // found by "MI"
      {EQuantity::Altitude, L"ft", 3.280839895013123},
      {EQuantity::Altitude, L"cm", 100.0},
      {EQuantity::Speed, L"kts", 1 / 0.5147724242},
      {EQuantity::Speed, L"km/h", 3.600000001008},
      {EQuantity::VertSpeed, L"fpm", 1 / 0.0050799999},
      {EQuantity::Wind, L"KPH", 1 / 0.2777777777},
      {EQuantity::Pressure, L"mbar", 0.01},
      {EQuantity::Pressure, L"inHg", 1 / 3386.38866666},
      {EQuantity::Weight, L"lbs", 1 / 0.45359237},
      {EQuantity::Load, L"lb/ft2", 1 / 4.8824276},
  };
  for (const Case& c : cases) {
    CUnitConverter u;
    ASSERT_TRUE(u.SetUnitName(c.q, c.unit)) << testing::PrintToString(std::wstring(c.unit));
    // The tolerance is relative because the factors run from about 0.0003 (inHg) to 100 (cm); one
    // absolute limit would be too loose for the small ones or too tight for the large.
    EXPECT_NEAR(u.Quantity(c.q).factor, c.factor, 1e-12 * c.factor)
        << testing::PrintToString(std::wstring(c.unit));
  }
}

// The steps depend on quantity and unit together. Knots step by 1 and 10 as a speed but by 0.2 and
// 1 as a vertical speed, and feet by 100 and 1000 as a distance but by 10 and 200 as an altitude.
TEST(CUnitConverterSettings, EditIncrementsPerUnit) {
  struct Case {
    EQuantity q;
    const wchar_t* unit;
    double small, large;
    int decimals;
  } cases[] = {
      {EQuantity::Distance, L"km", 0.1, 1, 1},     {EQuantity::Distance, L"ft", 100, 1000, 0},
      {EQuantity::Distance, L"m", 10, 100, 0},     {EQuantity::Altitude, L"m", 1, 50, 0},
      {EQuantity::Altitude, L"ft", 10, 200, 0},    {EQuantity::Altitude, L"km", 0.001, 0.01, 3},
      {EQuantity::Speed, L"kts", 1, 10, 0},        {EQuantity::Speed, L"fpm", 100, 1000, 0},
      {EQuantity::VertSpeed, L"m/s", 0.1, 0.5, 1}, {EQuantity::VertSpeed, L"kts", 0.2, 1, 1},
      {EQuantity::VertSpeed, L"fpm", 10, 100, 0},  {EQuantity::VertSpeed, L"km/h", 1, 10, 1},
      {EQuantity::Load, L"kg/m2", 1, 10, 0},       {EQuantity::Load, L"lb/ft2", 0.1, 1, 1},
      {EQuantity::Pressure, L"mbar", 0.1, 1, 0},   {EQuantity::Pressure, L"hPa", 1, 10, 0},
      {EQuantity::Pressure, L"inHg", 0.01, 0.1, 0}, {EQuantity::Pressure, L"mmHg", 1, 10, 0},
      {EQuantity::Weight, L"lbs", 1, 10, 0},
  };
  for (const Case& c : cases) {
    CUnitConverter u;
    ASSERT_TRUE(u.SetUnitName(c.q, c.unit));
    const CUnitQuantity& r = u.Quantity(c.q);
    // Compared exactly, which works as long as the increments are stored as these same literals
    // and not computed.
    EXPECT_EQ(r.smallIncrement, c.small) << testing::PrintToString(std::wstring(c.unit));
    EXPECT_EQ(r.largeIncrement, c.large) << testing::PrintToString(std::wstring(c.unit));
    EXPECT_EQ(r.decimals, c.decimals) << testing::PrintToString(std::wstring(c.unit));
  }
}

TEST(CUnitConverterSettings, BallastIncrementsFollowTheKind) {
  CUnitConverter u;
  u.SetBallastKind(kBallastRatio);
  // The increments are read after UpdateFactors has followed the change of kind; keep this order
  // when adding cases.
  u.UpdateFactors();
  EXPECT_EQ(u.GetBallastSmallIncrement(), 0.1);
  EXPECT_EQ(u.GetBallastLargeIncrement(), 0.2);
  EXPECT_EQ(u.GetBallastDecimals(), 1);
  // With the load kind, ballast steps like the wing load unit. lb/ft2 gives 0.1 with one decimal,
  // which cannot be mistaken for the step of 1 that water has.
  ASSERT_TRUE(u.SetUnitName(EQuantity::Load, L"lb/ft2"));
  u.SetBallastKind(kBallastLoad);
  u.UpdateFactors();
  EXPECT_EQ(u.GetBallastSmallIncrement(), 0.1);
  EXPECT_EQ(u.GetBallastDecimals(), 1);
  u.SetBallastKind(kBallastWater);
  u.UpdateFactors();
  EXPECT_EQ(u.GetBallastSmallIncrement(), 1.0);
  EXPECT_EQ(u.GetBallastLargeIncrement(), 10.0);
}

TEST(CUnitConverterSettings, UnknownUnitNameKeepsThePreviousUnit) {
  CUnitConverter u;
  // Knots and not the initial km/h, so that keeping the previous unit can be told from falling
  // back to the default.
  ASSERT_TRUE(u.SetUnitName(EQuantity::Speed, L"kts"));
  EXPECT_FALSE(u.SetUnitName(EQuantity::Speed, L"furlongs/fortnight"));
  EXPECT_EQ(u.Quantity(EQuantity::Speed).unitName, L"kts");

  // A name set directly (as the profile loader does) is checked when the
  // factors are recomputed.
  u.SetUnitNameOrKeep(EQuantity::Pressure, L"bogus");
  u.SetUnitNameOrKeep(EQuantity::Weight, L"");
  EXPECT_EQ(u.Quantity(EQuantity::Pressure).unitName, L"mbar");
  EXPECT_EQ(u.Quantity(EQuantity::Weight).unitName, L"kg");
  // A rejected name must not leave a zero or infinite factor behind, since the formatted values
  // are scaled by it.
  for (int q = 0; q < 9; ++q) {
    const double f = u.Quantity(static_cast<EQuantity>(q)).factor;
    EXPECT_TRUE(std::isfinite(f) && f > 0.0) << q;
  }
  std::wstring out;
  // 101325 Pa * 0.01 = 1013.25, which %.0f prints as 1013; the unit name follows without a space.
  EXPECT_EQ(u.FormatPressure(out, L"%.0f", 101325.0, true), L"1013mbar");
}

TEST(CUnitConverterSettings, CopyTakesUnitsMaskVariationAndDaylight) {
  CUnitConverter a;
  // Units, ballast kind and mask all differ from those of a new converter, so b cannot pass by
  // keeping its own.
  a.SetImperialUnits();
  a.SetBallastKind(kBallastRatio);
  a.SetCoordMask(L"DDdddd");
  a.SetDaylight(1);
  CUnitConverter b;
  b.Copy(a);
  EXPECT_EQ(Names(b), Names(a));
  EXPECT_EQ(b.GetBallastKind(), kBallastRatio);
  // The style belongs to the mask DDdddd, so the copy has to bring over what follows from the mask
  // too.
  EXPECT_EQ(b.GetCoordStyle(), 2);
  EXPECT_EQ(b.GetDaylight(), 1);
  // Matching names alone would not show that the factors came along: 1 / 0.3048 is feet per metre.
  EXPECT_DOUBLE_EQ(b.Quantity(EQuantity::Altitude).factor, 3.280839895013123);
}

TEST(CUnitConverterSettings, UtcOffsetFromTheSettingOrTheSystem) {
  // POSIX counts TZ offsets west of UTC as positive, hence the minus sign for east. Without a
  // daylight rule the result does not depend on the date of the run.
  setenv("TZ", "XYZ-3:30", 1);  // 3.5 hours east of UTC, no daylight time
  tzset();
  CUnitConverter u;
  SetUtcOffsetSetting(2.0);
  u.UpdateUtcOffset();
  // The offset is kept as a fraction of a day: 2 hours are 2 / 24.
  EXPECT_DOUBLE_EQ(u.GetUtcOffset(), 2.0 / 24.0);
  // -100 is no possible offset and makes the converter take the system's, here 3.5 hours. The
  // setting itself still reads back as -100.
  SetUtcOffsetSetting(-100.0);
  u.UpdateUtcOffset();
  EXPECT_DOUBLE_EQ(u.GetUtcOffset(), 3.5 / 24.0);
  EXPECT_EQ(GetUtcOffsetSetting(), -100.0);
}

namespace {
// A stand-in for the magnetic model: counts its calls and returns a fixed
// declination derived from the latitude.
int g_modelCalls = 0;
bool g_modelCurrent = true;
// Latitude arrives in radians and altitude in kilometres. The altitude term is small but checked:
// 1000 m must add 1e-6, whereas an altitude passed on in metres would add 1e-3.
double FakeModel(bool, double lat, double, double altitudeKm, double, bool& valid) {
  ++g_modelCalls;
  valid = g_modelCurrent;
  return lat * 0.01 + altitudeKm * 1e-6;
}

class MagneticVariationTest : public testing::Test {
 protected:
  // The counter and the flag are globals and outlive a test, so each test starts by resetting
  // them.
  void SetUp() override {
    g_modelCalls = 0;
    g_modelCurrent = true;
    SetMagneticDeclinationSource(&FakeModel);
  }
  // The source is shared by the whole process; without this the fake would answer in later tests.
  void TearDown() override { SetMagneticDeclinationSource(nullptr); }
  // Takes degrees, metres and days and returns the validity flag. Calls within one test share
  // m_units, and so its cached variation.
  bool Update(double lonDeg, double latDeg, double alt, double time) {
    bool valid = false;
    m_units.UpdateMagneticVariation(true, lonDeg * kUnitSettingsTestDeg, latDeg * kUnitSettingsTestDeg, alt, time, valid);
    return valid;
  }
  // GoogleTest builds a new fixture object for each test, so the cache starts out empty.
  CUnitConverter m_units;
};
}  // namespace

TEST_F(MagneticVariationTest, UnknownInputsChangeNothing) {
  bool valid = false;
  // Altitude, longitude and time are unknown in turn, and none of these calls may reach the model.
  // The flag goes in false, so true afterwards shows that the update itself set it.
  m_units.UpdateMagneticVariation(true, 0.1, 0.8, kUnitSettingsTestNo, 45000.0, valid);
  EXPECT_TRUE(valid);
  m_units.UpdateMagneticVariation(true, kUnitSettingsTestNo, 0.8, 500.0, 45000.0, valid);
  m_units.UpdateMagneticVariation(true, 0.1, 0.8, 500.0, kUnitSettingsTestNo, valid);
  EXPECT_EQ(g_modelCalls, 0);
  EXPECT_EQ(m_units.GetMagneticVariation(), kUnitSettingsTestNo);
}

TEST_F(MagneticVariationTest, RefreshedAfterAnHourOrADegree) {
  const double t0 = 46000.5;
  Update(8.0, 47.0, 1000.0, t0);
  EXPECT_EQ(g_modelCalls, 1);
  EXPECT_DOUBLE_EQ(m_units.GetMagneticVariation(), 47.0 * kUnitSettingsTestDeg * 0.01 + 1e-6);
  // 30 minutes later, a few kilometres away: the cached value stays.
  Update(8.05, 47.05, 1500.0, t0 + 0.5 / 24);
  EXPECT_EQ(g_modelCalls, 1);
  // 61 minutes after the computation: refreshed.
  Update(8.05, 47.05, 1500.0, t0 + 61.0 / 1440);
  // The age counts from the last computation, not the last call: this call comes only 31 minutes
  // after the previous one.
  EXPECT_EQ(g_modelCalls, 2);
  // Within the hour but more than a degree away: refreshed too.
  Update(8.05, 48.2, 1500.0, t0 + 62.0 / 1440);
  // 48.2 - 47.05 = 1.15 degrees from the position last computed, one minute after it.
  EXPECT_EQ(g_modelCalls, 3);
  EXPECT_DOUBLE_EQ(m_units.GetMagneticVariation(), 48.2 * kUnitSettingsTestDeg * 0.01 + 1.5e-6);
  // Across the date line a small step is a small step.
  Update(179.9, 48.2, 1500.0, t0 + 63.0 / 1440);
  EXPECT_EQ(g_modelCalls, 4);
  // From 179.9 to -179.9 is 0.2 degrees, not 359.8, so the model must not be asked again.
  Update(-179.9, 48.2, 1500.0, t0 + 64.0 / 1440);
  EXPECT_EQ(g_modelCalls, 4);
}

TEST_F(MagneticVariationTest, OutdatedModelIsReported) {
  g_modelCurrent = false;
  EXPECT_FALSE(Update(8.0, 47.0, 0.0, 47000.0));
}

TEST(MagneticVariation, WithoutAModelTheDataIsNotValid) {
  SetMagneticDeclinationSource(nullptr);
  CUnitConverter u;
  // Starts true, so that false can only come from the update.
  bool valid = true;
  u.UpdateMagneticVariation(true, 0.1, 0.8, 0.0, 45000.0, valid);
  EXPECT_FALSE(valid);
  // The variation becomes zero and no longer holds the unknown marker.
  EXPECT_EQ(u.GetMagneticVariation(), 0.0);
}

TEST_F(MagneticVariationTest, MagneticBearingSubtractsTheVariation) {
  // Replaces the fake from SetUp. The lambda captures nothing, so it converts to a plain function
  // pointer.
  SetMagneticDeclinationSource([](bool, double, double, double, double, bool& valid) {
    valid = true;
    return 3.0 * kUnitSettingsTestDeg;  // 3 degrees east
  });
  Update(8.0, 47.0, 0.0, 46000.0);
  std::wstring out;
  // 90.5 - 3 = 87.5 is shown as 87: the fraction is cut off, not rounded.
  EXPECT_EQ(m_units.FormatBearing(out, 90.5 * kUnitSettingsTestDeg, false, false, true), L"87");
  EXPECT_EQ(m_units.FormatBearing(out, 90.5 * kUnitSettingsTestDeg, false, false, false), L"90");
  // 2 - 3 = -1 must wrap to 359.
  EXPECT_EQ(m_units.FormatBearing(out, 2.0 * kUnitSettingsTestDeg, false, true, true), L"359");
  // 24 - 3 = 21 degrees lies within north on an eight-point rose, where north ends at 22.5;
  // without the variation it would be NE.
  EXPECT_EQ(m_units.FormatCompassPoint(out, 24.0 * kUnitSettingsTestDeg, true), L"N");
}

// The pilot's new units put in force on the UI thread while the Reader, the
// Target and the Map threads format values with them: every text a reader
// makes is wholly in the old units or wholly in the new ones.
TEST(CUnitConverterSettings, UnitsChangedWhileOtherThreadsFormatAreSeenWhole) {
  CUnitConverter shared;
  CUnitConverter metric, imperial;
  imperial.SetImperialUnits();
  imperial.SetCoordMask(L"DDdddd");
  std::atomic<bool> done{false};
  std::atomic<int> bad{0};
  std::vector<std::thread> readers;
  for (int r = 0; r < 3; ++r) {
    readers.emplace_back([&] {
      std::wstring text;
      while (!done.load()) {
        // 10 m/s is 36 km/h or 22.4 mph. A number from one set with the name of the other, such as
        // 36mph, counts as bad.
        shared.FormatSpeed(text, L"%.0f", 10.0, true);
        if (text != L"36km/h" && text != L"22mph") bad.fetch_add(1);
        // Holds a reference while Copy may run in the main thread, so the name behind it has to
        // stay readable after the units are replaced.
        const std::wstring& unit = shared.Quantity(EQuantity::Altitude).unitName;
        if (unit != L"m" && unit != L"ft") bad.fetch_add(1);
        shared.FormatLatitude(text, 0.5);
      }
    });
  }
  // The last round, i = 1999, is odd and copies the metric set, which is why km/h is expected at
  // the end.
  for (int i = 0; i < 2000; ++i) shared.Copy(i % 2 ? metric : imperial);
  // Must come before the joins, since the readers loop until they see it.
  done = true;
  for (std::thread& t : readers) t.join();
  EXPECT_EQ(bad.load(), 0);
  EXPECT_EQ(shared.Quantity(EQuantity::Speed).unitName, L"km/h");
}
