// The waypoint filter sheet on a record of the test's own: what "Enable",
// "Disable" and "Cancel" leave in the record, the type buttons, the keys that
// light only where a name continues, and the search that ends by itself.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/waypoint/filter/WpFilterPages.h"
#include "dialogs/waypoint/filter/WpFilterSheet.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/window/test_driver.h"
#include "platform/ui/window/window.h"
#include "tests/dialogs_app/support/waypoint_screen.h"
#include "waypoints/point/WpStyle.h"
#include "waypoints/select/WpFilter.h"

using namespace plat;

namespace {

// Opens the modal filter sheet on a filter record that belongs to the fixture, so a test can read
// what a button left there after the sheet has gone. SetUp loads nine points, Run queues the
// test's steps and blocks until the sheet closes, and the expectations then look at the result
// code and at m_filter. The record outlives each Run, so a second Run in the same test starts from
// what the first one left.
class FilterSheet : public mvtest::WaypointScreenTest {
 protected:
  void SetUp() override {
    WaypointScreenTest::SetUp();
    std::string lines;
    // Eight points beginning with "B" (more than the six that end a search), one with "Z".
    for (int i = 0; i < 8; ++i) lines += "\"Berg" + std::to_string(i) + "\",,,4700.000N,00800.000E,500.0m,1,,,,\r\n";
    lines += "\"Zug\",,,4701.000N,00801.000E,400.0m,5,,,,\r\n";
    Load("a.cup", lines);
  }
  // The steps are queued before DoModal because that call returns only when the sheet has ended.
  // One of the steps must therefore end it, by a command or by a search that narrows far enough.
  intptr_t Run(std::initializer_list<std::function<void()>> steps) {
    CWpFilterSheet sheet(L"Waypoint filter", &m_filter, Frame());
    CTestDriver driver;
    for (const auto& step : steps) driver.Then(step);
    return sheet.DoModal();
  }
  // A key's control id is the first key's id plus the character's place in the key string, so the
  // first character gives kWpFilterFirstKeyId itself. Pass only characters that are in that
  // string, as a failed find gives no valid place.
  static int KeyOf(wchar_t c) { return kWpFilterFirstKeyId + static_cast<int>(WpFilterKeyCharacters().find(c)); }
  CWpFilter m_filter;
};

TEST_F(FilterSheet, EnableWithoutCriteriaLeavesTheFilterOffAndDisableKeepsTheCriteria) {
  // The result code tells which button ended the sheet, while enabled tells whether a criterion is
  // in force. With nothing excluded and no prefix the two differ.
  EXPECT_EQ(Run({[] { CTestDriver::Command(kWpFilterEnable); }}), kWpFilterEnable);
  EXPECT_FALSE(m_filter.enabled);

  SetBit(m_filter.excludedTypes, kStyleVor);
  EXPECT_EQ(Run({[] { CTestDriver::Command(kWpFilterDisable); }}), kWpFilterDisable);
  EXPECT_FALSE(m_filter.enabled);
  EXPECT_TRUE(m_filter.IsTypeExcluded(kStyleVor)) << "Disable keeps the criteria";
  Run({[] { CTestDriver::Command(kWpFilterEnable); }});
  EXPECT_TRUE(m_filter.enabled) << "and Enable puts them in force again";
}

TEST_F(FilterSheet, LandableShowsExactlyTheLandableStyles) {
  Run({[] { CTestDriver::Click(kWpFilterPageButtons[1]); }, [] { CTestDriver::Click(kWpFilterLandableId); },
       [] { CTestDriver::Command(kWpFilterEnable); }});
  ASSERT_TRUE(m_filter.enabled);
  // Every style is checked in both directions: a landable one must not be excluded and any other
  // must be.
  for (int32_t style = 0; style < kStyleCount; ++style)
    EXPECT_EQ(m_filter.IsTypeExcluded(style), !IsLandableStyle(style)) << style;
}

TEST_F(FilterSheet, CancelAfterTheNamePageKeepsTheChoicesStoredThen) {
  // The return to page 0 before Cancel matters: the exclusions made on page 1 are in the record by
  // then, and Cancel does not take them back.
  const intptr_t result =
      Run({[] { CTestDriver::Click(kWpFilterPageButtons[1]); }, [] { CTestDriver::Click(kWpFilterNoneId); },
           [] { CTestDriver::Click(kWpFilterPageButtons[0]); }, [] { CTestDriver::Command(kWpFilterCancel); }});
  EXPECT_EQ(result, kWpFilterCancel);
  EXPECT_TRUE(m_filter.IsTypeExcluded(kStyleWaypoint));
  EXPECT_FALSE(m_filter.enabled) << "Cancel does not recompute enabled";
}

TEST_F(FilterSheet, OnlyKeysThatContinueANameAreLitAndAFewMatchesEndTheSearch) {
  // Each flag starts as the opposite of what is expected, so a step that never ran fails the test.
  // B, BE, BER and BERG each match eight points, more than six, so the search goes on; the 3
  // leaves only Berg3. No step closes the sheet.
  bool b = false, z = false, x = true, e = true, eAfterB = false;
  const intptr_t result = Run({[&] {
                                 b = IsWindowEnabled(CTestDriver::Control(KeyOf(L'B')));
                                 z = IsWindowEnabled(CTestDriver::Control(KeyOf(L'Z')));
                                 x = IsWindowEnabled(CTestDriver::Control(KeyOf(L'X')));
                                 e = IsWindowEnabled(CTestDriver::Control(KeyOf(L'E')));
                                 CTestDriver::Click(KeyOf(L'B'));
                                 eAfterB = IsWindowEnabled(CTestDriver::Control(KeyOf(L'E')));
                               },
                               [] { CTestDriver::Click(KeyOf(L'E')); }, [] { CTestDriver::Click(KeyOf(L'R')); },
                               [] { CTestDriver::Click(KeyOf(L'G')); }, [] { CTestDriver::Click(KeyOf(L'3')); }});
  EXPECT_TRUE(b);
  EXPECT_TRUE(z);
  EXPECT_FALSE(x);
  EXPECT_FALSE(e) << "no name begins with E";
  EXPECT_TRUE(eAfterB);
  EXPECT_EQ(result, kWpFilterEnable) << "one point left: the sheet closed itself";
  EXPECT_EQ(m_filter.prefix, L"BERG3");
  EXPECT_TRUE(m_filter.nameFilterOn);
  EXPECT_TRUE(m_filter.enabled);
}

}  // namespace
