// The "Polar" page: completion of the linked values, typed units, the info
// lines, validation and storing, and the built-in glider list behind "List...".
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "config/settings/Settings.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/window/test_driver.h"
#include "platform/ui/window/window.h"
#include "polar/GliderPolar.h"
#include "settings/polar/PagePolar.h"
#include "settings/polar/PolarTemplates.h"
#include "tests/settings/support/polar_screen.h"

using namespace plat;
using namespace polarui;

namespace {

// Starts each test from a polar whose linked values, area, load and mass, are all set, so a test
// that wants one completed clears it first. The sheet stays modal until a step closes it, which is
// what Confirm and Cancel are for.
class PolarPageTest : public mvtest::PolarScreenTest {
 protected:
  void SetUp() override {
    PolarScreenTest::SetUp();
    CGliderPolar& p = g_settings->polar;
    p.SetName(L"ASW 28");
    p.gliderClass = 1;
    p.a = 1.53, p.b = -2.3, p.c = 1.43;
    p.wingArea = 10.5;
    p.minLoad = 30.95;
    p.minWeight = 325;
    p.maxWeight = 525;
    p.empty = 258;
    p.pilotWeight = 80;
    p.copilotWeight = CGliderPolar::kUnset;
    p.stall = 20;
  }
  static void Confirm(CPagePolar&) { CTestDriver::Click(IDOK); }
  static void Cancel(CPagePolar&) { CTestDriver::Command(IDCANCEL); }
};

// 10.5 * 30.95 is 324.975: cutting gives 324, where rounding would give 325.
TEST_F(PolarPageTest, AMissingReferenceMassIsAreaTimesLoadCutToWholeKilograms) {
  g_settings->polar.minWeight = CGliderPolar::kUnset;
  // The page is cancelled, yet the mass stays in the polar: completion happens without any
  // confirmation.
  EXPECT_EQ(RunPage({[](CPagePolar&) { EXPECT_EQ(CTestDriver::GetText(kRefWeight), L"324kg"); }, Cancel}), IDCANCEL);
  EXPECT_EQ(g_settings->polar.minWeight, 324) << "written into the polar at once";
}

TEST_F(PolarPageTest, TheOtherLinkedValuesAreCompletedFromTheTwoThatAreSet) {
  struct Case {
    double area, load, mass;
    double wantArea, wantLoad, wantMass;
  };
  const double unset = CGliderPolar::kUnset;
  // Zero and kUnset both count as missing. 300 / 10 gives the load 30 and 315 / 30 the area 10.5;
  // in the third row the product 324.975 does not replace the 325, because nothing is missing.
  const Case cases[] = {
      {10, 0, 300, 10, 30, 300},
      {0, 30, 315, 10.5, 30, 315},
      {10.5, 30.95, 325, 10.5, 30.95, 325},  // all set: nothing changes
      {unset, 0, 300, unset, 0, 300},        // one alone: nothing to complete
  };
  for (const Case& c : cases) {
    CGliderPolar& p = g_settings->polar;
    p.wingArea = c.area, p.minLoad = c.load, p.minWeight = c.mass;
    // No step edits a field, so opening the page has to be enough to complete the values.
    RunPage({Cancel});
    EXPECT_DOUBLE_EQ(p.wingArea, c.wantArea) << c.area << " " << c.load << " " << c.mass;
    EXPECT_DOUBLE_EQ(p.minLoad, c.wantLoad) << c.area << " " << c.load << " " << c.mass;
    EXPECT_DOUBLE_EQ(p.minWeight, c.wantMass) << c.area << " " << c.load << " " << c.mass;
  }
}

// Leaving one of the three linked fields rewrites another.
TEST_F(PolarPageTest, EditingAreaLoadOrMassRewritesTheLinkedField) {
  struct Case {
    int edited;
    const wchar_t* text;
    int changed;
    const wchar_t* want;
  };
  // Each row starts from 10.5, 30.95 and 325, as cancelling drops the edit before it. 325 / 10 =
  // 32.5, 10.5 * 40 = 420 and 420 / 10.5 = 40; a zero or unset entry brings the linked field to 0.
  const Case cases[] = {
      {kArea, L"10", kLoad, L"32.500kg/m2"},  // with the mass: the load
      {kArea, L"0", kRefWeight, L"0kg"},
      {kLoad, L"40", kRefWeight, L"420kg"},   // with the area: the mass
      {kLoad, L"0", kRefWeight, L"0kg"},
      {kRefWeight, L"420", kLoad, L"40.000kg/m2"},
      {kRefWeight, L"---", kLoad, L"0kg/m2"},
  };
  for (const Case& c : cases) {
    RunPage({[&](CPagePolar&) {
               CTestDriver::SetText(c.edited, c.text);
               // Moving the focus to the name leaves the edited field, which triggers the rewrite;
               // before that the linked text is still the old one.
               SetFocus(CTestDriver::Control(kName));
               EXPECT_EQ(CTestDriver::GetText(c.changed), c.want) << c.edited << " " << c.text;
             },
             Cancel});
  }
}

TEST_F(PolarPageTest, AreaAndLoadTypedWithTheirUnitsAreStoredInAnyUnitSet) {
  for (auto setUnits : {&CUnitConverter::SetMetricUnits, &CUnitConverter::SetImperialUnits,
                        &CUnitConverter::SetMixedUnits}) {
    (m_units.*setUnits)();
    EXPECT_EQ(RunPage({[](CPagePolar&) {
                         // A typed unit wins over the page's own, and capitals are accepted: 12 *
                         // 0.09290304 = 1.11483648 m2 and 6 * 4.8824276 = 29.2945656 kg/m2, the
                         // same stored values whichever unit set is active.
                         CTestDriver::SetText(kArea, L"12 FT2");
                         CTestDriver::SetText(kLoad, L"6 LB/FT2");
                       },
                       Confirm}),
              IDOK);
    EXPECT_NEAR(g_settings->polar.wingArea, 1.11483648, 1e-9) << m_units.Quantity(EQuantity::Load).unitName;
    EXPECT_NEAR(g_settings->polar.minLoad, 29.2945656, 1e-7) << m_units.Quantity(EQuantity::Load).unitName;
  }
}

TEST_F(PolarPageTest, ConfirmingStoresEveryFieldAndMarksThePolarForRecalculation) {
  // Empties the marks left by earlier changes, so the bit tested at the end comes from this OK.
  g_settings->TakePendingChanges();
  EXPECT_EQ(RunPage({[](CPagePolar&) {
                       CTestDriver::SetText(kName, L"  My glider  ");
                       CTestDriver::SelectItem(kClass, 2);  // Open
                       CTestDriver::SetText(kStall, L"70");
                       CTestDriver::SetText(kMaxWeight, L"600");
                       CTestDriver::SetText(kEmptyWeight, L"---");
                       CTestDriver::SetText(kPilot, L"90");
                       CTestDriver::SetText(kCopilot, L"75");
                       CTestDriver::SetText(kA, L"1.5");
                     },
                     Confirm}),
            IDOK);
  const CGliderPolar& p = g_settings->polar;
  EXPECT_EQ(p.name, L"My glider");
  EXPECT_EQ(p.gliderClass, 2);
  // Typed as 70 km/h and stored in m/s, about 19.44.
  EXPECT_NEAR(p.stall, 70 / 3.6, 1e-6);
  EXPECT_EQ(p.maxWeight, 600);
  // The text --- stands for a value that is not set and comes back as kUnset.
  EXPECT_EQ(p.empty, CGliderPolar::kUnset);
  EXPECT_EQ(p.pilotWeight, 90);
  EXPECT_EQ(p.copilotWeight, 75);
  EXPECT_EQ(p.a, 1.5);
  EXPECT_EQ(g_settings->TakePendingChanges() & 0x1000, 0x1000u);
}

TEST_F(PolarPageTest, FieldsLeftAsShownKeepTheirExactValues) {
  // Shown with two decimals, so reading the text back would store 1.13; a field nobody changed
  // must not be parsed into the polar.
  g_settings->polar.a = 1.13333333;
  g_settings->polar.wingArea = 9.853;
  EXPECT_EQ(RunPage({[](CPagePolar&) { EXPECT_EQ(CTestDriver::GetText(kA), L"1.13"); }, Confirm}), IDOK);
  EXPECT_EQ(g_settings->polar.a, 1.13333333);
  EXPECT_EQ(g_settings->polar.wingArea, 9.853);
}

// The box wraps its text; the words count.
std::string OneLine(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) {
    // Line breaks count as spaces and a run of spaces becomes one, so a CR and LF between two
    // words leave a single space. The cast to char suits the plain ASCII texts compared here.
    const char k = (c == L'\n' || c == L'\r') ? ' ' : static_cast<char>(c);
    if (k == ' ' && !out.empty() && out.back() == ' ') continue;
    out += k;
  }
  return out;
}

TEST_F(PolarPageTest, BadEntriesKeepThePageAndStoreNothing) {
  struct Case {
    int id;
    const wchar_t* text;
    const wchar_t* message;  // after the page's line
  };
  constexpr const wchar_t* kNumber = L"a number, with its unit or in the page's unit";
  // A null message means the general number text, joined to the field's label below. The name is
  // blank once trimmed; 300 and -1 are numbers outside the range, while the last two entries are
  // no numbers at all.
  const Case cases[] = {
      {kName, L"   ", L"Glider: a name"},
      {kLoad, L"300", L"Ref. load: 0 to 255kg/m2"},  // beyond 255 kg/m2
      {kLoad, L"-1", L"Ref. load: 0 to 255kg/m2"},
      {kStall, L"fast", nullptr},
      {kPilot, L"8o", nullptr},
  };
  for (const Case& c : cases) {
    g_settings->TakePendingChanges();
    std::wstring message;
    EXPECT_EQ(RunPage({[&](CPagePolar&) {
                         // A valid change next to the bad one: maxWeight still being 525 at the
                         // end shows that one bad field keeps the others from being stored.
                         CTestDriver::SetText(kMaxWeight, L"999");
                         CTestDriver::SetText(c.id, c.text);
                         CTestDriver::Click(IDOK);
                       },
                       [&](CPagePolar&) {
                         message = CTestDriver::GetText(kMessageBoxTextId);
                         // Without a box the text is empty and a click on OK would go to the page
                         // instead, so the step does nothing and the comparison below reports the
                         // failure.
                         if (!message.empty()) CTestDriver::Click(IDOK);
                       },
                       Cancel}),
              IDCANCEL)
        << c.id << " " << c.text;
    const std::wstring field = c.message ? c.message : (c.id == kStall ? std::wstring(L"Stall speed: ") : L"Pilot weight: ") + kNumber;
    EXPECT_EQ(OneLine(message), OneLine(L"Invalid entry on page [Polar]!\n" + field)) << c.id << " " << c.text;
    EXPECT_EQ(g_settings->polar.maxWeight, 525) << c.id << " " << c.text;
    EXPECT_EQ(g_settings->TakePendingChanges(), 0u);
  }
}

TEST_F(PolarPageTest, InfoLinesReadTheSinkAtTheUnitsRoundSpeedsInTheTallTemplateOnly) {
  struct Case {
    void (CUnitConverter::*units)();
    const wchar_t* speedUnit;
    double speeds[3];  // in that unit
    double factor;     // of the unit against m/s
  };
  const Case cases[] = {
      {&CUnitConverter::SetMetricUnits, L"km/h", {100, 120, 150}, 3.6},
      {&CUnitConverter::SetMixedUnits, L"kts", {50, 65, 80}, 1.942606},
      {&CUnitConverter::SetImperialUnits, L"mph", {60, 75, 95}, 2.236937682},
  };
  UseScreen(240, 400, 96);
  for (const Case& c : cases) {
    (m_units.*c.units)();
    // Has to follow the choice of the unit set: sinks then read in m/s in all three rows, matching
    // the formula's result.
    m_units.SetUnitName(EQuantity::VertSpeed, L"m/s");
    RunPage({[&](CPagePolar& page) {
               // The best glide is 27.78 / (2 * sqrt(1.53 * 1.43) - 2.3) = 42.2, with 27.78 m/s
               // for 100 km/h. The lowest sink is c - b^2 / (4a) = 1.43 - 5.29 / 6.12 = 0.566;
               // with c at 1.6 further down it becomes 0.736.
               EXPECT_EQ(CTestDriver::GetText(kEmax), L"Emax = 42");
               EXPECT_EQ(CTestDriver::GetText(kWmin), L"Wmin = 0.57m/s");
               for (int i = 0; i < 3; ++i) {
                 // 0.036 turns m/s into units of 100 km/h, the polar's x: 50 kts are 25.74 m/s and
                 // x = 0.927, for a sink of 0.61.
                 const double x = c.speeds[i] / c.factor * 0.036;
                 wchar_t want[64];
                 std::swprintf(want, 64, L"%3.0f%ls ....... %.2fm/s", c.speeds[i], c.speedUnit,
                               (1.53 * x - 2.3) * x + 1.43);
                 EXPECT_EQ(CTestDriver::GetText(kSample1 + i), want);
                 EXPECT_NEAR(page.SampleSpeeds()[static_cast<size_t>(i)] * c.factor, c.speeds[i], 1e-6);
               }
               // A new coefficient shows once the field is left.
               CTestDriver::SetText(kC, L"1.6");
               SetFocus(CTestDriver::Control(kName));
               EXPECT_EQ(CTestDriver::GetText(kWmin), L"Wmin = 0.74m/s");
             },
             Cancel});
  }
  // The same width with 80 pixels less height gets a template without these lines.
  UseScreen(240, 320, 96);
  RunPage({[](CPagePolar&) {
             EXPECT_EQ(CTestDriver::Control(kSample1), nullptr);
             EXPECT_EQ(CTestDriver::Control(kEmax), nullptr);
           },
           Cancel});
}

TEST_F(PolarPageTest, PickingTheGenericFifteenMetrePolarLeavesItsMassesUnset) {
  // The list's rows stand in table order, so the table index can be passed to SelectItem as it is.
  const int fai = mvtest::GliderIndex(L"FAI 15m");
  ASSERT_GE(fai, 0);
  EXPECT_EQ(RunPage({[](CPagePolar&) {
                       CTestDriver::SetText(kPilot, L"85");
                       CTestDriver::Click(kList);
                     },
                     [fai](CPagePolar&) {
                       EXPECT_TRUE(CTestDriver::SelectItem(kGliderList, fai));
                       // OK here writes the record into the polar at once, while the page is still
                       // open; the pilot's 85 is only text on the page until Confirm stores it.
                       CTestDriver::Click(IDOK);
                     },
                     [](CPagePolar&) {
                       EXPECT_EQ(CTestDriver::GetText(kName), L"FAI 15m");
                       EXPECT_EQ(CTestDriver::GetText(kMaxWeight), L"---");
                       EXPECT_EQ(CTestDriver::GetText(kEmptyWeight), L"---");
                       EXPECT_EQ(CTestDriver::GetText(kRefWeight), L"313kg");
                       EXPECT_EQ(CTestDriver::GetText(kA), L"1.39");
                       EXPECT_EQ(CTestDriver::GetText(kPilot), L"85") << "the pilot's typing stays";
                       EXPECT_EQ(g_settings->polar.pilotWeight, 0) << "the record's crew until the page stores its own";
                     },
                     Confirm}),
            IDOK);
  const CGliderPolar& p = g_settings->polar;
  EXPECT_EQ(p.name, L"FAI 15m");
  EXPECT_EQ(p.gliderClass, 3);
  EXPECT_EQ(p.maxWeight, CGliderPolar::kUnset);
  EXPECT_EQ(p.empty, CGliderPolar::kUnset);
  EXPECT_EQ(p.a, 1.39);
  EXPECT_EQ(p.pilotWeight, 85);
}

TEST_F(PolarPageTest, TheListWithoutAMarkedRowOrCancelledChangesNothing) {
  EXPECT_EQ(RunPage({[](CPagePolar&) { CTestDriver::Click(kList); },
                     [](CPagePolar&) {
                       CTestDriver::Click(IDOK);  // no row marked: stays
                       EXPECT_NE(CTestDriver::Control(kGliderList), nullptr);
                       CTestDriver::Click(IDCANCEL);
                     },
                     [](CPagePolar&) { EXPECT_EQ(CTestDriver::GetText(kName), L"ASW 28"); }, Cancel}),
            IDCANCEL);
  EXPECT_EQ(g_settings->polar.maxWeight, 525);
}

}  // namespace
