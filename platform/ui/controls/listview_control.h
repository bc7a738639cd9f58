#pragma once
#include <vector>

#include "platform/ui/controls/common_controls.h"
#include "platform/ui/controls/control_base.h"
#include "platform/ui/controls/list_scroll_bar.h"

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
    int sortMark = 0;  // HDF_SORTUP or HDF_SORTDOWN, set through the header
    LPARAM data = 0;
  };
  struct Row {
    std::vector<std::wstring> texts;
    LPARAM data = 0;
    UINT state = 0;
    int image = 0;
    std::vector<int> subImages;  // LVS_EX_SUBITEMIMAGES: image of sub-item i+1, -1 none
  };
  int Count() const { return OwnerData() ? m_ownerCount : static_cast<int>(m_rows.size()); }
  const std::vector<Column>& Columns() const { return m_columns; }
  // The header control changes the columns in place.
  std::vector<Column>& MutableColumns() { return m_columns; }
  std::vector<int>& MutableOrder() { return m_order; }
  std::wstring Text(int item, int sub) const;
  UINT State(int item) const;
  int TopIndex() const { return m_top; }
  int RowHeight() const { return m_rowHeight; }
  int HeaderHeight() const;
  int RowsPerPage() const;
  RECT ItemRect(int item) const;
  // Widths of the columns as shown, in display order: while the scroll bar
  // shows, columns that would fit the list without it are narrowed in
  // proportion to fit beside it, so no column hides under the bar.
  std::vector<int> ShownWidths() const;
  DWORD ExStyle() const { return m_exStyle; }
  bool OwnerData() const { return (Style() & LVS_OWNERDATA) != 0; }
  // Rows that do not all fit show a scroll bar on the right, inside the border.
  bool HasScrollBar() const;
  ListScrollBar ScrollBar() const;
  // Image of an item or sub-item; -1 for none.
  int Image(int item, int sub) const;
  HIMAGELIST SmallImages() const { return m_smallImages; }
  // Width taken by check box and small image left of an item's label.
  int LabelIndent() const;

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
  void NotifyItem(int code, int item, UINT newState, UINT oldState, UINT changed, POINT action = {});
  // A press on an item that moves past the drag distance starts a drag (LVN_BEGINDRAG).
  void TrackDrag(POINT pt);
  void EndPress();
  // Header: a tap on a column is a column click; with LVS_EX_HEADERDRAGDROP a drag moves the column.
  int HeaderPositionAt(int x) const;
  void ReleaseHeader(POINT pt);
  HIMAGELIST SetImageList(int kind, HIMAGELIST list);
  HIMAGELIST GetImageList(int kind) const;
  int CheckBoxWidth() const;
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
  HWND m_header = nullptr;  // made on the first LVM_GETHEADER
  HIMAGELIST m_normalImages = nullptr;
  HIMAGELIST m_smallImages = nullptr;
  HIMAGELIST m_stateImages = nullptr;
  int m_dragItem = -1;  // pressed item that may still start a drag
  POINT m_dragFrom;
  bool m_dragging = false;
  int m_headerPress = -1;  // shown position of the header cell pressed
  POINT m_headerFrom;
  bool m_headerDrag = false;
};

}  // namespace plat::ctl
