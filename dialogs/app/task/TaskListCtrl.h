#pragma once
// The alternative starts of the edit task in a list: a row per start (its
// name in bold) and an empty row after the last, where the keyboard appends a start.
#include <cstdint>
#include <string>

#include "app/ui/lists/VtxListCtrl.h"

class CActiveTask;

class CTaskListCtrl : public CVtxListCtrl {
 public:
  explicit CTaskListCtrl(CActiveTask& task) : m_task(task) {}
  ~CTaskListCtrl() override;
  // Rows again from the starts; the row selected (clamped to the rows).
  void Fill(int selected);
  int SelectedRow() const { return GetSelectionMark(); }
  void SelectRow(int row);
  // What the pilot has typed on row (the name's rest then shows in yellow while it has the focus).
  void SetTypedText(const std::wstring& text, int row);
  // The keyboard's waypoint choice (0x47D): into the selected start, or a
  // start appended from the empty row.
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

 protected:
  void PreSubclassWindow() override;
  void DrawItem(plat::DRAWITEMSTRUCT* item) override;
  void MeasureItem(plat::MEASUREITEMSTRUCT* item) override;

 private:
  CActiveTask& m_task;
  plat::HFONT m_bold = nullptr;
  int m_rowHeight = 0;
  std::wstring m_typed;
  int m_typedRow = -1;
};
