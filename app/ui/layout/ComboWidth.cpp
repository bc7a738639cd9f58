#include "app/ui/layout/ComboWidth.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/controls/control_messages.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/text_measure.h"
#include "platform/ui/window/window.h"

using namespace plat;

namespace {

RECT ComboWidthClientRect(HWND dialog, HWND child) {
  RECT r{};
  GetWindowRect(child, &r);
  POINT topLeft{r.left, r.top};
  ScreenToClient(dialog, &topLeft);
  return RECT{topLeft.x, topLeft.y, topLeft.x + r.Width(), topLeft.y + r.Height()};
}

// The page may still be hidden while it is laid out: its controls' own style says whether they show.
bool ComboWidthShown(HWND control) { return (GetWindowLong(control, GWL_STYLE) & WS_VISIBLE) != 0; }

bool IsGroupBoxControl(HWND control) {
  return GetClassName(control) == L"Button" && (GetWindowLong(control, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

// The window width that shows the longest row beside the arrow.
int WidthForRows(HWND combo) {
  const HFONT font = reinterpret_cast<HFONT>(SendMessage(combo, WM_GETFONT, 0, 0));
  int widest = 0;
  const int count = static_cast<int>(SendMessage(combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) widest = std::max<int>(widest, MeasureText(font, ComboRowText(combo, i)).cx);
  RECT window{}, client{};
  GetWindowRect(combo, &window);
  GetClientRect(combo, &client);
  return widest + GetSystemMetrics(SM_CXVSCROLL) + 4 + (window.Width() - client.Width());
}

// How far right the combo may reach: the next control in its row, the group
// box around it, the dialog's edge.
LONG RightLimit(HWND dialog, HWND combo, const std::vector<HWND>& children) {
  RECT client{};
  GetClientRect(dialog, &client);
  const RECT c = ComboWidthClientRect(dialog, combo);
  // Nor past the screen's edge, where a dialog wider than the screen goes on.
  POINT screenRight{GetScreenConfig().width, 0};
  ScreenToClient(dialog, &screenRight);
  LONG limit = std::min<LONG>(client.right, screenRight.x) - 2;
  for (HWND other : children) {
    if (other == combo || !ComboWidthShown(other)) continue;
    const RECT o = ComboWidthClientRect(dialog, other);
    if (IsGroupBoxControl(other)) {
      if (o.left <= c.left && o.right >= c.right && o.top <= c.top && o.bottom >= c.bottom) limit = std::min(limit, o.right - 4);
      continue;
    }
    const bool sameRow = o.top < c.bottom && c.top < o.bottom;
    if (sameRow && o.left >= c.right - 1) limit = std::min(limit, o.left - 2);
  }
  return limit;
}

int LabelTextRight(HWND label, const RECT& at) {
  const HFONT font = reinterpret_cast<HFONT>(SendMessage(label, WM_GETFONT, 0, 0));
  return at.left + MeasureText(font, GetWindowText(label)).cx + 4;
}

// How far left the combo may reach: the end of a label's text before it in
// its row (the label gives up its unused width), another control's edge, the
// group box around it.
LONG LeftLimit(HWND dialog, HWND combo, const std::vector<HWND>& children) {
  const RECT c = ComboWidthClientRect(dialog, combo);
  LONG limit = 2;
  for (HWND other : children) {
    if (other == combo || !ComboWidthShown(other)) continue;
    const RECT o = ComboWidthClientRect(dialog, other);
    if (IsGroupBoxControl(other)) {
      if (o.left <= c.left && o.right >= c.right && o.top <= c.top && o.bottom >= c.bottom) limit = std::max(limit, o.left + 4);
      continue;
    }
    const bool sameRow = o.top < c.bottom && c.top < o.bottom;
    if (!sameRow || o.right > c.left + 1) continue;
    limit = std::max<LONG>(limit, GetClassName(other) == L"Static" ? LabelTextRight(other, o) : o.right + 2);
  }
  return limit;
}

// The labels before the combo in its row end where it now begins.
void ShortenLabelsBefore(HWND dialog, HWND combo, LONG left, const std::vector<HWND>& children) {
  const RECT c = ComboWidthClientRect(dialog, combo);
  for (HWND other : children) {
    if (other == combo || GetClassName(other) != L"Static") continue;
    const RECT o = ComboWidthClientRect(dialog, other);
    const bool sameRow = o.top < c.bottom && c.top < o.bottom;
    if (sameRow && o.left < left && o.right > left - 2) MoveWindow(other, o.left, o.top, left - 2 - o.left, o.Height(), FALSE);
  }
}

}  // namespace

void WidenCombosToRows(HWND dialog) {
  if (!dialog) return;
  const std::vector<HWND> children = GetChildren(dialog);
  for (HWND combo : children) {
    if (GetClassName(combo) != L"ComboBox" || !ComboWidthShown(combo)) continue;
    const RECT c = ComboWidthClientRect(dialog, combo);
    const LONG wanted = c.left + WidthForRows(combo);
    if (wanted <= c.right) continue;
    const LONG right = std::max(c.right, std::min(wanted, RightLimit(dialog, combo, children)));
    const LONG left = std::min(c.left, std::max(c.left - (wanted - right), LeftLimit(dialog, combo, children)));
    if (right == c.right && left == c.left) continue;
    ShortenLabelsBefore(dialog, combo, left, children);
    MoveWindow(combo, left, c.top, right - left, c.Height(), FALSE);
  }
}

std::wstring ComboRowText(HWND combo, int index) {
  const int length = static_cast<int>(SendMessage(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0));
  if (length <= 0) return {};
  std::wstring row(static_cast<size_t>(length) + 1, L'\0');
  SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(row.data()));
  row.resize(static_cast<size_t>(length));
  return row;
}
