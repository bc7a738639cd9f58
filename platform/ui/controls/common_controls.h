/*
 * Numbers and structures that a control and its parent window exchange by message. A sender
 * usually sets bits in a structure's mask to say which fields count, passes its address in LPARAM
 * and, for a query, reads the answer from the same structure. List view, header and tab control
 * messages have their own bases, while up-down, trackbar, progress bar and toolbar messages count
 * from WM_USER and overlap, so such a number has a meaning only for a window of the right class.
 * Notifications go the other way, as negative codes in an NMHDR that opens a larger structure.
 */
#pragma once
// Styles, messages, structures and notifications of the common controls:
// list view, up-down (spin), trackbar, progress bar, tab control and toolbar.
#include "platform/ui/message/messages.h"

namespace plat {

// The messages below are offsets from this base, so LVM_GETITEM is 0x1000 + 75 = 0x104B.
inline constexpr UINT LVM_FIRST = 0x1000;
inline constexpr UINT LVM_GETIMAGELIST = LVM_FIRST + 2;
inline constexpr UINT LVM_SETIMAGELIST = LVM_FIRST + 3;
inline constexpr UINT LVM_GETITEMCOUNT = LVM_FIRST + 4;
inline constexpr UINT LVM_DELETEITEM = LVM_FIRST + 8;
inline constexpr UINT LVM_DELETEALLITEMS = LVM_FIRST + 9;
inline constexpr UINT LVM_GETNEXTITEM = LVM_FIRST + 12;
inline constexpr UINT LVM_GETITEMRECT = LVM_FIRST + 14;
inline constexpr UINT LVM_HITTEST = LVM_FIRST + 18;
inline constexpr UINT LVM_ENSUREVISIBLE = LVM_FIRST + 19;
inline constexpr UINT LVM_SCROLL = LVM_FIRST + 20;
inline constexpr UINT LVM_REDRAWITEMS = LVM_FIRST + 21;
inline constexpr UINT LVM_DELETECOLUMN = LVM_FIRST + 28;
inline constexpr UINT LVM_GETCOLUMNWIDTH = LVM_FIRST + 29;
inline constexpr UINT LVM_SETCOLUMNWIDTH = LVM_FIRST + 30;
inline constexpr UINT LVM_GETHEADER = LVM_FIRST + 31;
inline constexpr UINT LVM_GETTOPINDEX = LVM_FIRST + 39;
inline constexpr UINT LVM_GETCOUNTPERPAGE = LVM_FIRST + 40;
inline constexpr UINT LVM_SETITEMSTATE = LVM_FIRST + 43;
inline constexpr UINT LVM_GETITEMSTATE = LVM_FIRST + 44;
// For an LVS_OWNERDATA list this sets how many rows exist, as such a list has no inserted items to
// count.
inline constexpr UINT LVM_SETITEMCOUNT = LVM_FIRST + 47;
inline constexpr UINT LVM_GETSELECTEDCOUNT = LVM_FIRST + 50;
inline constexpr UINT LVM_SETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 54;
inline constexpr UINT LVM_GETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 55;
inline constexpr UINT LVM_SETCOLUMNORDERARRAY = LVM_FIRST + 58;
inline constexpr UINT LVM_GETCOLUMNORDERARRAY = LVM_FIRST + 59;
inline constexpr UINT LVM_GETSELECTIONMARK = LVM_FIRST + 66;
inline constexpr UINT LVM_SETSELECTIONMARK = LVM_FIRST + 67;
// LVITEM carries wchar_t text, so these are the Win32 numbers of the wide-character forms; the
// narrow forms sit at offsets 5 to 7. The column messages at 95 to 97 and the text messages at 115
// and 116 follow the same rule.
inline constexpr UINT LVM_GETITEM = LVM_FIRST + 75;
inline constexpr UINT LVM_SETITEM = LVM_FIRST + 76;
inline constexpr UINT LVM_INSERTITEM = LVM_FIRST + 77;
inline constexpr UINT LVM_GETCOLUMN = LVM_FIRST + 95;
inline constexpr UINT LVM_SETCOLUMN = LVM_FIRST + 96;
inline constexpr UINT LVM_INSERTCOLUMN = LVM_FIRST + 97;
inline constexpr UINT LVM_GETITEMTEXT = LVM_FIRST + 115;
inline constexpr UINT LVM_SETITEMTEXT = LVM_FIRST + 116;

// In Win32 this is one value of a two-bit view field rather than a free flag.
inline constexpr DWORD LVS_REPORT = 0x0001;
inline constexpr DWORD LVS_SINGLESEL = 0x0004;
inline constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
inline constexpr DWORD LVS_SORTASCENDING = 0x0010;
inline constexpr DWORD LVS_OWNERDRAWFIXED = 0x0400;
// The owner keeps the row data, and the control asks for it when needed instead of storing it.
inline constexpr DWORD LVS_OWNERDATA = 0x1000;
inline constexpr DWORD LVS_NOSCROLL = 0x2000;
inline constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;
// Extended styles live in a word of their own and reuse the values of window styles:
// LVS_EX_CHECKBOXES and LVS_SINGLESEL are both 0x04. Test them against the extended word, not
// against GWL_STYLE.
inline constexpr DWORD LVS_EX_SUBITEMIMAGES = 0x02;
inline constexpr DWORD LVS_EX_CHECKBOXES = 0x04;
inline constexpr DWORD LVS_EX_HEADERDRAGDROP = 0x10;
inline constexpr DWORD LVS_EX_FULLROWSELECT = 0x20;

// Mask bits of LVITEM: a field whose bit is missing is neither read nor filled.
inline constexpr UINT LVIF_TEXT = 0x1;
inline constexpr UINT LVIF_IMAGE = 0x2;
inline constexpr UINT LVIF_PARAM = 0x4;
inline constexpr UINT LVIF_STATE = 0x8;
inline constexpr int LVSIL_NORMAL = 0;
inline constexpr int LVSIL_SMALL = 1;
inline constexpr int LVSIL_STATE = 2;
// Negative, so painting, which draws images from index 0 up, leaves the image out.
inline constexpr int I_IMAGENONE = -2;
inline constexpr UINT LVIS_FOCUSED = 0x1;
inline constexpr UINT LVIS_SELECTED = 0x2;
inline constexpr UINT LVIS_DROPHILITED = 0x8;
// Bits 12 to 15 hold a one-based state image index, and 0 there means no state image.
inline constexpr UINT LVIS_STATEIMAGEMASK = 0xF000;
// Moves an index into the state image bits: 1 gives 0x1000 and 2 gives 0x2000, which the list view
// paints as a ticked box. Indexes above 15 fall outside the mask, as 16 gives 0x10000.
constexpr UINT INDEXTOSTATEIMAGEMASK(UINT i) { return i << 12; }
inline constexpr int LVNI_ALL = 0;
inline constexpr int LVNI_FOCUSED = 1;
inline constexpr int LVNI_SELECTED = 2;
inline constexpr int LVIR_BOUNDS = 0;
inline constexpr int LVIR_ICON = 1;
inline constexpr int LVIR_LABEL = 2;
inline constexpr UINT LVHT_NOWHERE = 0x1;
inline constexpr UINT LVHT_ONITEMICON = 0x2;
inline constexpr UINT LVHT_ONITEMLABEL = 0x4;
inline constexpr UINT LVHT_ONITEMSTATEICON = 0x8;
// The union of icon, label and state icon (2 + 4 + 8), so one & test tells whether a point hit any
// part of an item.
inline constexpr UINT LVHT_ONITEM = 0xE;
inline constexpr int LVCF_FMT = 0x1;
inline constexpr int LVCF_WIDTH = 0x2;
inline constexpr int LVCF_TEXT = 0x4;
inline constexpr int LVCF_SUBITEM = 0x8;
// The alignments are values to compare with ==, not bits; LVCFMT_LEFT is 0 and can't be found by
// masking.
inline constexpr int LVCFMT_LEFT = 0;
inline constexpr int LVCFMT_RIGHT = 1;
inline constexpr int LVCFMT_CENTER = 2;

// Codes count down from the base, so LVN_COLUMNCLICK is -100 - 8 = -108.
inline constexpr int LVN_FIRST = -100;
// By the Win32 convention this comes before the change and a nonzero answer forbids it, while
// LVN_ITEMCHANGED reports a change already made.
inline constexpr int LVN_ITEMCHANGING = LVN_FIRST - 0;
inline constexpr int LVN_ITEMCHANGED = LVN_FIRST - 1;
inline constexpr int LVN_INSERTITEM = LVN_FIRST - 2;
inline constexpr int LVN_DELETEITEM = LVN_FIRST - 3;
inline constexpr int LVN_DELETEALLITEMS = LVN_FIRST - 4;
inline constexpr int LVN_COLUMNCLICK = LVN_FIRST - 8;
inline constexpr int LVN_BEGINDRAG = LVN_FIRST - 9;
// Asks the owner of an LVS_OWNERDATA list to search its own rows; it travels with NMLVFINDITEM.
inline constexpr int LVN_ODFINDITEM = LVN_FIRST - 79;

// Serves both ways: the caller fills mask, iItem and iSubItem to name a cell, then either supplies
// the masked fields or receives them.
struct LVITEM {
  UINT mask = 0;
  int iItem = 0;
  int iSubItem = 0;
  UINT state = 0;
  // Names the bits of state that take part. With stateMask LVIS_SELECTED and state 0 an item is
  // deselected while its focus and check box bits stay.
  UINT stateMask = 0;
  // A plain pointer with no ownership. For a query it is the caller's buffer and cchTextMax is its
  // size in characters, terminator included.
  wchar_t* pszText = nullptr;
  int cchTextMax = 0;
  int iImage = 0;
  LPARAM lParam = 0;
};

struct LVCOLUMN {
  UINT mask = 0;
  int fmt = 0;
  int cx = 0;
  wchar_t* pszText = nullptr;
  int cchTextMax = 0;
  int iSubItem = 0;
};

// The NMHDR must stay first, because the parent receives its address and casts it to this type
// once the code is known.
struct NMLISTVIEW {
  NMHDR hdr;
  // In a state change, -1 stands for every item at once rather than for none.
  int iItem = -1;
  int iSubItem = 0;
  UINT uNewState = 0;
  UINT uOldState = 0;
  UINT uChanged = 0;
  POINT ptAction;
  LPARAM lParam = 0;
};

// The caller sets pt in client coordinates; the answer comes back in flags and iItem, with -1 for
// a point on no item.
struct LVHITTESTINFO {
  POINT pt;
  UINT flags = 0;
  int iItem = -1;
  int iSubItem = 0;
};

struct LVFINDINFO {
  UINT flags = 0;
  const wchar_t* psz = nullptr;
  LPARAM lParam = 0;
};

struct NMLVFINDITEM {
  NMHDR hdr;
  // Index of the row at which the owner should begin its search.
  int iStart = 0;
  LVFINDINFO lvfi;
};

// The header is a window class of its own, with items addressed by index and their places on
// screen by order; HDM_ORDERTOINDEX turns a place into an index.
inline constexpr UINT HDM_FIRST = 0x1200;
inline constexpr UINT HDM_GETITEMCOUNT = HDM_FIRST + 0;
inline constexpr UINT HDM_DELETEITEM = HDM_FIRST + 2;
inline constexpr UINT HDM_GETITEMRECT = HDM_FIRST + 7;
inline constexpr UINT HDM_INSERTITEM = HDM_FIRST + 10;
inline constexpr UINT HDM_GETITEM = HDM_FIRST + 11;
inline constexpr UINT HDM_SETITEM = HDM_FIRST + 12;
inline constexpr UINT HDM_ORDERTOINDEX = HDM_FIRST + 15;
inline constexpr UINT HDM_GETORDERARRAY = HDM_FIRST + 17;
inline constexpr UINT HDM_SETORDERARRAY = HDM_FIRST + 18;
inline constexpr UINT HDI_WIDTH = 0x01;
inline constexpr UINT HDI_TEXT = 0x02;
inline constexpr UINT HDI_FORMAT = 0x04;
inline constexpr UINT HDI_LPARAM = 0x08;
inline constexpr UINT HDI_ORDER = 0x80;
inline constexpr int HDF_LEFT = 0x0000;
inline constexpr int HDF_RIGHT = 0x0001;
inline constexpr int HDF_CENTER = 0x0002;
// Alignment is a two-bit field inside fmt: mask with this before comparing, since other bits such
// as HDF_STRING and the sort marks share the same word.
inline constexpr int HDF_JUSTIFYMASK = 0x0003;
// A header cell shows an upward triangle for HDF_SORTUP and a downward one for any other nonzero
// sort mark.
inline constexpr int HDF_SORTDOWN = 0x0200;
inline constexpr int HDF_SORTUP = 0x0400;
inline constexpr int HDF_STRING = 0x4000;
inline constexpr int HDN_FIRST = -300;
inline constexpr int HDN_ITEMCLICK = HDN_FIRST - 22;

// Unlike LVCOLUMN, the width is named cxy and the display place is part of the item, as iOrder
// with HDI_ORDER.
struct HDITEM {
  UINT mask = 0;
  int cxy = 0;
  wchar_t* pszText = nullptr;
  void* hbm = nullptr;
  int cchTextMax = 0;
  int fmt = 0;
  LPARAM lParam = 0;
  int iImage = 0;
  int iOrder = 0;
};

struct NMHEADER {
  NMHDR hdr;
  int iItem = -1;
  int iButton = 0;
  HDITEM* pitem = nullptr;
};

// This older pair packs both limits into LPARAM as 16-bit halves. The forms ending in 32 take full
// integers and are needed for values beyond 16 bits.
inline constexpr UINT UDM_SETRANGE = WM_USER + 101;
inline constexpr UINT UDM_GETRANGE = WM_USER + 102;
inline constexpr UINT UDM_SETPOS = WM_USER + 103;
inline constexpr UINT UDM_GETPOS = WM_USER + 104;
inline constexpr UINT UDM_SETBUDDY = WM_USER + 105;
inline constexpr UINT UDM_GETBUDDY = WM_USER + 106;
inline constexpr UINT UDM_SETRANGE32 = WM_USER + 111;
inline constexpr UINT UDM_GETRANGE32 = WM_USER + 112;
inline constexpr UINT UDM_SETPOS32 = WM_USER + 113;
inline constexpr UINT UDM_GETPOS32 = WM_USER + 114;
inline constexpr DWORD UDS_WRAP = 0x01;
inline constexpr DWORD UDS_SETBUDDYINT = 0x02;
inline constexpr DWORD UDS_ALIGNRIGHT = 0x04;
inline constexpr DWORD UDS_ALIGNLEFT = 0x08;
inline constexpr DWORD UDS_AUTOBUDDY = 0x10;
inline constexpr DWORD UDS_ARROWKEYS = 0x20;
inline constexpr DWORD UDS_HORZ = 0x40;
inline constexpr DWORD UDS_NOTHOUSANDS = 0x80;

inline constexpr UINT TBM_GETPOS = WM_USER;
inline constexpr UINT TBM_GETRANGEMIN = WM_USER + 1;
inline constexpr UINT TBM_GETRANGEMAX = WM_USER + 2;
inline constexpr UINT TBM_SETPOS = WM_USER + 5;
inline constexpr UINT TBM_SETRANGE = WM_USER + 6;
inline constexpr UINT TBM_SETRANGEMIN = WM_USER + 7;
inline constexpr UINT TBM_SETRANGEMAX = WM_USER + 8;
inline constexpr UINT TBM_SETPAGESIZE = WM_USER + 21;
inline constexpr UINT TBM_GETPAGESIZE = WM_USER + 22;
inline constexpr UINT TBM_SETLINESIZE = WM_USER + 23;
inline constexpr UINT TBM_GETLINESIZE = WM_USER + 24;
// Zero, so horizontal is recognised by the absence of TBS_VERT.
inline constexpr DWORD TBS_HORZ = 0x0;
inline constexpr DWORD TBS_VERT = 0x2;
// Scroll codes in the low word of WM_HSCROLL or WM_VSCROLL. They share the TB_ prefix with the
// toolbar messages further down but are not messages.
inline constexpr WORD TB_LINEUP = 0;
inline constexpr WORD TB_LINEDOWN = 1;
inline constexpr WORD TB_PAGEUP = 2;
inline constexpr WORD TB_PAGEDOWN = 3;
inline constexpr WORD TB_THUMBPOSITION = 4;
inline constexpr WORD TB_ENDTRACK = 8;

inline constexpr UINT PBM_SETRANGE = WM_USER + 1;
inline constexpr UINT PBM_SETPOS = WM_USER + 2;
inline constexpr UINT PBM_DELTAPOS = WM_USER + 3;
inline constexpr UINT PBM_SETSTEP = WM_USER + 4;
inline constexpr UINT PBM_STEPIT = WM_USER + 5;
inline constexpr UINT PBM_SETRANGE32 = WM_USER + 6;
inline constexpr UINT PBM_GETRANGE = WM_USER + 7;
inline constexpr UINT PBM_GETPOS = WM_USER + 8;

inline constexpr UINT TCM_FIRST = 0x1300;
inline constexpr UINT TCM_GETITEMCOUNT = TCM_FIRST + 4;
inline constexpr UINT TCM_DELETEITEM = TCM_FIRST + 8;
inline constexpr UINT TCM_DELETEALLITEMS = TCM_FIRST + 9;
inline constexpr UINT TCM_GETCURSEL = TCM_FIRST + 11;
inline constexpr UINT TCM_SETCURSEL = TCM_FIRST + 12;
inline constexpr UINT TCM_GETITEM = TCM_FIRST + 60;
inline constexpr UINT TCM_SETITEM = TCM_FIRST + 61;
inline constexpr UINT TCM_INSERTITEM = TCM_FIRST + 62;
inline constexpr DWORD TCS_BOTTOM = 0x0002;
inline constexpr UINT TCIF_TEXT = 0x1;
// The bit differs from the list view's: LVIF_PARAM is 0x4, so the two mask families can't be
// mixed.
inline constexpr UINT TCIF_PARAM = 0x8;
// TCN_SELCHANGING comes before the switch, and by the Win32 convention a nonzero answer keeps the
// current tab; TCN_SELCHANGE follows a completed switch.
inline constexpr int TCN_SELCHANGE = -551;
inline constexpr int TCN_SELCHANGING = -552;

struct TCITEM {
  UINT mask = 0;
  DWORD dwState = 0;
  DWORD dwStateMask = 0;
  wchar_t* pszText = nullptr;
  int cchTextMax = 0;
  int iImage = -1;
  LPARAM lParam = 0;
};

// Toolbar messages name a button either by command id, as this one does, or by position, as
// TB_GETBUTTON does. TB_COMMANDTOINDEX converts an id to a position.
inline constexpr UINT TB_ENABLEBUTTON = WM_USER + 1;
inline constexpr UINT TB_CHECKBUTTON = WM_USER + 2;
inline constexpr UINT TB_ISBUTTONENABLED = WM_USER + 9;
inline constexpr UINT TB_ISBUTTONCHECKED = WM_USER + 10;
inline constexpr UINT TB_SETSTATE = WM_USER + 17;
inline constexpr UINT TB_GETSTATE = WM_USER + 18;
inline constexpr UINT TB_DELETEBUTTON = WM_USER + 22;
inline constexpr UINT TB_GETBUTTON = WM_USER + 23;
inline constexpr UINT TB_BUTTONCOUNT = WM_USER + 24;
inline constexpr UINT TB_COMMANDTOINDEX = WM_USER + 25;
inline constexpr UINT TB_ADDBITMAP = WM_USER + 19;
inline constexpr UINT TB_GETITEMRECT = WM_USER + 29;
inline constexpr UINT TB_BUTTONSTRUCTSIZE = WM_USER + 30;
inline constexpr UINT TB_SETBUTTONSIZE = WM_USER + 31;
inline constexpr UINT TB_SETBITMAPSIZE = WM_USER + 32;
inline constexpr UINT TB_AUTOSIZE = WM_USER + 33;
inline constexpr UINT TB_SETCMDID = WM_USER + 42;
inline constexpr UINT TB_SETIMAGELIST = WM_USER + 48;
inline constexpr UINT TB_GETIMAGELIST = WM_USER + 49;
inline constexpr UINT TB_GETBUTTONINFO = WM_USER + 63;
inline constexpr UINT TB_SETBUTTONINFO = WM_USER + 64;
inline constexpr UINT TB_INSERTBUTTON = WM_USER + 67;
inline constexpr UINT TB_ADDBUTTONS = WM_USER + 68;
// State bits combine freely, so an enabled and checked button holds 0x05.
inline constexpr BYTE TBSTATE_CHECKED = 0x01;
inline constexpr BYTE TBSTATE_PRESSED = 0x02;
inline constexpr BYTE TBSTATE_ENABLED = 0x04;
inline constexpr BYTE TBSTATE_HIDDEN = 0x08;
inline constexpr BYTE TBSTYLE_BUTTON = 0x00;
inline constexpr BYTE TBSTYLE_SEP = 0x01;
inline constexpr BYTE TBSTYLE_CHECK = 0x02;
inline constexpr BYTE TBSTYLE_AUTOSIZE = 0x10;
inline constexpr BYTE BTNS_AUTOSIZE = TBSTYLE_AUTOSIZE;
// These are window styles of the toolbar itself. They don't fit the BYTE that holds a button's own
// style, such as TBSTYLE_CHECK.
inline constexpr DWORD TBSTYLE_FLAT = 0x0800;
inline constexpr DWORD TBSTYLE_LIST = 0x1000;
inline constexpr UINT TBIF_IMAGE = 0x01;
inline constexpr UINT TBIF_TEXT = 0x02;
inline constexpr UINT TBIF_STATE = 0x04;
inline constexpr UINT TBIF_STYLE = 0x08;
inline constexpr UINT TBIF_LPARAM = 0x10;
inline constexpr UINT TBIF_COMMAND = 0x20;
inline constexpr UINT TBIF_SIZE = 0x40;

struct TBBUTTON {
  int iBitmap = -2;  // no image
  int idCommand = 0;
  // Enabled by default: a state of 0 would give a greyed button.
  BYTE fsState = TBSTATE_ENABLED;
  BYTE fsStyle = TBSTYLE_BUTTON;
  uintptr_t dwData = 0;
  intptr_t iString = 0;  // a text pointer (const wchar_t*) or -1
};

struct TBBUTTONINFO {
  // Tells the receiver the size of the structure it was handed. The sizeof is allowed here because
  // a default member initializer sees the complete type.
  UINT cbSize = sizeof(TBBUTTONINFO);
  DWORD dwMask = 0;
  int idCommand = 0;
  int iImage = 0;
  BYTE fsState = 0;
  BYTE fsStyle = 0;
  WORD cx = 0;
  uintptr_t lParam = 0;
  wchar_t* pszText = nullptr;
  int cchText = 0;
};

}  // namespace plat
