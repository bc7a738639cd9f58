/*
 * Gives the basic window classes typed methods over SendMessage. The wrappers add no data of their
 * own: Create picks the window class by name, and later calls go to the handle inherited from
 * CWnd, so a window has to exist first and reads reflect its current state. Replies are cast down
 * from LRESULT, and a failure code of -1 reaches the caller as an ordinary int.
 */
#pragma once
// Framework wrappers of the basic controls: each method is the control message it stands for.
#include <string>

#include "platform/ui/controls/control_messages.h"
#include "platform/ui/window/cwnd.h"

class CStatic : public CWnd {
 public:
  // Statics left with the default id share it, so pass a distinct id to one that must be looked up
  // later.
  bool Create(const wchar_t* text, plat::DWORD style, const plat::RECT& rect, CWnd* parent, int id = 0xFFFF) {
    return CWnd::Create(L"Static", text, style, rect, parent, id);
  }
  // Returns the raw reply, in Win32 the handle of the image replaced, which must be cast back
  // before use as a bitmap.
  plat::LPARAM SetBitmap(plat::HBITMAP bitmap) {
    return SendMessage(plat::STM_SETIMAGE, plat::IMAGE_BITMAP, reinterpret_cast<plat::LPARAM>(bitmap));
  }
  plat::HBITMAP GetBitmap() const {
    return reinterpret_cast<plat::HBITMAP>(SendMessage(plat::STM_GETIMAGE, plat::IMAGE_BITMAP, 0));
  }
};

// Push buttons, check boxes and radio buttons share this wrapper; the style passed to Create
// decides which one appears.
class CButton : public CWnd {
 public:
  bool Create(const wchar_t* text, plat::DWORD style, const plat::RECT& rect, CWnd* parent, int id) {
    return CWnd::Create(L"Button", text, style, rect, parent, id);
  }
  int GetCheck() const { return static_cast<int>(SendMessage(plat::BM_GETCHECK)); }
  void SetCheck(int check) { SendMessage(plat::BM_SETCHECK, static_cast<plat::WPARAM>(check)); }
  plat::UINT GetState() const { return static_cast<plat::UINT>(SendMessage(plat::BM_GETSTATE)); }
  void SetState(bool pushed) { SendMessage(plat::BM_SETSTATE, pushed); }
  // The low 16 bits hold the button's own style and the high half the general window style:
  // 0x50010003 gives 3, BS_AUTOCHECKBOX.
  plat::UINT GetButtonStyle() const { return GetStyle() & 0xFFFF; }
  void SetButtonStyle(plat::UINT style, bool redraw = true) { SendMessage(plat::BM_SETSTYLE, style, redraw); }
  // Owner-drawn buttons paint here on the parent's WM_DRAWITEM.
  virtual void DrawItem(plat::DRAWITEMSTRUCT*) {}

 protected:
  // Turns the parent's WM_DRAWITEM into a DrawItem call and reports it handled, so a derived
  // button overrides DrawItem and has no need to override this.
  bool OnChildNotify(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam, plat::LRESULT* result) override;
};

class CEdit : public CWnd {
 public:
  bool Create(plat::DWORD style, const plat::RECT& rect, CWnd* parent, int id) {
    return CWnd::Create(L"Edit", L"", style, rect, parent, id);
  }
  // With EditControl behind the handle, SetSel(0, -1) selects the whole text, while a start of -1
  // drops the selection.
  void SetSel(int start, int end, bool noScroll = false) { SendMessage(plat::EM_SETSEL, static_cast<plat::WPARAM>(start), end); (void)noScroll; }
  void GetSel(int& start, int& end) const;
  // The text travels as a C string, so an embedded null ends it early.
  void ReplaceSel(const std::wstring& text) { SendMessage(plat::EM_REPLACESEL, 0, reinterpret_cast<plat::LPARAM>(text.c_str())); }
  // EditControl applies the limit to typed and pasted text but not to ReplaceSel, and takes 0 as
  // 0x7FFFFFFE.
  void SetLimitText(plat::UINT max) { SendMessage(plat::EM_SETLIMITTEXT, max); }
  plat::UINT GetLimitText() const { return static_cast<plat::UINT>(SendMessage(plat::EM_GETLIMITTEXT)); }
  bool SetReadOnly(bool readOnly = true) { return SendMessage(plat::EM_SETREADONLY, readOnly) != 0; }
  void SetPasswordChar(wchar_t c) { SendMessage(plat::EM_SETPASSWORDCHAR, c); }
  wchar_t GetPasswordChar() const { return static_cast<wchar_t>(SendMessage(plat::EM_GETPASSWORDCHAR)); }
  int GetLineCount() const { return static_cast<int>(SendMessage(plat::EM_GETLINECOUNT)); }
  // The default of -1 asks for the line holding the start of the selection. EditControl answers -1
  // for a line past the end.
  int LineIndex(int line = -1) const { return static_cast<int>(SendMessage(plat::EM_LINEINDEX, static_cast<plat::WPARAM>(line))); }
  // EditControl keeps a single saved state and swaps it with the text, so a second call redoes
  // what the first undid.
  bool Undo() { return SendMessage(plat::EM_UNDO) != 0; }
  void Cut() { SendMessage(plat::WM_CUT); }
  void Copy() { SendMessage(plat::WM_COPY); }
  void Paste() { SendMessage(plat::WM_PASTE); }
  void Clear() { SendMessage(plat::WM_CLEAR); }
};

class CComboBox : public CWnd {
 public:
  bool Create(plat::DWORD style, const plat::RECT& rect, CWnd* parent, int id) {
    return CWnd::Create(L"ComboBox", L"", style, rect, parent, id);
  }
  // In a combo box with CBS_SORT the string may land anywhere, so use the returned index, not
  // GetCount() - 1, for SetItemData.
  int AddString(const std::wstring& s) { return static_cast<int>(SendMessage(plat::CB_ADDSTRING, 0, reinterpret_cast<plat::LPARAM>(s.c_str()))); }
  int InsertString(int i, const std::wstring& s) { return static_cast<int>(SendMessage(plat::CB_INSERTSTRING, static_cast<plat::WPARAM>(i), reinterpret_cast<plat::LPARAM>(s.c_str()))); }
  int DeleteString(int i) { return static_cast<int>(SendMessage(plat::CB_DELETESTRING, static_cast<plat::WPARAM>(i))); }
  void ResetContent() { SendMessage(plat::CB_RESETCONTENT); }
  int GetCount() const { return static_cast<int>(SendMessage(plat::CB_GETCOUNT)); }
  int GetCurSel() const { return static_cast<int>(SendMessage(plat::CB_GETCURSEL)); }
  // An index of -1 clears the selection; the reply is then -1 as well, which does not mean
  // failure.
  int SetCurSel(int i) { return static_cast<int>(SendMessage(plat::CB_SETCURSEL, static_cast<plat::WPARAM>(i))); }
  // An error reply of -1 turns into the largest uintptr_t, so that value can't be told from stored
  // data of the same bits.
  uintptr_t GetItemData(int i) const { return static_cast<uintptr_t>(SendMessage(plat::CB_GETITEMDATA, static_cast<plat::WPARAM>(i))); }
  int SetItemData(int i, uintptr_t data) { return static_cast<int>(SendMessage(plat::CB_SETITEMDATA, static_cast<plat::WPARAM>(i), static_cast<plat::LPARAM>(data))); }
  // The search begins after start and wraps around; pass -1 to begin with the first item.
  int FindStringExact(int start, const std::wstring& s) const { return static_cast<int>(SendMessage(plat::CB_FINDSTRINGEXACT, static_cast<plat::WPARAM>(start), reinterpret_cast<plat::LPARAM>(s.c_str()))); }
  // Unlike FindStringExact, this matches an item that merely begins with s, and it also changes
  // the selection.
  int SelectString(int start, const std::wstring& s) { return static_cast<int>(SendMessage(plat::CB_SELECTSTRING, static_cast<plat::WPARAM>(start), reinterpret_cast<plat::LPARAM>(s.c_str()))); }
  std::wstring GetLBText(int i) const;
  bool GetDroppedState() const { return SendMessage(plat::CB_GETDROPPEDSTATE) != 0; }
  void ShowDropDown(bool show = true) { SendMessage(plat::CB_SHOWDROPDOWN, show); }
};

class CListBox : public CWnd {
 public:
  bool Create(plat::DWORD style, const plat::RECT& rect, CWnd* parent, int id) {
    return CWnd::Create(L"ListBox", L"", style, rect, parent, id);
  }
  // A list with LBS_SORT chooses the position itself, so keep the returned index.
  int AddString(const std::wstring& s) { return static_cast<int>(SendMessage(plat::LB_ADDSTRING, 0, reinterpret_cast<plat::LPARAM>(s.c_str()))); }
  int InsertString(int i, const std::wstring& s) { return static_cast<int>(SendMessage(plat::LB_INSERTSTRING, static_cast<plat::WPARAM>(i), reinterpret_cast<plat::LPARAM>(s.c_str()))); }
  int DeleteString(int i) { return static_cast<int>(SendMessage(plat::LB_DELETESTRING, static_cast<plat::WPARAM>(i))); }
  void ResetContent() { SendMessage(plat::LB_RESETCONTENT); }
  int GetCount() const { return static_cast<int>(SendMessage(plat::LB_GETCOUNT)); }
  int GetCurSel() const { return static_cast<int>(SendMessage(plat::LB_GETCURSEL)); }
  // Meant for single-selection lists; LB_SETCURSEL does not apply to multiple-selection ones.
  int SetCurSel(int i) { return static_cast<int>(SendMessage(plat::LB_SETCURSEL, static_cast<plat::WPARAM>(i))); }
  int FindStringExact(int start, const std::wstring& s) const { return static_cast<int>(SendMessage(plat::LB_FINDSTRINGEXACT, static_cast<plat::WPARAM>(start), reinterpret_cast<plat::LPARAM>(s.c_str()))); }
  std::wstring GetText(int i) const;
};

// WithScrollSender also lays a temporary of this type over a trackbar or spin handle, so don't
// assume that the window behind it is a real scroll bar, and keep per-control state out of this
// class.
class CScrollBar : public CWnd {
 public:
  bool Create(plat::DWORD style, const plat::RECT& rect, CWnd* parent, int id) {
    return CWnd::Create(L"ScrollBar", L"", style, rect, parent, id);
  }
  int SetScrollPos(int pos, bool redraw = true) { return static_cast<int>(SendMessage(plat::SBM_SETPOS, static_cast<plat::WPARAM>(pos), redraw)); }
  int GetScrollPos() const { return static_cast<int>(SendMessage(plat::SBM_GETPOS)); }
  void SetScrollRange(int min, int max, bool redraw = true) { SendMessage(plat::SBM_SETRANGE, static_cast<plat::WPARAM>(min), max); (void)redraw; }
  void GetScrollRange(int* min, int* max) const { SendMessage(plat::SBM_GETRANGE, reinterpret_cast<plat::WPARAM>(min), reinterpret_cast<plat::LPARAM>(max)); }
};
