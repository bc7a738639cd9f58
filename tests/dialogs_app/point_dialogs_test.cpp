// The point details (with a CUPX picture), the point edit dialog and the UTM
// calculator on the program's waypoint container: what the pilot sees, what
// an edit writes back, the refusals, the step buttons' limits, and each
// dialog's picture on the three screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/geo/UnitConverter.h"
#include "dialogs/waypoint/detail/WpDetailDlg.h"
#include "dialogs/waypoint/edit/WpEditDlg.h"
#include "dialogs/waypoint/edit/WpEditSteps.h"
#include "dialogs/waypoint/utm/UtmDlg.h"
#include "input/clock/GpsClock.h"
#include "platform/os/thread/sync.h"
#include "platform/os/text/text.h"
#include "platform/ui/controls/common_control_wrappers.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/gfx/png_file.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/test_driver.h"
#include "platform/ui/window/window.h"
#include "tests/dialogs_app/support/waypoint_screen.h"
#include "tests/platform/support/screen_check.h"
#include "tests/support/test_paths.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/container/WpGlobals.h"
#include "waypoints/point/WpItem.h"
#include "tests/support/text_pattern.h"

using namespace plat;

namespace {

// Degrees times this give radians, the unit in which the tests hand positions to the dialogs and
// the unit converter: 47 * kDeg is about 0.8203.
constexpr double kDeg = M_PI / 180.0;

// The world of the point tests: two loaded files, with Alpha and Point1 in the first and Bravo in
// the second. Edit opens the edit dialog on a point and runs the given steps inside its modal
// loop; Read then looks the point up afresh in the container, so a test compares what was really
// stored and not what the dialog still holds.
class PointDialogs : public mvtest::WaypointScreenTest {
 protected:
  // The base class has to set up its screen and container before Load can add to them. The order
  // of the loads matters too: Bravo's file comes second and so gets index 1, which the OK test
  // counts on.
  void SetUp() override {
    WaypointScreenTest::SetUp();
    // Alpha carries a direction, length, frequency and description for the details test to find.
    // Point1 is there to make the name list skip to Point2.
    Load("a.cup",
         "\"Alpha\",\"ALP\",,4700.000N,00800.000E,500.0m,5,090,800.0m,123.450,\"Grass strip\"\r\n"
         "\"Point1\",,,4701.000N,00801.000E,300.0m,1,,,,\r\n");
    // Bravo lies alone in a file that is not the first, so an edit that lost the file index would
    // show.
    Load("b.cup", "\"Bravo\",,,4702.000N,00802.000E,400.0m,1,,,,\r\n");
  }
  // The named point, referenced and share-locked as the dialogs take it.
  CWpItem* Point(const std::wstring& name) { return GetWpContainer()->FindByName(name); }
  // Name, elevation and file of a point as stored now.
  struct Stored {
    std::wstring name;
    double elevation = 0;
    int32_t file = -1;
  };
  // Takes a snapshot by value, so the result stays good after the point is renamed or deleted. A
  // name that is not found gives the defaults, an empty name and file -1; the delete test relies
  // on that.
  Stored Read(const std::wstring& name) {
    Stored s;
    if (CWpItem* wp = Point(name)) {
      s = {std::wstring(wp->GetName()), wp->elevation, wp->fileIndex};
      // Gives back both things the lookup took, the share lock and the reference. The lock goes
      // first, because after Release this code no longer holds the point.
      wp->Unlock(ITF_LOCK_SHARED);
      wp->Release();
    }
    return s;
  }
  // The edit dialog on the point, the steps run while it is open.
  intptr_t Edit(const std::wstring& name, std::vector<std::function<void()>> steps, bool* deleted = nullptr) {
    // The point goes into the dialog still share-locked; unlike Read, this method gives back just
    // the reference, after the dialog has ended.
    CWpItem* wp = Point(name);
    EXPECT_NE(wp, nullptr);
    CWpEditDlg dialog(Frame(), wp);
    CTestDriver driver;
    // The steps are queued before DoModal, since that call does not return until the dialog
    // closes.
    for (auto& step : steps) driver.Then(std::move(step));
    const intptr_t result = dialog.DoModal();
    // The flag has to be asked of the dialog object, as the return value alone does not tell a
    // deletion from a plain cancel.
    if (deleted) *deleted = dialog.IsDeleted();
    wp->Release();
    return result;
  }
};

// One press of a step button: the text in the field, the step, and the text expected after it. The
// texts are bare pointers, so strings built at run time must outlive the table.
struct StepCase {
  int field;
  const wchar_t* before;
  int step;
  const wchar_t* after;
};

// Calls the step function directly, without a dialog: it takes the field's text and gives a new
// text, or returns false when it cannot read the text or the field has no steps.
TEST_F(PointDialogs, TheStepButtonsKeepEachFieldInItsRangeAndItsUnit) {
  std::wstring lat89, lat90, rwy;
  // Latitude and runway texts depend on the chosen units and format, so the converter makes them.
  // A large step from 89.999 degrees would pass the pole and has to stop at 90.
  m_units.FormatLatitude(lat89, 89.999 * kDeg);
  m_units.FormatLatitude(lat90, 90 * kDeg);
  // The small runway step is 10 m, so 500m is expected to become the text for 510 m.
  m_units.FormatDistanceAuto(rwy, 510, true);
  // The rows cover plain steps and the limits. 135.500 plus 0.5 gives 136.000 and 123.450 plus
  // 0.025 gives 123.475; 118.010 goes down no further than 118.000. Directions go round: 355 plus
  // 10 is 365, shown as 5, and 1 minus 1 is shown as 360, not 0. An elevation of 5m stops at 0m on
  // a large step down.
  const StepCase cases[] = {
      {kWpEditFrequencyId, L"135.500", kStepLargeUp, L"136.000"},
      {kWpEditFrequencyId, L"118.010", kStepSmallDown, L"118.000"},
      {kWpEditFrequencyId, L"123.450", kStepSmallUp, L"123.475"},
      {kWpEditRunwayDirectionId, L"355°", kStepLargeUp, L"5°"},
      {kWpEditRunwayDirectionId, L"1°", kStepSmallDown, L"360°"},
      {kWpEditElevationId, L"5m", kStepLargeDown, L"0m"},
      {kWpEditLatitudeId, lat89.c_str(), kStepLargeUp, lat90.c_str()},
      {kWpEditRunwayLengthId, L"500m", kStepSmallUp, rwy.c_str()},
  };
  for (const StepCase& c : cases) {
    std::wstring out;
    ASSERT_TRUE(StepWpEditField(c.field, c.before, c.step, m_units, out)) << WideToUtf8(c.before);
    EXPECT_EQ(out, c.after) << c.field << " " << WideToUtf8(c.before);
  }
  std::wstring out;
  EXPECT_FALSE(StepWpEditField(kWpEditElevationId, L"abc", kStepSmallUp, m_units, out));
  EXPECT_FALSE(StepWpEditField(kWpEditCodeId, L"12", kStepSmallUp, m_units, out)) << "the code has no steps";
}

// The dialog works on a copy of the point, and OK puts the copy back. The name changes as well, so
// the point is looked up under its new name afterwards.
TEST_F(PointDialogs, OkWritesTheCopyBackKeepingThePointInItsFile) {
  const Stored before = Read(L"Bravo");
  // Without this precondition the later check of the file would prove nothing.
  ASSERT_EQ(before.file, 1);
  const intptr_t result = Edit(L"Bravo", {[] {
                                 CTestDriver::SetText(kWpEditNameId, L"  Bravo North ");
                                 CTestDriver::SetText(kWpEditElevationId, L"612m");
                                 CTestDriver::Command(IDOK);
                               }});
  EXPECT_EQ(result, IDOK);
  // Found under the trimmed name; had the blanks been stored, this lookup would be likely to miss
  // and return the empty defaults.
  const Stored after = Read(L"Bravo North");
  EXPECT_EQ(after.name, L"Bravo North") << "trimmed";
  EXPECT_NEAR(after.elevation, 612, 1e-9);
  EXPECT_EQ(after.file, 1) << "the edit must not move the point into the first file";
  EXPECT_TRUE(GetWpContainer()->IsModified());
}

// Three steps drive two windows: the first enters a name that is taken and presses OK, the second
// closes the message box that opens, and the third finds the edit dialog active again and gives it
// an acceptable name.
TEST_F(PointDialogs, AnotherPointsNameIsRefusedInAnyCaseButTheOwnNameIsKept) {
  bool boxShown = false;
  HWND edit = nullptr;
  CWpItem* wp = Point(L"Bravo");
  CWpEditDlg dialog(Frame(), wp);
  CTestDriver driver;
  driver.Then([&] {
    // The handle is kept so that the next step can tell the message box from the edit dialog.
    edit = CTestDriver::ActiveDialog();
    CTestDriver::SetText(kWpEditNameId, L"ALPHA");
    // Posted, not sent: SendMessage would return only after the box had been closed, and the step
    // that closes it comes after this one.
    PostMessage(edit, WM_COMMAND, IDOK, 0);
  });
  driver.Then([&] {
    boxShown = CTestDriver::ActiveDialog() != edit;
    SendMessage(CTestDriver::ActiveDialog(), WM_COMMAND, IDOK, 0);
  });
  driver.Then([&] {
    EXPECT_EQ(CTestDriver::ActiveDialog(), edit) << "the dialog stays open";
    // Differs from the stored name in case alone. The comparison with other points ignores case,
    // so the point itself must be left out of it or this would be refused too.
    CTestDriver::SetText(kWpEditNameId, L"bravo");
    CTestDriver::Command(IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  wp->Release();
  EXPECT_TRUE(boxShown);
  EXPECT_EQ(Read(L"Alpha").elevation, 500) << "the other point is untouched";
  // The exact comparison shows that the new spelling was stored, however the lookup itself treats
  // case.
  EXPECT_EQ(Read(L"bravo").name, L"bravo");
}

// The bad text sits in the elevation, yet the focus leaves the longitude. Reading the fields then
// stops at the elevation and moves the focus there, which the third step sees before it tries OK.
TEST_F(PointDialogs, AnUnreadableFieldKeepsTheDialogOpenWithItsFocusAndChangesNothing) {
  HWND focus = nullptr, elevation = nullptr;
  const intptr_t result = Edit(L"Bravo", {[&] {
                                            CTestDriver::SetText(kWpEditElevationId, L"high");
                                            // The longitude needs the focus first, or moving to
                                            // the code field would not count as leaving it.
                                            SetFocus(CTestDriver::Control(kWpEditLongitudeId));
                                          },
                                          [&] {
                                            // Leaving the longitude reads the fields.
                                            SetFocus(CTestDriver::Control(kWpEditCodeId));
                                          },
                                          [&] {
                                            // Read one step after the move, when the messages set
                                            // off by leaving the field have had their turn.
                                            focus = GetFocus();
                                            elevation = CTestDriver::Control(kWpEditElevationId);
                                            // Were this OK accepted, the dialog would end with
                                            // IDOK and the result below would differ.
                                            CTestDriver::Command(IDOK);
                                          },
                                          [] { CTestDriver::Command(IDCANCEL); }});
  EXPECT_EQ(result, IDCANCEL) << "OK was refused";
  EXPECT_EQ(focus, elevation);
  EXPECT_NEAR(Read(L"Bravo").elevation, 400, 1e-9);
}

// The first two names are built from the clock and the other three take the lowest free number, so
// both the clock and the loaded points decide what is expected.
TEST_F(PointDialogs, TheNameListOffersTheFirstFreeNames) {
  // The program clock (a replay's) at 01:20:30 local time: the names take it.
  const double offset = g_activeUnits ? g_activeUnits->GetUtcOffset() : 0.0;
  // The clock counts in days: 80.5 / 1440 of a day is 80 minutes 30 seconds, or 01:20:30. Taking
  // the offset away first makes that the local time. The half minute shows that the names cut the
  // seconds off and do not round up to 01:21.
  SyncClockToFix(46000.0 + (80.5 / 1440.0) - offset, plat::GetTickCount());
  std::vector<std::wstring> offered;
  Edit(L"Bravo", {[&] {
         HWND combo = CTestDriver::Control(kWpEditNameId);
         const int count = static_cast<int>(SendMessage(combo, CB_GETCOUNT, 0, 0));
         // The entries are copied out while the dialog is open, as the list goes away with its
         // window.
         for (int i = 0; i < count; ++i) offered.push_back(static_cast<CComboBox*>(CWnd::FromHandle(combo))->GetLBText(i));
         CTestDriver::Command(IDCANCEL);
       }});
  // Stops the test on a wrong count, because the lines below index five entries.
  ASSERT_EQ(offered.size(), 5u);
  ClearGpsClock();
  EXPECT_EQ(offered[0], L"TH_01:20");
  EXPECT_EQ(offered[1], L"FL_01:20");
  EXPECT_EQ(offered[2], L"Point2") << "Point1 is taken";
  EXPECT_EQ(offered[3], L"Therm1");
  EXPECT_EQ(offered[4], L"Field1");
}

// The click is posted so that its step can end while the question waits; the next step answers
// Yes. The dialog then ends as if cancelled, since there is no point left to write back, and the
// flag tells the caller what happened.
TEST_F(PointDialogs, DelRemovesThePointAfterTheQuestion) {
  const int32_t before = GetWpContainer()->GetCount();
  bool deleted = false;
  const intptr_t result = Edit(
      L"Bravo",
      {[] { PostMessage(CTestDriver::ActiveDialog(), WM_COMMAND, MAKEWPARAM(kWpEditDeleteId, BN_CLICKED), 0); },
       [] { SendMessage(CTestDriver::ActiveDialog(), WM_COMMAND, IDYES, 0); }},
      &deleted);
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_TRUE(deleted);
  EXPECT_EQ(GetWpContainer()->GetCount(), before - 1);
  // The empty name is what Read gives for a point it cannot find.
  EXPECT_EQ(Read(L"Bravo").name, L"");
}

}  // namespace

namespace {

// The view offers what it shows as its window text: the details themselves, or for a picture page
// a line with the picture's real and shown size.
std::string ViewText() { return WideToUtf8(CTestDriver::GetText(kWpDetailViewId)); }

// Asks the menu bar for the state of one command; a dialog without a menu bar counts as having it
// disabled.
bool SoftKeyEnabled(CVtxDialog& dialog, int command) {
  HWND bar = dialog.GetMenuBar();
  return bar && (SendMessage(bar, TB_GETSTATE, static_cast<WPARAM>(command), 0) & TBSTATE_ENABLED) != 0;
}

TEST_F(PointDialogs, TheDetailsShowThePointAndAPointWithoutPicturesHasNoPages) {
  CWpItem* wp = Point(L"Alpha");
  CWpDetailDlg dialog(Frame(), wp);
  std::string text;
  // Both start at the opposite of what is expected, so a step that did not run would fail the
  // test.
  bool edit = false, steps = true;
  CTestDriver driver;
  driver.Then([&] {
    PaintAllNow();
    text = ViewText();
    edit = IsWindowEnabled(CTestDriver::Control(kWpDetailEditId));
    steps = SoftKeyEnabled(dialog, kWpDetailNextCommand) || SoftKeyEnabled(dialog, kWpDetailPreviousCommand);
    // Sent although the soft key is off, to show that the command itself also stays on page 0.
    CTestDriver::Command(kWpDetailNextCommand);
    PaintAllNow();
    EXPECT_EQ(dialog.View().GetPage(), 0) << "no picture page to go to";
    CTestDriver::Command(IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  wp->Release();
  // The file's direction 090 appears as both ends of the runway, 09/27, the second being 9 + 18.
  // The distance and bearing are checked by their labels alone.
  for (const char* part : {"Alpha", "500m", "Dis: ", "Brg: ", "Runway info", "09/27", "800m", "123.450", "Grass strip"})
    EXPECT_NE(text.find(part), std::string::npos) << part << " in\n" << text;
  EXPECT_TRUE(edit);
  EXPECT_FALSE(steps);
}

// Page 0 holds the details and the pictures follow. The step goes to the picture, zooms with taps
// in its corners, goes on past the last picture and then back from the details; the checks follow
// once the dialog has closed.
TEST_F(PointDialogs, APictureIsShownWholeWithoutDistortionAndTheIconsZoom) {
  LoadTestFile("waypoints/test.cupx", "test.cupx");
  CWpItem* wp = Point(L"Test Airfield");
  ASSERT_NE(wp, nullptr);
  CWpDetailDlg dialog(Frame(), wp);
  std::string picture, previous;
  // These starting values, like those of the two variables below, match none of the results
  // expected later.
  double fit = 0, doubled = 0, halved = 0;
  int back = -1;
  bool edit = true;
  CTestDriver driver;
  driver.Then([&] {
    edit = IsWindowEnabled(CTestDriver::Control(kWpDetailEditId));
    CTestDriver::Command(kWpDetailNextCommand);
    // Painted first, so that the text and the zoom read next belong to the picture and not to the
    // page before.
    PaintAllNow();
    picture = ViewText();
    fit = dialog.View().GetZoom();
    RECT view;
    GetWindowRect(CTestDriver::Control(kWpDetailViewId), &view);
    CTestDriver::TapAt(POINT{view.right - 4, view.top + 2});  // top tenth, right third
    doubled = dialog.View().GetZoom();
    CTestDriver::TapAt(POINT{view.left + 4, view.top + 2});  // left third
    // The first tap on the left undoes the doubling, the second halves: 2 * fit, then fit, then
    // fit / 2.
    CTestDriver::TapAt(POINT{view.left + 4, view.top + 2});
    halved = dialog.View().GetZoom();
    CTestDriver::Command(kWpDetailNextCommand);
    back = dialog.View().GetPage();
    CTestDriver::Command(kWpDetailPreviousCommand);
    previous = WideToUtf8(CTestDriver::GetText(kWpDetailPictureNameId));
    CTestDriver::Command(IDCANCEL);
  });
  dialog.DoModal();
  wp->Release();
  EXPECT_FALSE(edit) << "a point with pictures is not edited here";
  mvtest::Groups m;
  ASSERT_TRUE(mvtest::Search(picture, "picture (\\d+)x(\\d+) shown (\\d+)x(\\d+)", &m)) << picture;
  // The real size comes first in the line, then the size on the screen.
  const double w = std::stod(m[1]), h = std::stod(m[2]), sw = std::stod(m[3]), sh = std::stod(m[4]);
  // Width and height may be scaled by the same factor only. The 2 percent leave room for shown
  // sizes in whole pixels.
  EXPECT_NEAR(sw / sh, w / h, 0.02 * w / h) << picture;
  // The zoom is the shown width divided by the real one, so both ways of reporting the scale have
  // to agree.
  EXPECT_NEAR(sw / w, fit, 0.01) << picture;
  EXPECT_NEAR(doubled, 2 * fit, 1e-9);
  EXPECT_NEAR(halved, fit / 2, 1e-9);
  EXPECT_EQ(back, 0) << "past the last picture the details come back";
  EXPECT_EQ(previous, "PICS/test_image.jpg") << "\"<<\" from the details shows the last picture";
}

// A position with its expected grid values. These keep their fractions although the dialog shows
// whole metres, so the comparison needs a tolerance of half a metre.
struct UtmRow {
  double latDeg, lonDeg;
  const wchar_t* zone;
  double easting, northing;
};

TEST_F(PointDialogs, TheUtmCalculatorConvertsBothWaysWithinAMetre) {
  // Grid values of the exact transverse Mercator reference (tests/core/utm_test.cpp), at
  // positions the coordinate texts give exactly.
  const UtmRow rows[] = {
      {47.3, 8.5, L"32T", 462200.5453242914, 5238624.1111813687},
      {-33.9, 18.4, L"34H", 259583.2216604305, 6245888.0454407683},
      {0.0, 3.0, L"31N", 500000.0, 0.0},
      {56.0, 3.0, L"32V", 126049.9707126821, 6222336.335316708},
      {-79.9, -170.0, L"2C", 519576.61101447, 1129407.4826339415},
  };
  for (const UtmRow& r : rows) {
    std::wstring zone, easting, northing;
    double lat = 0, lon = 0;
    CUtmDlg dialog(Frame());
    dialog.latitude = r.latDeg * kDeg;
    dialog.longitude = r.lonDeg * kDeg;
    CTestDriver driver;
    driver.Then([&] {
      CTestDriver::Click(kUtmToUtmId);
      zone = CTestDriver::GetText(kUtmZoneId);
      easting = CTestDriver::GetText(kUtmEastingId);
      northing = CTestDriver::GetText(kUtmNorthingId);
      // Cleared so that the conversion back cannot simply reuse the latitude that was there
      // before.
      CTestDriver::SetText(kUtmLatitudeId, L"");
      CTestDriver::Click(kUtmToLatLonId);
      // The conversion back sets the dialog's members at once, so they are read before OK is
      // pressed.
      lat = dialog.latitude;
      lon = dialog.longitude;
      CTestDriver::Command(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(zone, r.zone) << r.latDeg << "," << r.lonDeg;
    EXPECT_EQ(easting.size(), 7u) << WideToUtf8(easting);
    // Rounding to whole metres moves a value by at most 0.5; the tiny addition allows for floating
    // point at an exact half.
    EXPECT_NEAR(std::stod(WideToUtf8(easting)), r.easting, 0.5 + 1e-9) << r.latDeg;
    EXPECT_NEAR(std::stod(WideToUtf8(northing)), r.northing, 0.5 + 1e-9) << r.latDeg;
    // Turns the angle errors into metres, with about 111195 m to a degree.
    const double north = (lat / kDeg - r.latDeg) * 111195.0;
    // Degrees of longitude shrink with the cosine of the latitude: at -79.9 degrees one is about
    // 19.5 km long.
    const double east = (lon / kDeg - r.lonDeg) * 111195.0 * std::cos(r.latDeg * kDeg);
    // Rounding both grid values costs at most half a metre each way, about 0.71 m together, so one
    // metre leaves a little room for the conversions.
    EXPECT_LT(std::hypot(north, east), 1.0) << r.latDeg << "," << r.lonDeg;
  }
  // A value ending in .5 is held exactly in binary, so this is a true tie.
  EXPECT_EQ(FormatUtmMetres(259583.5), L"0259584") << "halves away from zero, seven digits";
}

// Two refusals in one visit: converting back from empty grid fields must leave the latitude text
// alone, and OK with a longitude that is no number must neither close the dialog nor change the
// caller's value.
TEST_F(PointDialogs, TheUtmCalculatorKeepsEmptyFieldsAndBadPositionsFromTheCaller) {
  CUtmDlg dialog(Frame());
  dialog.latitude = 47 * kDeg;
  dialog.longitude = 8 * kDeg;
  std::wstring latitude;
  bool open = false;
  CTestDriver driver;
  driver.Then([&] {
    CTestDriver::Click(kUtmToLatLonId);  // no zone, easting or northing: nothing happens
    latitude = CTestDriver::GetText(kUtmLatitudeId);
    CTestDriver::SetText(kUtmLongitudeId, L"east");
    CTestDriver::Command(IDOK);
    open = CTestDriver::ActiveDialog() != nullptr;
    CTestDriver::Command(IDCANCEL);
  });
  // IDCANCEL also confirms that the OK before it did not end the dialog.
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  std::wstring expected;
  m_units.FormatLatitude(expected, 47 * kDeg);
  EXPECT_EQ(latitude, expected);
  EXPECT_TRUE(open) << "OK with an unreadable longitude stays open";
  EXPECT_NEAR(dialog.longitude, 8 * kDeg, 1e-12);
}

// Opens the details, the edit dialog and the calculator in turn on each screen. Each one is judged
// from its picture while it is still open, and then cancelled.
TEST_F(PointDialogs, TheDialogsStayWholeOnEveryScreen) {
  struct Screen {
    int width, height, dpi;
  };
  const Screen screens[] = {{240, 320, 96}, {480, 272, 96}, {800, 480, 192}};
  const std::string folder = mvtest::MakeTempDir("point-pictures");
  for (const Screen& s : screens) {
    // The screen changes before a dialog is made, so that each one is laid out for the new size.
    UseScreen(s.width, s.height, s.dpi);
    const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
    // Paints, saves and judges the active dialog. A failed ASSERT leaves just this lambda, so the
    // caller still goes on to cancel the dialog and the modal loop ends.
    auto check = [&](const std::string& name, int probe, COLORREF colour) {
      PaintAllNow();
      const std::string file = folder + "/" + name + "-" + size + ".png";
      ASSERT_EQ(SavePng(*GetScreenSurface(), file), 0);
      // The colours are counted in the file read back, so the saved picture is checked along with
      // the painting.
      auto picture = LoadPng(file);
      ASSERT_NE(picture, nullptr);
      EXPECT_EQ(picture->Width(), s.width);
      const auto off = mvtest::WindowsOffScreen(CTestDriver::ActiveDialog());
      EXPECT_TRUE(off.empty()) << name << " " << size << ": " << (off.empty() ? "" : off.front());
      // The probe is painted: most of its pixels are its background (letters lie on it).
      RECT r;
      GetWindowRect(CTestDriver::Control(probe), &r);
      std::map<COLORREF, int> counts;
      // Cut to the screen, so that no pixel outside the picture is asked for.
      for (LONG y = std::max<LONG>(r.top, 0); y < std::min<LONG>(r.bottom, s.height); ++y)
        for (LONG x = std::max<LONG>(r.left, 0); x < std::min<LONG>(r.right, s.width); ++x) ++counts[picture->GetPixel(x, y)];
      const auto most = std::max_element(counts.begin(), counts.end(),
                                         [](const auto& a, const auto& b) { return a.second < b.second; });
      // No pixel was counted if the probe lies wholly off the screen, and then there is no
      // commonest colour to compare.
      ASSERT_NE(most, counts.end()) << name << " " << size;
      EXPECT_EQ(most->first, colour) << name << " " << size;
    };
    {
      CWpItem* wp = Point(L"Alpha");
      CWpDetailDlg details(Frame(), wp);
      CTestDriver driver;
      driver.Then([&] {
        check("details", kWpDetailViewId, GetSysColor(COLOR_WINDOW));
        CTestDriver::Command(IDCANCEL);
      });
      details.DoModal();
      wp->Release();
    }
    Edit(L"Alpha", {[&] {
           check("edit", kWpEditStepIds[0], GetSysColor(COLOR_BTNFACE));
           CTestDriver::Command(IDCANCEL);
         }});
    CUtmDlg utm(Frame());
    CTestDriver driver;
    driver.Then([&] {
      check("utm", kUtmToUtmId, GetSysColor(COLOR_BTNFACE));
      CTestDriver::Command(IDCANCEL);
    });
    utm.DoModal();
  }
}

}  // namespace
