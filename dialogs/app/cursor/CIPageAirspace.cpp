/*
 * Lists the airspaces at the map view's tap position and applies pause and display commands to
 * them. Initialisation lays out the page, binds the list and the flat menu button and fills the
 * list; from then on commands and list notifications drive the page. Fill decides what the list is
 * asked for, the pause buttons write through the list, and UpdateCount brings the position text
 * and the enable button back in step with the list's mark. The row layout bits live in the list,
 * and the menu's check marks are derived from them.
 */
#include "dialogs/app/cursor/CIPageAirspace.h"

#include <string>

#include "airspace/database/AirspaceContainer.h"
#include "airspace/dialogs/AirspaceDialogs.h"
#include "airspace/enum/AirspaceEnum.h"
#include "airspace/item/AirspaceTypes.h"
#include "app/ui/buttons/FlatButton.h"
#include "app/ui/layout/DialogLayout.h"
#include "config/settings/Settings.h"
#include "core/locale/Localization.h"
#include "mapscreen/view/MapView.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/menu/menu.h"
#include "platform/ui/window/window.h"

using namespace plat;

namespace {

constexpr int kCIPageAirspaceTemplates[3] = {173, 10025, 11025};
constexpr double kCIPageAirspaceUnset = -16384.0;

// Five minutes stand in while there are no settings; the button's text and the pause it sets both
// come from here, so they agree.
int PauseMinutes() { return g_settings ? g_settings->Read(&CSettings::warnings).asWarnMinutesOff : 5; }

}  // namespace

CCIPageAirspace::CCIPageAirspace() : m_style(std::make_unique<CFlatButton>()) {
  SetTemplate(kCIPageAirspaceTemplates[0], kCIPageAirspaceTemplates[1], kCIPageAirspaceTemplates[2]);
}

CCIPageAirspace::~CCIPageAirspace() = default;

bool CCIPageAirspace::OnInitDialogBody() {
  CDialogLayout layout(m_hWnd, kCiListId, true, false, {1281, 1282, 1283, 1284, kCiStyleButtonId});
  layout.Apply();
  CVtxPropPage::OnInitDialogBody();
  m_list.SubclassDlgItem(kCiListId, this);
  // The list must be subclassed by now, since Fill and UpdateCount work through its window.
  Fill();
  SetDlgItemText(kCiPauseMinutesId, std::to_wstring(PauseMinutes()) + L" min");
  m_style->SubclassDlgItem(kCiStyleButtonId, this);
  m_style->SetDrawBorder(false, false);
  for (int32_t index : {CFlatButton::kBackPressed, CFlatButton::kBackNormal, CFlatButton::kBackFocused})
    m_style->SetColor(index, GetSysColor(COLOR_WINDOW), false);
  m_style->SetMenu(kCiStyleMenu, m_hWnd);
  // Needs the menu attached just above; without one UpdateChecks returns at once.
  UpdateChecks();
  return true;
}

// At the airspace under the cursor (its box, around the box's middle, the
// airspace selected) or the cursor's box around the cursor.
void CCIPageAirspace::Fill() {
  CMapView* view = GetMapView();
  // Without a map window the list is left as it is, and only the count and the enable button are
  // set.
  if (!view || !IsWindow(view->m_hWnd)) return UpdateCount();
  const bool byView = IsDlgButtonChecked(kCiShowInactiveId) == BST_CHECKED;
  if (const auto* selected = dynamic_cast<const CAirspaceItem*>(view->GetTapAirspace())) {
    const CGeoBox& box = selected->box;
    // The point halfway between the edges: west 0.10 and east 0.14 give 0.12.
    const CGeoPoint middle{(box.west + box.east) / 2, (box.north + box.south) / 2};
    m_list.FillAtPoint(box, middle, byView, selected, nullptr);
  } else {
    const double* box = view->GetTapRect();
    // An unset tap box means there is no place to search, so the list is not filled.
    if (box[0] == kCIPageAirspaceUnset || box[1] == kCIPageAirspaceUnset) return UpdateCount();
    const CGeoPoint cursor{view->GetTapLongitude(), view->GetTapLatitude()};
    m_list.FillAtPoint(CGeoBox{box[0], box[1], box[2], box[3]}, cursor, byView, nullptr,
                       dynamic_cast<CAirspaceEnum*>(view->GetTapAirspaces()));
  }
  m_list.RecalcRowHeight();
  UpdateCount();
}

void CCIPageAirspace::UpdateCount() {
  // The mark is zero-based and -1 when no row is marked: mark 2 of 7 rows shows "3/7", no mark
  // shows "0/7". Before the list has a window the text is "0/0".
  const int mark = m_list.m_hWnd ? m_list.GetSelectionMark() : -1;
  const int count = m_list.m_hWnd ? m_list.GetItemCount() : 0;
  SetDlgItemText(kCiCountId, std::to_wstring(mark + 1) + L"/" + std::to_wstring(count));
  // "Enable" is off only for a selected airspace whose warnings are not paused.
  bool enable = true;
  CAirspaceEnum* airspaces = m_list.GetEnum();
  // The mark is checked against the enumeration's own count before it is used as an index. An item
  // that cannot be had leaves the button enabled; one that is returned comes locked and
  // referenced, and both are given back here.
  if (airspaces && mark >= 0 && mark < airspaces->GetCount())
    if (CAirspaceItem* item = airspaces->GetAtItem(mark, ITF_LOCK_SHARED, 1000)) {
      enable = item->warningPause > 0;
      item->Unlock(ITF_LOCK_SHARED);
      item->Release();
    }
  if (CWnd* button = GetDlgItem(kCiEnableId)) button->EnableWindow(enable);
}

void CCIPageAirspace::UpdateChecks() {
  HMENU menu = m_style->GetMenu();
  if (!menu) return;
  // Each entry is checked or unchecked outright, so the menu matches the list's flags whatever it
  // showed before.
  for (const SCiStyleItem& item : kCiStyleItems)
    CheckMenuItem(menu, static_cast<UINT>(item.command), (m_list.GetLayoutFlags() & item.bit) ? MF_CHECKED : MF_UNCHECKED);
}

void CCIPageAirspace::ToggleStyle(int bit) {
  // Exclusive-or flips one row part and keeps the others: flags 9 with bit 8 become 1, and a
  // second call makes them 9 again. The row height is worked out anew afterwards, as the rows now
  // show different parts.
  m_list.SetLayoutFlags(m_list.GetLayoutFlags() ^ bit);
  UpdateChecks();
  m_list.RecalcRowHeight();
}

void CCIPageAirspace::View() {
  CAirspaceEnum* airspaces = m_list.GetEnum();
  const int mark = m_list.GetSelectionMark();
  if (!airspaces || mark < 0) return;
  // Only a result of 1 repaints the rows; the count and the enable button are refreshed either
  // way.
  if (RunAirspaceDetails(this, airspaces, mark) == 1) ::plat::InvalidateRect(m_list.m_hWnd, nullptr, FALSE);
  UpdateCount();
}

bool CCIPageAirspace::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  // Style commands and the view command are matched by id alone, before the notification code is
  // looked at.
  for (const SCiStyleItem& item : kCiStyleItems)
    if (id == item.command) {
      ToggleStyle(item.bit);
      return true;
    }
  if (id == kCiViewCommand) {
    View();
    return true;
  }
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (id) {
      case kCiShowInactiveId: Fill(); return true;
      case kCiPauseAlwaysId: m_list.SetPauseForSelected(airspace::kPauseAlways); break;
      case kCiPauseTodayId: m_list.SetPauseForSelected(airspace::kPauseToday); break;
      // The pause is passed in seconds: 5 minutes become 300. The cast comes before the
      // multiplication, so the product is formed in 64 bits.
      case kCiPauseMinutesId: m_list.SetPauseForSelected(static_cast<int64_t>(PauseMinutes()) * 60); break;
      case kCiEnableId: m_list.SetPauseForSelected(0); break;
      // Leaves the function here, so the refresh below the switch runs only after one of the four
      // pause buttons.
      default: return CCIPage::OnCommand(wParam, lParam);
    }
    UpdateCount();
    return true;
  }
  return CCIPage::OnCommand(wParam, lParam);
}

bool CCIPageAirspace::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == kCiListId && header->code == static_cast<UINT>(LVN_ITEMCHANGED)) {
    // Selection and focus changes arrive as state changes; a change of a row's text or image alone
    // does not touch the count.
    if (reinterpret_cast<const NMLISTVIEW*>(lParam)->uChanged & LVIF_STATE) UpdateCount();
    if (result) *result = 0;
    return true;
  }
  return CCIPage::OnNotify(wParam, lParam, result);
}
