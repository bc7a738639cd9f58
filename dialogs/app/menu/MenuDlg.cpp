/*
 * Builds a paged menu of large buttons from a row table that the caller owns. Opening subclasses
 * the template's buttons, counts the rows up to the first negative id, starts on the page holding
 * the current value, then places the buttons and fills them. Turning a page fills the same buttons
 * with other rows, m_first being the table row of the first one. A click either stores the row and
 * ends the dialog or, in mode 2, flips the row's value in the table. Icon and font are fitted
 * again on each fill and layout.
 */
#include "dialogs/app/menu/MenuDlg.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "app/ui/buttons/FlatButton.h"
#include "app/ui/shell/UiMessages.h"
#include "core/locale/Localization.h"
#include "core/settings/GlobalXmlStore.h"
#include "core/style/ScreenScale.h"
#include "dialogs/app/common/DialogTemplates.h"
#include "dialogs/app/common/SoftKeyArea.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/menu/resources.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/window.h"

using namespace plat;

namespace {

constexpr double kDefaultSizeFactor = 1.7;
constexpr int kMenuDlgGap = 2;

// Three item buttons to a line, the line count rounded up: 12 items give 4 lines and a height of
// 20 + 4 * 30 = 140. LayoutButtons later moves them to suit the real screen.
plat::DialogTemplate MenuTemplate(int id, const wchar_t* caption, int items) {
  dlgt::Items list = {dlgt::Button(kMenuEscId, 2, 2, 40, 16, L"ESC"), dlgt::Button(kMenuPrevId, 44, 2, 40, 16, L"<Prev"),
                      dlgt::Button(kMenuNextId, 86, 2, 40, 16, L"Next>")};
  for (int i = 0; i < items; ++i) list.push_back(dlgt::Button(kMenuFirstItemId + i, 2 + (i % 3) * 50, 20 + (i / 3) * 30, 48, 28, L""));
  return dlgt::Dialog(id, caption, 156, 20 + ((items + 2) / 3) * 30, std::move(list));
}

bool IsPortraitScreen() { return !IsLandscapeScreen(); }

std::atomic<uint32_t> g_iconOptions{0};
constexpr int kIconSide = 32;
constexpr int kIconInset = 4;
constexpr int kIconMargin = 6;  // the button's between its icon and its text

bool IsWide(int width, int height) { return width > 3 * height; }

}  // namespace

void SetMenuIconOptions(uint32_t flags) { g_iconOptions.store(flags); }

int32_t MenuIconSide(int32_t pictureId, int width, int height) {
  if (pictureId <= 0 || !HasImageResource(pictureId)) return -1;
  uint32_t options = g_iconOptions.load();
  // Restricted to wide buttons: a narrow one shows the icon stretched.
  if ((options & CGlobalXmlStore::kDisableMenuIconsHorzOnly) && !IsWide(width, height)) options = 0;
  if (options & CGlobalXmlStore::kDisableMenuIcons) return -1;
  if (options & CGlobalXmlStore::kDisableMenuIconsStretch) return 0;
  // From 16 up the side is cut to a multiple of 16, smaller ones stay as they are: a limit of 46
  // gives 32, one of 12 stays 12. A button side of 4 or less leaves nothing and gets no icon.
  int side = std::min({ScaleMin(kIconSide), height - kIconInset, width - kIconInset});
  if (side > 15) side -= side % 16;
  return side > 0 ? side : -1;
}

// The two ranges leave gaps: -150 is neither hidden nor disabled, and nor is -1000 or anything
// below it.
bool IsMenuRowHidden(double value) { return value > -100 && value < 0; }
bool IsMenuRowDisabled(double value) { return value > -1000 && value <= -200; }

// The ids must match those the constructor passes to SetTemplate; the item count of the template
// decides how many rows a page holds.
void RegisterMenuTemplates() {
  RegisterDialogTemplate(MenuTemplate(175, L"Menu", 9));
  RegisterDialogTemplate(MenuTemplate(10027, L"Menu", 9));
  RegisterDialogTemplate(MenuTemplate(11027, L"Menu", 12));
  RegisterDialogTemplate(MenuTemplate(107, L"Settings", 6));
  RegisterDialogTemplate(MenuTemplate(10003, L"Settings", 6));
  RegisterDialogTemplate(MenuTemplate(11003, L"Settings", 6));
}

CMenuDlg::CMenuDlg(CWnd* parent, ComboTableRow* table, double current, int32_t mode, double sizeFactor,
                   MenuCallback callback, MenuLayout layout)
    : CVtxDialog(175, parent, L"menu"),
      m_table(table),
      m_current(current),
      m_mode(mode),
      m_sizeFactor(sizeFactor < 0.1 ? kDefaultSizeFactor : sizeFactor),
      m_callback(std::move(callback)),
      m_layout(layout) {
  if (layout == MenuLayout::kGrid)
    SetTemplate(175, 10027, 11027);
  else
    SetTemplate(107, 10003, 11003);
  SetHideKeyboardButton(true);  // nothing to type here
}

CMenuDlg::~CMenuDlg() {
  if (m_bigFont) DeleteObject(m_bigFont);
}

bool CMenuDlg::Matches(int32_t row) const { return std::fabs(m_table[row].value - m_current) < 1e-6; }

bool CMenuDlg::RowEnabled(int32_t row) const {
  if (m_callback) return m_callback(kMenuEnabled, row);
  return !IsMenuRowDisabled(m_table[row].value);
}

// The steps build on each other: the buttons give the page size, page size and row count are
// needed for the first page, and LayoutButtons must size the buttons before FillPage fits texts
// into them.
bool CMenuDlg::OnInitDialogBody() {
  CVtxDialog::OnInitDialogBody();
  if (!m_menuTitle.empty()) SetWindowText(m_menuTitle);
  int highest = -1;
  for (int id = kMenuEscId; id <= kMenuLastItemId; ++id) {
    if (!plat::GetDlgItem(m_hWnd, id)) {
      // The empty slot keeps the index equal to id minus kMenuEscId, which the other methods rely
      // on.
      m_buttons.push_back(nullptr);
      continue;
    }
    auto button = std::make_unique<CFlatButton>();
    button->SubclassDlgItem(id, this);
    const bool item = id >= kMenuFirstItemId;
    if (item && m_mode == 2) {
      button->SetCheckBoxMode(true, false);
      SetToggleButtonColors(*button);
    }
    if (item && m_mode == 1) {
      // This is how the current value gets marked: FillPage gives its button the focus, which
      // shows as black on white.
      button->SetColor(CFlatButton::kBackFocused, RGB(255, 255, 255), false);
      button->SetColor(CFlatButton::kTextFocused, RGB(0, 0, 0), false);
    }
    button->SetFlat(false, false);
    m_buttons.push_back(std::move(button));
    highest = id - kMenuEscId;
  }
  // Slots 0 to 2 are the command buttons, so a last item in slot 11 means 9 items a page; the
  // minimum of 1 keeps the divisions by it valid.
  m_perPage = std::max(1, highest - 2);
  // The enlarged font of the command buttons and of item texts that fit.
  if (CWnd* first = GetDlgItem(kMenuFirstItemId)) {
    LOGFONTW font{};
    m_templateFont = first->GetFont();
    if (HFONT own = m_templateFont; own && GetObject(own, sizeof font, &font)) {
      // Scaling keeps the sign, and a width of 0 stays 0: a height of -12 at 1.7 becomes -20.
      font.lfHeight = static_cast<LONG>(std::lround(font.lfHeight * m_sizeFactor));
      font.lfWidth = static_cast<LONG>(std::lround(font.lfWidth * m_sizeFactor));
      m_bigFont = CreateFontIndirect(&font);
    }
  }
  for (int id : {kMenuEscId, kMenuPrevId, kMenuNextId})
    if (CWnd* button = GetDlgItem(id); button && m_bigFont) button->SetFont(m_bigFont);
  m_rows = 0;
  while (m_table && m_table[m_rows].id >= 0) ++m_rows;
  int32_t preselected = 0;
  // Mode 2 has no current value and opens at the top. Of several matching rows the last one wins.
  if (m_mode != 2)
    for (int32_t row = 0; row < m_rows; ++row)
      if (Matches(row)) preselected = row;
  // Rounds down to the start of a page: row 13 with 9 a page gives 9 * (13 / 9) = 9.
  m_first = m_perPage * (preselected / m_perPage);
  LayoutButtons();
  FillPage();
  return false;  // the focus is set by the page
}

void CMenuDlg::LayoutButtons() {
  const RECT client = ClientAboveSoftKeys(*this);
  const int width = client.Width();
  const int height = client.Height();
  if (width <= 0 || height <= 0) return;
  const int columns = m_layout == MenuLayout::kGrid ? 3 : (IsPortraitScreen() ? 1 : 2);
  const int lines = (m_perPage + columns - 1) / columns;
  // The command line gets about half the height of an item line, but no less than ScaleY(18): 3
  // lines on a height of 480 give 480 / 8 = 60, leaving (480 - 60 - 8) / 3 = 137 for an item.
  const int top = std::max(ScaleY(18), height / (lines * 2 + 2));
  const int commandWidth = (width - 4 * kMenuDlgGap) / 3;
  for (int i = 0; i < 3; ++i)
    if (CWnd* b = GetDlgItem(kMenuEscId + i))
      b->MoveWindow(kMenuDlgGap + i * (commandWidth + kMenuDlgGap), kMenuDlgGap, commandWidth, top - kMenuDlgGap, false);
  const int cellWidth = (width - (columns + 1) * kMenuDlgGap) / columns;
  const int cellHeight = (height - top - (lines + 1) * kMenuDlgGap) / lines;
  for (int i = 0; i < m_perPage; ++i) {
    CWnd* b = GetDlgItem(kMenuFirstItemId + i);
    if (!b) continue;
    const int column = i % columns;
    const int line = i / columns;
    b->MoveWindow(kMenuDlgGap + column * (cellWidth + kMenuDlgGap), top + kMenuDlgGap + line * (cellHeight + kMenuDlgGap), cellWidth, cellHeight,
                  false);
    // A narrow button shows its icon above the text.
    if (auto* flat = m_buttons[static_cast<size_t>(kMenuFirstItemId - kMenuEscId + i)].get())
      flat->SetAlign(IsWide(cellWidth, cellHeight) ? CFlatButton::kImageLeft : CFlatButton::kImageTop, false);
  }
  // Comes after the moves and SetAlign, because it reads the new button sizes and the icon's
  // place.
  FitButtons();
  Invalidate();
}

std::wstring CMenuDlg::RowText(int32_t row) const {
  const ComboTableRow& r = m_table[row];
  return r.textId ? TranslatedText(r.textId, r.text ? r.text : L"") : (r.text ? r.text : L"");
}

void CMenuDlg::FitButtons() {
  for (int i = 0; i < m_perPage; ++i) {
    CFlatButton* button = m_buttons[static_cast<size_t>(kMenuFirstItemId - kMenuEscId + i)].get();
    const int32_t row = m_first + i;
    if (!button || row >= m_rows || IsMenuRowHidden(m_table[row].value)) continue;
    RECT cell;
    button->GetClientRect(&cell);
    const int32_t side = MenuIconSide(m_table[row].textId, cell.Width(), cell.Height());
    button->SetIcon(side < 0 ? 0 : m_table[row].textId, std::max(0, side), 0, 0, false);
    // The room the icon leaves the text.
    RECT room{0, 0, cell.Width() - 4, cell.Height() - 4};
    // A side of 0 means the icon's own size, counted here as 32.
    const int shown = side == 0 ? kIconSide : std::max(0, side);
    // With a 32 icon on top, a button 130 high keeps 126 - 38 = 88 for its text; with the icon at
    // the left, one 300 wide keeps 296 - 44 = 252.
    if (side >= 0 && button->GetAlign() == CFlatButton::kImageTop) room.bottom -= shown + kIconMargin;
    if (side >= 0 && button->GetAlign() == CFlatButton::kImageLeft) room.right -= shown + 2 * kIconMargin;
    // The enlarged font unless the text would not fit in it.
    HFONT font = m_bigFont;
    if (font) {
      const std::wstring text = RowText(row);
      HDC dc = GetDC(button->m_hWnd);
      HGDIOBJ old = SelectObject(dc, font);
      RECT need{0, 0, room.right, 0};
      // DT_CALCRECT draws nothing but sets need to the size of the wrapped text, and widens it for
      // a word longer than the line; so a single long word also falls back to the template font.
      DrawText(dc, text.c_str(), static_cast<int>(text.size()), &need, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
      SelectObject(dc, old);
      ReleaseDC(button->m_hWnd, dc);
      if (need.Width() > room.right || need.Height() > room.bottom) font = m_templateFont;
    }
    if (font) button->SetFont(font, false);
    button->Invalidate();
  }
}

void CMenuDlg::FillPage() {
  if (CWnd* prev = GetDlgItem(kMenuPrevId)) prev->EnableWindow(m_first > 0);
  if (CWnd* next = GetDlgItem(kMenuNextId)) next->EnableWindow(m_first + m_perPage < m_rows);
  HWND focus = nullptr;
  // A choice does not carry over to another page: only a matching row on the page being filled
  // becomes the selection.
  if (m_mode != 2) m_selection = -1;
  for (int i = 0; i < m_perPage; ++i) {
    CFlatButton* button = m_buttons[static_cast<size_t>(kMenuFirstItemId - kMenuEscId + i)].get();
    if (!button) continue;
    const int32_t row = m_first + i;
    if (row >= m_rows || IsMenuRowHidden(m_table[row].value)) {
      button->ShowWindow(SW_HIDE);
      continue;
    }
    const ComboTableRow& r = m_table[row];
    button->SetWindowText(RowText(row));
    button->ShowWindow(SW_SHOW);
    button->EnableWindow(RowEnabled(row));
    if (m_mode == 2) {
      button->SetCheck(r.value > 0, false);
    } else if (Matches(row)) {
      m_selection = row;
      focus = button->m_hWnd;
    }
    button->Invalidate();
  }
  FitButtons();
  if (m_mode != 2 && !focus) m_selection = -1;
  if (!focus)
    if (CWnd* esc = GetDlgItem(kMenuEscId)) focus = esc->m_hWnd;
  if (focus) ::SetFocus(focus);
}

bool CMenuDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (id == kMenuEscId) {
    PostMessage(WM_COMMAND, IDCANCEL, 0);
    return true;
  }
  if (id == kMenuPrevId || id == kMenuNextId) {
    const int32_t step = id == kMenuPrevId ? -m_perPage : m_perPage;
    // The page turns only if its first row exists: with 25 rows and 9 a page, 18 + 9 = 27 is
    // refused.
    if (m_first + step >= 0 && m_first + step < m_rows) {
      m_first += step;
      FillPage();
    }
    return true;
  }
  if (id >= kMenuFirstItemId && id <= kMenuLastItemId && code == BN_CLICKED) {
    const int32_t row = m_first + (id - kMenuFirstItemId);
    if (row >= m_rows) return true;
    m_selection = row;
    if (m_mode == 2) {
      // The click stops here: the button does not toggle itself, the table decides.
      auto* button = m_buttons[static_cast<size_t>(id - kMenuEscId)].get();
      m_table[row].value = m_table[row].value > 0 ? 0.0 : 1.0;
      if (button) button->SetCheck(m_table[row].value > 0);
      // Called last, so that the callback finds the new value in the table and may change other
      // rows and call RefreshChecks.
      if (m_callback) m_callback(kMenuToggled, row);
    } else {
      PostMessage(WM_COMMAND, IDOK, 0);
    }
    return true;
  }
  return CVtxDialog::OnCommand(wParam, lParam);
}

// IDYES tells the caller that OK came with no row chosen; mode 2 has no single choice and ends
// with IDOK.
void CMenuDlg::OnOK() { EndDialog(m_mode == 2 || m_selection >= 0 ? IDOK : IDYES); }

LRESULT CMenuDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CVtxDialog::WindowProc(msg, wParam, lParam);
  // Stretched over the screen after the body, the soft keys put up after it:
  // the buttons follow the area left to them.
  if ((msg == WM_SIZE || msg == WM_MV_RELAYOUT) && !m_buttons.empty()) LayoutButtons();
  return result;
}

// The const table is copied because CMenuDlg wants a writable one; the order is kept, so the
// returned index fits the caller's table too. A null table gives an empty list.
int32_t ChooseMenuRow(CWnd* parent, const ComboTableRow* table, double current, const std::wstring& title) {
  std::vector<ComboTableRow> rows;
  for (int i = 0; table && table[i].id >= 0; ++i) rows.push_back(table[i]);
  rows.push_back(ComboTableRow{-1, 0, nullptr, 0});
  CMenuDlg menu(parent, rows.data(), current, 1, 0, nullptr, MenuLayout::kList);
  menu.SetTitle(title);
  if (menu.DoModal() != 1) return -1;
  return menu.GetSelectedIndex();
}
