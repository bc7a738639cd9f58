// "Calculate...": the polar's coefficients from three typed points; the
// dialog stays open until the points can be fitted.
#include <gtest/gtest.h>

#include <string>

#include "config/settings/Settings.h"
#include "platform/ui/window/test_driver.h"
#include "platform/ui/window/window.h"
#include "polar/GliderPolar.h"
#include "settings/polar/PagePolar.h"
#include "settings/polar/PolarTemplates.h"
#include "tests/settings/support/polar_screen.h"

using namespace plat;
using namespace polarui;

namespace {

// A step that clicks kCalculate ends with that click; the next step in the list already runs over
// the open calculation dialog, and the one after it is back on the page.
class PolarCalcTest : public mvtest::PolarScreenTest {
 protected:
  void SetUp() override {
    PolarScreenTest::SetUp();
    CGliderPolar& p = g_settings->polar;
    p.SetName(L"ASW 28");
    p.a = 1.53, p.b = -2.3, p.c = 1.43;
    p.wingArea = 10.5;
    // Area times load is 10.5 * 30.95 = 324.975, so the three linked values agree to within a
    // kilogram and none is missing when the page opens.
    p.minLoad = 30.95;
    p.minWeight = 325;
  }
  // Relies on consecutive control ids: row i is kCalcSpeed1 + i and kCalcSink1 + i.
  static void TypePoints(const wchar_t* const speeds[3], const wchar_t* const sinks[3]) {
    for (int i = 0; i < 3; ++i) {
      CTestDriver::SetText(kCalcSpeed1 + i, speeds[i]);
      CTestDriver::SetText(kCalcSink1 + i, sinks[i]);
    }
  }
};

TEST_F(PolarCalcTest, OpensWithThePagesTextsAndTheSinksOfItsPolar) {
  RunPage({[](CPagePolar&) {
             // The name is typed on the page but not stored, so finding it in the dialog shows
             // that the dialog takes the page's texts and not those of the stored polar.
             CTestDriver::SetText(kName, L"Club glider");
             CTestDriver::Click(kCalculate);
           },
           [](CPagePolar&) {
             EXPECT_EQ(GetWindowText(CTestDriver::ActiveDialog()), L"Polar calculation");
             EXPECT_EQ(CTestDriver::GetText(kCalcNameLabel), L"Glider");
             EXPECT_EQ(CTestDriver::GetText(kName), L"Club glider");
             EXPECT_EQ(CTestDriver::GetText(kLoad), L"30.950kg/m2");
             EXPECT_EQ(CTestDriver::GetText(kCalcSpeed1), L"100km/h");
             EXPECT_EQ(CTestDriver::GetText(kCalcSpeed1 + 2), L"150km/h");
             EXPECT_EQ(CTestDriver::GetText(kCalcSink1), L"0.66m/s");  // 1.53 - 2.3 + 1.43
             EXPECT_EQ(CTestDriver::GetText(kCalcSink1 + 2), L"1.42m/s");  // 1.53 * 2.25 - 2.3 * 1.5 + 1.43
             EXPECT_EQ(CTestDriver::GetText(kCalcNote), L"");
             CTestDriver::Click(IDCANCEL);
           },
           [](CPagePolar&) { CTestDriver::Command(IDCANCEL); }});
  EXPECT_EQ(g_settings->polar.a, 1.53) << "cancelled: nothing taken";
}

TEST_F(PolarCalcTest, PointsThatCannotBeFittedKeepTheDialogOpen) {
  struct Case {
    const wchar_t* speeds[3];
    const wchar_t* sinks[3];
  };
  // Three coefficients need three different speeds: the first row has 100 three times, the second
  // has 80 twice. The other two rows hold an entry that is no number.
  const Case cases[] = {
      {{L"100", L"100", L"100"}, {L"0.7", L"0.8", L"0.9"}},
      {{L"80", L"120", L"80"}, {L"0.6", L"0.9", L"0.7"}},
      {{L"80", L"120", L"160"}, {L"0.6", L"fast", L"1.8"}},
      {{L"80", L"---", L"160"}, {L"0.6", L"0.9", L"1.8"}},
  };
  for (const Case& c : cases) {
    RunPage({[](CPagePolar&) { CTestDriver::Click(kCalculate); },
             [&](CPagePolar&) {
               TypePoints(c.speeds, c.sinks);
               CTestDriver::Click(IDOK);
               // Had OK closed the dialog, the active one would be the sheet, which has another
               // title.
               EXPECT_EQ(GetWindowText(CTestDriver::ActiveDialog()), L"Polar calculation") << c.speeds[1];
               CTestDriver::Click(IDCANCEL);
             },
             [](CPagePolar&) { CTestDriver::Command(IDCANCEL); }});
    EXPECT_EQ(g_settings->polar.a, 1.53);
  }
}

TEST_F(PolarCalcTest, FittedPointsBecomeThePolarAndTheInfoLinesSpeeds) {
  // At 80 km/h x is 0.8 and the sink 1.5 * 0.64 - 2.5 * 0.8 + 1.6 = 0.56; 120 gives 0.76 and 160
  // gives 1.44, so the exact coefficients are known beforehand.
  const wchar_t* const speeds[3] = {L"80", L"120", L"160"};
  const wchar_t* const sinks[3] = {L"0.56", L"0.76", L"1.44"};
  // The sample lines need the tall template, so the screen has to be set before the page opens.
  UseScreen(240, 400, 96);
  EXPECT_EQ(RunPage({[](CPagePolar&) { CTestDriver::Click(kCalculate); },
                     [&](CPagePolar&) {
                       TypePoints(speeds, sinks);
                       CTestDriver::SetText(kLoad, L"40");
                       CTestDriver::Click(IDOK);
                     },
                     [](CPagePolar& page) {
                       EXPECT_EQ(CTestDriver::GetText(kA), L"1.50");
                       EXPECT_EQ(CTestDriver::GetText(kB), L"-2.50");
                       EXPECT_EQ(CTestDriver::GetText(kC), L"1.60");
                       EXPECT_EQ(CTestDriver::GetText(kSample1), L" 80km/h ....... 0.56m/s");
                       // Sample speeds are kept in m/s; 3.6 turns them into km/h.
                       EXPECT_NEAR(page.SampleSpeeds()[2] * 3.6, 160, 1e-6);
                       EXPECT_EQ(CTestDriver::GetText(kLoad), L"40");
                       EXPECT_EQ(CTestDriver::GetText(kRefWeight), L"420kg") << "the load's linkage";
                     },
                     [](CPagePolar&) { CTestDriver::Click(IDOK); }}),
            IDOK);
  // sink = 1.5 x^2 - 2.5 x + 1.6 through the points, x in units of 100 km/h.
  const CGliderPolar& p = g_settings->polar;
  EXPECT_NEAR(p.a, 1.5, 1e-9);
  EXPECT_NEAR(p.b, -2.5, 1e-9);
  EXPECT_NEAR(p.c, 1.6, 1e-9);
  // The load typed in the dialog reaches the polar with the page's OK, and the mass follows as
  // 10.5 * 40 = 420.
  EXPECT_EQ(p.minLoad, 40);
  EXPECT_EQ(p.minWeight, 420);
}

}  // namespace
