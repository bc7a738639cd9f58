#pragma once
// The list in which the pilot picks a waypoint: the points of the waypoint
// container that pass a filter, one owner-drawn row each with name, symbol,
// bearing, distance, arrival altitude, required glide ratio and code,
// computed against the newest fix while the row is drawn, sorted by any
// column (a tap on the header; again for the other direction). Virtual: it
// keeps no row texts, only the sorted snapshot. It follows the "Reader"
// thread's fixes, refreshing at most twice a second.
//
// Use: a member of a dialog, SetFilter/SetSelectName/SetSort before or after
// SubclassDlgItem onto a "SysListView32" of the template (report view,
// single selection, owner-drawn fixed, owner data); after the dialog,
// GetSelectedPoint gives the chosen waypoint share-locked with a reference.
#include <cstdint>
#include <memory>
#include <string>

#include "app/ui/lists/SortableListCtrl.h"
#include "platform/ui/controls/common_controls.h"
#include "config/shared/ChoiceTexts.h"
#include "core/objects/SyncObj.h"
#include "dialogs/waypoint/WaypointRows.h"
#include "input/fix/GpsFix.h"
#include "input/reader/FixListener.h"

class CWpFilter;
class CWpBase;

inline constexpr plat::UINT WM_MV_FIX_UPDATE = 0x471;
// The list view style a template gives the waypoint list.
inline constexpr plat::DWORD kWaypointListStyle =
    plat::LVS_REPORT | plat::LVS_SINGLESEL | plat::LVS_SHOWSELALWAYS | plat::LVS_OWNERDRAWFIXED | plat::LVS_OWNERDATA;

class CWaypointListCtrl : public CSortableListCtrl, public CFixListener {
 public:
  CWaypointListCtrl();
  ~CWaypointListCtrl() override;

  void SetFilter(const CWpFilter* filter);
  void SetSelectName(const std::wstring& name) { m_selectName = name; }
  // Stores and applies the sort; select: then selects by the select name.
  void SetSort(int32_t sort, bool select);
  int32_t GetSort() const { return m_sort; }
  void SetReferenceDirection(double radians) { m_reference = radians; }
  void SetRememberSort(bool remember) { m_rememberSort = remember; }
  bool GetRememberSort() const { return m_rememberSort; }
  void SetColorize(bool colorize) { m_colorize = colorize; }
  bool GetColorize() const { return m_colorize; }
  int GetCount() const { return m_rows.GetCount(); }
  bool HasFix() const { return m_hasFix; }
  CGpsFix GetCurrentFix() const { return m_currentFix; }

  // Keeps the point at the selection mark; -1 without a mark, the row count past the end.
  int UpdateSelection();
  // The kept point with one more reference and a shared lock, or null.
  CWpBase* GetSelectedPoint();
  void Refill(bool redraw);
  // The rows' texts for the script and tests: cells joined by " | ".
  std::wstring RowText(int row);

  void OnFix(const CGpsFix& fix) override;
  void OnValue(double) override {}

 protected:
  void PreSubclassWindow() override;
  void DrawItem(plat::DRAWITEMSTRUCT* item) override;
  void MeasureItem(plat::MEASUREITEMSTRUCT* item) override;
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
  int32_t CurrentSort() const override { return m_sort; }
  void SortByTap(int32_t sort) override;
  std::wstring ItemText(int row, int subItem) override;
  int FindTyped(const std::wstring& typed, int start) override;

 private:
  void SetSortColumn(int32_t sort);
  void InsertColumns();
  void SelectRow(int row);
  void OnFixUpdate();
  void OnDestroyList();
  void ReleaseKept();
  void DrawRow(plat::HDC dc, const plat::RECT& rect, int row, bool selected);

  CWaypointRows m_rows;
  CGpsFix m_currentFix;
  CGpsFix m_latestFix;
  CCritSec m_fixLock;
  UpdateStamp m_refresh;
  bool m_hasFix = false;
  const CWpFilter* m_filter = nullptr;
  std::wstring m_selectName;
  int32_t m_sort = 0;
  double m_reference = 0;
  CWpBase* m_kept = nullptr;
  bool m_rememberSort = false;
  bool m_colorize = false;
  plat::HWND m_parent = nullptr;
  plat::HFONT m_font = nullptr;
  plat::HFONT m_pictureFont = nullptr;
  int m_rowHeight = 0;
  bool m_destroyed = false;
};
