#pragma once
// CFileListCtrl: an owner-drawn list of files that fills itself in the
// background. Its "File" scanner (CFileScanThread) searches the storage for
// files matching the filter's patterns and the list grows while the pilot
// works with it; in logbook mode each IGC file gives one three-line row per
// flight, newest first. Rows have check boxes (any number checked) or none
// (a tap checks exactly one row); the active row is green and reported first.
//
// Use: set the mode and texts, then SubclassDlgItem onto a "SysListView32"
// of the template (kFileListStyle). The scan stops when the window goes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/lists/VtxListCtrl.h"
#include "dialogs/app/files/FileListEntry.h"
#include "platform/ui/controls/common_controls.h"

class CFileScanThread;

inline constexpr plat::DWORD kFileListStyle =
    plat::LVS_REPORT | plat::LVS_SINGLESEL | plat::LVS_SHOWSELALWAYS | plat::LVS_OWNERDRAWFIXED;

class CFileListCtrl : public CVtxListCtrl {
 public:
  CFileListCtrl();
  ~CFileListCtrl() override;

  void SetMode(int32_t mode) { m_mode = mode; }
  int32_t GetMode() const { return m_mode; }
  // ',' separated full paths: listed (and checked) first; in the fixed-list mode those left unchecked.
  void SetSelectionText(const std::wstring& text) { m_selection = text; }
  // "description|pattern,pattern"; in the fixed-list mode the ',' separated files.
  void SetFilterText(const std::wstring& text) { m_filter = text; }
  void SetActiveItemMode(bool on) { m_activeItemMode = on; }
  void SetCheckBoxes(bool on) { m_checkBoxes = on; }
  void SetFilterCallback(FileListFilter filter) { m_callback = std::move(filter); }
  // Where the search starts ("\" unless set).
  void SetSearchRoot(const std::wstring& root) { m_root = root; }

  // The active path first, then every other checked one, ',' separated.
  std::wstring GetCheckedPaths();
  std::wstring GetUncheckedPaths();
  std::wstring GetFocusedPath();
  void SetActiveToFocused();
  void CheckItem(int row);
  bool IsSearchDone() const { return m_searchDone; }
  int RowCount();
  // What a row shows, its lines joined by " | " ("[x] " first for a checked box).
  std::wstring RowText(int row);
  // Starts (again) the search of the modes that search.
  void StartScan();

 protected:
  void PreSubclassWindow() override;
  void DrawItem(plat::DRAWITEMSTRUCT* item) override;
  void MeasureItem(plat::MEASUREITEMSTRUCT* item) override;
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

 private:
  void StopScan();
  void LoadFixedList();
  void OnScannerRow(plat::WPARAM wParam, plat::LPARAM lParam);
  bool OnTap(plat::LPARAM point);
  std::vector<std::wstring> RowLines(int row, bool& bold0, bool& hasEntry);
  int ActiveRowLocked() const;
  void ToggleRow(int row);

  int32_t m_mode = kFileSearch;
  std::wstring m_selection;
  std::wstring m_filter;
  std::wstring m_root = L"\\";
  bool m_activeItemMode = false;
  bool m_checkBoxes = true;
  FileListFilter m_callback;
  SFileRows m_rows;
  const CFileListEntry* m_active = nullptr;  // one of the rows' entries
  std::unique_ptr<CFileScanThread> m_scanner;
  bool m_searchDone = false;
  plat::HFONT m_font = nullptr;
  plat::HFONT m_bold = nullptr;
  int m_rowHeight = 0;
  wchar_t m_decimal = L'.';
};

// The ',' separated parts of a text (quotes as the string lists keep them).
std::vector<std::wstring> SplitPathList(const std::wstring& text);
// The first entry's patterns (between its first two '|'); "*.*" without one.
std::vector<std::wstring> FilterPatterns(const std::wstring& filter);
