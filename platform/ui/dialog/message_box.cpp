/*
 * Turns a text, a caption and MB_* flags into a dialog template in memory and runs it as a modal
 * dialog. The text is measured and wrapped in pixels, the layout is then set in dialog units, and
 * the dialog procedure ends the box with the id of the pressed button. The application title is
 * the one thing kept between calls, under its own mutex.
 */
#include "platform/ui/dialog/message_box.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/ui/controls/control_messages.h"
#include "platform/ui/dialog/dialog_box.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/text_measure.h"

namespace plat {
namespace {

std::mutex g_titleMutex;
std::wstring g_title;

struct ButtonDef {
  int id;
  const wchar_t* text;
};

// An unlisted type falls back to a single OK, so the list has at least one entry; BuildTemplate
// relies on that when it computes buttons.size() - 1.
std::vector<ButtonDef> ButtonsFor(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, L"OK"}, {IDCANCEL, L"Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, L"Abort"}, {IDRETRY, L"Retry"}, {IDIGNORE, L"Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, L"Yes"}, {IDNO, L"No"}, {IDCANCEL, L"Cancel"}};
    case MB_YESNO: return {{IDYES, L"Yes"}, {IDNO, L"No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, L"Retry"}, {IDCANCEL, L"Cancel"}};
    default: return {{IDOK, L"OK"}};
  }
}

// Greedy word wrap to a pixel width; explicit line breaks are kept.
std::vector<std::wstring> Wrap(const std::wstring& text, int width) {
  std::vector<std::wstring> lines;
  size_t start = 0;
  // The <= lets an empty text still give one empty line, and a text ending in a line break give an
  // empty last line: "a\n" becomes "a" and "".
  while (start <= text.size()) {
    size_t end = text.find(L'\n', start);
    std::wstring para = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
    std::erase(para, L'\r');
    std::wstring line;
    size_t pos = 0;
    while (pos < para.size()) {
      size_t next = para.find(L' ', pos);
      const std::wstring word = para.substr(pos, next == std::wstring::npos ? std::wstring::npos : next - pos);
      const std::wstring candidate = line.empty() ? word : line + L' ' + word;
      // A word wider than the limit is not split: it gets a line of its own and overhangs. The
      // empty check keeps such a word from pushing a blank line before it.
      if (!line.empty() && MeasureText(nullptr, candidate).cx > width) {
        lines.push_back(line);
        line = word;
      } else {
        line = candidate;
      }
      if (next == std::wstring::npos) break;
      pos = next + 1;
    }
    lines.push_back(line);
    if (end == std::wstring::npos) break;
    start = end + 1;
  }
  return lines;
}

// The stop sign of an error: a red disc with a white cross.
void DrawStopIcon(const DRAWITEMSTRUCT& item) {
  const RECT& r = item.rcItem;
  const int side = std::min(r.Width(), r.Height());
  const int left = r.left + (r.Width() - side) / 2, top = r.top + (r.Height() - side) / 2;
  HBRUSH red = CreateSolidBrush(RGB(208, 0, 0));
  HPEN edge = CreatePen(PS_SOLID, 1, RGB(128, 0, 0));
  HGDIOBJ oldBrush = SelectObject(item.hDC, reinterpret_cast<HGDIOBJ>(red));
  HGDIOBJ oldPen = SelectObject(item.hDC, reinterpret_cast<HGDIOBJ>(edge));
  Ellipse(item.hDC, left, top, left + side, top + side);
  HPEN cross = CreatePen(PS_SOLID, std::max(2, side / 8), RGB(255, 255, 255));
  SelectObject(item.hDC, reinterpret_cast<HGDIOBJ>(cross));
  // The cross leaves 30% free at each side: a disc 20 pixels wide has an inset of 6, so the
  // strokes run from 6 to 14.
  const int inset = side * 3 / 10;
  MoveToEx(item.hDC, left + inset, top + inset, nullptr);
  LineTo(item.hDC, left + side - inset, top + side - inset);
  MoveToEx(item.hDC, left + side - inset, top + inset, nullptr);
  LineTo(item.hDC, left + inset, top + side - inset);
  // The previous pen and brush go back into the DC first, because a GDI object must not be deleted
  // while it is selected.
  SelectObject(item.hDC, oldPen);
  SelectObject(item.hDC, oldBrush);
  DeleteObject(reinterpret_cast<HGDIOBJ>(cross));
  DeleteObject(reinterpret_cast<HGDIOBJ>(edge));
  DeleteObject(reinterpret_cast<HGDIOBJ>(red));
}

intptr_t MessageBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_DRAWITEM && wParam == static_cast<WPARAM>(kMessageBoxIconId) && lParam) {
    DrawStopIcon(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    return TRUE;
  }
  if (msg == WM_COMMAND && LOWORD(wParam) >= IDOK && LOWORD(wParam) <= IDNO) {
    EndDialog(hwnd, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

DialogTemplate BuildTemplate(const std::wstring& text, const std::wstring& caption, UINT type) {
  const DialogUnits units = DialogUnitsOf(nullptr);
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  // An error shows its stop sign left of the text.
  const bool stop = (type & MB_ICONMASK) == MB_ICONSTOP;
  constexpr int kIcon = 20;
  constexpr int kIconGap = 4;
  const int iconCx = stop ? kIcon + kIconGap : 0;
  // The limit is the screen less 32 dialog units, and less the icon column if there is one. With
  // baseX 6 and a 240 pixel screen that is 192 pixels, or 156 beside the icon.
  const std::vector<std::wstring> lines = Wrap(text, screenWidth - 8 * units.baseX - iconCx * units.baseX / 4);
  int textWidth = 0;
  for (const auto& l : lines) textWidth = std::max<int>(textWidth, MeasureText(nullptr, l).cx);
  const std::vector<ButtonDef> buttons = ButtonsFor(type);
  constexpr int kMargin = 7;
  constexpr int kButtonWidth = 40;
  constexpr int kButtonHeight = 14;
  constexpr int kGap = 4;
  const int textLeft = kMargin + iconCx;
  // Pixels to dialog units, rounded up so the text is not cut, plus 2 units of slack: 100 pixels
  // at baseX 6 give 67, then 69.
  const int textCx = (textWidth * 4 + units.baseX - 1) / units.baseX + 2 + iconCx;
  const int textCy = static_cast<int>(lines.size()) * 8;
  const int buttonsCx = static_cast<int>(buttons.size()) * (kButtonWidth + kGap) - kGap;
  // The screen width in dialog units, less 4, caps the box: 240 pixels at baseX 6 give 156.
  const int maxCx = screenWidth * 4 / units.baseX - 4;
  const int cx = std::min(maxCx, std::max(textCx, buttonsCx) + 2 * kMargin);

  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | DS_CENTER | DS_MODALFRAME;
  t.cx = cx;
  const int bodyCy = std::max(textCy, stop ? kIcon : 0);
  t.cy = kMargin + bodyCy + kMargin + kButtonHeight + kMargin;
  t.caption = caption;
  std::wstring joined;
  for (size_t i = 0; i < lines.size(); ++i) joined += (i ? L"\n" : L"") + lines[i];
  if (stop) t.items.push_back({kMessageBoxIconId, L"Button", L"", kMargin, kMargin, kIcon, kIcon, WS_VISIBLE | WS_DISABLED | BS_OWNERDRAW, 0});
  t.items.push_back({kMessageBoxTextId, L"Static", joined, textLeft, kMargin, cx - kMargin - textLeft, textCy, WS_VISIBLE | SS_LEFT, 0});
  // The shift turns MB_DEFBUTTON2 (0x100) into index 1. The clamp picks the last button when the
  // set is too short, so MB_DEFBUTTON3 with OK and Cancel makes Cancel the default.
  const size_t defIndex = std::min<size_t>(((type & MB_DEFMASK) >> 8), buttons.size() - 1);
  int x = (cx - buttonsCx) / 2;
  for (size_t i = 0; i < buttons.size(); ++i) {
    const DWORD style = WS_VISIBLE | WS_TABSTOP | (i == defIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    t.items.push_back({buttons[i].id, L"Button", buttons[i].text, x, kMargin + bodyCy + kMargin, kButtonWidth, kButtonHeight, style, 0});
    x += kButtonWidth + kGap;
  }
  return t;
}

}  // namespace

int MessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type) {
  if (owner && GetWindowThreadId(owner) != GetCurrentThreadId()) owner = nullptr;
  const DialogTemplate t = BuildTemplate(text, caption, type);
  // When the dialog cannot be created the result is -1, which matches no button id.
  return static_cast<int>(DialogBoxIndirectParam(t, owner, &MessageBoxProc, 0));
}

void SetApplicationTitle(const std::wstring& title) {
  std::lock_guard lock(g_titleMutex);
  g_title = title;
}

std::wstring GetApplicationTitle() {
  std::lock_guard lock(g_titleMutex);
  return g_title;
}

}  // namespace plat

int AfxMessageBox(const std::wstring& text, plat::UINT type) {
  return plat::MessageBox(plat::GetActiveWindow(), text, plat::GetApplicationTitle(), type);
}
