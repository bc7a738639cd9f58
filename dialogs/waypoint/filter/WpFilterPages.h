#pragma once
// The three pages of the waypoint filter sheet; each works on the sheet's
// working copy and stores into it on "Enable" (and, for types and files,
// before the name page is shown, so its keys follow those choices).
#include <string>

#include "app/ui/dialogs/VtxPropSheet.h"
#include "app/ui/lists/VtxListCtrl.h"

class CWpEnumMid;
class CWpFilter;

// The page buttons that act as tabs, forwarded to the sheet.
class CWPFPage : public CVtxPropPage {
 protected:
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;
  bool OnSetActive() override;
};

class CWPFPageName : public CWPFPage {
 public:
  explicit CWPFPageName(CWpFilter* filter);
  ~CWPFPageName() override;
  bool OnInitDialogBody() override;
  bool OnApply() override;
  // The snapshot again from the type and file choices; the keys follow.
  void Refresh();
  const std::wstring& Prefix() const { return m_prefix; }

 protected:
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;

 private:
  void ShowPrefix();
  void UpdateKeys();
  void TypeKey(wchar_t c);

  CWpFilter* m_record;
  std::wstring m_prefix;
  CWpEnumMid* m_snapshot = nullptr;
  plat::HFONT m_font = nullptr;
};

class CWPFPageTypes : public CWPFPage {
 public:
  explicit CWPFPageTypes(CWpFilter* filter);
  bool OnInitDialogBody() override;
  bool OnApply() override;
  void Store();

 protected:
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;

 private:
  CWpFilter* m_record;
  CVtxListCtrl m_list;
};

class CWPFPageFiles : public CWPFPage {
 public:
  explicit CWPFPageFiles(CWpFilter* filter);
  bool OnInitDialogBody() override;
  bool OnApply() override;
  void Store();

 private:
  CWpFilter* m_record;
  CVtxListCtrl m_list;
};

// The characters of the keys, key i being id 1070 + i.
const std::wstring& WpFilterKeyCharacters();
