#pragma once
// "Open File" / "Save File": a small folder browser. One folder at a time
// with its sub-folders and the files of the chosen filter; a tap on a
// folder opens it, a tap on a file (or OK on the typed name) returns it.
// In folder mode it returns a folder; in save mode the file may be new.
#include <string>
#include <vector>

#include "app/ui/dialogs/VtxDialog.h"
#include "dialogs/app/files/FileOpenPaths.h"
#include "platform/ui/controls/common_control_wrappers.h"

inline constexpr int kFileOpenFolderId = 1000;
inline constexpr int kFileOpenParentId = 1001;
inline constexpr int kFileOpenRootId = 1002;
inline constexpr int kFileOpenNameId = 1003;
inline constexpr int kFileOpenListId = 1061;
inline constexpr int kFileOpenSmallerId = 1083;
inline constexpr int kFileOpenLargerId = 1084;
inline constexpr int kFileOpenDefaultFontId = 1085;
inline constexpr int kFileOpenFilterId = 1005;

class CFileOpenDlg : public CVtxDialog {
 public:
  CFileOpenDlg(CWnd* parent, const std::wstring& path, const std::wstring& filter, const std::wstring& defaultExtension,
               bool folderMode, bool saveMode);
  ~CFileOpenDlg() override;
  bool OnInitDialogBody() override;
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
  const std::wstring& GetPathName() const { return m_path; }

 private:
  void ShowFolder();
  void AddRow(const std::wstring& name, const std::wstring& date, const std::wstring& size);
  // True when the dialog ended.
  bool Choose(const std::wstring& candidate, bool byTap);
  std::wstring RowName(int row) const;
  void SetListFont(int32_t pointSize);
  void StoreColumnWidths();

  std::wstring m_path;
  std::wstring m_folder;
  std::wstring m_extension;
  std::wstring m_pattern = L"*.*";
  std::vector<SFileFilterEntry> m_filters;
  bool m_folderMode;
  bool m_saveMode;
  int32_t m_defaultPoints = 0;
  plat::HFONT m_font = nullptr;
  CListCtrl m_list;
};

void RegisterFileOpenTemplates();
// Where the list's font size is kept (points, 0 = not set yet): a program's
// own setting, UI thread only; null: the profile's.
void SetFileFontHeightSource(int32_t* points);
