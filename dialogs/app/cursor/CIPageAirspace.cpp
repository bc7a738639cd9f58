#include "dialogs/app/cursor/CIPageAirspace.h"

#include <string>

#include "airspace/database/AirspaceContainer.h"
#include "airspace/enum/AirspaceEnum.h"
#include "airspace/item/AirspaceTypes.h"
#include "airspace/warning/AirspaceWarnings.h"
#include "app/ui/layout/DialogLayout.h"
#include "config/settings/Settings.h"
#include "core/locale/Localization.h"
#include "mapscreen/view/MapView.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/window/window.h"

using namespace plat;

namespace {

constexpr int kTemplates[3] = {173, 10025, 11025};
constexpr double kUnset = -16384.0;

}  // namespace

CCIPageAirspace::CCIPageAirspace() { SetTemplate(kTemplates[0], kTemplates[1], kTemplates[2]); }

CCIPageAirspace::~CCIPageAirspace() {
  if (m_shown) m_shown->Release();
}

int CCIPageAirspace::GetCount() const { return m_shown ? const_cast<CAirspaceEnum*>(m_shown)->GetCount() : 0; }

bool CCIPageAirspace::OnInitDialogBody() {
  CDialogLayout layout(m_hWnd, kCiListId, true, false, {1281, 1282, 1283, 1284});
  layout.Apply();
  CVtxPropPage::OnInitDialogBody();
  m_list.SubclassDlgItem(kCiListId, this);
  m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  RECT client;
  m_list.GetClientRect(&client);
  m_list.InsertColumn(0, TranslatedText(45482, L"Name"), LVCFMT_LEFT, client.Width() * 3 / 5, 0);
  m_list.InsertColumn(1, TranslatedText(45293, L"Limits"), LVCFMT_LEFT, client.Width() * 2 / 5, 1);
  m_list.SetMultiSelect(true);
  Fill();
  const int minutes = g_settings ? g_settings->Read(&CSettings::warnings).asWarnMinutesOff : 5;
  SetDlgItemText(kCiPauseMinutesId, std::to_wstring(minutes) + L" min");
  // The details dialog of an airspace is not built: "View" stays off.
  return true;
}

void CCIPageAirspace::Fill() {
  CMapView* view = CMapView::PaneView();
  if (!view || !IsWindow(view->m_hWnd)) return UpdateCount();
  if (m_shown) m_shown->Release();
  m_shown = nullptr;
  const bool byView = IsDlgButtonChecked(kCiShowInactiveId) == BST_CHECKED;
  auto* tapped = dynamic_cast<CAirspaceEnum*>(view->GetTapAirspaces());
  if (!byView && tapped) {
    tapped->AddRef();
    m_shown = tapped;
  } else {
    const double* box = view->GetTapRect();
    m_shown = new CAirspaceEnum();
    if (box[0] != kUnset && box[1] != kUnset) {
      const CGeoPoint point{view->GetTapLongitude(), view->GetTapLatitude()};
      m_shown->FillInView(true, true, byView, false, &GetAirspaceDatabase(), CGeoBox{box[0], box[1], box[2], box[3]},
                          &point);
    }
  }
  m_list.DeleteAllItems();
  for (int32_t i = 0; i < m_shown->GetCount(); ++i) {
    CAirspaceItem* item = m_shown->GetAtItem(i, ITF_LOCK_SHARED, 1000);
    const std::wstring name = item ? item->GetDisplayName() : std::wstring();
    const int row = m_list.InsertItem(i, name);
    if (item) {
      m_list.SetItemText(row, 1, item->inactive ? TranslatedText(46242, L"INACTIVE") : std::wstring());
      item->Unlock(ITF_LOCK_SHARED);
      item->Release();
    }
  }
  if (m_list.GetItemCount() > 0) {
    m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.SetSelectionMark(0);
  }
  UpdateCount();
}

void CCIPageAirspace::UpdateCount() {
  const int mark = m_list.m_hWnd ? m_list.GetSelectionMark() : -1;
  const int count = m_list.m_hWnd ? m_list.GetItemCount() : 0;
  SetDlgItemText(kCiCountId, std::to_wstring(mark + 1) + L"/" + std::to_wstring(count));
  bool enable = true;
  if (m_shown && mark >= 0 && mark < m_shown->GetCount())
    if (CAirspaceItem* item = m_shown->GetAtItem(mark, ITF_LOCK_SHARED, 1000)) {
      enable = item->warningPause > 0;
      item->Unlock(ITF_LOCK_SHARED);
      item->Release();
    }
  if (CWnd* button = GetDlgItem(kCiEnableId)) button->EnableWindow(enable);
}

void CCIPageAirspace::PauseSelected(int64_t value) {
  if (!m_shown) return;
  for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED))
    if (row < m_shown->GetCount()) SetWarningPause(*m_shown, row, value, &GetAirspaceDatabase(), true);
  m_list.Invalidate();
  UpdateCount();
}

bool CCIPageAirspace::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    const int minutes = g_settings ? g_settings->Read(&CSettings::warnings).asWarnMinutesOff : 5;
    switch (LOWORD(wParam)) {
      case kCiShowInactiveId: Fill(); return true;
      case kCiPauseAlwaysId: PauseSelected(airspace::kPauseAlways); return true;
      case kCiPauseTodayId: PauseSelected(airspace::kPauseToday); return true;
      case kCiPauseMinutesId: PauseSelected(static_cast<int64_t>(minutes) * 60); return true;
      case kCiEnableId: PauseSelected(0); return true;
      default: break;
    }
  }
  return CCIPage::OnCommand(wParam, lParam);
}

bool CCIPageAirspace::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == kCiListId && header->code == static_cast<UINT>(LVN_ITEMCHANGED)) {
    if (reinterpret_cast<const NMLISTVIEW*>(lParam)->uChanged & LVIF_STATE) UpdateCount();
    if (result) *result = 0;
    return true;
  }
  return CCIPage::OnNotify(wParam, lParam, result);
}
