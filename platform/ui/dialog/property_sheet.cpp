/*
 * Runs a tabbed sheet as a modal dialog whose pages are child dialogs, created when first
 * activated and afterwards only hidden while another page shows. DoModal builds the sheet's own
 * template, then OnInitDialog sizes the window, adds tabs and buttons and activates the start
 * page. A page change asks the old page to leave, creates the new one if needed, asks it to show,
 * and only then swaps the two. Page indices and tab indices must stay equal, and m_active is -1
 * while no page is shown.
 */
#include "platform/ui/dialog/property_sheet.h"

#include <algorithm>

#include "platform/ui/window/screen.h"
#include "platform/ui/dialog/dialog_box.h"

using namespace plat;

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CDialog)

bool CPropertyPage::OnApply() {
  OnOK();
  m_modified = false;
  return true;
}

bool CPropertyPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  // OK and Cancel inside a page belong to its sheet.
  const WORD id = LOWORD(wParam);
  // The sheet's OnCommand then applies or cancels all created pages, rather than this one alone.
  if ((id == IDOK || id == IDCANCEL) && m_sheet && m_sheet->m_hWnd) {
    m_sheet->SendMessage(WM_COMMAND, wParam, lParam);
    return true;
  }
  return CDialog::OnCommand(wParam, lParam);
}

CPropertySheet::CPropertySheet(const std::wstring& caption, CWnd* parent, UINT startPage) : m_caption(caption) {
  m_pParentWnd = parent;
  m_psh.nStartPage = startPage;
}

// The sheet keeps the bare pointer and does not delete the page, so the page must outlive its use
// here. On an open sheet the new tab starts blank; CreatePage fills in the caption.
void CPropertySheet::AddPage(CPropertyPage* page) {
  if (!page) return;
  page->m_sheet = this;
  m_pages.push_back(page);
  if (m_hWnd) m_tab.InsertItem(GetPageCount() - 1, L"");
}

void CPropertySheet::RemovePage(int index) {
  CPropertyPage* page = GetPage(index);
  if (!page) return;
  if (page->m_hWnd) page->DestroyWindow();
  m_pages.erase(m_pages.begin() + index);
  if (m_tab.m_hWnd) m_tab.DeleteItem(index);
  if (m_active >= GetPageCount()) m_active = GetPageCount() - 1;
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
  return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const {
  auto it = std::find(m_pages.begin(), m_pages.end(), page);
  // The -1 for an unknown page makes GetPage return null, so SetActivePage with that page returns
  // false.
  return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

CTabCtrl* CPropertySheet::GetTabControl() const { return m_tab.m_hWnd ? const_cast<CTabCtrl*>(&m_tab) : nullptr; }

UINT CPropertySheet::TemplateIdOf(const CPropertyPage* page) const {
  return page->m_psp.pszTemplate ? page->m_psp.pszTemplate : page->m_nIDTemplate;
}

RECT CPropertySheet::PageArea() const {
  RECT client;
  GetClientRect(&client);
  RECT tab{0, 0, 0, 0};
  // The tab's own visible bit: the sheet itself is still hidden while it starts.
  if (m_tab.m_hWnd && (m_tab.GetStyle() & WS_VISIBLE)) {
    m_tab.GetWindowRect(&tab);
    ScreenToClient(&tab);
  }
  // With the strip hidden, tab stays zero and the page starts at the top. The max keeps the height
  // from going negative. A 240 by 300 client with a 21 pixel strip and 27 pixels of buttons gives
  // the page rows 21 to 273.
  return RECT{0, tab.bottom, client.right, std::max(tab.bottom, client.bottom - m_buttonsHeight)};
}

void CPropertySheet::PlaceSheet(int tabHeight, int buttonsHeight) {
  RECT window;
  GetWindowRect(&window);
  RECT client;
  GetClientRect(&client);
  // The client rectangle starts at 0, so these differences are the borders and caption, added back
  // below to give the client the size the pages need.
  const int frameX = window.Width() - client.right;
  const int frameY = window.Height() - client.bottom;
  RECT target;
  if (m_bFullScreen) {
    SystemParametersInfo(SPI_GETWORKAREA, 0, &target, 0);
  } else {
    int cx = 0;
    int cy = 0;
    // Width and height are maximised separately: pages of 100 by 50 and 80 by 90 need 100 by 90. A
    // page without a registered template is skipped.
    for (const CPropertyPage* page : m_pages) {
      if (auto t = FindDialogTemplate(static_cast<int>(TemplateIdOf(page)))) {
        const RECT px = DialogUnitsToPixels(GetDialogUnits(m_hWnd), 0, 0, t->cx, t->cy);
        cx = std::max<int>(cx, px.right);
        cy = std::max<int>(cy, px.bottom);
      }
    }
    target = RECT{window.left, window.top, window.left + cx + frameX, window.top + cy + tabHeight + buttonsHeight + frameY};
  }
  MoveWindow(target.left, target.top, target.Width(), target.Height(), false);
}

namespace {

struct CloseButtonsLayout {
  int margin;
  int height;
};

// At baseY 13 the margin is 3 and the height 21, so CloseButtonsHeight reserves 21 + 2 * 3 = 27
// pixels.
CloseButtonsLayout CloseLayout(const DialogUnits& units) { return {std::max(2, units.baseY / 4), units.baseY + 8}; }

}  // namespace

int CPropertySheet::CloseButtonsHeight() const {
  if (!m_bCloseButtons) return 0;
  const CloseButtonsLayout l = CloseLayout(GetDialogUnits(m_hWnd));
  return l.height + 2 * l.margin;
}

void CPropertySheet::CreateCloseButtons() {
  if (!m_bCloseButtons) return;
  RECT client;
  GetClientRect(&client);
  const DialogUnits units = GetDialogUnits(m_hWnd);
  const CloseButtonsLayout l = CloseLayout(units);
  // Eleven base units, or less when two buttons and three margins would not fit: at baseX 6 and
  // margin 3, a 240 pixel client gives 66, a 120 pixel one 55.
  const int width = std::min<int>(units.baseX * 11, (client.right - 3 * l.margin) / 2);
  const int top = client.bottom - l.margin - l.height;
  const int left = (client.right - 2 * width - l.margin) / 2;
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  m_ok.Create(L"OK", style | BS_DEFPUSHBUTTON, RECT{left, top, left + width, top + l.height}, this, IDOK);
  m_cancel.Create(L"Cancel", style | BS_PUSHBUTTON,
                  RECT{left + width + l.margin, top, left + 2 * width + l.margin, top + l.height}, this, IDCANCEL);
  for (CButton* b : {&m_ok, &m_cancel}) b->SetFont(GetFont(), false);
}

bool CPropertySheet::CreatePage(int index) {
  CPropertyPage* page = GetPage(index);
  if (!page) return false;
  if (page->m_hWnd) return true;
  const UINT id = TemplateIdOf(page);
  auto found = FindDialogTemplate(static_cast<int>(id));
  if (!found) return false;
  DialogTemplate tmpl = *found;
  // Works on a copy, as the registered template is shared and const. Without WS_VISIBLE the page
  // stays hidden until it has accepted activation.
  tmpl.style = (tmpl.style & ~(WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_CENTER)) | WS_CHILD;
  tmpl.x = tmpl.y = 0;
  page->PreProcessPageTemplate(tmpl);
  if (!page->CreateIndirect(tmpl, this)) return false;
  const RECT area = PageArea();
  page->MoveWindow(area.left, area.top, area.right - area.left, area.bottom - area.top);
  if (m_tab.m_hWnd) {
    TCITEM item;
    item.mask = TCIF_TEXT;
    // The text points into the template held by found, which lives until the message has been
    // handled.
    item.pszText = const_cast<wchar_t*>(found->caption.c_str());
    m_tab.SendMessage(TCM_SETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  }
  return true;
}

bool CPropertySheet::SetActivePage(int index) {
  CPropertyPage* next = GetPage(index);
  if (!next) return false;
  if (index == m_active) return true;
  // Before the window exists the index is only remembered, and OnInitDialog opens that page.
  if (!m_hWnd) {
    m_psh.nStartPage = static_cast<UINT>(index);
    return true;
  }
  CPropertyPage* current = GetActivePage();
  if (current && current->m_hWnd && !current->OnKillActive()) return false;
  if (!CreatePage(index)) return false;
  // The old page is hidden only after this succeeds, so a refusal leaves it shown and m_active
  // unchanged; the refusing page stays created but hidden.
  if (!next->OnSetActive()) return false;
  if (current && current->m_hWnd) current->ShowWindow(SW_HIDE);
  m_active = index;
  next->ShowWindow(SW_SHOW);
  if (m_tab.m_hWnd) m_tab.SetCurSel(index);
  return true;
}

bool CPropertySheet::OnInitDialog() {
  const int tabHeight = GetDialogUnits(m_hWnd).baseY + 8;
  // Must be set before the first page is created, since PageArea subtracts it.
  m_buttonsHeight = CloseButtonsHeight();
  PlaceSheet(m_bShowTabs ? tabHeight : 0, m_buttonsHeight);
  RECT client;
  GetClientRect(&client);
  m_tab.Create(WS_CHILD | (m_bShowTabs ? WS_VISIBLE : 0), RECT{0, 0, client.right, tabHeight}, this, AFX_IDC_TAB_CONTROL);
  m_tab.SetFont(GetFont(), false);
  for (int i = 0; i < GetPageCount(); ++i) {
    auto tmpl = FindDialogTemplate(static_cast<int>(TemplateIdOf(m_pages[static_cast<size_t>(i)])));
    m_tab.InsertItem(i, tmpl ? tmpl->caption : std::wstring());
  }
  CreateCloseButtons();
  // Clamps the start page to the last one: 5 in a sheet of three pages becomes 2.
  const int start = static_cast<int>(std::min<UINT>(m_psh.nStartPage, static_cast<UINT>(std::max(0, GetPageCount() - 1))));
  // With -1 the start page counts as a change, and no page is asked to leave.
  m_active = -1;
  SetActivePage(start);
  // The page has taken the focus for its first control.
  return false;
}

intptr_t CPropertySheet::DoModal() {
  // Runs before the empty check, so an override can still supply the pages.
  BuildPropPageArray();
  if (m_pages.empty()) return -1;
  // Sized in OnInitDialog, once the font's units are known.
  DialogTemplate tmpl;
  tmpl.style = WS_POPUP | WS_CAPTION;
  tmpl.caption = m_caption;
  for (CPropertyPage* page : m_pages) {
    auto t = FindDialogTemplate(static_cast<int>(TemplateIdOf(page)));
    // The last page with DS_SETFONT decides the sheet's font, and PlaceSheet converts the page
    // sizes with that font's units.
    if (t && (t->style & DS_SETFONT)) {
      tmpl.style |= DS_SETFONT;
      tmpl.fontFace = t->fontFace;
      tmpl.pointSize = t->pointSize;
    }
  }
  InitModalIndirect(std::make_shared<const DialogTemplate>(tmpl));
  const intptr_t result = CDialog::DoModal();
  m_active = -1;
  return result;
}

bool CPropertySheet::Apply() {
  CPropertyPage* active = GetActivePage();
  if (active && active->m_hWnd && !active->OnKillActive()) return false;
  for (int i = 0; i < GetPageCount(); ++i) {
    CPropertyPage* page = m_pages[static_cast<size_t>(i)];
    // Pages never created are skipped. Pages before the refusing one have already been applied and
    // stay so.
    if (page->m_hWnd && !page->OnApply()) {
      SetActivePage(i);
      return false;
    }
  }
  return true;
}

void CPropertySheet::OnOK() {
  if (Apply()) EndDialog(IDOK);
}

void CPropertySheet::OnCancel() {
  for (CPropertyPage* page : m_pages) {
    if (page->m_hWnd) page->OnCancel();
  }
  EndDialog(IDCANCEL);
}

bool CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case IDOK: OnOK(); return true;
    case IDCANCEL: OnCancel(); return true;
    case IDYES:
    // Ends the sheet directly, without Apply or the pages' OnCancel.
    case IDNO: EndDialog(LOWORD(wParam)); return true;
    case ID_APPLY_NOW: Apply(); return true;
    default: return CDialog::OnCommand(wParam, lParam);
  }
}

bool CPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header && header->idFrom == AFX_IDC_TAB_CONTROL) {
    if (header->code == TCN_SELCHANGING) {
      // Refuse the switch when the current page keeps its place.
      CPropertyPage* current = GetActivePage();
      *result = current && current->m_hWnd && !current->OnKillActive();
      return true;
    }
    // The old page already agreed to leave in TCN_SELCHANGING, so OnKillActive is not repeated
    // here.
    if (header->code == TCN_SELCHANGE) {
      const int wanted = m_tab.GetCurSel();
      const int previous = m_active;
      CPropertyPage* current = GetActivePage();
      if (!CreatePage(wanted) || !GetPage(wanted)->OnSetActive()) {
        // The tab control has already moved its selection, so a failed switch must set it back to
        // the page still shown.
        m_tab.SetCurSel(previous);
        return true;
      }
      if (current && current->m_hWnd) current->ShowWindow(SW_HIDE);
      m_active = wanted;
      GetPage(wanted)->ShowWindow(SW_SHOW);
      return true;
    }
  }
  return CDialog::OnNotify(wParam, lParam, result);
}
