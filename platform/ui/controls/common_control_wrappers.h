/*
 * Gives typed C++ calls for the Windows common controls by packing arguments into WPARAM and
 * LPARAM, sending a message and casting the answer back. The classes declare no data of their own:
 * the state lives in the control window, so Create, or another way of giving the object a window,
 * has to come first. Structures and arrays passed in by pointer belong to the caller, who must
 * keep them valid for the call.
 */
#pragma once
// Framework wrappers of the common controls: list view, spin, slider, progress, tab and toolbar.
#include <string>

#include "platform/ui/gfx/afx_image_list.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/window/cwnd.h"

class CHeaderCtrl : public CWnd {
 public:
  // The class name selects the control and the window text is empty; the other Create methods here
  // work the same way.
  bool Create(plat::DWORD style, const plat::RECT& rect, CWnd* parent, int id) {
    return CWnd::Create(L"SysHeader32", L"", style, rect, parent, id);
  }
  int GetItemCount() const { return static_cast<int>(SendMessage(plat::HDM_GETITEMCOUNT)); }
  // The mask in HDITEM says which fields count. The return value is the new index, or -1 on
  // failure.
  int InsertItem(int index, plat::HDITEM* item) { return static_cast<int>(SendMessage(plat::HDM_INSERTITEM, static_cast<plat::WPARAM>(index), reinterpret_cast<plat::LPARAM>(item))); }
  bool DeleteItem(int index) { return SendMessage(plat::HDM_DELETEITEM, static_cast<plat::WPARAM>(index)) != 0; }
  bool GetItem(int index, plat::HDITEM* item) const { return SendMessage(plat::HDM_GETITEM, static_cast<plat::WPARAM>(index), reinterpret_cast<plat::LPARAM>(item)) != 0; }
  bool SetItem(int index, plat::HDITEM* item) { return SendMessage(plat::HDM_SETITEM, static_cast<plat::WPARAM>(index), reinterpret_cast<plat::LPARAM>(item)) != 0; }
  bool GetItemRect(int index, plat::RECT* rect) const { return SendMessage(plat::HDM_GETITEMRECT, static_cast<plat::WPARAM>(index), reinterpret_cast<plat::LPARAM>(rect)) != 0; }
  // order must have room for count ints. Afterwards order[0] is the index of the leftmost item: 2,
  // 0, 1 means that the third item is shown first.
  bool GetOrderArray(int* order, int count) const { return SendMessage(plat::HDM_GETORDERARRAY, static_cast<plat::WPARAM>(count), reinterpret_cast<plat::LPARAM>(order)) != 0; }
  // Takes the count first, the reverse of GetOrderArray.
  bool SetOrderArray(int count, int* order) { return SendMessage(plat::HDM_SETORDERARRAY, static_cast<plat::WPARAM>(count), reinterpret_cast<plat::LPARAM>(order)) != 0; }
};

// Rows are named by index, and an index shifts when an earlier row is inserted or deleted;
// SetItemData ties a value to the row itself.
class CListCtrl : public CWnd {
 public:
  bool Create(plat::DWORD style, const plat::RECT& rect, CWnd* parent, int id) {
    return CWnd::Create(L"SysListView32", L"", style, rect, parent, id);
  }
  int InsertColumn(int col, const std::wstring& heading, int format = plat::LVCFMT_LEFT, int width = -1, int subItem = -1);
  bool DeleteColumn(int col) { return SendMessage(plat::LVM_DELETECOLUMN, static_cast<plat::WPARAM>(col)) != 0; }
  int GetColumnWidth(int col) const { return static_cast<int>(SendMessage(plat::LVM_GETCOLUMNWIDTH, static_cast<plat::WPARAM>(col))); }
  bool SetColumnWidth(int col, int cx) { return SendMessage(plat::LVM_SETCOLUMNWIDTH, static_cast<plat::WPARAM>(col), cx) != 0; }
  int InsertItem(int item, const std::wstring& text);
  int InsertItem(const plat::LVITEM* item) { return static_cast<int>(SendMessage(plat::LVM_INSERTITEM, 0, reinterpret_cast<plat::LPARAM>(item))); }
  bool SetItemText(int item, int sub, const std::wstring& text);
  std::wstring GetItemText(int item, int sub) const;
  bool SetItemData(int item, uintptr_t data);
  uintptr_t GetItemData(int item) const;
  bool SetItem(const plat::LVITEM* item) { return SendMessage(plat::LVM_SETITEM, 0, reinterpret_cast<plat::LPARAM>(item)) != 0; }
  bool GetItem(plat::LVITEM* item) const { return SendMessage(plat::LVM_GETITEM, 0, reinterpret_cast<plat::LPARAM>(item)) != 0; }
  bool SetItemState(int item, plat::UINT state, plat::UINT mask);
  plat::UINT GetItemState(int item, plat::UINT mask) const { return static_cast<plat::UINT>(SendMessage(plat::LVM_GETITEMSTATE, static_cast<plat::WPARAM>(item), mask)); }
  // The check box is a state image whose index sits in bits 12 to 15: 1 is unchecked, 2 is
  // checked. 0x2000 >> 12 is 2 and gives true; a row with no state image gives 0 and so false.
  bool GetCheck(int item) const { return (GetItemState(item, plat::LVIS_STATEIMAGEMASK) >> 12) == 2; }
  // INDEXTOSTATEIMAGEMASK shifts the index back up, so true writes 0x2000 and false 0x1000; the
  // mask leaves the selection and focus bits alone.
  bool SetCheck(int item, bool check = true) { return SetItemState(item, plat::INDEXTOSTATEIMAGEMASK(check ? 2 : 1), plat::LVIS_STATEIMAGEMASK); }
  // The search starts after item, so -1 begins at the first row, and -1 comes back when nothing
  // matches. To walk the selected rows, pass each result back in.
  int GetNextItem(int item, int flags) const { return static_cast<int>(SendMessage(plat::LVM_GETNEXTITEM, static_cast<plat::WPARAM>(item), flags)); }
  int GetItemCount() const { return static_cast<int>(SendMessage(plat::LVM_GETITEMCOUNT)); }
  void SetItemCount(int count) { SendMessage(plat::LVM_SETITEMCOUNT, static_cast<plat::WPARAM>(count)); }
  int GetSelectedCount() const { return static_cast<int>(SendMessage(plat::LVM_GETSELECTEDCOUNT)); }
  bool DeleteItem(int item) { return SendMessage(plat::LVM_DELETEITEM, static_cast<plat::WPARAM>(item)) != 0; }
  bool DeleteAllItems() { return SendMessage(plat::LVM_DELETEALLITEMS) != 0; }
  int GetTopIndex() const { return static_cast<int>(SendMessage(plat::LVM_GETTOPINDEX)); }
  int GetCountPerPage() const { return static_cast<int>(SendMessage(plat::LVM_GETCOUNTPERPAGE)); }
  bool EnsureVisible(int item, bool partialOk = false) { (void)partialOk; return SendMessage(plat::LVM_ENSUREVISIBLE, static_cast<plat::WPARAM>(item)) != 0; }
  bool Scroll(plat::SIZE size) { return SendMessage(plat::LVM_SCROLL, static_cast<plat::WPARAM>(size.cx), size.cy) != 0; }
  // code is an LVIR_ value for the whole row, its icon or its label. A null rect gives false.
  bool GetItemRect(int item, plat::RECT* rect, plat::UINT code) const;
  int HitTest(plat::POINT pt, plat::UINT* flags = nullptr) const;
  plat::DWORD GetExtendedStyle() const { return static_cast<plat::DWORD>(SendMessage(plat::LVM_GETEXTENDEDLISTVIEWSTYLE)); }
  // The mask in wParam is 0, which makes the message replace the whole extended style. To add one
  // flag, combine it with GetExtendedStyle first. Returns the earlier style.
  plat::DWORD SetExtendedStyle(plat::DWORD style) { return static_cast<plat::DWORD>(SendMessage(plat::LVM_SETEXTENDEDLISTVIEWSTYLE, 0, style)); }
  // Returns the list's previous image list of that kind; the control never owns them.
  plat::CImageList* SetImageList(plat::CImageList* list, int kind) {
    // A null list sends a null handle, which takes the image list away. The caller must keep the
    // new list alive while the control uses it.
    return plat::CImageList::FromHandle(reinterpret_cast<plat::HIMAGELIST>(
        SendMessage(plat::LVM_SETIMAGELIST, static_cast<plat::WPARAM>(kind), reinterpret_cast<plat::LPARAM>(list ? list->m_hImageList : nullptr))));
  }
  plat::CImageList* GetImageList(int kind) const {
    return plat::CImageList::FromHandle(reinterpret_cast<plat::HIMAGELIST>(SendMessage(plat::LVM_GETIMAGELIST, static_cast<plat::WPARAM>(kind))));
  }
  // The list's header (made on first use); its changes show in the list.
  CHeaderCtrl* GetHeaderCtrl() const {
    // The cast is unchecked. CHeaderCtrl adds no data or virtual functions to CWnd, only messages
    // sent through the handle.
    return static_cast<CHeaderCtrl*>(CWnd::FromHandle(reinterpret_cast<plat::HWND>(SendMessage(plat::LVM_GETHEADER))));
  }
  int GetSelectionMark() const { return static_cast<int>(SendMessage(plat::LVM_GETSELECTIONMARK)); }
  int SetSelectionMark(int item) { return static_cast<int>(SendMessage(plat::LVM_SETSELECTIONMARK, 0, item)); }
  bool RedrawItems(int first, int last) { return SendMessage(plat::LVM_REDRAWITEMS, static_cast<plat::WPARAM>(first), last) != 0; }
  bool SetColumnOrderArray(int count, const int* order) { return SendMessage(plat::LVM_SETCOLUMNORDERARRAY, static_cast<plat::WPARAM>(count), reinterpret_cast<plat::LPARAM>(order)) != 0; }
  bool GetColumnOrderArray(int* order, int count) const { return SendMessage(plat::LVM_GETCOLUMNORDERARRAY, static_cast<plat::WPARAM>(count), reinterpret_cast<plat::LPARAM>(order)) != 0; }
  // Owner-drawn fixed rows paint and measure here on the parent's WM_DRAWITEM / WM_MEASUREITEM.
  virtual void DrawItem(plat::DRAWITEMSTRUCT*) {}
  // Empty, so without an override the height already in the structure stands.
  virtual void MeasureItem(plat::MEASUREITEMSTRUCT*) {}

 protected:
  bool OnChildNotify(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam, plat::LRESULT* result) override;
};

// Has two families of calls: the plain ones pack 16-bit words, the ones ending in 32 pass full
// ints.
class CSpinButtonCtrl : public CWnd {
 public:
  bool Create(plat::DWORD style, const plat::RECT& rect, CWnd* parent, int id) {
    return CWnd::Create(L"msctls_updown32", L"", style, rect, parent, id);
  }
  // This message wants the upper limit in the low word: 0 to 100 packs as 0x00000064. Limits
  // outside 16 bits need SetRange32.
  void SetRange(int lower, int upper) { SendMessage(plat::UDM_SETRANGE, 0, plat::MAKELPARAM(upper, lower)); }
  void SetRange32(int lower, int upper) { SendMessage(plat::UDM_SETRANGE32, static_cast<plat::WPARAM>(lower), upper); }
  void GetRange32(int& lower, int& upper) const { SendMessage(plat::UDM_GETRANGE32, reinterpret_cast<plat::WPARAM>(&lower), reinterpret_cast<plat::LPARAM>(&upper)); }
  // Only the low 16 bits of pos survive: 70000 would arrive as 4464. Returns the earlier position.
  int SetPos(int pos) { return static_cast<int>(SendMessage(plat::UDM_SETPOS, 0, plat::MAKELPARAM(pos, 0))); }
  // Low word position, high word non-zero when the buddy held no valid number.
  int GetPos() const { return static_cast<int>(SendMessage(plat::UDM_GETPOS)); }
  int SetPos32(int pos) { return static_cast<int>(SendMessage(plat::UDM_SETPOS32, 0, pos)); }
  // error (may be null) is set when the buddy held no number in the range.
  int GetPos32(bool* error = nullptr) const {
    // The message writes a BOOL, which is wider than bool, so it goes to a local first; that also
    // lets error be null.
    plat::BOOL failed = plat::FALSE;
    const int pos = static_cast<int>(SendMessage(plat::UDM_GETPOS32, 0, reinterpret_cast<plat::LPARAM>(&failed)));
    if (error) *error = failed != plat::FALSE;
    return pos;
  }
  CWnd* SetBuddy(CWnd* buddy) { return CWnd::FromHandle(reinterpret_cast<plat::HWND>(SendMessage(plat::UDM_SETBUDDY, reinterpret_cast<plat::WPARAM>(buddy ? buddy->m_hWnd : nullptr)))); }
  CWnd* GetBuddy() const { return CWnd::FromHandle(reinterpret_cast<plat::HWND>(SendMessage(plat::UDM_GETBUDDY))); }
};

class CSliderCtrl : public CWnd {
 public:
  bool Create(plat::DWORD style, const plat::RECT& rect, CWnd* parent, int id) {
    return CWnd::Create(L"msctls_trackbar32", L"", style, rect, parent, id);
  }
  // The low word is min, the opposite order to the spin button: 0 to 100 packs as 0x00640000. Both
  // must fit in 16 bits; redraw travels in wParam.
  void SetRange(int min, int max, bool redraw = false) { SendMessage(plat::TBM_SETRANGE, redraw, plat::MAKELPARAM(min, max)); }
  int GetRangeMin() const { return static_cast<int>(SendMessage(plat::TBM_GETRANGEMIN)); }
  int GetRangeMax() const { return static_cast<int>(SendMessage(plat::TBM_GETRANGEMAX)); }
  void SetPos(int pos) { SendMessage(plat::TBM_SETPOS, plat::TRUE, pos); }
  int GetPos() const { return static_cast<int>(SendMessage(plat::TBM_GETPOS)); }
  int SetPageSize(int size) { return static_cast<int>(SendMessage(plat::TBM_SETPAGESIZE, 0, size)); }
  int SetLineSize(int size) { return static_cast<int>(SendMessage(plat::TBM_SETLINESIZE, 0, size)); }
};

class CProgressCtrl : public CWnd {
 public:
  bool Create(plat::DWORD style, const plat::RECT& rect, CWnd* parent, int id) {
    return CWnd::Create(L"msctls_progress32", L"", style, rect, parent, id);
  }
  // The short parameters hold the limits to the 16 bits that each half of lParam can carry.
  void SetRange(short lower, short upper) { SendMessage(plat::PBM_SETRANGE, 0, plat::MAKELPARAM(lower, upper)); }
  // Returns the position before the change, as OffsetPos and StepIt do.
  int SetPos(int pos) { return static_cast<int>(SendMessage(plat::PBM_SETPOS, static_cast<plat::WPARAM>(pos))); }
  int GetPos() const { return static_cast<int>(SendMessage(plat::PBM_GETPOS)); }
  int OffsetPos(int delta) { return static_cast<int>(SendMessage(plat::PBM_DELTAPOS, static_cast<plat::WPARAM>(delta))); }
  // Sets how far a later StepIt moves and returns the earlier step.
  int SetStep(int step) { return static_cast<int>(SendMessage(plat::PBM_SETSTEP, static_cast<plat::WPARAM>(step))); }
  int StepIt() { return static_cast<int>(SendMessage(plat::PBM_STEPIT)); }
};

class CTabCtrl : public CWnd {
 public:
  bool Create(plat::DWORD style, const plat::RECT& rect, CWnd* parent, int id) {
    return CWnd::Create(L"SysTabControl32", L"", style, rect, parent, id);
  }
  int InsertItem(int index, const std::wstring& text);
  int GetItemCount() const { return static_cast<int>(SendMessage(plat::TCM_GETITEMCOUNT)); }
  int GetCurSel() const { return static_cast<int>(SendMessage(plat::TCM_GETCURSEL)); }
  // Returns the index of the tab selected before, or -1 if there was none.
  int SetCurSel(int index) { return static_cast<int>(SendMessage(plat::TCM_SETCURSEL, static_cast<plat::WPARAM>(index))); }
  bool DeleteItem(int index) { return SendMessage(plat::TCM_DELETEITEM, static_cast<plat::WPARAM>(index)) != 0; }
  bool DeleteAllItems() { return SendMessage(plat::TCM_DELETEALLITEMS) != 0; }
};

// Buttons go by index in some calls and by command id in others: InsertButton, DeleteButton,
// GetButton and GetItemRect take an index, while enabling, checking and SetButtonInfo take the id.
// CommandToIndex turns an id into an index.
class CToolBarCtrl : public CWnd {
 public:
  bool Create(plat::DWORD style, const plat::RECT& rect, CWnd* parent, int id) {
    return CWnd::Create(L"ToolbarWindow32", L"", style, rect, parent, id);
  }
  bool AddButtons(int count, const plat::TBBUTTON* buttons) { return SendMessage(plat::TB_ADDBUTTONS, static_cast<plat::WPARAM>(count), reinterpret_cast<plat::LPARAM>(buttons)) != 0; }
  bool InsertButton(int index, const plat::TBBUTTON* button) { return SendMessage(plat::TB_INSERTBUTTON, static_cast<plat::WPARAM>(index), reinterpret_cast<plat::LPARAM>(button)) != 0; }
  bool DeleteButton(int index) { return SendMessage(plat::TB_DELETEBUTTON, static_cast<plat::WPARAM>(index)) != 0; }
  int GetButtonCount() const { return static_cast<int>(SendMessage(plat::TB_BUTTONCOUNT)); }
  // Gives -1 when no button has the id, so test the result before passing it to DeleteButton.
  int CommandToIndex(int id) const { return static_cast<int>(SendMessage(plat::TB_COMMANDTOINDEX, static_cast<plat::WPARAM>(id))); }
  // The flag is the low word of lParam: true sends 1, false sends 0.
  bool EnableButton(int id, bool enable = true) { return SendMessage(plat::TB_ENABLEBUTTON, static_cast<plat::WPARAM>(id), plat::MAKELPARAM(enable, 0)) != 0; }
  bool CheckButton(int id, bool check = true) { return SendMessage(plat::TB_CHECKBUTTON, static_cast<plat::WPARAM>(id), plat::MAKELPARAM(check, 0)) != 0; }
  bool IsButtonEnabled(int id) const { return SendMessage(plat::TB_ISBUTTONENABLED, static_cast<plat::WPARAM>(id)) != 0; }
  bool IsButtonChecked(int id) const { return SendMessage(plat::TB_ISBUTTONCHECKED, static_cast<plat::WPARAM>(id)) != 0; }
  bool GetItemRect(int index, plat::RECT* rect) const { return SendMessage(plat::TB_GETITEMRECT, static_cast<plat::WPARAM>(index), reinterpret_cast<plat::LPARAM>(rect)) != 0; }
  bool SetButtonInfo(int id, plat::TBBUTTONINFO* info) { return SendMessage(plat::TB_SETBUTTONINFO, static_cast<plat::WPARAM>(id), reinterpret_cast<plat::LPARAM>(info)) != 0; }
  bool GetButton(int index, plat::TBBUTTON* button) const { return SendMessage(plat::TB_GETBUTTON, static_cast<plat::WPARAM>(index), reinterpret_cast<plat::LPARAM>(button)) != 0; }
  // Width goes in the low word and height in the high word: 24 by 22 packs as 0x00160018.
  bool SetButtonSize(plat::SIZE size) { return SendMessage(plat::TB_SETBUTTONSIZE, 0, plat::MAKELPARAM(size.cx, size.cy)) != 0; }
};
