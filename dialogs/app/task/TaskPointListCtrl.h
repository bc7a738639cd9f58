#pragma once
// The task editor's list: two lines per point of the edit task (below, in
// bold, "Start: ", "1. " ..., "Finish: " and the name with the zone's radius;
// above, the leg's bearing and distance, the distance from the start and the
// arrival time) and an empty row after the last point, where a new point is
// appended. The first column's text is the label and name.
#include <cstdint>
#include <string>

#include "app/ui/lists/VtxListCtrl.h"

class CActiveTask;

class CTaskPointListCtrl : public CVtxListCtrl {
 public:
  explicit CTaskPointListCtrl(CActiveTask& task) : m_task(task) {}
  ~CTaskPointListCtrl() override;
  // Rows again from the task; the row selected (clamped to the rows).
  void Fill(int selected);
  int SelectedRow() const;
  void SelectRow(int row);
  // What the pilot has typed on row (the name's rest then shows in yellow while it has the focus).
  void SetTypedText(const std::wstring& text, int row);
  // The keyboard's waypoint choice (0x47D): into the selected point, or a
  // point appended from the empty row (the parent is then asked, 0x482, to
  // edit it).
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

 protected:
  void PreSubclassWindow() override;
  void OnItemMoved(int from, int to) override;
  void DrawItem(plat::DRAWITEMSTRUCT* item) override;
  void MeasureItem(plat::MEASUREITEMSTRUCT* item) override;
  bool OnBeginDrag(plat::NMHDR* header, plat::LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  void MakeFontsAndColumns();

  CActiveTask& m_task;
  plat::HFONT m_font = nullptr;
  plat::HFONT m_bold = nullptr;
  int m_rowHeight = 0;
  int m_columns[4] = {};  // right edges of the upper line's values
  std::wstring m_typed;
  int m_typedRow = -1;
};

// "Start: ", "Finish: " or "%d. " for the row of a task of count points.
std::wstring TaskRowLabel(int row, int count);

inline constexpr plat::UINT WM_MV_EDIT_TASK_POINT = 0x482;
