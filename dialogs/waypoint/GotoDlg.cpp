/*
 * Runs the waypoint chooser, from its templates and menus to handing the chosen point to the map
 * view. A point comes either from the list or from a recent-target button, which stores its entry
 * in m_special and posts IDOK; GetSelectedPoint then returns whichever applies. The three special
 * buttons bypass that result: they post a notice to the map view and close the dialog with
 * IDCANCEL. The menu bar id given to the constructor decides between the full form and the form
 * that only selects.
 */
#include "dialogs/waypoint/GotoDlg.h"

#include <vector>

#include "app/ui/buttons/FlatButton.h"
#include "app/ui/layout/DialogLayout.h"
#include "app/ui/shell/ShellUtils.h"
#include "app/ui/shell/UiMessages.h"
#include "config/settings/Settings.h"
#include "core/screen/ShellCompat.h"
#include "core/locale/Localization.h"
#include "flight/stats/FltStat.h"
#include "mapscreen/view/MapView.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/menu/menu.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/window.h"
#include "waypoints/point/WpItem.h"
#include "dialogs/waypoint/RecentTargetButtons.h"
#include "dialogs/waypoint/detail/WpDetailDlg.h"
#include "dialogs/waypoint/filter/WpFilterSheet.h"
#include "waypoints/select/WpFilter.h"
#include "waypoints/target/RecentTargets.h"
#include "waypoints/target/TargetData.h"

using namespace plat;

namespace {

constexpr int kPortrait = 161;
constexpr int kLandscape = 10018;
constexpr int kTall = 11018;
// The map view's go-to of a special point of the flight (wParam; lParam the point).
constexpr WPARAM kGoToSpecialPoint = 5;
// The order must match m_specials, since OnInitDialogBody binds button i to id i.
constexpr int kSpecialIds[3] = {kGotoThermalId, kGotoTakeoffId, kGotoSoaringId};

DialogTemplate GotoTemplate(int id, int cx, int cy, bool landscape) {
  constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
  constexpr DWORD kTab = kShown | WS_TABSTOP;
  const DWORD list = kTab | WS_BORDER | kWaypointListStyle;
  auto button = [](int bid, int x, int y, int w, int h, const wchar_t* text) {
    return DialogItemTemplate{bid, L"BUTTON", text, x, y, w, h, kTab | BS_PUSHBUTTON | BS_OWNERDRAW, 0};
  };
  std::vector<DialogItemTemplate> items;
  // Three equal columns with gaps of 2: for a width of 150 each is 47 wide, at x 2, 51 and 100,
  // ending at 147.
  const int third = (cx - 8) / 3;
  if (landscape) {
    // The special buttons take a column at the right and the list gets the rest. For a width of
    // 208 that column starts at 154, and the three target buttons below the list are 48 wide, at
    // 2, 52 and 102.
    const int side = cx - 54;
    items = {{kGotoListId, L"SysListView32", L"", 2, 2, side - 4, cy - 22, list, 0},
             button(kGotoThermalId, side, 2, 50, 16, L"Clear"),
             button(kGotoTakeoffId, side, 20, 50, 16, L"Takeoff"),
             button(kGotoSoaringId, side, 38, 50, 16, L"Soaring begin")};
    const int width = (side - 8) / 3;
    for (int i = 0; i < 3; ++i) items.push_back(button(kGotoTargetIds[i], 2 + i * (width + 2), cy - 18, width, 16, L""));
  } else {
    items = {button(kGotoThermalId, 2, 2, third, 16, L"Clear"),
             button(kGotoTakeoffId, 4 + third, 2, third, 16, L"Takeoff"),
             button(kGotoSoaringId, 6 + 2 * third, 2, third, 16, L"Soaring begin"),
             {kGotoListId, L"SysListView32", L"", 2, 20, cx - 4, cy - 40, list, 0}};
    for (int i = 0; i < 3; ++i)
      items.push_back(button(kGotoTargetIds[i], 2 + i * (third + 2), cy - 18, third, 16, L""));
  }
  return FontDialogTemplate(id, WS_POPUP | WS_CAPTION, L"Go to", cx, cy, std::move(items));
}

// Both menu bars differ only in the caption of the IDOK key. Filter starts greyed, and
// UpdateFilterKey enables it once the dialog is known to have a filter.
std::vector<MenuItemTemplate> GotoMenu(const wchar_t* first) {
  return {MenuItemTemplate{first, IDOK, 0, {}}, MenuItemTemplate{L"  Cancel  ", IDCANCEL, 0, {}},
          MenuItemTemplate{L"  Details  ", kGotoDetailsCommand, 0, {}},
          MenuItemTemplate{L"  Filter  ", kGotoFilterCommand, MF_GRAYED, {}}};
}

}  // namespace

void RegisterGotoTemplates() {
  RegisterDialogTemplate(GotoTemplate(kPortrait, 150, 170, false));
  RegisterDialogTemplate(GotoTemplate(kTall, 150, 200, false));
  RegisterDialogTemplate(GotoTemplate(kLandscape, 208, 100, true));
  RegisterMenuResource(kGotoMenuBar, GotoMenu(L"  Goto  "));
  RegisterMenuResource(kGotoSelectMenuBar, GotoMenu(L"  Select  "));
}

CWpFilter& GotoFilter() {
  // The copy is taken once, so later changes to g_wpFilter do not reach it, while changes made
  // through this dialog last from one go-to to the next.
  static CWpFilter* filter = [] {
    auto* made = new CWpFilter;  // lives as long as the program
    made->CopyFrom(g_wpFilter);
    return made;
  }();
  return *filter;
}

CGotoDlg::CGotoDlg(CWpFilter* filter, CWnd* parent, int32_t menuBar)
    : CVtxDialog(kPortrait, parent, L"goto"), m_filter(filter), m_menuBar(menuBar) {
  SetTemplate(kPortrait, kLandscape, kTall);
  SetMenuBarId(menuBar);
  SetAutoClose(0, false);
  SetHideKeyboardButton(true);
  if (m_filter) m_filter->nameFilterOn = false;
  m_list.SetFilter(m_filter);
  for (auto& button : m_specials) button = std::make_unique<CFlatButton>();
}

CGotoDlg::~CGotoDlg() {
  // m_special holds a reference of its own, taken in ChooseTarget.
  if (m_special) m_special->Release();
}

bool CGotoDlg::OnInitDialogBody() {
  CVtxDialog::OnInitDialogBody();
  CDialogLayout layout(m_hWnd, kGotoListId, true, false);
  layout.Apply();
  if (m_filter) m_filter->UpdateEnabled();
  m_list.SetColorize(m_menuBar == kGotoMenuBar);
  m_list.SubclassDlgItem(kGotoListId, this);
  m_listPlace.Remember(m_list);
  m_title = m_menuBar == kGotoMenuBar ? GetWindowText() : TranslatedText(45493, L"Select Point");
  UpdateTitle();
  int32_t sort = 1;
  // The stored sort counts only when the caller asked for it through SetRememberSort; otherwise
  // the list opens with sort 1. RunGotoCommand depends on this read happening inside DoModal,
  // after it has put its own value into the setting.
  if (m_list.GetRememberSort() && g_settings) sort = g_settings->Read(&CSettings::dialogs).gotoSort;
  m_list.SetSort(sort, true);
  m_targets.Attach(this);
  for (int i = 0; i < 3; ++i) {
    m_specials[i]->SubclassDlgItem(kSpecialIds[i], this);
    m_specials[i]->SetFlat(false, false);
  }
  SetDlgItemText(kGotoThermalId, TranslatedText(46005, L"Last thermal"));
  m_targets.Show(GetRecentPoints());
  // This has to follow m_targets.Show, which enables each target button that has an entry and
  // would undo the disabling.
  if (m_menuBar != kGotoMenuBar) {
    for (int id : kGotoTargetIds) GetDlgItem(id)->EnableWindow(false);
    for (int id : kSpecialIds) GetDlgItem(id)->EnableWindow(false);
  }
  UpdateFilterKey();
  m_list.SetFocus();
  return false;
}

void CGotoDlg::UpdateTitle() {
  if (m_menuBar != kGotoMenuBar) {
    SetWindowText(m_title);
    return;
  }
  SetWindowText(m_title + L" (" + std::to_wstring(m_list.GetCount()) + L")");
}

// Brings the Filter key in line with m_filter: disabled without a filter, otherwise a check key
// that is down while the filter is enabled. The key is given the check style before its state is
// set.
void CGotoDlg::UpdateFilterKey() {
  HWND bar = GetMenuBar();
  if (!bar) return;
  ::plat::SendMessage(bar, TB_ENABLEBUTTON, kGotoFilterCommand, MAKELPARAM(m_filter ? TRUE : FALSE, 0));
  if (!m_filter) return;
  TBBUTTONINFO info{};
  info.cbSize = sizeof(info);
  info.dwMask = TBIF_STYLE;
  info.fsStyle = TBSTYLE_CHECK;
  ::plat::SendMessage(bar, TB_SETBUTTONINFO, kGotoFilterCommand, reinterpret_cast<LPARAM>(&info));
  ::plat::SendMessage(bar, TB_CHECKBUTTON, kGotoFilterCommand, MAKELPARAM(m_filter->enabled ? TRUE : FALSE, 0));
}

void CGotoDlg::ColourTargets() {
  if (!m_list.HasFix()) return;
  const CGpsFix fix = m_list.GetCurrentFix();
  // Without a fix the colours are left as they are, because no arrival height can be worked out.
  m_targets.Colour(GetRecentPoints(), &fix);
}

void CGotoDlg::ChooseTarget(int index) {
  CRecentTarget* entry = CRecentTargetButtons::Entry(GetRecentPoints(), kGotoTargetIds[index]);
  if (!entry) return;
  if (m_special) m_special->Release();
  // The dialog keeps its own reference so that the entry stays alive until GetSelectedPoint, which
  // runs after the dialog has closed. The posted IDOK ends the dialog the same way as the Goto
  // key.
  entry->AddRef();
  m_special = entry;
  PostMessage(WM_COMMAND, IDOK, 0);
}

// A chosen target button wins over the list's selection. The reference added here belongs to the
// caller and is separate from the one m_special keeps, so it is given back when the shared lock
// cannot be had.
CTargetPoint* CGotoDlg::GetSelectedPoint() {
  if (m_special) {
    m_special->AddRef();
    if (!m_special->Lock(ITF_LOCK_SHARED)) {
      m_special->Release();
      return nullptr;
    }
    return m_special;
  }
  return m_list.GetSelectedPoint();
}

void CGotoDlg::Details() {
  // True from the details means the point was chosen there, so the dialog ends with IDOK.
  // Otherwise the list is refilled and the count in the title follows it.
  if (ShowSelectedDetails(this, m_list)) {
    PostMessage(WM_COMMAND, IDOK, 0);
    return;
  }
  m_list.Refill(true);
  UpdateTitle();
  m_list.SetFocus();
  HideInputPanelButton(true);
}

void CGotoDlg::Filter() {
  if (!m_filter) return;
  CWpFilterSheet sheet(TranslatedText(45622, L"Waypoint filter"), m_filter, this);
  const intptr_t result = sheet.DoModal();
  // Only the two results that switch the filter on or off hand it to the list again; after any
  // other result the list keeps what it shows. The title and key are updated in both cases.
  if (result == kWpFilterEnable || result == kWpFilterDisable) m_list.SetFilter(m_filter);
  UpdateTitle();
  UpdateFilterKey();
  HideInputPanelButton(true);
}

bool CGotoDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  CMapView* view = GetMapView();
  // Closing with IDCANCEL is deliberate: RunGotoCommand returns on anything but IDOK, so the map
  // view's own go-to is not followed by one to the list's selected point. Without a map view the
  // press does nothing and the dialog stays open.
  auto special = [this, view](LPARAM point) {
    if (!view) return;
    ::plat::PostMessage(view->m_hWnd, CMapView::kMsgNotice, kGoToSpecialPoint, point);
    PostMessage(WM_COMMAND, IDCANCEL, 0);
  };
  switch (id) {
    // The list's selection is settled while its window still exists, then the base class goes on
    // with the command.
    case IDOK: m_list.UpdateSelection(); break;
    case kGotoDetailsCommand: Details(); return true;
    case kGotoFilterCommand: Filter(); return true;
    case 1083: ChooseTarget(0); return true;
    case 1085: ChooseTarget(1); return true;
    case 1086: ChooseTarget(2); return true;
    case kGotoThermalId: special(7); return true;
    case kGotoTakeoffId: {
      const SFltStatValues stats = GetFltStat().Snapshot();
      // Both coordinates must be known; before a take-off is recorded the press has no effect.
      if (stats.groundLatitude != SFltStatValues::kUnset && stats.groundLongitude != SFltStatValues::kUnset) special(5);
      return true;
    }
    case kGotoSoaringId:
      // A negative start means that no soaring begin is known yet.
      if (GetFltStat().Snapshot().soaringStart >= 0) special(6);
      return true;
    default: break;
  }
  return CVtxDialog::OnCommand(wParam, lParam);
}

LRESULT CGotoDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_SETTINGCHANGE && m_list.m_hWnd && m_listPlace.OnSettingChange(m_list, wParam)) return 0;
  if (msg == WM_MV_FIX_UPDATE) {
    ColourTargets();
    return 0;
  }
  // A tap-and-hold on the list: its details, once the press is over.
  if (msg == WM_NOTIFY && lParam) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->code == static_cast<UINT>(kGestureContextMenu) && header->idFrom == static_cast<UINT_PTR>(kGotoListId)) {
      PostMessage(WM_COMMAND, kGotoDetailsCommand, 0);
      return 0;
    }
  }
  const LRESULT result = CVtxDialog::WindowProc(msg, wParam, lParam);
  // Done after the base class has handled the relayout, so the Filter key's state is set on the
  // menu bar in place afterwards.
  if (msg == WM_MV_RELAYOUT) UpdateFilterKey();
  return result;
}

void RunGotoCommand(CWnd* parent, int32_t parameter) {
  CGotoDlg dialog(&GotoFilter(), parent, kGotoMenuBar);
  CWaypointListCtrl& list = dialog.List();
  int32_t savedSort = 0;
  // A stroke borrows the stored sort: 3 is written for the time of the dialog and the old value
  // put back afterwards. A parameter of 1570796 becomes 1.570796 radians, a quarter turn. The
  // write lock ends with this block, because OnInitDialogBody reads the same settings during
  // DoModal.
  if (parameter != 0 && g_settings) {
    auto lock = g_settings->WriteLock();
    savedSort = g_settings->dialogs.gotoSort;
    g_settings->dialogs.gotoSort = 3;
    list.SetReferenceDirection(parameter / 1e6);
  }
  list.SetRememberSort(true);
  const intptr_t result = dialog.DoModal();
  // Restored before the result is looked at, so that a cancelled dialog also leaves the stored
  // sort as it was.
  if (parameter != 0 && g_settings) {
    auto lock = g_settings->WriteLock();
    g_settings->dialogs.gotoSort = savedSort;
  }
  if (result != IDOK) return;
  CTargetPoint* point = dialog.GetSelectedPoint();
  if (!point) return;
  if (CMapView* view = GetMapView()) view->GoTo(point, true);
  // The point arrives with a shared lock and a reference; the lock goes first, while the reference
  // still keeps the point alive.
  point->Unlock(ITF_LOCK_SHARED);
  point->Release();
}
