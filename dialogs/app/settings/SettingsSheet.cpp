/*
 * Builds the settings sheet from the page table and decides which pages are offered. The
 * constructor and the page menu use the same test, SettingsPageOffered, the first to choose the
 * pages to create and the second to enable rows. The current map page is published for the pages
 * from construction until the destructor. OK stores through Apply, lets the opened pages act and
 * then closes; a map page copy is only noted here and read by the opener afterwards.
 */
#include "dialogs/app/settings/SettingsSheet.h"

#include <vector>

#include "app/ui/shell/ShellUtils.h"
#include "app/ui/shell/UiMessages.h"
#include "config/settings/Settings.h"
#include "core/locale/Localization.h"
#include "dialogs/app/menu/MenuDlg.h"
#include "platform/ui/menu/menu.h"
#include "settings/common/SettingsPage.h"

using namespace plat;

namespace {

constexpr int32_t kSettingsCommand = 30100;
constexpr int32_t kLx160xSlot = 5;

bool MapPageCurrent(const CSettings& settings) { return settings.GetPageIndex() >= 0; }

// The page list as menu rows (value: the page number).
std::vector<ComboTableRow> MenuRows() {
  std::vector<ComboTableRow> rows;
  // One row per table entry in the same order, so a menu row index is also an index into
  // SettingsPageList().
  for (const SSettingsPageEntry& entry : SettingsPageList())
    rows.push_back(ComboTableRow{kSettingsCommand, entry.textId, entry.title, static_cast<double>(entry.number)});
  // End marker: the menu is given a bare pointer to the rows and no count.
  rows.push_back(ComboTableRow{-1, 0, nullptr, 0});
  return rows;
}

}  // namespace

// Unknown numbers, negative ones included, are refused before the range test for map pages. With
// alwaysShowDeviceSettings off, 23 and 24 are offered only for instrument slot 5 and 25 not at
// all; with it on, all three are.
bool SettingsPageOffered(int32_t number, const CSettings& settings, int32_t instrumentSlot) {
  const SSettingsPageEntry* entry = FindSettingsPage(number);
  if (!entry || !entry->make) return false;
  if (number <= kLastMapPageNumber) return MapPageCurrent(settings);
  if (number == 23 || number == 24) return settings.system.alwaysShowDeviceSettings || instrumentSlot == kLx160xSlot;
  if (number == 25) return settings.system.alwaysShowDeviceSettings;
  return true;
}

int32_t ChooseSettingsPage(CWnd* parent, int32_t current, const CSettings& settings, int32_t instrumentSlot) {
  std::vector<ComboTableRow> rows = MenuRows();
  const auto list = SettingsPageList();
  CMenuDlg menu(parent, rows.data(), current, 0, 1.7,
                [&](int32_t code, int32_t row) {
                  // Only the enabled query depends on the page; for another code the test stops
                  // early with true and the list is not indexed.
                  return code != kMenuEnabled || SettingsPageOffered(list[static_cast<size_t>(row)].number, settings,
                                                                      instrumentSlot);
                },
                MenuLayout::kList);
  menu.SetTitle(TranslatedText(45237, L"Settings"));
  if (menu.DoModal() != IDOK || menu.GetSelectedIndex() < 0) return -1;
  return list[static_cast<size_t>(menu.GetSelectedIndex())].number;
}

void RegisterSettingsSheetMenu() {
  RegisterMenuResource(CSettingsSheet::kMenuBar, {MenuItemTemplate{L"   OK   ", IDOK, 0, {}},
                                                   MenuItemTemplate{L"  Cancel  ", IDCANCEL, 0, {}},
                                                   MenuItemTemplate{L"   Page   ", ID_SHEET_MENU, 0, {}},
                                                   MenuItemTemplate{L"   Keyb   ", ID_KEYBOARD, 0, {}}});
}

BEGIN_MESSAGE_MAP(CSettingsSheet, CVtxPropSheet)
  ON_MESSAGE(WM_MV_SHEET_MENU, OnPageMenu)
END_MESSAGE_MAP()

CSettingsSheet::CSettingsSheet(const std::wstring& caption, CWnd* parent, int32_t startNumber,
                               const SSettingsPageContext& context, int32_t instrumentSlot)
    : CVtxPropSheet(caption, parent, 0, L"settings"), m_settings(context.settings), m_instrumentSlot(instrumentSlot) {
  SetMenuBarId(kMenuBar);
  CMapPage* mapPage = nullptr;
  m_settings.GetCurrentPageAndIndex(m_mapPageIndex, mapPage);
  // Done before the loop, so the page is already set while the page objects are constructed.
  // Without a current map page null is passed.
  SetCurrentSettingsPage(m_mapPageIndex >= 0 ? mapPage : nullptr, m_mapPageIndex);
  for (const SSettingsPageEntry& entry : SettingsPageList()) {
    if (!SettingsPageOffered(entry.number, m_settings, m_instrumentSlot)) continue;
    std::unique_ptr<CVtxPropPage> page = entry.make(context);
    page->m_appendExtraTitle = entry.number <= kLastMapPageNumber;
    // The sheet gets a raw pointer and m_added keeps the ownership. Both are filled in step,
    // because positions in m_added serve as the sheet's page indexes.
    AddPage(page.get());
    m_added.push_back(Added{entry.number, std::move(page)});
  }
  // A start number that was not added opens the first page.
  m_psh.nStartPage = static_cast<UINT>(PageIndexFromNumber(startNumber));
}

// This body runs before m_added is destroyed, so the pages are torn down with no current map page
// set.
CSettingsSheet::~CSettingsSheet() { SetCurrentSettingsPage(nullptr, -1); }

CVtxPropPage* CSettingsSheet::GetPageByNumber(int32_t number) const {
  for (const Added& added : m_added)
    if (added.number == number) return added.page.get();
  return nullptr;
}

int CSettingsSheet::PageIndexFromNumber(int32_t number) const {
  for (size_t i = 0; i < m_added.size(); ++i)
    if (m_added[i].number == number) return static_cast<int>(i);
  return 0;
}

int32_t CSettingsSheet::PageNumberFromIndex(int index) const {
  if (index < 0 || index >= static_cast<int>(m_added.size())) return -1;
  return m_added[static_cast<size_t>(index)].number;
}

bool CSettingsSheet::OnInitDialogBody() {
  // The index counts from 0 and the title from 1: index 2 shows as " (Map 3)" in English.
  if (m_mapPageIndex >= 0)
    SetExtraTitle(L" (" + TranslatedText(45085, L"Map") + L" " + std::to_wstring(m_mapPageIndex + 1) + L")");
  return CVtxPropSheet::OnInitDialogBody();
}

LRESULT CSettingsSheet::OnPageMenu(WPARAM, LPARAM) {
  const int32_t chosen = ChooseSettingsPage(this, PageNumberFromIndex(GetActiveIndex()), m_settings, m_instrumentSlot);
  // PageIndexFromNumber also answers 0 for a page that is missing, so without the GetPageByNumber
  // check such a choice would jump to the first page.
  if (chosen >= 0 && GetPageByNumber(chosen)) SetActivePage(PageIndexFromNumber(chosen));
  return 0;
}

void CSettingsSheet::OnOK() {
  if (!Apply()) return;
  // Pages without a window were not opened and have nothing to act on, so they are skipped.
  for (const Added& added : m_added)
    if (auto* page = dynamic_cast<CSettingsPage*>(added.page.get()); page && page->m_hWnd) page->Act();
  EndDialog(IDOK);
}

void CSettingsSheet::RequestMapPageCopy(int32_t from, int32_t to) {
  m_copyFrom = from;
  m_copyTo = to;
  // Posted rather than called, so the requesting code returns before the sheet stores and closes.
  PostMessage(WM_COMMAND, IDOK, 0);
}
