#pragma once
// The traffic list of the cursor-info traffic page: one owner-drawn row a
// target (name or id, distance, bearing, climb, altitude, source, status
// letters, time since its last report), sorted by a tapped column (again for
// the other direction; 99 the order the page sets, never saved). It follows
// the "Reader" thread's fixes at most twice a second, takes a new snapshot
// when the traffic changed and keeps the selected target's row.
//
// Use: a member of a page, SubclassDlgItem onto a "SysListView32" of the
// template with kRadarListStyle; TakeSelected, then HeldTarget.
#include <cstdint>
#include <memory>
#include <string>

#include "app/ui/lists/SortableListCtrl.h"
#include "config/shared/ChoiceTexts.h"
#include "core/objects/SyncObj.h"
#include "input/fix/GpsFix.h"
#include "input/reader/FixListener.h"
#include "platform/ui/controls/common_controls.h"

class CDibCanvas;
class CIconStrip;
class CKestraSymSet;
class CRadarEnum;
class CRp;

inline constexpr int kRadarColumns = 8;
inline constexpr int32_t kRadarDistanceSort = 99;
inline constexpr plat::DWORD kRadarListStyle =
    plat::LVS_REPORT | plat::LVS_SINGLESEL | plat::LVS_SHOWSELALWAYS | plat::LVS_OWNERDRAWFIXED | plat::LVS_OWNERDATA;

class CRadarListCtrl : public CSortableListCtrl, public CFixListener {
 public:
  CRadarListCtrl();
  ~CRadarListCtrl() override;

  // sort: 1-based column, negative descending; 99 by the distance field.
  void SetSort(int32_t sort);
  int32_t GetSort() const { return m_sort; }
  // The next refill selects the target of this id text.
  void SelectNext(const std::wstring& idText) { m_selectId = idText; }
  // A new snapshot of the traffic container, sorted; the row of the id to select.
  void Refill();
  // The selected row's target becomes the held one (only one with a bearing).
  void TakeSelected();
  // The held target referenced and shared-locked for the caller, or null.
  CRp* HeldTarget();
  int GetCount() const;
  // A row's cells (the script and tests).
  std::wstring CellText(int row, int column);

  void OnFix(const CGpsFix& fix) override;
  void OnValue(double) override {}

 protected:
  void PreSubclassWindow() override;
  void DrawItem(plat::DRAWITEMSTRUCT* item) override;
  void MeasureItem(plat::MEASUREITEMSTRUCT* item) override;
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
  int32_t CurrentSort() const override { return m_sort; }
  void SortByTap(int32_t sort) override { SetSort(sort); }
  std::wstring ItemText(int row, int subItem) override { return CellText(row, subItem); }

 private:
  void InsertColumns();
  void SortSnapshot();
  void SelectRow(int row);
  void OnFixUpdate();
  void OnDestroyList();
  void ReleaseHeld();
  // The target's aircraft-type symbol, filled by its height against the own
  // aircraft, in a square of the icon size at the cell's left; its width.
  int DrawTypeIcon(plat::HDC dc, const CRp& target, int left, const plat::RECT& row, plat::COLORREF background);
  // The "Src" cell: the icon of where the target came from.
  void DrawSourceIcon(plat::HDC dc, const CRp& target, int left, const plat::RECT& row, plat::COLORREF background);
  static int IconSize();
  void PrepareIcon(int size, plat::COLORREF background);
  void BlitIcon(plat::HDC dc, int left, const plat::RECT& row, int size);

  CGpsFix m_currentFix;
  CGpsFix m_latestFix;
  CCritSec m_fixLock;  // m_latestFix
  UpdateStamp m_refresh;
  CRadarEnum* m_snapshot = nullptr;
  int32_t m_sort = 1;
  std::wstring m_selectId;
  CRp* m_held = nullptr;  // referenced, not locked
  plat::HWND m_parent = nullptr;
  plat::HFONT m_font = nullptr;
  int m_rowHeight = 0;
  bool m_listening = false;
  std::unique_ptr<CKestraSymSet> m_symbols;
  std::unique_ptr<CDibCanvas> m_icon;
  std::unique_ptr<CIconStrip> m_sourceIcons;  // drawn at the icon size in use
};
