// The waypoint list and the go-to dialog over the program's waypoint
// container: filters against a brute-force filter, every sort key against
// hand-worked orders, the searches by name, and the dialog as a pilot (and a
// task dialog) uses it, with its pictures on the three screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/geo/UnitConverter.h"
#include "dialogs/app/FrameDialogs.h"
#include "dialogs/waypoint/GotoDlg.h"
#include "dialogs/waypoint/WaypointRows.h"
#include "app/ui/controls/WaypointSymbol.h"
#include "mapscreen/symbols/WaypointStrips.h"
#include "platform/ui/gfx/surface.h"
#include "input/fix/GpsFix.h"
#include "platform/os/fs/device_root.h"
#include "platform/os/text/text.h"
#include "platform/ui/controls/common_control_wrappers.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/gfx/png_file.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/test_driver.h"
#include "platform/ui/window/window.h"
#include "tests/app_ui/support/ui_screen.h"
#include "tests/dialogs_app/support/waypoint_screen.h"
#include "tests/platform/support/screen_check.h"
#include "tests/support/test_paths.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/container/WpEnumMid.h"
#include "waypoints/container/WpGlobals.h"
#include "waypoints/point/WpItem.h"
#include "waypoints/select/WpFilter.h"
#include "waypoints/target/RecentTargets.h"
#include "waypoints/target/TargetData.h"

using namespace plat;

namespace {

// Radians in one degree; the fix and the targets hold radians, the CUP text degrees.
constexpr double kWaypointListDeg = M_PI / 180.0;

using WaypointList = mvtest::WaypointScreenTest;

// A position dist metres from 47N 8E towards the bearing, as CUP text.
std::string CupPosition(double metres, double bearingDeg) {
  // Bearing 0 is north and 90 east, so the cosine gives the northern part and the sine the
  // eastern.
  const double north = metres * std::cos(bearingDeg * kWaypointListDeg), east = metres * std::sin(bearingDeg * kWaypointListDeg);
  const double lat = 47.0 + north / 111195.0;
  // A degree of latitude is about 111195 m, and one of longitude shrinks with the cosine of the
  // latitude, to about 75.8 km at 47N. So 1000 m east is 0.01319 degrees, or 0.791 minutes,
  // written 00800.791E.
  const double lon = 8.0 + east / (111195.0 * std::cos(47.0 * kWaypointListDeg));
  char text[64];
  // Degrees and minutes are run together, as CUP wants them. Cutting off the fraction and the
  // fixed N and E hold because the points stay within 50 km of 47N 8E. A thousandth of a minute is
  // under 2 m, far finer than the gaps between the four points.
  std::snprintf(text, sizeof(text), "%02d%06.3fN,%03d%06.3fE", int(lat), (lat - int(lat)) * 60, int(lon),
                (lon - int(lon)) * 60);
  return text;
}

CGpsFix FixAtCentre() {
  CGpsFix fix;
  // Cleared first, so that fields not set below have a known state.
  fix.Clear();
  fix.quality = 3;
  fix.time = 46000.5;
  fix.latitude = 47.0 * kWaypointListDeg;
  fix.longitude = 8.0 * kWaypointListDeg;
  // All four altitudes are equal, so the expected arrival and glide orders do not depend on which
  // one the sort reads.
  fix.gpsAltitude = fix.navigationAltitude = fix.energyAltitude = fix.reserveEnergyAltitude = 1500;
  fix.track = 0;
  fix.groundSpeed = 20;
  return fix;
}

// Reads the names in row order. GetItem hands out each item locked and referenced, so the name is
// copied first, then the lock is given back, and the reference last.
std::vector<std::wstring> Names(const CWaypointRows& rows) {
  std::vector<std::wstring> names;
  for (int32_t i = 0; i < rows.GetCount(); ++i) {
    CWpItem* wp = rows.Snapshot()->GetItem(i, ITF_LOCK_SHARED);
    names.emplace_back(wp->GetName());
    wp->Unlock(ITF_LOCK_SHARED);
    wp->Release();
  }
  return names;
}

// Four points placed so that every key gives its own order (fix at 47N 8E, 1500 m, track north).
std::string FourPoints() {
  // Fields are name, code, country, latitude, longitude, elevation and style. Charlie alone has
  // style 5, the others style 1. The small b of bravo shows up a sort that minds case, as that
  // would put it after Delta.
  return "\"Alpha\",\"ZZ\",,"   + CupPosition(2000, 0) + ",900m,1,,,,\r\n"
         "\"bravo\",\"AA\",,"   + CupPosition(1000, 90) + ",200m,1,,,,\r\n"
         "\"Charlie\",\"MM\",," + CupPosition(4000, 180) + ",0m,5,,,,\r\n"
         "\"Delta\",\"\",,"     + CupPosition(3000, 270) + ",1000m,1,,,,\r\n";
}

// The size of sort picks the key and its sign the direction; a negative key runs descending.
struct SortCase {
  int32_t sort;
  std::vector<std::wstring> order;
  const char* why;
};

TEST_F(WaypointList, EverySortKeyOrdersThePointsAsWorkedOutByHand) {
  Load("four.cup", FourPoints());
  // Worked from the fix at 1500 m. The height above each point is 600 m for Alpha, 1300 for bravo,
  // 1500 for Charlie and 500 for Delta. Distance over height gives 2000/600 = 3.3, 1000/1300 =
  // 0.8, 4000/1500 = 2.7 and 3000/500 = 6. Bravo and Delta both lie 90 degrees off the track, one
  // on each side, so the nearer bravo comes first.
  const SortCase cases[] = {
      {1, {L"Alpha", L"bravo", L"Charlie", L"Delta"}, "names ignoring case"},
      {-1, {L"Delta", L"Charlie", L"bravo", L"Alpha"}, "names descending"},
      {2, {L"Charlie", L"bravo", L"Alpha", L"Delta"}, "the landable point first, then by distance"},
      {3, {L"Alpha", L"bravo", L"Delta", L"Charlie"}, "bearing off the track: ahead, abeam (nearer first), behind"},
      {4, {L"bravo", L"Alpha", L"Delta", L"Charlie"}, "distance 1, 2, 3, 4 km"},
      {-4, {L"Charlie", L"Delta", L"Alpha", L"bravo"}, "distance descending"},
      {5, {L"Delta", L"Alpha", L"bravo", L"Charlie"}, "arrival: high ground first"},
      {6, {L"bravo", L"Charlie", L"Alpha", L"Delta"}, "glide ratio 0.8, 2.7, 3.3, 6"},
      {7, {L"Delta", L"bravo", L"Charlie", L"Alpha"}, "codes, the empty one first"},
  };
  const CGpsFix fix = FixAtCentre();
  for (const SortCase& c : cases) {
    // New rows for each key, so that no order carries over from the sort before.
    CWaypointRows rows;
    rows.Fill(GetWpContainer(), nullptr);
    rows.Sort(c.sort, 0, &fix);
    EXPECT_EQ(Names(rows), c.order) << c.sort << ": " << c.why;
  }
}

TEST_F(WaypointList, SearchesByNameIgnoreCaseAndWrapAround) {
  Load("four.cup", FourPoints());
  CWaypointRows rows;
  rows.Fill(GetWpContainer(), nullptr);
  // Sorting by name needs no position, so no fix is passed.
  rows.Sort(1, 0, nullptr);  // Alpha, bravo, Charlie, Delta
  EXPECT_EQ(rows.FindName(L"CHARLIE"), 2);
  EXPECT_EQ(rows.FindName(L"Charl"), -1) << "whole names only";
  EXPECT_EQ(rows.FindPrefix(L"B", 0), 1);
  // The search begins at bravo, runs past Delta and finds Alpha in row 0.
  EXPECT_EQ(rows.FindPrefix(L"a", 1), 0) << "wraps around from the start row";
  EXPECT_EQ(rows.FindPrefix(L"d", 99), 3) << "a start past the end starts at 0";
  EXPECT_EQ(rows.FindPrefix(L"x", 0), -1);
  // An empty prefix finds nothing, rather than matching the first row.
  EXPECT_EQ(rows.FindPrefix(L"", 0), -1);
}

// Random points in two files; the filter's answer against one worked out from the points' own data.
TEST_F(WaypointList, FiltersGiveThePointsABruteForceFilterGives) {
  // A fixed seed, so that a failure comes back on the next run.
  std::mt19937 random(7);
  // The stems pair up in different cases, so a prefix such as "ber" has to find both Ber and BERG.
  const char* stems[] = {"Alp", "alt", "Ber", "BERG", "Col", "col", "Dun", "Eck"};
  std::string files[2];
  struct Point {
    std::wstring name;
    int file;
  };
  std::vector<Point> points;
  for (int i = 0; i < 400; ++i) {
    // The running number makes each name unique, which lets the name serve as the key of styleOf
    // below.
    const std::string name = std::string(stems[random() % 8]) + std::to_string(i);
    const int file = static_cast<int>(random() % 2);
    files[file] += "\"" + name + "\",\"C" + std::to_string(i) + "\",," + CupPosition(random() % 50000, random() % 360) +
                   ",100m," + std::to_string(1 + random() % 17) + ",,,,\r\n";
    points.push_back({Utf8ToWide(name), file});
  }
  Load("one.cup", files[0]);
  Load("two.cup", files[1]);
  // Each point's style as read.
  std::vector<int32_t> styles(points.size());
  std::map<std::wstring, int32_t> styleOf;
  // Without a filter the enumeration holds the points of both files. Styles are taken from the
  // loaded items and not from the text written above, so the expected answer follows what the
  // filter itself sees. The enumeration is released once they are read.
  CWpEnumMid* all = CWpEnumMid::InitFiltered(GetWpContainer(), nullptr);
  for (int32_t i = 0; i < all->GetCount(); ++i) {
    CWpItem* wp = all->GetItem(i, ITF_LOCK_SHARED);
    styleOf[std::wstring(wp->GetName())] = wp->style;
    wp->Unlock(ITF_LOCK_SHARED);
    wp->Release();
  }
  all->Release();
  // The filter knows a file by its path with the leading backslash, not by the bare name given to
  // Load.
  const std::wstring paths[2] = {L"\\one.cup", L"\\two.cup"};

  struct FilterCase {
    const char* what;
    bool enabled;
    const wchar_t* prefix;
    std::vector<int32_t> hiddenStyles;
    int hiddenFile;  // -1 none
  };
  // The first case fills in a prefix, styles and a file but is switched off, so all of them must
  // be ignored. The last needs a point to pass all three tests at once.
  const FilterCase cases[] = {
      {"off: everything", false, L"alp", {3, 4}, 0},
      {"prefix, case ignored", true, L"ber", {}, -1},
      {"prefix matching nothing", true, L"zz", {}, -1},
      {"styles", true, L"", {1, 3, 5, 7, 9}, -1},
      {"one file", true, L"", {}, 1},
      {"all together", true, L"co", {2, 4}, 0},
  };
  for (const FilterCase& c : cases) {
    CWpFilter filter;
    filter.enabled = c.enabled;
    // On in each case, so an empty prefix must let all names through.
    filter.nameFilterOn = true;
    filter.prefix = c.prefix;
    // The bit number is the style itself: hiding styles 2 and 4 sets bits 2 and 4.
    for (int32_t style : c.hiddenStyles) SetBit(filter.excludedTypes, style);
    if (c.hiddenFile >= 0) filter.excludedFiles.Add(paths[c.hiddenFile]);
    // Compared as a multiset, since the order of the rows is no matter here but a point listed
    // twice is.
    std::multiset<std::wstring> expected;
    for (const Point& p : points) {
      bool shown = true;
      if (c.enabled) {
        // Cuts the name to the length of the prefix and compares both in lower case: "Col12" with
        // "co" becomes "co" and matches. An empty prefix gives two empty texts, which are equal.
        std::wstring head = p.name.substr(0, std::wcslen(c.prefix)), want = c.prefix;
        std::transform(head.begin(), head.end(), head.begin(), ::towlower);
        std::transform(want.begin(), want.end(), want.begin(), ::towlower);
        shown = head == want;
        const int32_t style = styleOf[p.name];
        shown = shown && std::find(c.hiddenStyles.begin(), c.hiddenStyles.end(), style) == c.hiddenStyles.end();
        // Points carry file 0 or 1, so a hiddenFile of -1 hides none.
        shown = shown && p.file != c.hiddenFile;
      }
      if (shown) expected.insert(p.name);
    }
    CWaypointRows rows;
    rows.Fill(GetWpContainer(), &filter);
    const std::vector<std::wstring> names = Names(rows);
    EXPECT_EQ(std::multiset<std::wstring>(names.begin(), names.end()), expected) << c.what;
  }
}

// Adds a target on the 8E meridian. The last one added counts as the current target, so callers
// add them from oldest to newest.
void AddRecent(const wchar_t* name, double metresNorth) {
  CTargetDataBase target;
  target.kind = kTargetCode;
  target.name = name;
  target.latitude = (47.0 + metresNorth / 111195.0) * kWaypointListDeg;
  target.longitude = 8.0 * kWaypointListDeg;
  target.elevation = 300;
  GetRecentPoints().Add(target);
}

// Looked up in the active dialog at each call, so it works only inside a driver step while the
// dialog is open.
HWND List() { return CTestDriver::Control(kGotoListId); }

// Sends the dialog the notification that a header tap would cause, so no screen position is
// needed. Columns count from 0: column 6 is the code, which is sort key 7 above.
void ClickColumn(int column) {
  NMLISTVIEW click;
  click.hdr.hwndFrom = List();
  click.hdr.idFrom = kGotoListId;
  click.hdr.code = static_cast<UINT>(LVN_COLUMNCLICK);
  click.iSubItem = column;
  SendMessage(CTestDriver::ActiveDialog(), WM_NOTIFY, kGotoListId, reinterpret_cast<LPARAM>(&click));
}

std::wstring RowName(int row) { return static_cast<CListCtrl*>(CWnd::FromHandle(List()))->GetItemText(row, 0); }

TEST_F(WaypointList, GotoPicksTheSelectedWaypointAndAHeaderTapTogglesTheSort) {
  Load("four.cup", FourPoints());
  CGotoDlg dialog(nullptr, Frame(), kGotoMenuBar);
  dialog.SetSelectName(L"CHARLIE");
  std::wstring title, firstAfterClick, firstAfterSecondClick, selectedRow;
  CTestDriver driver;
  // DoModal does not return until the dialog closes, so the step is queued beforehand and runs
  // inside it. It saves what it sees in the locals, which are checked afterwards.
  driver.Then([&] {
    title = GetWindowText(CTestDriver::ActiveDialog());
    // Starting from -1 includes row 0 in the search for the selected row.
    selectedRow = RowName(static_cast<int>(SendMessage(List(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)));
    ClickColumn(6);  // code ascending
    firstAfterClick = RowName(0);
    ClickColumn(6);  // again: descending
    firstAfterSecondClick = RowName(0);
    // The pilot picks the row of "bravo".
    for (int row = 0; row < 4; ++row)
      if (RowName(row) == L"bravo") {
        // The row is found by name because the taps have reordered the list.
        CListCtrl* list = static_cast<CListCtrl*>(CWnd::FromHandle(List()));
        // Index -1 means all rows. This clears the preset Charlie, so that bravo is the only
        // selected row when OK is pressed.
        list->SetItemState(-1, 0, LVIS_SELECTED);
        list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        list->SetSelectionMark(row);
      }
    CTestDriver::Command(IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(title, L"Go to (4)");
  EXPECT_EQ(selectedRow, L"Charlie") << "the preset name is selected, case ignored";
  // Ascending codes begin with Delta's empty one, descending with Alpha's ZZ.
  EXPECT_EQ(firstAfterClick, L"Delta");
  EXPECT_EQ(firstAfterSecondClick, L"Alpha");
  CTargetPoint* point = dialog.GetSelectedPoint();
  ASSERT_NE(point, nullptr);
  // The cast below holds only for a waypoint, so a point of another type ends the test here.
  ASSERT_EQ(point->GetPointType(), kPointWaypoint);
  EXPECT_EQ(static_cast<CWpBase*>(point)->GetName(), L"bravo");
  EXPECT_EQ(point->GetLockWord(), 1u) << "handed over share-locked";
  // The caller owns both the lock and the reference, and gives them back in this order.
  point->Unlock(ITF_LOCK_SHARED);
  point->Release();
}

TEST_F(WaypointList, TheTargetButtonsFollowTheRecentTargetsAndTheShortFormOffersNone) {
  Load("four.cup", FourPoints());
  struct Case {
    int recent;
    std::vector<bool> enabled;
  };
  // The newest target gets no button, so n targets enable n - 1 of the three: 2 enable one, 4
  // enable all.
  const Case cases[] = {{0, {false, false, false}}, {1, {false, false, false}}, {2, {true, false, false}},
                        {4, {true, true, true}}};
  for (const Case& c : cases) {
    // The recent targets outlive a dialog, so those of the case before must go first.
    GetRecentPoints().RemoveAll();
    const wchar_t* names[] = {L"Oldest", L"Older", L"Previous", L"Current"};
    // Takes the last names of the list: with 2 targets these are Previous and Current. Current is
    // thus added last in each non-empty case, and Previous just before it.
    for (int i = 0; i < c.recent; ++i) AddRecent(names[4 - c.recent + i], 1000.0 * (i + 1));
    CGotoDlg dialog(nullptr, Frame(), kGotoMenuBar);
    std::vector<bool> enabled;
    std::wstring firstText;
    CTestDriver driver;
    driver.Then([&] {
      for (int id : kGotoTargetIds) enabled.push_back(IsWindowEnabled(CTestDriver::Control(id)) != 0);
      firstText = GetWindowText(CTestDriver::Control(kGotoTargetIds[0]));
      // With fewer than two targets the first button is disabled and could not close the dialog,
      // so it is cancelled instead.
      if (c.recent >= 2) CTestDriver::Click(kGotoTargetIds[0]);
      else CTestDriver::Command(IDCANCEL);
    });
    const intptr_t result = dialog.DoModal();
    EXPECT_EQ(enabled, c.enabled) << c.recent;
    if (c.recent < 2) continue;
    EXPECT_EQ(firstText, L"Previous") << "the newest entry is the current target and has no button";
    ASSERT_EQ(result, IDOK);
    CTargetPoint* point = dialog.GetSelectedPoint();
    ASSERT_NE(point, nullptr);
    // A target button hands over a recent target, not a waypoint, hence the other cast.
    EXPECT_EQ(static_cast<CRecentTarget*>(point)->name, L"Previous");
    point->Unlock(ITF_LOCK_SHARED);
    point->Release();
  }
  // The short form: its own title, no buttons, whatever the recent targets.
  CGotoDlg select(nullptr, Frame(), kGotoSelectMenuBar);
  CTestDriver driver;
  std::wstring title;
  int enabledButtons = 0;
  driver.Then([&] {
    title = GetWindowText(CTestDriver::ActiveDialog());
    // The four targets of the last case are still stored, so in the long form buttons would be
    // enabled here.
    for (int id : {1083, 1085, 1086, 1087, 1088, 1089}) enabledButtons += IsWindowEnabled(CTestDriver::Control(id)) ? 1 : 0;
    CTestDriver::Command(IDCANCEL);
  });
  EXPECT_EQ(select.DoModal(), IDCANCEL);
  EXPECT_EQ(title, L"Select Point");
  EXPECT_EQ(enabledButtons, 0);
}

TEST_F(WaypointList, AFilterThatHadOnlyANamePrefixShowsEveryPoint) {
  Load("four.cup", FourPoints());
  CWpFilter filter;
  filter.nameFilterOn = true;
  filter.enabled = true;
  // Of the four points this prefix fits Alpha alone, so a count of 4 shows that the dialog dropped
  // the filter.
  filter.prefix = L"Al";
  CGotoDlg dialog(&filter, Frame(), kGotoSelectMenuBar);
  // Stays -1 if the step never runs, which no real count can be.
  int count = -1;
  CTestDriver driver;
  driver.Then([&] {
    count = static_cast<int>(SendMessage(List(), LVM_GETITEMCOUNT, 0, 0));
    CTestDriver::Command(IDCANCEL);
  });
  dialog.DoModal();
  EXPECT_EQ(count, 4);
  EXPECT_EQ(filter.prefix, L"Al") << "the prefix text stays";
  // The dialog works on the caller's filter and switches it off there.
  EXPECT_FALSE(filter.enabled);
}

struct WaypointListScreen {
  int width, height, dpi;
};

TEST_F(WaypointList, TheGotoDialogStaysWholeOnEveryScreen) {
  Load("four.cup", FourPoints());
  AddRecent(L"Previous", 1000);
  AddRecent(L"Current", 2000);
  const WaypointListScreen screens[] = {{240, 320, 96}, {480, 272, 96}, {800, 480, 192}};
  const std::string folder = mvtest::MakeTempDir("goto-pictures");
  for (const WaypointListScreen& s : screens) {
    UseScreen(s.width, s.height, s.dpi);
    const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
    CGotoDlg dialog(nullptr, Frame(), kGotoMenuBar);
    CTestDriver driver;
    driver.Then([&] {
      // The picture is taken from the screen surface, so pending painting has to be done first.
      PaintAllNow();
      const std::string file = folder + "/goto-" + size + ".png";
      ASSERT_EQ(SavePng(*GetScreenSurface(), file), 0);
      auto picture = LoadPng(file);
      ASSERT_NE(picture, nullptr);
      EXPECT_EQ(picture->Width(), s.width);
      // The message after << is built only when the check fails, so front() is not called on an
      // empty list.
      EXPECT_TRUE(mvtest::WindowsOffScreen(CTestDriver::ActiveDialog()).empty())
          << size << ": " << mvtest::WindowsOffScreen(CTestDriver::ActiveDialog()).front();
      // Rows alternate grey and white under the header; the selected first row is highlighted.
      RECT list;
      GetWindowRect(List(), &list);
      RECT row0{}, row1{}, row2{};
      // The message reads from left which part of the row is wanted, then overwrites the
      // rectangle, so this must be set before each call.
      row0.left = row1.left = row2.left = LVIR_BOUNDS;
      SendMessage(List(), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row0));
      SendMessage(List(), LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row1));
      SendMessage(List(), LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row2));
      // At 96 dpi this is 20 pixels in from the right edge, at 192 dpi 32, as the scroll bar grows
      // with the screen.
      const int x = list.right - 8 - 12 * s.dpi / 96;  // right of any text, left of the scroll bar
      // Row rectangles are relative to the list while the picture covers the screen, so the list's
      // top is added. The middle of the row keeps clear of its edges.
      EXPECT_EQ(picture->GetPixel(x, list.top + (row1.top + row1.bottom) / 2), RGB(255, 255, 255)) << size;
      EXPECT_EQ(picture->GetPixel(x, list.top + (row2.top + row2.bottom) / 2), RGB(192, 192, 192)) << size;
      EXPECT_EQ(picture->GetPixel(x, list.top + (row0.top + row0.bottom) / 2), GetSysColor(COLOR_HIGHLIGHT)) << size;
      // The first target button shows the previous target's name.
      EXPECT_EQ(GetWindowText(CTestDriver::Control(kGotoTargetIds[0])), L"Previous");
      CTestDriver::Command(IDCANCEL);
    });
    dialog.DoModal();
  }
}

}  // namespace

namespace {

// The pixels of row 1's symbol cell as the screen shows them.
std::vector<COLORREF> SymbolCell(HWND list) {
  // Row 1 is read because row 0 is selected and painted in the highlight colour. The row gives the
  // cell's height and the header's item 1 its left and right edge. Both are relative to their
  // windows, so the list's origin turns them into screen positions.
  PaintAllNow();
  RECT row{}, column{};
  row.left = LVIR_BOUNDS;
  SendMessage(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
  const HWND header = reinterpret_cast<HWND>(SendMessage(list, LVM_GETHEADER, 0, 0));
  SendMessage(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&column));
  POINT origin{0, 0};
  ClientToScreen(list, &origin);
  std::vector<COLORREF> pixels;
  CSurface& screen = *GetScreenSurface();
  // One pixel is left out on each side, which keeps the cell's border out of the comparison.
  for (int y = row.top + 1; y < row.bottom - 1; ++y)
    for (int x = column.left + 1; x < column.right - 1; ++x) pixels.push_back(screen.GetPixel(origin.x + x, origin.y + y));
  return pixels;
}

TEST_F(WaypointList, TheSymbolColumnShowsTheStylesPictureFromTheMap) {
  Load("four.cup", FourPoints());
  std::vector<COLORREF> mark, picture;
  {
    // The first dialog is gone before the strips are made, so the second starts afresh with the
    // map's pictures.
    CGotoDlg dialog(nullptr, Frame(), kGotoMenuBar);
    CTestDriver driver;
    driver.Then([&] {
      mark = SymbolCell(List());
      CTestDriver::Command(IDCANCEL);
    });
    dialog.DoModal();
  }
  // Gives the styles their pictures; before this the column falls back on the plain mark.
  MakeWaypointSymbolStrips();
  {
    CGotoDlg dialog(nullptr, Frame(), kGotoMenuBar);
    CTestDriver driver;
    driver.Then([&] {
      picture = SymbolCell(List());
      CTestDriver::Command(IDCANCEL);
    });
    dialog.DoModal();
  }
  // The strips are shared by the whole program, so they are emptied again and later tests see the
  // plain mark.
  for (int style = 0; style < kWaypointSymbols; ++style) SetWaypointSymbolStrip(style, WaypointSymbolStrip{});
  ASSERT_FALSE(mark.empty());
  EXPECT_NE(picture, mark) << "the map's picture replaces the plain mark";
  // The cell's top left pixel is taken as background; a drawn symbol must differ from it
  // somewhere.
  const COLORREF background = picture.front();
  EXPECT_TRUE(std::any_of(picture.begin(), picture.end(), [&](COLORREF c) { return c != background; })) << "a picture, not an empty cell";
  EXPECT_TRUE(std::none_of(picture.begin(), picture.end(), [](COLORREF c) { return c == RGB(0, 255, 255); }))
      << "the strips' key colour stays transparent";
}

}  // namespace
