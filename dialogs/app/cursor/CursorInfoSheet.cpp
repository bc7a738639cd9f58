/*
 * Shows up to four pages about the tapped spot and turns OK into a new navigation target. The
 * flags decide which pages are added and which one starts; each page switch comes through
 * OnUpdateTitle, which moves the fix listener, the menu bar and m_kind to the new page.
 * RunCursorInfoCommand runs the sheet modally and afterwards asks for the selection of the page
 * last shown.
 */
#include "dialogs/app/cursor/CursorInfoSheet.h"

#include "app/ui/dialogs/BoldFont.h"
#include "config/settings/Settings.h"
#include "core/locale/Localization.h"
#include "dialogs/app/cursor/CIPage.h"
#include "dialogs/app/cursor/CIPageAirspace.h"
#include "dialogs/app/cursor/CIPageRadar.h"
#include "dialogs/app/cursor/CIPageTask.h"
#include "dialogs/app/cursor/CIPageWaypoints.h"
#include "dialogs/waypoint/DialogFixes.h"
#include "flight/traffic/RadarContainer.h"
#include "flight/traffic/RadarEnum.h"
#include "mapscreen/view/MapView.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/window/window.h"
#include "waypoints/point/TargetPoint.h"

using namespace plat;

CCursorInfoSheet::CCursorInfoSheet(const std::wstring& caption, CWnd* parent, int32_t flags)
    : CVtxPropSheet(caption, parent, 0, L"cursorinfo"),
      m_airspace(std::make_unique<CCIPageAirspace>()),
      m_task(std::make_unique<CCIPageTask>()),
      m_waypoints(std::make_unique<CCIPageWaypoints>()),
      m_radar(std::make_unique<CCIPageRadar>()) {
  if (flags & kCiWaypoints) AddPage(m_waypoints.get());
  if (flags & kCiTraffic) AddPage(m_radar.get());
  if (flags & kCiTask) AddPage(m_task.get());
  if (flags & kCiAirspaces) AddPage(m_airspace.get());
  // A start page that was not added gives a negative index, which becomes the first page.
  const int start = GetPageIndex(PageOfKind(StartKind(flags)));
  m_psh.nStartPage = static_cast<UINT>(start < 0 ? 0 : start);
}

CCursorInfoSheet::~CCursorInfoSheet() {
  // The listeners belong to the pages, which are destroyed after this body, so they have to be
  // unregistered first.
  for (CCIPage* page : {static_cast<CCIPage*>(m_airspace.get()), static_cast<CCIPage*>(m_task.get()),
                        static_cast<CCIPage*>(m_waypoints.get()), static_cast<CCIPage*>(m_radar.get())})
    if (CFixListener* listener = page->Listener()) RemoveDialogFixListener(listener);
  if (m_bold) DeleteObject(m_bold);
  if (CMapView* view = GetMapView()) view->DropTapAirspaces();
}

CCIPage* CCursorInfoSheet::PageOfKind(int32_t kind) const {
  switch (kind) {
    case kCiWaypoints: return m_waypoints.get();
    case kCiAirspaces: return m_airspace.get();
    case kCiTask: return m_task.get();
    case kCiTraffic: return m_radar.get();
    default: return nullptr;
  }
}

// Waypoints first; traffic when it is all there is or lies under the tap; then the task, then airspaces.
int32_t CCursorInfoSheet::StartKind(int32_t flags) const {
  if (flags & kCiWaypoints) return kCiWaypoints;
  if (flags & kCiTraffic) {
    CMapView* view = GetMapView();
    const double* box = view ? view->GetTapRect() : nullptr;
    constexpr double kUnset = -16384.0;
    // Traffic alone, or a tap box without a position, needs no search. Otherwise a target has to
    // lie in the box: with flags 12 (task and traffic) and an empty box the start kind is 4, the
    // task.
    if (flags == kCiTraffic || !box || box[0] == kUnset || box[1] == kUnset) return kCiTraffic;
    CRadarEnum targets(&GetRadarContainer());
    if (targets.AnyInside(box[0], box[3], box[2], box[1])) return kCiTraffic;
  }
  if (flags & kCiTask) return kCiTask;
  if (flags & kCiAirspaces) return kCiAirspaces;
  return 0;
}

void CCursorInfoSheet::OnUpdateTitle(CVtxPropPage* page) {
  CVtxPropSheet::OnUpdateTitle(page);
  if (auto* own = dynamic_cast<CCIPage*>(page)) OnPageActivated(own);
}

void CCursorInfoSheet::MarkTabs(CCIPage* page) {
  for (int i = 0; i < 4; ++i) {
    CWnd* button = page->GetDlgItem(kCiTabIds[i]);
    if (!button) continue;
    // The button of a page that was not added is disabled. Each page has its own four buttons, so
    // the bold one never needs resetting.
    button->EnableWindow(GetPageIndex(PageOfKind(kCiTabKinds[i])) >= 0);
    if (kCiTabKinds[i] == page->Kind()) SetBoldFont(button, m_bold);
  }
}

void CCursorInfoSheet::OnPageActivated(CCIPage* page) {
  MarkTabs(page);
  m_kind = 0;
  // Only the shown page follows the fixes.
  for (int32_t kind : kCiTabKinds) {
    CCIPage* other = PageOfKind(kind);
    CFixListener* listener = other->Listener();
    if (!listener || other == page) continue;
    RemoveDialogFixListener(listener);
  }
  // A page without a window is not registered.
  if (CFixListener* listener = page->Listener(); listener && page->m_hWnd) AddDialogFixListener(listener);
  m_kind = page->Kind();
  SetMenuBarId(page->MenuBar());
  ReloadMenuBar();
  // Comes after the reload, because it changes a button on the bar that is in place by then.
  if (page == m_waypoints.get()) m_waypoints->UpdateFilterButton();
}

// Order matters: page buttons first, then the shown page's soft keys, then the sheet. A soft key
// has lParam 0, while a control sends its window handle; OK and Cancel are left to the sheet.
bool CCursorInfoSheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  for (int i = 0; i < 4; ++i)
    if (id == kCiTabIds[i]) {
      if (CCIPage* page = PageOfKind(kCiTabKinds[i]); GetPageIndex(page) >= 0) SetActivePage(page);
      return true;
    }
  // The soft keys of a page are the page's.
  if (id != IDOK && id != IDCANCEL && lParam == 0)
    if (auto* page = dynamic_cast<CCIPage*>(GetActivePage()); page && page->m_hWnd && page->RunSoftKey(wParam))
      return true;
  return CVtxPropSheet::OnCommand(wParam, lParam);
}

CTargetPoint* CCursorInfoSheet::GetSelection() {
  // Goes by m_kind and not by the active page, since it is called after DoModal has returned and
  // the windows are gone.
  CCIPage* page = PageOfKind(m_kind);
  return page ? page->GetSelection() : nullptr;
}

void RunCursorInfoCommand(CWnd* parent, int32_t command, int32_t parameter, const std::function<void(uint32_t)>& apply) {
  const bool radar = command == kRadarPointsCommand;
  const std::wstring caption = radar ? TranslatedText(29037, L"Radar points") : TranslatedText(45238, L"Cursor Info");
  // The result is dropped on purpose: changes left from earlier must not be reported as this
  // sheet's after OK.
  if (g_settings) g_settings->TakePendingChanges();
  const int32_t flags = radar ? kCiTraffic : parameter;
  if (flags <= 0) return;
  CCursorInfoSheet sheet(caption, parent, flags);
  if (sheet.DoModal() != IDOK) return;
  if (CTargetPoint* point = sheet.GetSelection()) {
    if (CMapView* view = GetMapView()) view->GoTo(point, true);
    // GetSelection hands the point over locked and referenced, so both are given back here.
    point->Unlock(ITF_LOCK_SHARED);
    point->Release();
  }
  if (g_settings && apply) apply(g_settings->TakePendingChanges());
}
