/*
 * Provides the three pages of the waypoint filter sheet, which choose points by name prefix, by
 * style and by file. The pages edit one kind of CWpFilter record through a pointer they do not
 * own: each fills its controls from the record when its window is made and writes them back in
 * OnApply. The shared base class handles the buttons that switch between pages. The name page also
 * holds a snapshot of the points passing the other choices, from which it works out which keys can
 * still lead to a point.
 */
#include "dialogs/waypoint/filter/WpFilterPages.h"

#include <cwctype>
#include <set>

#include "app/ui/layout/DialogLayout.h"
#include "core/locale/Localization.h"
#include "core/objects/ItfArray.h"
#include "dialogs/waypoint/filter/WpFilterSheet.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/window.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/container/WpEnumMid.h"
#include "waypoints/container/WpGlobals.h"
#include "waypoints/select/WpFilter.h"

using namespace plat;

namespace {

constexpr int kNameTemplates[3] = {284, 10072, 11072};
constexpr int kTypeTemplates[3] = {285, 10073, 11073};
constexpr int kFileTemplates[3] = {286, 10074, 11074};

// The checked state of every row of a list with check boxes.
void CheckAll(CVtxListCtrl& list, bool (*checked)(int32_t style)) {
  // Passes each row's item data as the style, so it suits only a list filled the way the types
  // page does it.
  for (int row = 0; row < list.GetItemCount(); ++row)
    list.SetCheck(row, checked(static_cast<int32_t>(list.GetItemData(row))));
}

void SetUpCheckList(CVtxListCtrl& list, const std::wstring& title) {
  list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP | LVS_EX_SUBITEMIMAGES);
  list.ReadCheckBoxStyle();
  RECT client;
  list.GetClientRect(&client);
  // The column leaves room for the vertical scroll bar, so a long list does not need a horizontal
  // one as well.
  list.InsertColumn(0, title, LVCFMT_LEFT, client.Width() - GetSystemMetrics(SM_CXVSCROLL), 0);
}

}  // namespace

const std::wstring& WpFilterKeyCharacters() {
  // The position in this string is the key's offset from kWpFilterFirstKeyId: "C" is at 2 and
  // belongs to the first id plus 2. Changing the order means changing the key controls with it.
  // Letters are capitals only, which is why UpdateKeys converts to upper case.
  static const std::wstring keys = L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789$_,.-@ ";
  return keys;
}

bool CWPFPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  for (int button : kWpFilterPageButtons)
    if (LOWORD(wParam) == button && HIWORD(wParam) == BN_CLICKED) {
      // The sheet takes the button's id as the page to show. In a sheet of another class the click
      // is used up without effect.
      if (auto* sheet = dynamic_cast<CWpFilterSheet*>(GetSheet())) sheet->ShowPage(button);
      return true;
    }
  return CVtxPropPage::OnCommand(wParam, lParam);
}

bool CWPFPage::OnSetActive() {
  // Marks the button on every activation, so it is right however the page was reached.
  if (auto* sheet = dynamic_cast<CWpFilterSheet*>(GetSheet())) sheet->MarkPageButton(this);
  return CVtxPropPage::OnSetActive();
}

CWPFPageName::CWPFPageName(CWpFilter* filter) : m_record(filter) {
  SetTemplate(kNameTemplates[0], kNameTemplates[1], kNameTemplates[2]);
}

CWPFPageName::~CWPFPageName() {
  // The snapshot is a counted reference of this page. The font is deleted only here, since the
  // controls go on using it after WM_SETFONT.
  ItfSafeRelease(m_snapshot);
  if (m_font) DeleteObject(m_font);
}

bool CWPFPageName::OnInitDialogBody() {
  // Only the page buttons are translated: the keys keep their characters.
  CVtxPropPage::m_filter = [](int id) { return id == kWpFilterPageButtons[0] || id == kWpFilterPageButtons[1] || id == kWpFilterPageButtons[2]; };
  // Has to follow the assignment of m_filter above, which decides what the base class translates.
  CVtxPropPage::OnInitDialogBody();
  // With the name filter off the page starts with an empty prefix, even if the record still holds
  // a text.
  m_prefix = m_record && m_record->nameFilterOn ? m_record->prefix : std::wstring();
  LOGFONTW font{};
  if (HFONT own = reinterpret_cast<HFONT>(GetDlgItem(kWpFilterPrefixId)->SendMessage(WM_GETFONT, 0, 0))) GetObject(own, sizeof(font), &font);
  // If the control reports no font, a height of -12 stands in, so the doubling below gives -24
  // rather than 0.
  if (font.lfHeight == 0) font.lfHeight = -12;
  font.lfHeight *= 2;
  font.lfWidth *= 2;
  m_font = CreateFontIndirect(&font);
  GetDlgItem(kWpFilterPrefixId)->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font), 0);
  GetDlgItem(kWpFilterBackspaceId)->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font), 0);
  const std::wstring& keys = WpFilterKeyCharacters();
  for (size_t i = 0; i < keys.size(); ++i) {
    CWnd* key = GetDlgItem(kWpFilterFirstKeyId + static_cast<int>(i));
    // A template may leave out some keys; these are skipped.
    if (!key) continue;
    key->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font), 0);
    // A blank would give an unlabelled key, so the space shows "sp"; TypeKey still gets the real
    // character from the string.
    key->SetWindowText(keys[i] == L' ' ? std::wstring(L"sp") : std::wstring(1, keys[i]));
  }
  Refresh();
  return true;
}

void CWPFPageName::Refresh() {
  if (!m_hWnd || !m_record) return;
  // Every point of the type and file choices: the prefix does not count here.
  const bool enabled = m_record->enabled, nameOn = m_record->nameFilterOn;
  // The record's two switches are changed only while the snapshot is taken: enabled makes the type
  // and file choices count even when the filter is off. Both must be restored afterwards, as the
  // record holds the pilot's real settings.
  m_record->enabled = true;
  m_record->nameFilterOn = false;
  ItfSafeRelease(m_snapshot);
  m_snapshot = CWpEnumMid::InitFiltered(GetWpContainer(), m_record);
  m_record->enabled = enabled;
  m_record->nameFilterOn = nameOn;
  // The new snapshot can change which keys lead on, and ShowPrefix updates them.
  ShowPrefix();
}

void CWPFPageName::ShowPrefix() {
  SetDlgItemText(kWpFilterPrefixId, m_prefix);
  const int end = static_cast<int>(m_prefix.size());
  // Start and end are equal, so nothing is selected and the caret stands after the last character,
  // ready for more typing.
  GetDlgItem(kWpFilterPrefixId)->SendMessage(EM_SETSEL, static_cast<WPARAM>(end), end);
  UpdateKeys();
}

// Exactly the keys that continue the display name of some point are lit.
void CWPFPageName::UpdateKeys() {
  std::set<wchar_t> next;
  const int32_t count = m_snapshot ? m_snapshot->GetCount() : 0;
  for (int32_t i = 0; i < count; ++i) {
    // Each item arrives share-locked and with a reference, and both are given back before the next
    // one.
    CWpItem* wp = m_snapshot->GetItem(i, ITF_LOCK_SHARED);
    if (!wp) continue;
    const std::wstring name = wp->GetDisplayName();
    // A name equal to the prefix has no next character and lights no key. With the prefix "AB" and
    // the names "AB", "ABC" and "ABd1", the keys C and D are lit.
    if (name.size() > m_prefix.size() && CWpFilter::NameStartsWith(m_prefix, name))
      next.insert(static_cast<wchar_t>(std::towupper(static_cast<wint_t>(name[m_prefix.size()]))));
    wp->Unlock(ITF_LOCK_SHARED);
    wp->Release();
  }
  const std::wstring& keys = WpFilterKeyCharacters();
  // Without a snapshot the set is empty and all keys are disabled.
  for (size_t i = 0; i < keys.size(); ++i)
    if (CWnd* key = GetDlgItem(kWpFilterFirstKeyId + static_cast<int>(i))) key->EnableWindow(next.count(keys[i]) > 0);
}

void CWPFPageName::TypeKey(wchar_t c) {
  m_prefix += c;
  ShowPrefix();
  const int32_t matches = m_snapshot ? CWpFilter::CountPrefixMatches(*m_snapshot, m_prefix) : 0;
  // With many points left the pilot goes on typing. At kWpFilterFewPoints or fewer the prefix is
  // narrow enough, and the sheet is told to go ahead.
  if (matches > kWpFilterFewPoints) return;
  if (matches == 0 && !m_prefix.empty()) {
    // A character that leaves no match is taken back, so the prefix returns to the one before it.
    m_prefix.pop_back();
    ShowPrefix();
  }
  // Posted rather than sent, so the sheet acts after this click has been handled.
  GetSheet()->PostMessage(WM_COMMAND, kWpFilterEnable, 0);
}

bool CWPFPageName::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED && id == kWpFilterBackspaceId) {
    // Backspace only widens the choice and, unlike TypeKey, sends no command to the sheet. On an
    // empty prefix it changes nothing.
    if (!m_prefix.empty()) m_prefix.pop_back();
    ShowPrefix();
    return true;
  }
  const std::wstring& keys = WpFilterKeyCharacters();
  if (HIWORD(wParam) == BN_CLICKED && id >= kWpFilterFirstKeyId && id < kWpFilterFirstKeyId + static_cast<int>(keys.size())) {
    TypeKey(keys[static_cast<size_t>(id - kWpFilterFirstKeyId)]);
    return true;
  }
  if (HIWORD(wParam) == EN_CHANGE && id == kWpFilterPrefixId) {
    // Follows text typed straight into the field. Only the keys are updated, because ShowPrefix
    // would rewrite the text and move the caret to the end while the pilot edits.
    m_prefix = GetDlgItemText(kWpFilterPrefixId);
    UpdateKeys();
    return true;
  }
  return CWPFPage::OnCommand(wParam, lParam);
}

bool CWPFPageName::OnApply() {
  // Without a window there are no controls to read, and the record keeps its prefix.
  if (m_hWnd && m_record) {
    m_prefix = GetDlgItemText(kWpFilterPrefixId);
    m_record->prefix = m_prefix;
    // A prefix switches the name filter on; an empty one leaves the switch as it was.
    if (!m_prefix.empty()) m_record->nameFilterOn = true;
  }
  return CVtxPropPage::OnApply();
}

CWPFPageTypes::CWPFPageTypes(CWpFilter* filter) : m_record(filter) {
  SetTemplate(kTypeTemplates[0], kTypeTemplates[1], kTypeTemplates[2]);
}

bool CWPFPageTypes::OnInitDialogBody() {
  CVtxPropPage::OnInitDialogBody();
  CDialogLayout layout(m_hWnd, kWpFilterStylesId, false, false);
  layout.Apply();
  // The list must be attached before columns and rows are added through m_list.
  m_list.SubclassDlgItem(kWpFilterStylesId, this);
  SetUpCheckList(m_list, TranslatedText(45623, L"Style"));
  for (int32_t style = 0; style < kStyleCount; ++style) {
    const int row = m_list.InsertItem(style, GetStyleText(style));
    m_list.SetItemData(row, static_cast<uintptr_t>(style));
    // A check means the style is shown, while the record keeps the excluded ones, so the sense is
    // reversed here and again in Store. Without a record everything is checked.
    m_list.SetCheck(row, !m_record || !m_record->IsTypeExcluded(style));
  }
  return true;
}

bool CWPFPageTypes::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    // These buttons change only the check marks; the record follows in Store.
    switch (LOWORD(wParam)) {
      case kWpFilterAllId: CheckAll(m_list, [](int32_t) { return true; }); return true;
      case kWpFilterNoneId: CheckAll(m_list, [](int32_t) { return false; }); return true;
      case kWpFilterLandableId: CheckAll(m_list, [](int32_t style) { return IsLandableStyle(style); }); return true;
      default: break;
    }
  }
  return CWPFPage::OnCommand(wParam, lParam);
}

void CWPFPageTypes::Store() {
  if (!m_hWnd || !m_record) return;
  // All bits are cleared first, so a style checked again loses its old exclusion.
  for (uint8_t& bits : m_record->excludedTypes) bits = 0;
  for (int row = 0; row < m_list.GetItemCount(); ++row)
    if (!m_list.GetCheck(row)) SetBit(m_record->excludedTypes, static_cast<int32_t>(m_list.GetItemData(row)));
}

bool CWPFPageTypes::OnApply() {
  Store();
  return CVtxPropPage::OnApply();
}

CWPFPageFiles::CWPFPageFiles(CWpFilter* filter) : m_record(filter) {
  SetTemplate(kFileTemplates[0], kFileTemplates[1], kFileTemplates[2]);
}

bool CWPFPageFiles::OnInitDialogBody() {
  CVtxPropPage::OnInitDialogBody();
  CDialogLayout layout(m_hWnd, kWpFilterFilesId, false, false);
  layout.Apply();
  m_list.SubclassDlgItem(kWpFilterFilesId, this);
  SetUpCheckList(m_list, TranslatedText(45624, L"File"));
  CWpContainerBase* container = GetWpContainer();
  const int32_t files = container->GetLoadedFileCount();
  for (int32_t i = 0; i < files; ++i) {
    CWpLoadedFile file;
    // A file that cannot be read from the container is skipped. The row therefore comes from the
    // list's own count: if file 1 is skipped, file 2 gets row 1.
    if (!container->GetLoadedFile(i, file)) continue;
    const int row = m_list.InsertItem(m_list.GetItemCount(), file.path);
    // Files are matched by path without regard to case.
    m_list.SetCheck(row, !m_record || m_record->excludedFiles.FindNoCase(file.path) < 0);
  }
  return true;
}

void CWPFPageFiles::Store() {
  if (!m_hWnd || !m_record) return;
  // The exclusions are rebuilt from the rows, whose text is the path that OnInitDialogBody looks
  // up the next time.
  m_record->excludedFiles.RemoveAll();
  for (int row = 0; row < m_list.GetItemCount(); ++row)
    if (!m_list.GetCheck(row)) m_record->excludedFiles.Add(m_list.GetItemText(row, 0));
}

bool CWPFPageFiles::OnApply() {
  Store();
  return CVtxPropPage::OnApply();
}
