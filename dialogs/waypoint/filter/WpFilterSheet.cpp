/*
 * Builds the templates of a three-page filter sheet in code and runs the sheet on a private copy
 * of the caller's filter. The constructor copies the record and hands that one copy to all three
 * pages, so they work on shared state. Going to the name page first stores the choices of the
 * other two and then refreshes it. When the modal loop ends, the result settles the copy's enabled
 * flag and the copy is written back into the caller's record, which must therefore outlive the
 * sheet.
 */
#include "dialogs/waypoint/filter/WpFilterSheet.h"

#include <vector>

#include "app/ui/dialogs/BoldFont.h"
#include "dialogs/waypoint/filter/WpFilterPages.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/menu/menu.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/window.h"
#include "waypoints/select/WpFilter.h"

using namespace plat;

namespace {

constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
constexpr DWORD kButton = kShown | WS_TABSTOP | BS_PUSHBUTTON;

// Three equal tabs along the top of a page: at cx 150 each is (150 - 8) / 3 = 47 wide, at x 2, 51
// and 100.
std::vector<DialogItemTemplate> PageButtons(int cx) {
  const int width = (cx - 8) / 3;
  const wchar_t* texts[3] = {L"Names", L"Types", L"Files"};
  std::vector<DialogItemTemplate> items;
  for (int i = 0; i < 3; ++i)
    items.push_back({kWpFilterPageButtons[i], L"BUTTON", texts[i], 2 + i * (width + 2), 2, width, 13, kButton, 0});
  return items;
}

DialogTemplate NameTemplate(int id, int cx, int cy, int columns) {
  std::vector<DialogItemTemplate> items = PageButtons(cx);
  items.push_back({kWpFilterPrefixId, L"EDIT", L"", 2, 17, cx - 30, 18, kShown | WS_BORDER | ES_AUTOHSCROLL, 0});
  items.push_back({kWpFilterBackspaceId, L"BUTTON", L"<", cx - 26, 17, 24, 18, kButton, 0});
  const std::wstring& keys = WpFilterKeyCharacters();
  const int width = (cx - 4) / columns;
  int slot = 0;
  // Rounds up to whole rows; the 2 stands for the comma and the at sign skipped below. With 40
  // characters and 8 columns, (38 + 7) / 8 gives 5 rows, and at cy 170 each is (170 - 38) / 5 = 26
  // high.
  const int rows = (static_cast<int>(keys.size()) - 2 + columns - 1) / columns;
  const int height = std::max(10, (cy - 38) / rows);
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == L',' || keys[i] == L'@') continue;  // no key for these
    // The id counts the skipped characters too, while slot does not: the id minus 1070 stays an
    // index into the key characters, and the grid has no gaps.
    const int keyId = kWpFilterFirstKeyId + static_cast<int>(i);
    items.push_back({keyId, L"BUTTON", std::wstring(1, keys[i]), 2 + (slot % columns) * width, 38 + (slot / columns) * height,
                     width - 1, height - 1, kButton, 0});
    ++slot;
  }
  return FontDialogTemplate(id, WS_CHILD | WS_CAPTION, L"Alphabetical", cx, cy, std::move(items));
}

DialogTemplate TypesTemplate(int id, int cx, int cy) {
  std::vector<DialogItemTemplate> items = PageButtons(cx);
  items.push_back({kWpFilterStylesId, L"SysListView32", L"", 2, 17, cx - 4, cy - 36,
                   kShown | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0});
  const int width = (cx - 8) / 3;
  const wchar_t* texts[3] = {L"Enable all", L"Disable all", L"Landable"};
  const int ids[3] = {kWpFilterAllId, kWpFilterNoneId, kWpFilterLandableId};
  for (int i = 0; i < 3; ++i) items.push_back({ids[i], L"BUTTON", texts[i], 2 + i * (width + 2), cy - 16, width, 14, kButton, 0});
  return FontDialogTemplate(id, WS_CHILD | WS_CAPTION, L"By type", cx, cy, std::move(items));
}

DialogTemplate FilesTemplate(int id, int cx, int cy) {
  std::vector<DialogItemTemplate> items = PageButtons(cx);
  items.push_back({kWpFilterFilesId, L"SysListView32", L"", 2, 17, cx - 4, cy - 19,
                   kShown | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0});
  return FontDialogTemplate(id, WS_CHILD | WS_CAPTION, L"By file", cx, cy, std::move(items));
}

}  // namespace

void RegisterWpFilterTemplates() {
  RegisterDialogTemplate(NameTemplate(284, 150, 170, 8));
  RegisterDialogTemplate(NameTemplate(11072, 150, 200, 8));
  // Eleven columns keep the keys of the wide layout as wide as the others: 204 / 11 and 146 / 8
  // both give 18.
  RegisterDialogTemplate(NameTemplate(10072, 208, 100, 11));
  RegisterDialogTemplate(TypesTemplate(285, 150, 170));
  RegisterDialogTemplate(TypesTemplate(11073, 150, 200));
  RegisterDialogTemplate(TypesTemplate(10073, 208, 100));
  RegisterDialogTemplate(FilesTemplate(286, 150, 170));
  RegisterDialogTemplate(FilesTemplate(11074, 150, 200));
  RegisterDialogTemplate(FilesTemplate(10074, 208, 100));
  RegisterMenuResource(kWpFilterMenuBar, {MenuItemTemplate{L"  Enable  ", kWpFilterEnable, 0, {}},
                                          MenuItemTemplate{L"  Cancel  ", kWpFilterCancel, 0, {}},
                                          MenuItemTemplate{L"  Disable  ", kWpFilterDisable, 0, {}}});
}

CWpFilterSheet::CWpFilterSheet(const std::wstring& caption, CWpFilter* filter, CWnd* parent)
    : CVtxPropSheet(caption, parent, 0, L"wpfilter"), m_filter(filter) {
  SetMenuBarId(kWpFilterMenuBar);
  if (m_filter) {
    m_working = std::make_unique<CWpFilter>();
    m_working->CopyFrom(*m_filter);
  }
  // The pages keep this raw pointer, null when there is no filter. m_working is declared before
  // the pages and so is destroyed after them.
  m_names = std::make_unique<CWPFPageName>(m_working.get());
  m_types = std::make_unique<CWPFPageTypes>(m_working.get());
  m_files = std::make_unique<CWPFPageFiles>(m_working.get());
  // The order of these calls gives the page indexes 0, 1 and 2 that ShowPage and MarkPageButton
  // rely on.
  AddPage(m_names.get());
  AddPage(m_types.get());
  AddPage(m_files.get());
}

CWpFilterSheet::~CWpFilterSheet() {
  if (m_bold) DeleteObject(m_bold);
}

intptr_t CWpFilterSheet::DoModal() {
  const intptr_t result = CVtxPropSheet::DoModal();
  if (!m_working || !m_filter) return result;
  // The flag has to be settled on the copy before CopyFrom, which carries it to the caller
  // together with the criteria.
  if (result == kWpFilterEnable) m_working->UpdateEnabled();
  if (result == kWpFilterDisable) m_working->enabled = false;
  m_filter->CopyFrom(*m_working);
  return result;
}

void CWpFilterSheet::MarkPageButton(CVtxPropPage* page) {
  const int own = GetPageIndex(page);
  for (int i = 0; i < 3; ++i) {
    // Every page template has its own three buttons under the same ids, so the lookup must go
    // through the page.
    CWnd* button = page->GetDlgItem(kWpFilterPageButtons[i]);
    if (!button) continue;
    button->EnableWindow(i < GetPageCount());
    if (i == own) SetBoldFont(button, m_bold);
  }
}

void CWpFilterSheet::ShowPage(int button) {
  if (button == kWpFilterPageButtons[0]) {
    // The name page's keys follow the type and file choices made so far.
    m_types->Store();
    m_files->Store();
    m_names->Refresh();
    SetActivePage(0);
  } else if (button == kWpFilterPageButtons[1]) {
    SetActivePage(1);
  } else if (button == kWpFilterPageButtons[2]) {
    SetActivePage(2);
  }
}
