#pragma once
#include <vector>

#include "platform/win/common_controls.h"
#include "platform/win/controls/control_base.h"
#include "platform/win/controls/list_scroll_bar.h"

namespace plat::ctl {

// Report-mode list view: columns, rows of texts with item data, selection,
// focus and check states, owner data (count only) and owner-drawn fixed rows.
class ListViewControl : public ControlImpl {
 public:
  using ControlImpl::ControlImpl;
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void Paint(HDC dc, const RECT& client) override;

  struct Column {
    std::wstring text;
    int width = 50;
    int fmt = LVCFMT_LEFT;
  };
  struct Row {
    std::vector<std::wstring> texts;
    LPARAM data = 0;
    UINT state = 0;
    int image = 0;
  };
  int Count() const { return OwnerData() ? m_ownerCount : static_cast<int>(m_rows.size()); }
  const std::vector<Column>& Columns() const { return m_columns; }
  std::wstring Text(int item, int sub) const;
  UINT State(int item) const;
  int TopIndex() const { return m_top; }
  int RowHeight() const { return m_rowHeight; }
  int HeaderHeight() const;
  int RowsPerPage() const;
  RECT ItemRect(int item) const;
  DWORD ExStyle() const { return m_exStyle; }
  bool OwnerData() const { return (Style() & LVS_OWNERDATA) != 0; }
  // Rows that do not all fit show a scroll bar on the right, inside the border.
  bool HasScrollBar() const;
  ListScrollBar ScrollBar() const;

 private:
  bool Valid(int item) const { return item >= 0 && item < Count(); }
  UINT& StateRef(int item);
  // Changes the masked state bits of one item (-1: all) and tells the parent.
  void SetState(int item, UINT state, UINT mask);
  void SetOneState(int item, UINT state, UINT mask);
  int Insert(const LVITEM& item);
  bool SetItem(const LVITEM& item);
  bool GetItem(LVITEM* item) const;
  void Delete(int item);
  void DeleteAll();
  int HitTest(POINT pt, UINT* flags) const;
  void EnsureVisible(int item);
  void Scroll(int rows);
  void Measure();
  void Tap(POINT pt);
  bool TapScrollBar(POINT pt);
  void OnVScroll(WORD code, int pos);
  void NotifyItem(int code, int item, UINT newState, UINT oldState, UINT changed);
  int NextItem(int start, int flags) const;

  std::vector<Column> m_columns;
  std::vector<int> m_order;
  std::vector<Row> m_rows;
  std::vector<UINT> m_ownerStates;
  int m_ownerCount = 0;
  int m_top = 0;
  int m_rowHeight = 0;
  int m_selectionMark = -1;
  int m_pressed = -1;
  int m_thumbGrab = -1;  // while the thumb is dragged: where in it the stylus holds it
  DWORD m_exStyle = 0;
  LPARAM m_imageList = 0;
};

}  // namespace plat::ctl
