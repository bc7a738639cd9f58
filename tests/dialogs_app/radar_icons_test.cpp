// The traffic page's rows show each target's aircraft-type symbol before its
// name: a glider's row and a powered aircraft's row carry different symbols,
// each drawn inside the square of the row's icon.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/app/cursor/CIPage.h"
#include "dialogs/app/cursor/CursorInfoSheet.h"
#include "flight/traffic/RadarContainer.h"
#include "flight/traffic/Rp.h"
#include "input/instrument/TrafficSink.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/gfx/surface.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/test_driver.h"
#include "platform/ui/window/window.h"
#include "tests/dialogs_app/support/waypoint_screen.h"
#include "tests/flight/support/fix_builder.h"

using namespace plat;

namespace {

class RadarIcons : public mvtest::WaypointScreenTest {
 protected:
  void TearDown() override {
    GetRadarContainer().RemoveAll();
    WaypointScreenTest::TearDown();
  }
  static void Add(const char* id, uint16_t type, double north, wchar_t idType = L'G') {
    STrafficTarget t{};
    t.idTypeLetter = idType;
    t.idClass = L'N';
    t.id = id;
    t.relativeNorth = north;
    t.relativeEast = 100;
    t.relativeVertical = 50;
    t.aircraftType = type;
    GetRadarContainer().UpdateTarget(t);
  }
};

bool DarkInk(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 200; }
// Not the row's white or silver (greys): the coloured ink of an icon.
bool AnyInk(COLORREF c) {
  const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
  return std::max({r, g, b}) - std::min({r, g, b}) > 40;
}

// The inked pixels of the icon square at the left of a row's column, in the
// screen's picture (the symbol's outline: dark ones).
template <class Ink = bool (*)(COLORREF)>
std::vector<bool> IconMask(HWND list, int row, int size, int column = 0, Ink ink = DarkInk) {
  RECT r{};
  SendMessage(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&r));
  for (int c = 0; c < column; ++c) r.left += static_cast<int>(SendMessage(list, LVM_GETCOLUMNWIDTH, c, 0));
  POINT at{r.left + 4, r.top + (r.bottom - r.top - size) / 2};
  ClientToScreen(list, &at);
  CSurface& screen = *GetScreenSurface();
  std::vector<bool> mask;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) mask.push_back(ink(screen.GetPixel(at.x + x, at.y + y)));
  return mask;
}

// The drawn shape: the mask cut to the box of its set pixels, row by row ("#" set, "." not).
std::string Shape(const std::vector<bool>& mask, int size) {
  int left = size, top = size, right = -1, bottom = -1;
  for (int i = 0; i < size * size; ++i)
    if (mask[i]) {
      left = std::min(left, i % size), right = std::max(right, i % size);
      top = std::min(top, i / size), bottom = std::max(bottom, i / size);
    }
  std::string shape;
  for (int y = top; y <= bottom; ++y, shape += '\n')
    for (int x = left; x <= right; ++x) shape += mask[y * size + x] ? '#' : '.';
  return shape;
}

// No row selected: every row drawn on the plain row colours.
void SelectNoRow(HWND list) {
  LVITEM none{};
  none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessage(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
}

TEST_F(RadarIcons, EachRowShowsItsTargetsTypeSymbol) {
  UseScreen(240, 320, 96);
  Add("AA0001", 1, 300);   // a glider, nearer
  Add("AA0002", 8, 900);   // a powered aircraft
  GetRadarContainer().UpdateTargets(mvtest::GoodFix(0));
  std::vector<bool> glider, powered;
  CCursorInfoSheet sheet(L"Cursor Info", Frame(), kCiTraffic);
  CTestDriver driver;
  driver.Then([&] {
    const HWND list = CTestDriver::Control(kCiListId);
    SelectNoRow(list);
    PaintAllNow();
    ASSERT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 2);
    glider = IconMask(list, 0, 16);
    powered = IconMask(list, 1, 16);
    CTestDriver::Command(IDCANCEL);
  });
  sheet.DoModal();
  ASSERT_EQ(glider.size(), 256u);
  int drawn = 0;
  for (bool on : glider) drawn += on;
  EXPECT_GT(drawn, 10) << "the glider's symbol in its row's icon square";
  EXPECT_NE(Shape(glider, 16), Shape(powered, 16)) << "two types, two outlines\n" << Shape(glider, 16);
}

// The "Src" column: the own device's radio, a target from the internet and a
// network id each show an icon of their own, none of them empty.
TEST_F(RadarIcons, TheSourceColumnShowsWhereEachTargetCameFrom) {
  UseScreen(480, 272, 96);
  Add("AA0001", 1, 300);              // the device's radio
  Add("AA0002", 1, 600);              // from the internet
  Add("AA0003", 1, 900, L'N');        // a network id
  GetRadarContainer().UpdateTargets(mvtest::GoodFix(0));
  CRp* web = GetRadarContainer().FindOrCreate(L'G', L"AA0002", false);
  ASSERT_NE(web, nullptr);
  web->source = L'I';  // no input reports one yet
  web->Unlock(ITF_LOCK_EXCLUSIVE);
  web->Release();
  std::vector<bool> icons[3];
  CCursorInfoSheet sheet(L"Cursor Info", Frame(), kCiTraffic);
  CTestDriver driver;
  driver.Then([&] {
    const HWND list = CTestDriver::Control(kCiListId);
    SelectNoRow(list);
    ASSERT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 3);
    // Only the source column in view: the columns before it narrowed to nothing.
    for (int c = 1; c < 5; ++c) SendMessage(list, LVM_SETCOLUMNWIDTH, c, 0);
    PaintAllNow();
    for (int row = 0; row < 3; ++row) icons[row] = IconMask(list, row, 16, 5, AnyInk);
    CTestDriver::Command(IDCANCEL);
  });
  sheet.DoModal();
  const char* const names[3] = {"radio", "internet", "network"};
  for (int row = 0; row < 3; ++row) {
    ASSERT_EQ(icons[row].size(), 256u);
    int drawn = 0;
    for (bool on : icons[row]) drawn += on;
    EXPECT_GT(drawn, 12) << names[row] << " icon drawn\n" << Shape(icons[row], 16);
    for (int other = 0; other < row; ++other)
      EXPECT_NE(Shape(icons[row], 16), Shape(icons[other], 16)) << names[row] << " like " << names[other];
  }
}

}  // namespace
