/*
 * Holds the text and background colours of an owner-drawn button and runs the palette it drops
 * down. OpenPicker turns the current colour into a place number, then opens a popup sized by
 * Measure. Pointer and key input become a new place through PlaceAt or Step; Select stores it,
 * repaints the popup and sends WM_COLOUR_CHANGED to the button. The open palette's state lives in
 * the picker's own members, so PaletteWindow has only static functions and works as a friend.
 * Drawing and hit testing each call Measure afresh, which keeps them in agreement.
 */
#include "app/ui/buttons/ColourPicker.h"

#include <algorithm>
#include <cwchar>

#include "core/locale/Localization.h"
#include "core/screen/ScreenMetrics.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/dialog/data_exchange.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/text_measure.h"

using namespace plat;

BEGIN_MESSAGE_MAP(CColourPicker, CPickerButton)
  ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

namespace {

// The order is the layout: an entry's index is its place in the grid, eight to a row from the top
// left. The names are also the English texts handed to Translate, so changing one changes what is
// looked up.
const PaletteColour kPalette[kPaletteColours] = {
    {L"Black", RGB(0, 0, 0)},           {L"Brown", RGB(165, 42, 0)},          {L"Dark Olive Green", RGB(0, 64, 64)},
    {L"Dark Green", RGB(0, 85, 0)},     {L"Dark Teal", RGB(0, 0, 94)},        {L"Dark blue", RGB(0, 0, 139)},
    {L"Indigo", RGB(75, 0, 130)},       {L"Dark grey", RGB(40, 40, 40)},      {L"Dark red", RGB(139, 0, 0)},
    {L"Orange", RGB(255, 104, 32)},     {L"Dark yellow", RGB(139, 139, 0)},   {L"Green", RGB(0, 147, 0)},
    {L"Water", RGB(55, 131, 181)},      {L"Blue", RGB(0, 0, 255)},            {L"Blue-grey", RGB(123, 123, 192)},
    {L"Grey - 40", RGB(102, 102, 102)}, {L"Red", RGB(255, 0, 0)},             {L"Light orange", RGB(255, 173, 91)},
    {L"Lime", RGB(50, 205, 50)},        {L"Sea green", RGB(60, 179, 113)},    {L"Aqua", RGB(127, 255, 212)},
    {L"Light blue", RGB(125, 158, 192)}, {L"Violet", RGB(128, 0, 128)},       {L"Grey - 50", RGB(127, 127, 127)},
    {L"Pink", RGB(255, 192, 203)},      {L"Gold", RGB(255, 215, 0)},          {L"Yellow", RGB(255, 255, 0)},
    {L"Bright green", RGB(0, 255, 0)},  {L"Turquoise", RGB(64, 224, 208)},    {L"Skyblue", RGB(192, 255, 255)},
    {L"Plum", RGB(72, 0, 72)},          {L"Light grey", RGB(192, 192, 192)},  {L"Rose", RGB(255, 228, 225)},
    {L"Tan", RGB(210, 180, 140)},       {L"Light yellow", RGB(255, 255, 224)}, {L"Pale green ", RGB(152, 251, 152)},
    {L"Pale turquoise", RGB(175, 238, 238)}, {L"Pale blue", RGB(104, 131, 139)}, {L"Lavender", RGB(230, 230, 250)},
    {L"White", RGB(255, 255, 255)},
};

// The two extra rows take the numbers just outside the cells, so one int can name any place. A
// further value, -2, stands for no place at all.
constexpr int kDefaultRow = -1;
constexpr int kKeepRow = kPaletteColours;
constexpr int kRows = kPaletteColours / kPaletteColumns;

}  // namespace

const PaletteColour* ColourPalette() { return kPalette; }

// CLR_DEFAULT has to be caught first, because the hex form drops its top byte and would give
// "#000000". A palette colour whose translation comes back empty keeps its English name; a colour
// outside the palette, such as RGB(1, 2, 3), gives "#010203".
std::wstring ColourName(COLORREF colour) {
  if (colour == CLR_DEFAULT) return {};
  for (const PaletteColour& entry : kPalette) {
    if (entry.colour != colour) continue;
    std::wstring name;
    Translate(name, 0, entry.name);
    return name.empty() ? entry.name : name;
  }
  wchar_t hex[16];
  std::swprintf(hex, 16, L"#%02X%02X%02X", GetRValue(colour), GetGValue(colour), GetBValue(colour));
  return hex;
}

// The palette popup: geometry, drawing, stylus and keys.
struct PaletteWindow {
  static constexpr const wchar_t* kClass = L"MvColourPalette";

  struct Layout {
    int margin, cell, width, height, cellsTop;
    RECT defaultRow{}, keepRow{};
  };

  // Tahoma at 8 points for the screen's resolution; kept while the resolution stays.
  static HFONT Font() {
    // One font is shared by all pickers and owned here, so callers must not delete it. Integer
    // division cuts the size down: at 96 dpi, 8 * 96 / 72 gives 10.
    static int dpi = 0;
    static HFONT font = nullptr;
    if (dpi != GetScreenConfig().dpi) {
      if (font) DeleteObject(reinterpret_cast<HGDIOBJ>(font));
      dpi = GetScreenConfig().dpi;
      font = CreateLayoutFont(L"Tahoma", -(8 * dpi / 72), 400);
    }
    return font;
  }

  // Works out the popup's size and rows from the captions. With a margin of 2, cells of 18 and
  // both captions 13 high, the text height grows to 23; the default row spans 2 to 27, the cells
  // start at 29 and end at 119, the keeping row spans 123 to 148, and the popup is 152 high.
  static Layout Measure(const CColourPicker& p) {
    Layout l{};
    l.margin = GetSystemMetrics(SM_CXEDGE);
    l.cell = std::max(ScaleX(18), ScaleX(5) + 2 * l.margin + 2);
    l.width = kPaletteColumns * l.cell + 2 * l.margin;
    l.height = kRows * l.cell + 2 * l.margin;
    l.cellsTop = l.margin;
    SIZE text{0, 0};
    // Both captions are measured into one common size, so the two rows come out equally high and
    // the popup is wide enough for the longer text whichever row is laid out first.
    for (const std::wstring* t : {&p.m_defaultText, &p.m_customText}) {
      const SIZE s = t->empty() ? SIZE{0, 0} : MeasureText(Font(), *t);
      text = SIZE{std::max(text.cx, s.cx), std::max(text.cy, s.cy)};
    }
    if (!p.m_defaultText.empty() || !p.m_customText.empty()) {
      text.cx += 2 * l.margin;
      text.cy += 4 * l.margin + 2;
    }
    if (!p.m_defaultText.empty()) {
      l.width = std::max<int>(l.width, text.cx);
      l.defaultRow = RECT{l.margin, l.margin, l.width - l.margin, 2 * l.margin + text.cy};
      l.height += l.defaultRow.Height() + 2 * l.margin;
      l.cellsTop += l.margin + l.defaultRow.Height();
    }
    if (!p.m_customText.empty()) {
      l.width = std::max<int>(l.width, text.cx);
      // Uses the height reached so far, which already includes the default row if there is one;
      // growing the height before this line would push the row down.
      l.keepRow = RECT{l.margin, l.height, l.width - l.margin, l.height + l.margin + text.cy};
      l.height += l.keepRow.Height() + 2 * l.margin;
    }
    return l;
  }

  // With cells of 18, a margin of 2 and cellsTop at 29, index 10 is row 1, column 2, and its
  // rectangle starts at 38, 47.
  static RECT CellRect(const Layout& l, int index) {
    const int row = index / kPaletteColumns;
    const int column = index % kPaletteColumns;
    return RECT{column * l.cell + l.margin, row * l.cell + l.cellsTop, (column + 1) * l.cell + l.margin,
                (row + 1) * l.cell + l.cellsTop};
  }

  static bool HasDefault(const CColourPicker& p) { return !p.m_defaultText.empty(); }
  static bool HasKeep(const CColourPicker& p) { return !p.m_customText.empty(); }

  // A point on the margins or between the rows gives -2, which Select ignores, so the selection
  // stays where it was.
  static int PlaceAt(const CColourPicker& p, const Layout& l, POINT at) {
    if (HasDefault(p) && l.defaultRow.Contains(at)) return kDefaultRow;
    if (HasKeep(p) && l.keepRow.Contains(at)) return kKeepRow;
    for (int i = 0; i < kPaletteColours; ++i) {
      if (CellRect(l, i).Contains(at)) return i;
    }
    return -2;
  }

  // The place a key moves to, as the palette's keys go round its rows.
  static int Step(const CColourPicker& p, int from, UINT vk) {
    const bool top = HasDefault(p);
    const bool bottom = HasKeep(p);
    const int last = kPaletteColours - 1;
    auto afterLast = [&] { return bottom ? kKeepRow : top ? kDefaultRow : 0; };
    auto beforeFirst = [&] { return top ? kDefaultRow : bottom ? kKeepRow : last; };
    const bool forward = vk == VK_DOWN || vk == VK_RIGHT;
    if (from == kDefaultRow) return forward ? 0 : (bottom ? kKeepRow : last);
    if (from == kKeepRow) return forward ? (top ? kDefaultRow : 0) : last;
    int next = from;
    switch (vk) {
      case VK_DOWN: next = from + kPaletteColumns; break;
      case VK_UP: next = from - kPaletteColumns; break;
      case VK_RIGHT: next = from + 1; break;
      case VK_LEFT: next = from - 1; break;
      default: return from;
    }
    if (next > last) return afterLast();
    if (next < 0) return beforeFirst();
    return next;
  }

  // The place must be -1 to 40: anything else would index outside the palette. Select turns away
  // lower values before calling this.
  static COLORREF ColourOf(const CColourPicker& p, int place) {
    if (place == kDefaultRow) return CLR_DEFAULT;
    if (place == kKeepRow) return static_cast<COLORREF>(p.ValueAtOpening());
    return kPalette[place].colour;
  }

  static void Select(HWND hwnd, CColourPicker& p, int place) {
    // Staying on the same place sends nothing, so dragging within one cell does not repeat the
    // change message.
    if (place == p.m_current || place < kDefaultRow) return;
    p.m_current = place;
    if (place != kKeepRow) p.m_pending = ColourOf(p, place);
    InvalidateRect(hwnd, nullptr, TRUE);
    SendMessage(p.m_hWnd, WM_COLOUR_CHANGED, ColourOf(p, place), 0);
  }

  static void DrawRow(HDC dc, const RECT& r, const std::wstring& text, bool current) {
    RECT box = r;
    if (current) DrawEdge(dc, &box, BDR_RAISEDINNER, BF_RECT);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }

  // Selected objects are put back before their pen, brush or font can be deleted, since GDI
  // objects must not be deleted while selected in a device context. The brushes from
  // GetSysColorBrush belong to the system and are not deleted.
  static void Paint(HWND hwnd, CColourPicker& p) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    const Layout l = Measure(p);
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &client, EDGE_RAISED, BF_RECT);
    HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HGDIOBJ>(Font()));
    if (HasDefault(p)) DrawRow(dc, l.defaultRow, p.m_defaultText, p.m_current == kDefaultRow);
    if (HasKeep(p)) {
      const RECT line{l.keepRow.left, l.keepRow.top - 1, l.keepRow.right, l.keepRow.top};
      FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
      DrawRow(dc, l.keepRow, p.m_customText, p.m_current == kKeepRow);
    }
    SelectObject(dc, oldFont);
    HPEN outline = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HGDIOBJ oldPen = SelectObject(dc, reinterpret_cast<HGDIOBJ>(outline));
    for (int i = 0; i < kPaletteColours; ++i) {
      RECT cell = CellRect(l, i);
      // The cell chosen at opening stays marked as sunken once the selection has moved away; while
      // it is also the current one, only the raised edge is drawn.
      if (i == p.m_initial && i != p.m_current) {
        FillRect(dc, &cell, GetSysColorBrush(COLOR_WINDOW));
        DrawEdge(dc, &cell, BDR_SUNKENOUTER, BF_RECT);
      }
      if (i == p.m_current) DrawEdge(dc, &cell, BDR_RAISEDINNER, BF_RECT);
      HBRUSH swatch = CreateSolidBrush(kPalette[i].colour);
      HGDIOBJ oldBrush = SelectObject(dc, reinterpret_cast<HGDIOBJ>(swatch));
      // The inset leaves room for the cell's edge around the swatch: with a margin of 2, a cell of
      // 18 holds a swatch of 12.
      const int inset = l.margin + 1;
      Rectangle(dc, cell.left + inset, cell.top + inset, cell.right - inset, cell.bottom - inset);
      SelectObject(dc, oldBrush);
      DeleteObject(reinterpret_cast<HGDIOBJ>(swatch));
    }
    SelectObject(dc, oldPen);
    DeleteObject(reinterpret_cast<HGDIOBJ>(outline));
    EndPaint(hwnd, &ps);
  }
};

CColourPicker::CColourPicker()
    : CPickerButton(PickerMessages{WM_COLOUR_CHANGED, WM_COLOUR_OPENED, WM_COLOUR_CLOSED, WM_COLOUR_ACCEPTED,
                                   WM_COLOUR_CANCELLED}),
      m_background(GetSysColor(COLOR_BTNFACE)),
      m_text(GetSysColor(COLOR_BTNTEXT)) {
  // A non-empty caption is what makes a row exist, so the keeping row is there from the start,
  // while the default row appears only after SetDefaultText.
  Translate(m_customText, 45549, L"Cancel");
}

void CColourPicker::SetColour(COLORREF colour) {
  if (m_mode == kPickText) SetTextColour(colour);
  else SetBkColour(colour);
}

void CColourPicker::SetBkColour(COLORREF colour) {
  m_background = colour;
  // Colours may be set before the window exists; there is then nothing to redraw.
  if (m_hWnd) Invalidate();
}

void CColourPicker::SetTextColour(COLORREF colour) {
  m_text = colour;
  if (m_hWnd) Invalidate();
}

void CColourPicker::DrawItem(DRAWITEMSTRUCT* di) {
  const RECT inner = DrawFrame(di);
  const bool disabled = (di->itemState & ODS_DISABLED) != 0;
  // A created brush must be deleted after use and a system one must not, so the condition here and
  // the one after FillRect have to stay the same.
  HBRUSH face = (disabled || m_background == CLR_DEFAULT) ? GetSysColorBrush(COLOR_BTNFACE) : CreateSolidBrush(m_background);
  FillRect(di->hDC, &inner, face);
  if (!(disabled || m_background == CLR_DEFAULT)) DeleteObject(reinterpret_cast<HGDIOBJ>(face));
  std::wstring text = GetWindowText();
  // A text colour without a caption shows itself: its name written in it.
  if (text.empty() && m_mode == kPickText) text = ColourName(m_text);
  if (!text.empty() && GetColour() != CLR_DEFAULT) {
    RECT r = inner;
    SetBkMode(di->hDC, TRANSPARENT);
    // In text mode a CLR_DEFAULT text colour never gets here, as GetColour returns it and the test
    // above fails. The fallback to the system colour serves background mode.
    SetTextColor(di->hDC, disabled ? GetSysColor(COLOR_GRAYTEXT) : (m_text == CLR_DEFAULT ? GetSysColor(COLOR_BTNTEXT) : m_text));
    DrawText(di->hDC, text.c_str(), static_cast<int>(text.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  if (di->itemState & ODS_FOCUS) {
    RECT focus{inner.left + 1, inner.top + 1, inner.right - 1, inner.bottom - 1};
    DrawFocusRect(di->hDC, &focus);
  }
}

// All selection state is set before the popup opens, because painting and key steps read it. A
// colour outside the palette leaves -2, so no cell is marked, and m_pending still holds that
// colour until another place is selected.
void CColourPicker::OpenPicker() {
  m_pending = GetColour();
  m_initial = -2;
  for (int i = 0; i < kPaletteColours; ++i) {
    if (kPalette[i].colour == m_pending) m_initial = i;
  }
  if (m_pending == CLR_DEFAULT && !m_defaultText.empty()) m_initial = kDefaultRow;
  m_current = m_initial;
  const PaletteWindow::Layout l = PaletteWindow::Measure(*this);
  OpenPopup(PaletteWindow::kClass, l.width, l.height);
}

void CColourPicker::PaintPopup(HWND popup) { PaletteWindow::Paint(popup, *this); }

void CColourPicker::PopupPointAt(HWND popup, POINT at) {
  PaletteWindow::Select(popup, *this, PaletteWindow::PlaceAt(*this, PaletteWindow::Measure(*this), at));
}

void CColourPicker::PopupKey(HWND popup, UINT vk) { PaletteWindow::Select(popup, *this, PaletteWindow::Step(*this, m_current, vk)); }

// Copies the colour between a dialog's variable and its picker, in the direction given by
// m_bSaveAndValidate. The control must already be attached to a CColourPicker object; otherwise
// the variable and the control both stay unchanged.
void DDX_ColourPicker(CDataExchange* dx, int id, COLORREF& colour) {
  auto* picker = dynamic_cast<CColourPicker*>(CWnd::FromHandlePermanent(dx->PrepareCtrl(id)));
  if (picker == nullptr) return;
  if (dx->m_bSaveAndValidate) colour = picker->GetColour();
  else picker->SetColour(colour);
}
