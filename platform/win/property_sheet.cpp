/*
 * Runs a modal sheet of dialog pages behind a tab strip, making each page's window only when that
 * page is first shown. DoModal builds a template from the pages, and OnInitDialog then adds the
 * tabs and activates the start page. Later switches arrive through SetActivePage or through the
 * tab strip's notifications; both routes ask the old page's OnKillActive first, then create the
 * new page and call its OnSetActive. Pages without a window are passed over by Apply and OnCancel.
 * m_active is the index of the shown page, -1 when there is none.
 */
#include "platform/win/property_sheet.h"

#include <algorithm>

#include "platform/win/screen.h"

using namespace plat;

// Returns true, so this implementation never halts CPropertySheet::Apply; a false here would make
// the sheet bring up the page and stay open.
bool CPropertyPage::OnApply() {
  OnOK();
  m_modified = false;
  return true;
}

bool CPropertyPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  // OK and Cancel inside a page belong to its sheet.
  const WORD id = LOWORD(wParam);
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

void CPropertySheet::AddPage(CPropertyPage* page) {
  if (!page) return;
  page->m_sheet = this;
  m_pages.push_back(page);
  // On a live sheet the label starts empty; CreatePage writes the template's caption into it once
  // the page's window exists.
  if (m_hWnd) m_tab.InsertItem(GetPageCount() - 1, L"");
}

// Destroys the page's window but does not delete the page object. Removing the last of three pages
// while it is active moves m_active from 2 to 1; removing the only page leaves -1.
void CPropertySheet::RemovePage(int index) {
  CPropertyPage* page = GetPage(index);
  if (!page) return;
  if (page->m_hWnd) page->DestroyWindow();
  m_pages.erase(m_pages.begin() + index);
  if (m_tab.m_hWnd) m_tab.DeleteItem(index);
  if (m_active >= GetPageCount()) m_active = GetPageCount() - 1;
}

// Null for an index out of range, including -1; the other methods use this as their index check.
CPropertyPage* CPropertySheet::GetPage(int index) const {
  return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const {
  auto it = std::find(m_pages.begin(), m_pages.end(), page);
  return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

CTabCtrl* CPropertySheet::GetTabControl() const { return m_tab.m_hWnd ? const_cast<CTabCtrl*>(&m_tab) : nullptr; }

// With no visible tab strip, tab.bottom stays 0 and the page gets the whole client area.
RECT CPropertySheet::PageArea() const {
  RECT client;
  GetClientRect(&client);
  RECT tab{0, 0, 0, 0};
  if (m_tab.m_hWnd && m_tab.IsWindowVisible()) {
    m_tab.GetWindowRect(&tab);
    ScreenToClient(&tab);
  }
  return RECT{0, tab.bottom, client.right, client.bottom};
}

// Does nothing when the window already exists, so it can be called before every switch. The page
// is left hidden; the caller shows it after OnSetActive agrees.
bool CPropertySheet::CreatePage(int index) {
  CPropertyPage* page = GetPage(index);
  if (!page) return false;
  if (page->m_hWnd) return true;
  const UINT id = page->m_psp.pszTemplate ? page->m_psp.pszTemplate : page->m_nIDTemplate;
  auto found = FindDialogTemplate(static_cast<int>(id));
  if (!found) return false;
  DialogTemplate tmpl = *found;
  // The page must live inside the sheet, so popup and caption styles give way to WS_CHILD.
  // Dropping WS_VISIBLE keeps it from appearing before the old page is hidden.
  tmpl.style = (tmpl.style & ~(WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_CENTER)) | WS_CHILD;
  tmpl.x = tmpl.y = 0;
  // The page may adjust the template here, after the sheet's own changes and before the window is
  // made.
  page->PreProcessPageTemplate(tmpl);
  if (!page->CreateIndirect(tmpl, this)) return false;
  const RECT area = PageArea();
  page->MoveWindow(area.left, area.top, area.right - area.left, area.bottom - area.top);
  if (m_tab.m_hWnd) {
    TCITEM item;
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(found->caption.c_str());
    m_tab.SendMessage(TCM_SETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  }
  return true;
}

bool CPropertySheet::SetActivePage(int index) {
  CPropertyPage* next = GetPage(index);
  if (!next) return false;
  if (index == m_active) return true;
  // Without a window there is nothing to switch, so the index is kept for OnInitDialog to use.
  if (!m_hWnd) {
    m_psh.nStartPage = static_cast<UINT>(index);
    return true;
  }
  CPropertyPage* current = GetActivePage();
  // The steps that can fail come first: on a refusal or a failed creation the old page is still
  // visible and m_active still names it.
  if (current && current->m_hWnd && !current->OnKillActive()) return false;
  if (!CreatePage(index)) return false;
  if (!next->OnSetActive()) return false;
  if (current && current->m_hWnd) current->ShowWindow(SW_HIDE);
  m_active = index;
  next->ShowWindow(SW_SHOW);
  if (m_tab.m_hWnd) m_tab.SetCurSel(index);
  return true;
}

bool CPropertySheet::OnInitDialog() {
  RECT client;
  GetClientRect(&client);
  const int tabHeight = GetDialogUnits(m_hWnd).baseY + 8;
  m_tab.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, client.right, tabHeight}, this, AFX_IDC_TAB_CONTROL);
  for (int i = 0; i < GetPageCount(); ++i) {
    auto tmpl = FindDialogTemplate(static_cast<int>(m_pages[static_cast<size_t>(i)]->m_psp.pszTemplate
                                                        ? m_pages[static_cast<size_t>(i)]->m_psp.pszTemplate
                                                        : m_pages[static_cast<size_t>(i)]->m_nIDTemplate));
    m_tab.InsertItem(i, tmpl ? tmpl->caption : std::wstring());
  }
  // Clamped to the existing pages: a start page of 7 with three pages gives 2.
  const int start = static_cast<int>(std::min<UINT>(m_psh.nStartPage, static_cast<UINT>(std::max(0, GetPageCount() - 1))));
  // Keeps SetActivePage from taking its early return for a page that is already active.
  m_active = -1;
  SetActivePage(start);
  return true;
}

intptr_t CPropertySheet::DoModal() {
  BuildPropPageArray();
  if (m_pages.empty()) return -1;
  // The sheet is as large as its largest page plus the tab strip.
  DialogTemplate tmpl;
  tmpl.style = WS_POPUP | WS_CAPTION;
  tmpl.caption = m_caption;
  for (CPropertyPage* page : m_pages) {
    auto t = FindDialogTemplate(static_cast<int>(page->m_psp.pszTemplate ? page->m_psp.pszTemplate : page->m_nIDTemplate));
    if (!t) continue;
    tmpl.cx = std::max(tmpl.cx, t->cx);
    tmpl.cy = std::max(tmpl.cy, t->cy);
    // The sheet takes over a page's font; when several pages name one, the last of them wins.
    if (t->style & DS_SETFONT) {
      tmpl.style |= DS_SETFONT;
      tmpl.fontFace = t->fontFace;
      tmpl.pointSize = t->pointSize;
    }
  }
  // Room for the tab strip, in dialog units: a tallest page of 140 gives a sheet of 156.
  tmpl.cy += 16;
  InitModalIndirect(std::make_shared<const DialogTemplate>(tmpl));
  const intptr_t result = CDialog::DoModal();
  // The next DoModal starts with no active page.
  m_active = -1;
  return result;
}

// The active page must agree to be left before anything is applied. Pages are then applied in
// order; the first refusal stops the loop and that page is activated, while pages before it stay
// applied.
bool CPropertySheet::Apply() {
  CPropertyPage* active = GetActivePage();
  if (active && active->m_hWnd && !active->OnKillActive()) return false;
  for (int i = 0; i < GetPageCount(); ++i) {
    CPropertyPage* page = m_pages[static_cast<size_t>(i)];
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
    // These close the sheet with their own id, without applying or cancelling the pages.
    case IDYES:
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
    if (header->code == TCN_SELCHANGE) {
      // The strip has already moved its selection while m_active still names the old page, which
      // is what allows the way back below. OnKillActive is not asked again, since TCN_SELCHANGING
      // has done so.
      const int wanted = m_tab.GetCurSel();
      const int previous = m_active;
      CPropertyPage* current = GetActivePage();
      if (!CreatePage(wanted) || !GetPage(wanted)->OnSetActive()) {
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
