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
  static void Add(const char* id, uint16_t type, double north) {
    STrafficTarget t{};
    t.idTypeLetter = L'G';
    t.idClass = L'N';
    t.id = id;
    t.relativeNorth = north;
    t.relativeEast = 100;
    t.relativeVertical = 50;
    t.aircraftType = type;
    GetRadarContainer().UpdateTarget(t);
  }
};

// The dark pixels (the symbol's outline) of the icon square at the left of a
// row, in the screen's picture.
std::vector<bool> IconMask(HWND list, int row, int size) {
  RECT r{};
  SendMessage(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&r));
  POINT at{r.left + 4, r.top + (r.bottom - r.top - size) / 2};
  ClientToScreen(list, &at);
  CSurface& screen = *GetScreenSurface();
  std::vector<bool> mask;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const COLORREF c = screen.GetPixel(at.x + x, at.y + y);
      mask.push_back(GetRValue(c) + GetGValue(c) + GetBValue(c) < 200);
    }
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

TEST_F(RadarIcons, EachRowShowsItsTargetsTypeSymbol) {
  UseScreen(240, 320, 96);
  Add("AA0001", 1, 300);   // a glider, nearer
  Add("AA0002", 8, 900);   // a powered aircraft
  GetRadarContainer().UpdateTargets(mvtest::GoodFix(0));
  std::vector<bool> glider, powered;
  CCursorInfoSheet sheet(L"Cursor Info", Frame(), kCiTraffic);
  CTestDriver driver;
  driver.Then([&] {
    // No row selected: both drawn on the plain row colours.
    const HWND list = CTestDriver::Control(kCiListId);
    LVITEM none{};
    none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessage(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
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

}  // namespace
