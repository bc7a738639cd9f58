// The templates and soft keys of the cursor-info pages: each page has its
// four page buttons along the top, in portrait, landscape and tall form.
#include <vector>

#include "dialogs/app/cursor/CIPage.h"
#include "dialogs/app/cursor/CIPageAirspace.h"
#include "dialogs/app/cursor/CIPageRadar.h"
#include "dialogs/app/cursor/CIPageTask.h"
#include "dialogs/app/cursor/CursorInfoSheet.h"
#include "dialogs/app/cursor/RadarListCtrl.h"
#include "dialogs/waypoint/WaypointListCtrl.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/menu/menu.h"
#include "platform/ui/window/styles.h"

using namespace plat;

namespace {

constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
constexpr DWORD kTab = kShown | WS_TABSTOP;

struct SSize {
  int cx, cy;
};
constexpr SSize kSizes[3] = {{150, 170}, {208, 100}, {150, 200}};  // portrait, landscape, tall

// Four equal buttons with gaps of 2 and a margin of 2. For a width of 150 each is (150 - 10) / 4 =
// 35 wide, at 2, 39, 76 and 113, and the last ends at 148.
std::vector<DialogItemTemplate> TabButtons(int cx) {
  const wchar_t* texts[4] = {L"WP", L"Radar", L"Task", L"Airspace"};
  const int width = (cx - 10) / 4;
  std::vector<DialogItemTemplate> items;
  for (int i = 0; i < 4; ++i)
    items.push_back({kCiTabIds[i], L"BUTTON", texts[i], 2 + i * (width + 2), 2, width, 13, kTab | BS_PUSHBUTTON, 0});
  return items;
}

DialogTemplate ListPage(int id, SSize size, const wchar_t* caption, DWORD listStyle) {
  std::vector<DialogItemTemplate> items = TabButtons(size.cx);
  // The list starts below the page buttons, which end at 15, and leaves room for the bottom row.
  // In portrait it runs from 17 to 150.
  items.push_back({kCiListId, L"SysListView32", L"", 2, 17, size.cx - 4, size.cy - 37, kTab | WS_BORDER | listStyle, 0});
  // Three buttons share the bottom row: (150 - 8) / 3 = 47 wide in portrait, at 2, 51 and 100,
  // from 152 to 168.
  const int third = (size.cx - 8) / 3;
  for (int i = 0; i < 3; ++i)
    items.push_back({kRecentTargetButtonIds[i], L"BUTTON", L"", 2 + i * (third + 2), size.cy - 18, third, 16,
                     kTab | BS_PUSHBUTTON | BS_OWNERDRAW, 0});
  return FontDialogTemplate(id, WS_CHILD | WS_CAPTION, caption, size.cx, size.cy, std::move(items));
}

DialogTemplate TaskPage(int id, SSize size) {
  std::vector<DialogItemTemplate> items = TabButtons(size.cx);
  // The map takes the whole area under the page buttons; in portrait it is 146 by 151 and ends 2
  // above the bottom edge.
  items.push_back({kCiTaskMapId, L"BUTTON", L"", 2, 17, size.cx - 4, size.cy - 19, kTab | BS_PUSHBUTTON | BS_OWNERDRAW, 0});
  return FontDialogTemplate(id, WS_CHILD | WS_CAPTION, L"      Task     ", size.cx, size.cy, std::move(items));
}

// Stacks from the top: page buttons, a row with check box, count and view button, the list, and
// the group of warning buttons. The list alone takes up the difference in height, so a change to
// one of the fixed rows has to be matched in its cy - 67.
DialogTemplate AirspacePage(int id, SSize size) {
  std::vector<DialogItemTemplate> items = TabButtons(size.cx);
  const int cx = size.cx, cy = size.cy;
  items.push_back({kCiShowInactiveId, L"BUTTON", L"Show inactive", 2, 17, 70, 11, kTab | BS_AUTOCHECKBOX, 0});
  items.push_back({kCiCountId, L"STATIC", L"999/999", cx - 76, 18, 40, 9, kShown | SS_RIGHT, 0});
  items.push_back({kCiStyleButtonId, L"BUTTON", L"View", cx - 34, 16, 32, 13, kTab | BS_PUSHBUTTON | BS_OWNERDRAW, 0});
  // In portrait the list runs from 31 to 134, just above the group box at 135; in landscape its
  // height is only 100 - 67 = 33.
  items.push_back({kCiListId, L"SysListView32", L"", 2, 31, cx - 4, cy - 67,
                   kTab | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER | LVS_OWNERDRAWFIXED, 0});
  items.push_back({-1, L"BUTTON", L"Disable Warning", 2, cy - 35, cx - 4, 33, kShown | BS_GROUPBOX, 0});
  const int ids[4] = {kCiPauseAlwaysId, kCiPauseTodayId, kCiPauseMinutesId, kCiEnableId};
  const wchar_t* texts[4] = {L"Always", L"Today", L"X min", L"Enable"};
  // Inside the group frame: (150 - 14) / 4 = 34 wide in portrait, at 5, 40, 75 and 110.
  const int width = (cx - 14) / 4;
  for (int i = 0; i < 4; ++i)
    items.push_back({ids[i], L"BUTTON", texts[i], 5 + i * (width + 1), cy - 22, width, 16, kTab | BS_PUSHBUTTON, 0});
  return FontDialogTemplate(id, WS_CHILD | WS_CAPTION, L"  Airspace  ", cx, cy, std::move(items));
}

// Pairs ids[i] with kSizes[i], so each id array has to be in the order portrait, landscape, tall.
void RegisterThree(const int ids[3], DialogTemplate (*make)(int, SSize)) {
  for (int i = 0; i < 3; ++i) RegisterDialogTemplate(make(ids[i], kSizes[i]));
}

}  // namespace

void RegisterCursorInfoTemplates() {
  // These ids have to match the ones the pages pass to SetTemplate; for the waypoint page they
  // stand in kCIPageWaypointsTemplates.
  constexpr int kWaypoints[3] = {174, 10026, 11026};
  constexpr int kTraffic[3] = {170, 10023, 11023};
  constexpr int kTask[3] = {199, 10037, 11037};
  constexpr int kAirspace[3] = {173, 10025, 11025};
  // RegisterThree takes a plain function pointer, so these lambdas cannot capture anything.
  RegisterThree(kWaypoints, [](int id, SSize size) { return ListPage(id, size, L" Waypoints ", kWaypointListStyle); });
  RegisterThree(kTraffic, [](int id, SSize size) { return ListPage(id, size, L" Radar ", kRadarListStyle); });
  RegisterThree(kTask, TaskPage);
  RegisterThree(kAirspace, AirspacePage);
  // OK and Cancel are handled by the sheet; CCursorInfoSheet::OnCommand offers the other soft keys
  // to the shown page.
  RegisterMenuResource(kCiRadarMenuBar, {MenuItemTemplate{L"  Goto  ", IDOK, 0, {}},
                                         MenuItemTemplate{L"  Cancel  ", IDCANCEL, 0, {}},
                                         MenuItemTemplate{L"  Add/Edit  ", kCiAddEditCommand, 0, {}}});
  std::vector<MenuItemTemplate> styles;
  // Built from kCiStyleItems, so a style added to that table appears in the menu without a change
  // here.
  for (const SCiStyleItem& item : kCiStyleItems)
    styles.push_back(MenuItemTemplate{item.text, static_cast<UINT>(item.command), MF_CHECKED, {}});
  RegisterMenuResource(kCiStyleMenu, {MenuItemTemplate{L"Style", 0, MF_POPUP, styles}});
  RegisterMenuResource(kCiAirspaceMenuBar, {MenuItemTemplate{L"    OK    ", IDOK, 0, {}},
                                            MenuItemTemplate{L"    Cancel    ", IDCANCEL, 0, {}},
                                            MenuItemTemplate{L"    View    ", kCiViewCommand, 0, {}}});
}
