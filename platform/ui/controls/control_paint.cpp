// How the built-in controls look: plain, flat, black on the button face, readable at
// 240x320 and 800x480. Sizes follow the control's own rectangle and font.
#include <algorithm>
#include <string>

#include "platform/ui/gfx/gdi.h"
#include "platform/ui/gfx/image_list.h"
#include "platform/ui/controls/button_control.h"
#include "platform/ui/controls/combo_control.h"
#include "platform/ui/controls/combo_list.h"
#include "platform/ui/controls/edit_control.h"
#include "platform/ui/controls/header_control.h"
#include "platform/ui/controls/listview_control.h"
#include "platform/ui/controls/range_controls.h"
#include "platform/ui/controls/static_control.h"
#include "platform/ui/controls/tab_control.h"
#include "platform/ui/controls/toolbar_control.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/screen.h"

namespace plat::ctl {
namespace {

// Selects the control's font (or the default one) for the life of the object.
class FontScope {
 public:
  // WM_GETFONT goes to the given window, which need not be the one being painted: the combo list
  // passes its combo box. A null answer selects the stock GUI font. Transparent mode keeps text
  // from painting a box over fills made earlier.
  FontScope(HWND hwnd, HDC dc) : m_dc(dc) {
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessage(hwnd, WM_GETFONT, 0, 0));
    m_old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
  }
  // Puts the earlier font back before PaintControl reaches EndPaint, so the control's font doesn't
  // stay selected in the device context.
  ~FontScope() { SelectObject(m_dc, m_old); }

 private:
  HDC m_dc;
  HGDIOBJ m_old;
};

// System colour brushes belong to the system and must not be deleted here.
void Fill(HDC dc, const RECT& r, int sysColor) { FillRect(dc, &r, GetSysColorBrush(sysColor)); }

// The line is one pixel wide and lies inside r, so fills meant to keep it visible must come first
// or stay one pixel inside.
void Frame(HDC dc, const RECT& r) { FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))); }

// The rectangle is taken by value because DrawText receives a pointer to it. The text colour stays
// set in dc afterwards, so each caller passes its own colour.
void DrawLabel(HDC dc, const std::wstring& text, RECT r, UINT format, COLORREF color) {
  SetTextColor(dc, color);
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
}

COLORREF TextColor(HWND hwnd) { return GetSysColor(IsWindowEnabled(hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT); }

// Turns a length designed for 96 dpi into device pixels, cut to a whole number: 13 stays 13 at 96
// dpi and becomes 16 at 120 dpi.
int Scaled(int px) { return px * GetScreenConfig().dpi / 96; }

// A row of a plain list, highlighted when selected.
void DrawListRow(HDC dc, RECT row, const std::wstring& text, bool selected) {
  // An unselected row isn't filled, so the caller must have painted the list background already.
  if (selected) Fill(dc, row, COLOR_HIGHLIGHT);
  // Moved after the fill, so that the highlight covers the full row and only the text is indented.
  row.left += Scaled(3);
  DrawLabel(dc, text, row, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
            GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
}

// A filled triangle pointing up or down inside r.
void Arrow(HDC dc, const RECT& r, bool up, COLORREF color) {
  const int cx = (r.left + r.right) / 2;
  const int cy = (r.top + r.bottom) / 2;
  // Half the width of the base, a quarter of the shorter side but at least 2 so the arrow remains
  // visible in a tiny rectangle.
  const int h = std::max(2, std::min(r.Width(), r.Height()) / 4);
  HBRUSH brush = CreateSolidBrush(color);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  // Without a pen the polygon has no outline, and its right and bottom edges lose a pixel; the
  // extra 1 in the corners makes up for that.
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  // In a 16 by 16 rectangle at the origin h is 4, and the upward arrow has its corners at (4,10),
  // (13,10) and (8,5).
  const POINT tri[3] = {POINT{cx - h, up ? cy + h / 2 : cy - h / 2}, POINT{cx + h + 1, up ? cy + h / 2 : cy - h / 2},
                        POINT{cx, up ? cy - h / 2 - 1 : cy + h / 2 + 1}};
  Polygon(dc, tri, 3);
  // Both old objects return to dc before the delete, as a brush must not be deleted while
  // selected.
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(brush);
}

// One header cell: face, frame, label and sort mark.
void DrawHeaderCell(HDC dc, const RECT& cell, const ListViewControl::Column& column) {
  Fill(dc, cell, COLOR_BTNFACE);
  // One pixel wider than the cell, so neighbours share a border line: a cell from 0 to 50 draws
  // its right edge at 50, where the next cell draws its left.
  Frame(dc, RECT{cell.left, cell.top, cell.right + 1, cell.bottom});
  RECT label{cell.left + Scaled(3), cell.top, cell.right, cell.bottom};
  if (column.sortMark) {
    const int size = std::max(4, cell.Height() / 2);
    // For a cell 20 high that ends at 100, at 96 dpi, size is 10 and the mark spans 87 to 97
    // across and 5 to 15 down.
    const RECT mark{cell.right - size - Scaled(3), cell.top + (cell.Height() - size) / 2, cell.right - Scaled(3),
                    cell.top + (cell.Height() + size) / 2};
    // In a cell too narrow for both, the mark is dropped and the label keeps the whole width.
    if (mark.left > label.left) {
      Arrow(dc, mark, column.sortMark == HDF_SORTUP, GetSysColor(COLOR_BTNSHADOW));
      label.right = mark.left;
    }
  }
  DrawLabel(dc, column.text, label, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, GetSysColor(COLOR_BTNTEXT));
}

}  // namespace

// ControlProc calls this for WM_PAINT. Each Paint gets the whole client rectangle, not just the
// invalid part, and must fill its own background because ControlProc answers WM_ERASEBKGND without
// drawing.
void PaintControl(HWND hwnd, ControlImpl& impl) {
  PAINTSTRUCT ps;
  // A failed BeginPaint needs no matching EndPaint.
  if (!BeginPaint(hwnd, &ps)) return;
  RECT client;
  GetClientRect(hwnd, &client);
  impl.Paint(ps.hdc, client);
  EndPaint(hwnd, &ps);
}

void StaticControl::Paint(HDC dc, const RECT& client) {
  FontScope font(m_hwnd, dc);
  Fill(dc, client, COLOR_BTNFACE);
  const DWORD type = Style() & SS_TYPEMASK;
  if (type == SS_ICON || type == SS_BITMAP) {
    // Without an image set, a bitmap static shows the bare face.
    if (type == SS_BITMAP && m_image) {
      HDC mem = CreateCompatibleDC(dc);
      // A bitmap can be copied only from a device context it is selected into. It is deselected
      // again before that context is deleted, and the bitmap itself stays alive for the next
      // paint.
      HGDIOBJ old = SelectObject(mem, reinterpret_cast<HGDIOBJ>(m_image));
      BITMAP bm{};
      GetObject(reinterpret_cast<HGDIOBJ>(m_image), sizeof(bm), &bm);
      BitBlt(dc, 0, 0, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
      SelectObject(mem, old);
      DeleteDC(mem);
    }
    return;
  }
  const UINT align = type == SS_CENTER ? DT_CENTER : type == SS_RIGHT ? DT_RIGHT : DT_LEFT;
  // Prefix handling is left on, so an & in the text underlines the next character as its access
  // key.
  DrawLabel(dc, GetWindowText(m_hwnd), client, align | DT_WORDBREAK, TextColor(m_hwnd));
}

// The kinds are peeled off in turn, each branch returning: owner-drawn, push buttons, group box.
// Whatever is left is drawn as a mark with a label beside it, so a new kind needs its branch
// before that point.
void ButtonControl::Paint(HDC dc, const RECT& client) {
  const UINT type = Type();
  if (type == BS_OWNERDRAW) {
    // The owner draws with the button's font, as the system hands it over.
    FontScope font(m_hwnd, dc);
    DRAWITEMSTRUCT di;
    di.CtlType = ODT_BUTTON;
    di.CtlID = static_cast<UINT>(Id());
    di.itemAction = ODA_DRAWENTIRE;
    // The three states are independent bits; a pushed button with the focus reports ODS_SELECTED |
    // ODS_FOCUS.
    di.itemState = (m_pushed ? ODS_SELECTED : 0) | (m_focused ? ODS_FOCUS : 0) | (IsWindowEnabled(m_hwnd) ? 0 : ODS_DISABLED);
    di.hwndItem = m_hwnd;
    di.hDC = dc;
    di.rcItem = client;
    // The send completes before di and the font selection go out of scope, so the owner may use
    // both while handling it but must not keep them.
    if (HWND parent = GetParent(m_hwnd)) SendMessage(parent, WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
    return;
  }
  FontScope font(m_hwnd, dc);
  Fill(dc, client, COLOR_BTNFACE);
  const std::wstring text = GetWindowText(m_hwnd);
  if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
    // Painted over the face but before the frame and the label, which would otherwise be hidden.
    if (m_pushed) Fill(dc, client, COLOR_BTNSHADOW);
    Frame(dc, client);
    if (type == BS_DEFPUSHBUTTON) {
      // A second frame one pixel further in gives the default button its double border.
      RECT inner{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
      Frame(dc, inner);
    }
    DrawLabel(dc, text, client, DT_CENTER | DT_VCENTER | DT_SINGLELINE, TextColor(m_hwnd));
    if (m_focused) {
      RECT focus{client.left + 3, client.top + 3, client.right - 3, client.bottom - 3};
      DrawFocusRect(dc, &focus);
    }
    return;
  }
  if (type == BS_GROUPBOX) {
    SIZE extent{0, 0};
    // The extent depends on the selected font, so measuring must follow the FontScope.
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    // The border starts half a text line down, so that its top edge runs through the middle of the
    // caption: with text 16 high it lies 8 below the top.
    RECT box{client.left, client.top + extent.cy / 2, client.right, client.bottom};
    Frame(dc, box);
    // Covers the border behind the caption. At 96 dpi the patch runs from 6 to 10 plus the text
    // width, and the text starts at 8, which leaves a gap of 2 on both sides.
    RECT label{client.left + Scaled(6), client.top, client.left + Scaled(10) + extent.cx, client.top + extent.cy};
    Fill(dc, label, COLOR_BTNFACE);
    label.left += Scaled(2);
    DrawLabel(dc, text, label, DT_LEFT | DT_SINGLELINE, TextColor(m_hwnd));
    return;
  }
  // The mark is 13 scaled pixels square, but no taller than the control.
  const int box = std::min<int>(Scaled(13), client.Height());
  // Centred vertically: a control 20 high with a box of 13 gives a mark from 3 to 16.
  RECT mark{client.left, client.top + (client.Height() - box) / 2, client.left + box, client.top + (client.Height() + box) / 2};
  UINT state = (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
  if (m_check == BST_CHECKED) state |= DFCS_CHECKED;
  if (!IsWindowEnabled(m_hwnd)) state |= DFCS_INACTIVE;
  if (m_pushed) state |= DFCS_PUSHED;
  DrawFrameControl(dc, &mark, DFC_BUTTON, state);
  RECT label{mark.right + Scaled(4), client.top, client.right, client.bottom};
  if (Style() & BS_MULTILINE) {
    // Broken between words, the lines centred as a block beside the mark.
    RECT lines = label;
    // DT_CALCRECT draws nothing and shrinks the rectangle to the wrapped text, so it works on a
    // copy and label keeps the space available.
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &lines, DT_LEFT | DT_WORDBREAK | DT_CALCRECT);
    // With 40 available and 26 needed the text moves down by 7. Text taller than the control
    // starts at the top instead of above it.
    label.top += std::max<LONG>(0, (label.Height() - lines.Height()) / 2);
    DrawLabel(dc, text, label, DT_LEFT | DT_WORDBREAK, TextColor(m_hwnd));
  } else {
    DrawLabel(dc, text, label, DT_LEFT | DT_VCENTER | DT_SINGLELINE, TextColor(m_hwnd));
  }
  // Follows label, so for broken lines the focus frame begins at the first line.
  if (m_focused) DrawFocusRect(dc, &label);
}

void EditControl::Paint(HDC dc, const RECT& client) {
  FontScope font(m_hwnd, dc);
  // The parent may choose a read-only edit's text colour and fill (WM_CTLCOLORSTATIC).
  SetTextColor(dc, GetSysColor(IsWindowEnabled(m_hwnd) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  HWND parent = GetParent(m_hwnd);
  // An enabled, writable edit doesn't ask its parent and uses the system colours.
  const bool asks = parent && (ReadOnly() || !IsWindowEnabled(m_hwnd));
  const auto chosen = asks ? reinterpret_cast<HBRUSH>(SendMessage(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                                  reinterpret_cast<LPARAM>(m_hwnd)))
                           : nullptr;
  // Read back after the send, because the parent may have called SetTextColor on dc. DrawLabel
  // sets the colour again, so the choice would be lost without this copy.
  const COLORREF color = GetTextColor(dc);
  // The brush remains the parent's and isn't deleted here.
  if (chosen) FillRect(dc, &client, chosen);
  else Fill(dc, client, ReadOnly() ? COLOR_BTNFACE : COLOR_WINDOW);
  if (Style() & WS_BORDER) Frame(dc, client);
  RECT text{client.left + Scaled(3), client.top + 1, client.right - Scaled(3), client.bottom - 1};
  // The selection offsets index into this string, so it needs at least m_selEnd characters.
  const std::wstring shown = DisplayText();
  const bool multi = (Style() & ES_MULTILINE) != 0;
  const UINT align = (Style() & ES_RIGHT) ? DT_RIGHT : (Style() & ES_CENTER) ? DT_CENTER : DT_LEFT;
  if (!multi && m_selEnd > m_selStart && GetFocus() == m_hwnd) {
    SIZE before{0, 0};
    SIZE selected{0, 0};
    // The text before the selection gives the band's start and the selected part its width: with
    // characters 8 pixels wide and a selection from 2 to 5, the band starts 16 in and is 24 wide.
    GetTextExtentPoint32(dc, shown.c_str(), static_cast<int>(m_selStart), &before);
    GetTextExtentPoint32(dc, shown.c_str() + m_selStart, static_cast<int>(m_selEnd - m_selStart), &selected);
    const int h = before.cy;
    RECT band{text.left + before.cx, (client.top + client.bottom - h) / 2, text.left + before.cx + selected.cx, (client.top + client.bottom + h) / 2};
    Fill(dc, band, COLOR_HIGHLIGHT);
  }
  // Comes after the band, which would otherwise cover the text.
  DrawLabel(dc, shown, text, align | DT_NOPREFIX | (multi ? DT_WORDBREAK : (DT_VCENTER | DT_SINGLELINE)), color);
  // The caret's place is measured from the left edge, which fits left-aligned single-line text; it
  // stands at the end of the selection.
  if (GetFocus() == m_hwnd && !multi && align == DT_LEFT) {
    SIZE before{0, 0};
    GetTextExtentPoint32(dc, shown.c_str(), static_cast<int>(m_selEnd), &before);
    // The minimum keeps the caret visible even when the measured height is small.
    const int h = std::max<int>(before.cy, Scaled(12));
    RECT caret{text.left + before.cx, (client.top + client.bottom - h) / 2, text.left + before.cx + 1, (client.top + client.bottom + h) / 2};
    Fill(dc, caret, COLOR_WINDOWTEXT);
  }
}

void ComboControl::Paint(HDC dc, const RECT& client) {
  FontScope font(m_hwnd, dc);
  Fill(dc, client, COLOR_WINDOW);
  Frame(dc, client);
  // The arrow button is as wide as a vertical scroll bar, whatever the width of the box.
  const int button = GetSystemMetrics(SM_CXVSCROLL);
  RECT arrow{client.right - button, client.top, client.right, client.bottom};
  // One pixel smaller on each side, leaving room for the frame.
  Fill(dc, RECT{arrow.left + 1, arrow.top + 1, arrow.right - 1, arrow.bottom - 1}, COLOR_BTNFACE);
  Frame(dc, arrow);
  Arrow(dc, arrow, false, GetSysColor(IsWindowEnabled(m_hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  if (m_edit) return;  // the inner edit shows the text
  RECT text{client.left + Scaled(3), client.top, arrow.left - 1, client.bottom};
  const int sel = m_items.Selection();
  const bool focused = GetFocus() == m_hwnd;
  // Drawn even with no item chosen, so an empty box still shows that it has the focus.
  if (focused) Fill(dc, RECT{client.left + 2, client.top + 2, arrow.left - 1, client.bottom - 2}, COLOR_HIGHLIGHT);
  // A negative selection means no item is chosen, and At must not be called with it.
  if (sel >= 0) {
    DrawLabel(dc, m_items.At(sel).text, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
         GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  }
}

void ListBoxControl::Paint(HDC dc, const RECT& client) {
  FontScope font(m_hwnd, dc);
  Fill(dc, client, COLOR_WINDOW);
  const int h = ItemHeight();
  // Starts one pixel down, inside the border, with the first visible item. The last row may be
  // cut: with rows 16 high and a bottom of 50, rows start at 1, 17, 33 and 49.
  for (int i = m_top, y = 1; i < m_items.Count() && y < client.bottom; ++i, y += h) {
    DrawListRow(dc, RECT{client.left + 1, y, client.right - 1, y + h}, m_items.At(i).text, i == m_items.Selection());
  }
  // Last, so that a partly visible row can't cover the border.
  if (Style() & WS_BORDER) Frame(dc, client);
}

void ComboListControl::Paint(HDC dc, const RECT& client) {
  // The list shows the items in the combo box's font.
  FontScope font(m_combo, dc);
  Fill(dc, client, COLOR_WINDOW);
  // May be null, in which case the loop draws no rows and the list is just background, scroll bar
  // and frame.
  const ComboControl* combo = Combo();
  const RECT area = ItemArea();
  const int h = ListBoxControl::ItemHeight();
  // Bounded by Rows() as well as by the item count, so drawing stops after one page.
  for (int i = m_top; combo && i < Count() && i < m_top + Rows(); ++i) {
    const int y = area.top + (i - m_top) * h;
    // The highlight follows m_hot, not the combo box's own selection.
    DrawListRow(dc, RECT{area.left, y, area.right, y + h}, combo->Items().At(i).text, i == m_hot);
  }
  if (HasScrollBar()) ScrollBar().Paint(dc);
  Frame(dc, client);
}

// Draws from back to front: background, header, rows, scroll bar, border. Columns are walked by
// their place on screen, c; m_order turns that place into a column index, while widths is indexed
// by the place itself.
void ListViewControl::Paint(HDC dc, const RECT& client) {
  FontScope font(m_hwnd, dc);
  Fill(dc, client, COLOR_WINDOW);
  const int header = HeaderHeight();
  const std::vector<int> widths = ShownWidths();
  int x = 0;
  for (size_t c = 0; c < m_columns.size() && header > 0; ++c) {
    // With m_order {2, 0, 1} the first place shows column 2. Places beyond the end of m_order show
    // the column of the same number.
    const Column& col = m_columns[static_cast<size_t>(m_order.size() > c ? m_order[c] : static_cast<int>(c))];
    DrawHeaderCell(dc, RECT{x, 0, x + widths[c], header}, col);
    x += widths[c];
  }
  const bool owner = (Style() & LVS_OWNERDRAWFIXED) != 0;
  const bool boxes = (m_exStyle & LVS_EX_CHECKBOXES) != 0;
  int cx = 0, cy = 0;
  // Fails when there is no usable image list; cx and cy then stay 0 and no images are drawn.
  const bool smallImages = ImageList_GetIconSize(m_smallImages, &cx, &cy) != FALSE;
  HWND parent = GetParent(m_hwnd);
  for (int i = m_top; i < Count(); ++i) {
    const RECT row = ItemRect(i);
    // Rows run downwards, so the first one below the client area ends the loop.
    if (row.top >= client.bottom) break;
    const UINT state = State(i);
    // A selection is hidden while the list lacks the focus, unless LVS_SHOWSELALWAYS is set. A
    // drop target is highlighted in either case.
    const bool selected = ((state & LVIS_SELECTED) && (GetFocus() == m_hwnd || (Style() & LVS_SHOWSELALWAYS))) ||
                          (state & LVIS_DROPHILITED);
    if (owner) {
      DRAWITEMSTRUCT di;
      di.CtlType = ODT_LISTVIEW;
      di.CtlID = static_cast<UINT>(Id());
      di.itemID = static_cast<UINT>(i);
      di.itemAction = ODA_DRAWENTIRE;
      di.itemState = (selected ? ODS_SELECTED : 0) | ((state & LVIS_FOCUSED) ? ODS_FOCUS : 0);
      di.hwndItem = m_hwnd;
      di.hDC = dc;
      di.rcItem = row;
      // A list whose owner keeps the data reports 0, and m_rows is not indexed for it.
      di.itemData = OwnerData() ? 0 : static_cast<uintptr_t>(m_rows[static_cast<size_t>(i)].data);
      if (parent) SendMessage(parent, WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
      // The owner draws the entire row, so check boxes, images and cell text below are skipped.
      continue;
    }
    if (selected) Fill(dc, row, COLOR_HIGHLIGHT);
    const COLORREF color = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    int left = 0;
    for (size_t c = 0; c < m_columns.size(); ++c) {
      const int index = m_order.size() > c ? m_order[c] : static_cast<int>(c);
      const Column& col = m_columns[static_cast<size_t>(index)];
      RECT cell{left + Scaled(3), row.top, left + widths[c] - Scaled(2), row.bottom};
      int indent = 0;
      // The check box belongs to the first place on screen, whichever column has been moved there.
      if (c == 0 && boxes) {
        const int box = std::min<int>(Scaled(13), m_rowHeight);
        RECT mark{left + 2, row.top + (m_rowHeight - box) / 2, left + 2 + box, row.top + (m_rowHeight + box) / 2};
        // State image 2 means checked; other values, 0 included, give an empty box.
        DrawFrameControl(dc, &mark, DFC_BUTTON, DFCS_BUTTONCHECK | ((state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2) ? DFCS_CHECKED : 0));
        // The image starts a full row height in, clear of the box. The text start set next holds
        // only if no image follows.
        indent = m_rowHeight;
        cell.left = mark.right + Scaled(3);
      }
      // The first place may always have an image, the others only with LVS_EX_SUBITEMIMAGES; -1
      // means none.
      const int image = c == 0 || (m_exStyle & LVS_EX_SUBITEMIMAGES) ? Image(i, index) : -1;
      if (image >= 0 && smallImages) {
        ImageList_Draw(m_smallImages, image, dc, left + indent + 1, row.top + (m_rowHeight - cy) / 2,
                       selected ? ILD_TRANSPARENT | ILD_SELECTED : ILD_TRANSPARENT);
        // At 96 dpi, with images 16 wide and no check boxes, the first image starts at 1 and its
        // text at 16 + 2 + 3 = 21. With boxes and rows 18 high these become 19 and 39.
        cell.left = left + indent + cx + 2 + Scaled(3);
      }
      const UINT align = col.fmt == LVCFMT_RIGHT ? DT_RIGHT : col.fmt == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
      DrawLabel(dc, Text(i, index), cell, align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, color);
      left += widths[c];
    }
  }
  if (HasScrollBar()) ScrollBar().Paint(dc);
  if (Style() & WS_BORDER) Frame(dc, client);
}

void UpDownControl::Paint(HDC dc, const RECT& client) {
  Fill(dc, client, COLOR_BTNFACE);
  const int mid = (client.top + client.bottom) / 2;
  // Reaches one pixel past the middle so that both halves share a line: at a height of 20, each
  // frame draws row 10.
  const RECT up{client.left, client.top, client.right, mid + 1};
  const RECT down{client.left, mid, client.right, client.bottom};
  Frame(dc, up);
  Frame(dc, down);
  const COLORREF color = TextColor(m_hwnd);
  Arrow(dc, up, true, color);
  Arrow(dc, down, false, color);
}

int TrackbarControl::ThumbLength() { return Scaled(10); }

// Ends half a thumb short of each edge, so the thumb's centre lies on the channel's end at the
// lowest and highest positions. The channel is 4 pixels thick.
RECT TrackbarControl::Channel(const RECT& client) const {
  const int thumb = ThumbLength();
  if (Style() & TBS_VERT) {
    const int cx = client.Width() / 2;
    return RECT{cx - 2, thumb / 2, cx + 2, client.bottom - thumb / 2};
  }
  const int cy = client.Height() / 2;
  return RECT{thumb / 2, cy - 2, client.right - thumb / 2, cy + 2};
}

void TrackbarControl::Paint(HDC dc, const RECT& client) {
  Fill(dc, client, COLOR_BTNFACE);
  const bool vertical = (Style() & TBS_VERT) != 0;
  const int thumb = ThumbLength();
  // The thumb's own length is taken off, leaving the distance its leading edge can travel.
  const int length = (vertical ? client.Height() : client.Width()) - thumb;
  // A width of 110 and a thumb of 10 leave 100: position 25 of 0 to 50 puts the knob at 50, and
  // position 50 at 100, flush with the end. An empty range gives 0 and avoids a division by zero.
  // Multiplying first keeps the fraction, so the product has to fit the integer type.
  const int at = m_max > m_min ? (m_pos - m_min) * length / (m_max - m_min) : 0;
  // Drawn before the knob, which then covers its part of the channel.
  Frame(dc, Channel(client));
  if (vertical) {
    RECT knob{client.left + 2, at, client.right - 2, at + thumb};
    Fill(dc, knob, COLOR_BTNSHADOW);
    Frame(dc, knob);
  } else {
    RECT knob{at, client.top + 2, at + thumb, client.bottom - 2};
    Fill(dc, knob, COLOR_BTNSHADOW);
    Frame(dc, knob);
  }
}

void ProgressControl::Paint(HDC dc, const RECT& client) {
  Fill(dc, client, COLOR_WINDOW);
  // At least 1, so an empty range doesn't divide by zero.
  const int span = std::max(1, m_max - m_min);
  // The border takes one pixel on each side: at a width of 102, position 30 of 0 to 100 fills 30
  // pixels. The position must lie within the range for the bar to stay inside the frame.
  const int filled = (m_pos - m_min) * (client.Width() - 2) / span;
  Fill(dc, RECT{client.left + 1, client.top + 1, client.left + 1 + filled, client.bottom - 1}, COLOR_HIGHLIGHT);
  Frame(dc, client);
}

void ScrollBarControl::Paint(HDC dc, const RECT& client) {
  Fill(dc, client, COLOR_BTNFACE);
  const bool vertical = (Style() & SBS_VERT) != 0;
  // Arrow buttons and thumb are squares whose side is the bar's thickness.
  const int arrow = vertical ? client.Width() : client.Height();
  // Two arrows and the thumb are subtracted, leaving the thumb's travel.
  const int length = (vertical ? client.Height() : client.Width()) - 3 * arrow;
  // For a vertical bar 16 wide and 200 high the travel is 152: position 50 of 0 to 100 puts the
  // thumb at 16 + 76 = 92, and position 100 at 168, so it ends at 184 where the last arrow begins.
  // On a bar too short for travel the thumb stays next to the first arrow.
  const int at = arrow + (m_max > m_min ? (m_pos - m_min) * std::max(0, length) / (m_max - m_min) : 0);
  const RECT first = vertical ? RECT{0, 0, arrow, arrow} : RECT{0, 0, arrow, arrow};
  const RECT last = vertical ? RECT{0, client.bottom - arrow, arrow, client.bottom} : RECT{client.right - arrow, 0, client.right, arrow};
  const RECT thumb = vertical ? RECT{0, at, arrow, at + arrow} : RECT{at, 0, at + arrow, arrow};
  Frame(dc, client);
  Frame(dc, first);
  Frame(dc, last);
  Arrow(dc, first, true, GetSysColor(COLOR_BTNTEXT));
  Arrow(dc, last, false, GetSysColor(COLOR_BTNTEXT));
  Fill(dc, thumb, COLOR_BTNSHADOW);
  Frame(dc, thumb);
}

void TabControl::Paint(HDC dc, const RECT& client) {
  FontScope font(m_hwnd, dc);
  Fill(dc, client, COLOR_BTNFACE);
  const int count = static_cast<int>(m_tabs.size());
  for (int i = 0; i < count; ++i) {
    // Edges are computed from the full width rather than added up, so rounding doesn't leave a gap
    // at the end: three tabs in 100 pixels meet at 33 and 66 and end at 100. With no tabs the loop
    // doesn't run, so count is not 0 here.
    RECT tab{client.right * i / count, client.top, client.right * (i + 1) / count, client.bottom};
    if (i == m_current) Fill(dc, tab, COLOR_WINDOW);
    Frame(dc, tab);
    DrawLabel(dc, m_tabs[static_cast<size_t>(i)].text, tab, DT_CENTER | DT_VCENTER | DT_SINGLELINE, GetSysColor(COLOR_BTNTEXT));
  }
}

void ToolbarControl::Paint(HDC dc, const RECT& client) {
  // Comes before any button is read, so a state it changes shows in this same paint.
  SyncMenuStates();
  FontScope font(m_hwnd, dc);
  Fill(dc, client, COLOR_BTNFACE);
  const SIZE image = ImageSize();
  // Indexed like m_buttons, so hidden buttons and separators need an entry too.
  const std::vector<RECT> rects = ButtonRects();
  for (int i = 0; i < static_cast<int>(m_buttons.size()); ++i) {
    const Button& b = m_buttons[static_cast<size_t>(i)];
    if ((b.state & TBSTATE_HIDDEN) || (b.style & TBSTYLE_SEP)) continue;
    RECT r = rects[static_cast<size_t>(i)];
    // Keeps the lower frame line visible when a button is taller than the toolbar.
    r.bottom = std::min(r.bottom, client.bottom);
    if (i == m_pressed || (b.state & TBSTATE_CHECKED)) Fill(dc, r, COLOR_BTNSHADOW);
    Frame(dc, r);
    const bool enabled = (b.state & TBSTATE_ENABLED) != 0;
    RECT text = r;
    if (b.image >= 0) {
      // An image alone is centred; beside text it sits at the left, and the text is centred in
      // what remains to its right.
      const int x = b.text.empty() ? (r.left + r.right - image.cx) / 2 : r.left + Scaled(6);
      DrawImage(dc, b.image, x, (r.top + r.bottom - image.cy) / 2, enabled);
      text.left = x + image.cx;
    }
    DrawLabel(dc, b.text, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  }
}

// Uses the same cell drawing as the list view, so a separate header looks like a built-in one.
// Order() lists item indexes from left to right, and each cell starts where the one before it
// ended.
void HeaderControl::Paint(HDC dc, const RECT& client) {
  FontScope font(m_hwnd, dc);
  Fill(dc, client, COLOR_BTNFACE);
  const std::vector<Item>& items = Items();
  int x = 0;
  for (int shown : Order()) {
    const Item& item = items[static_cast<size_t>(shown)];
    DrawHeaderCell(dc, RECT{x, 0, x + item.width, client.bottom}, item);
    x += item.width;
  }
}

}  // namespace plat::ctl
