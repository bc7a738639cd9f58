#pragma once
// The alternative starts of the edit task in a list: a row per start (its
// name) and an empty row after the last, where the keyboard appends a start.
#include <cstdint>

#include "app/ui/lists/VtxListCtrl.h"

class CActiveTask;

class CTaskListCtrl : public CVtxListCtrl {
 public:
  explicit CTaskListCtrl(CActiveTask& task) : m_task(task) {}
  // Rows again from the starts; the row selected (clamped to the rows).
  void Fill(int selected);
  int SelectedRow() const { return GetSelectionMark(); }
  void SelectRow(int row);
  // The keyboard's waypoint choice (0x47D): into the selected start, or a
  // start appended from the empty row.
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

 protected:
  void PreSubclassWindow() override;

 private:
  CActiveTask& m_task;
};
