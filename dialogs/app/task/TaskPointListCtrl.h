#pragma once
// The task editor's list: a row per point of the edit task ("Start: ",
// "1. " ..., "Finish: " and the name; the zone's radius; the leg and the
// distance from the start) and an empty row after the last point, where a
// new point is appended.
#include <cstdint>
#include <string>

#include "app/ui/lists/VtxListCtrl.h"

class CActiveTask;

class CTaskPointListCtrl : public CVtxListCtrl {
 public:
  explicit CTaskPointListCtrl(CActiveTask& task) : m_task(task) {}
  // Rows again from the task; the row selected (clamped to the rows).
  void Fill(int selected);
  int SelectedRow() const;
  void SelectRow(int row);
  // The keyboard's waypoint choice (0x47D): into the selected point, or a
  // point appended from the empty row (the parent is then asked, 0x482, to
  // edit it).
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

 protected:
  void PreSubclassWindow() override;
  void OnItemMoved(int from, int to) override;
  bool OnBeginDrag(plat::NMHDR* header, plat::LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  CActiveTask& m_task;
};

// "Start: ", "Finish: " or "%d. " for the row of a task of count points.
std::wstring TaskRowLabel(int row, int count);

inline constexpr plat::UINT WM_MV_EDIT_TASK_POINT = 0x482;
