#pragma once
// Property sheets: a sheet window with a tab strip and pages, each page a child
// dialog from its own template, created on its first activation.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controls/common_control_wrappers.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog/dialog.h"

class CPropertySheet;

inline constexpr int AFX_IDC_TAB_CONTROL = 0x3020;
inline constexpr int ID_APPLY_NOW = 0x3021;

class CPropertyPage : public CDialog {
  DECLARE_DYNAMIC(CPropertyPage)

 public:
  CPropertyPage() = default;
  explicit CPropertyPage(plat::UINT templateId) : CDialog(templateId) {}

  // Becoming the shown page; false keeps the previous page.
  virtual bool OnSetActive() { return true; }
  // Leaving the page: data exchange; false (refused data) keeps the page.
  virtual bool OnKillActive() { return UpdateData(true); }
  // The sheet ends with OK: stores the page's data. Does not end anything itself.
  void OnOK() override {}
  void OnCancel() override {}
  // Apply: stores without closing; false keeps the sheet on this page.
  virtual bool OnApply();
  void SetModified(bool changed = true) { m_modified = changed; }
  bool IsModified() const { return m_modified; }
  // Lets the page rewrite its template (its font) before it is created.
  virtual void PreProcessPageTemplate(plat::DialogTemplate&) {}
  CPropertySheet* GetSheet() const { return m_sheet; }

  struct PageInfo {
    plat::UINT pszTemplate = 0;
    plat::DWORD dwFlags = 0;
  } m_psp;

 protected:
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;

 private:
  friend class CPropertySheet;
  CPropertySheet* m_sheet = nullptr;
  bool m_modified = false;
};

class CPropertySheet : public CDialog {
  DECLARE_DYNAMIC(CPropertySheet)

 public:
  CPropertySheet() = default;
  explicit CPropertySheet(const std::wstring& caption, CWnd* parent = nullptr, plat::UINT startPage = 0);

  void AddPage(CPropertyPage* page);
  void RemovePage(int index);
  int GetPageCount() const { return static_cast<int>(m_pages.size()); }
  CPropertyPage* GetPage(int index) const;
  int GetActiveIndex() const { return m_active; }
  CPropertyPage* GetActivePage() const { return GetPage(m_active); }
  int GetPageIndex(const CPropertyPage* page) const;
  // false when the current page refuses to be left or the new page to be shown.
  bool SetActivePage(int index);
  bool SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }
  CTabCtrl* GetTabControl() const;
  intptr_t DoModal() override;
  // Applies every created page; false when one refused (it is shown).
  bool Apply();
  void SetTitle(const std::wstring& title) { m_caption = title; if (m_hWnd) SetWindowText(title); }

  struct SheetInfo {
    plat::DWORD dwFlags = 0;
    plat::UINT nStartPage = 0;
  } m_psh;
  // OK and Cancel buttons along the bottom, so the stylus can close the sheet;
  // a sheet with a menu bar of its own clears it before DoModal.
  bool m_bCloseButtons = true;
  // The tab strip at the top; a sheet that pages by other means keeps it hidden.
  bool m_bShowTabs = true;
  const std::wstring& GetCaption() const { return m_caption; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;
  bool OnNotify(plat::WPARAM wParam, plat::LPARAM lParam, plat::LRESULT* result) override;
  // Hook for sheets that adjust their page list before the window is built.
  virtual void BuildPropPageArray() {}

 private:
  bool CreatePage(int index);
  plat::UINT TemplateIdOf(const CPropertyPage* page) const;
  int CloseButtonsHeight() const;
  void CreateCloseButtons();
  // Full screen: the work area; else as large as the largest page with the strips.
  void PlaceSheet(int tabHeight, int buttonsHeight);
  plat::RECT PageArea() const;
  std::vector<CPropertyPage*> m_pages;
  std::wstring m_caption;
  int m_active = -1;
  int m_buttonsHeight = 0;
  CTabCtrl m_tab;
  CButton m_ok;
  CButton m_cancel;
};
