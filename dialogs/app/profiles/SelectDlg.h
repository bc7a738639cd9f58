#pragma once
// The set-up wizard's one-list step: the interface language (mode 0) or a
// region (mode 1), whose waypoint file and the airspace file beside it become
// the profile's data files.
#include <string>
#include <vector>

#include "app/ui/dialogs/VtxDialog.h"
#include "platform/ui/controls/common_control_wrappers.h"

class CProfileArchive;

inline constexpr int kSelectLabelId = 1293;
inline constexpr int kSelectListId = 1061;

class CSelectDlg : public CVtxDialog {
 public:
  enum Mode { kLanguage = 0, kRegion = 1 };
  // The archive takes a region's files (not owned; may be null in language mode).
  CSelectDlg(CWnd* parent, int mode, CProfileArchive* archive);
  ~CSelectDlg() override;

  std::wstring GetRegionFolder() const;
  bool HasRegionFolder() const;

  bool OnInitDialogBody() override;
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;
  void OnOK();

 private:
  void FillLanguageRows();
  void FillRegionRows();
  void ScanRegionFolder(const std::wstring& folder);
  void AddRow(const std::wstring& text, const std::wstring& value);
  void SetLargeFont();

  CListCtrl m_list;
  plat::HFONT m_largeFont = nullptr;
  int m_mode;
  CProfileArchive* m_archive;
  std::vector<std::wstring> m_values;  // a row's language code or waypoint file, by its item data
};

void RegisterSelectTemplates();
