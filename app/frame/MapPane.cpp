/*
 * Draws text lines in the frame's pane and turns keys into frame commands. Lines come in with the
 * frame timer, which takes them from the source; a change invalidates the window, and the next
 * WM_PAINT draws them. Forwarded commands and key actions both end in a SendMessage to the parent
 * window, so the parent has handled the command before the pane's handler returns.
 */
#include "app/frame/MapPane.h"

#include <mutex>

#include "app/frame/FrameMessages.h"
#include "app/frame/StatusLines.h"
#include "app/ui/commands/KeyTable.h"
#include "config/settings/Settings.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/styles.h"

using namespace plat;

namespace {

constexpr const wchar_t* kStatusPaneClass = L"VtxStatusPane";
constexpr COLORREF kPaneBackground = RGB(255, 255, 255);

// A window class name can be registered only once, so call_once lets each CreatePane come through
// here.
void RegisterPaneClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASS wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &DefWindowProc;
    wc.background = kPaneBackground;
    wc.lpszClassName = kStatusPaneClass;
    RegisterClass(wc);
  });
}

}  // namespace

BEGIN_MESSAGE_MAP(CStatusPane, CMapPane)
  ON_WM_PAINT()
  ON_MESSAGE(WM_MV_MAP_COMMAND, OnMapCommand)
  ON_MESSAGE(WM_HOTKEY, OnHotKey)
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

bool CStatusPane::CreatePane(CWnd* parent, int id) {
  RegisterPaneClass();
  // The pane starts with no size and shows nothing until it is given one.
  return CreateEx(0, kStatusPaneClass, L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0, 0, 0, parent->m_hWnd, id);
}

void CStatusPane::SetLines(std::vector<std::wstring> lines) {
  // Equal lines end here, so publishing the same text again costs no repaint.
  if (lines == m_lines) return;
  m_lines = std::move(lines);
  if (m_hWnd) Invalidate();
}

void CStatusPane::OnFrameTimer(UINT_PTR) {
  std::vector<std::wstring> lines;
  if (m_source && m_source->TryTake(lines)) SetLines(std::move(lines));
}

void CStatusPane::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(m_hWnd, &ps);
  RECT client;
  GetClientRect(&client);
  HBRUSH background = CreateSolidBrush(kPaneBackground);
  FillRect(dc, &client, background);
  DeleteObject(background);
  HGDIOBJ oldFont = nullptr;
  // Without settings the DC keeps its default font, and oldFont stays null so nothing is put back.
  if (g_settings) oldFont = SelectObject(dc, g_settings->fonts[kFontStatSmall].GetHandle());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  RECT line = client;
  line.left += 4;
  for (const std::wstring& text : m_lines) {
    RECT measured = line;
    // Measures into a copy, since DT_CALCRECT changes the rectangle. Only the height is used; if
    // it is 0, a step of 12 pixels keeps the next line from landing on this one.
    const int height = DrawText(dc, text.c_str(), -1, &measured, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
    DrawText(dc, text.c_str(), -1, &line, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    line.top += height > 0 ? height : 12;
  }
  if (oldFont) SelectObject(dc, oldFont);
  EndPaint(m_hWnd, &ps);
}

LRESULT CStatusPane::OnMapCommand(WPARAM command, LPARAM parameter) {
  OnFrameInput(WM_MV_MAP_COMMAND, command, parameter);
  return 0;
}

LRESULT CStatusPane::OnHotKey(WPARAM id, LPARAM keys) {
  OnFrameInput(WM_HOTKEY, id, keys);
  return 0;
}

void CStatusPane::OnKeyDown(UINT vk, UINT, UINT) { RunKeyCommand(static_cast<int32_t>(vk)); }

bool CMapPane::OnFrameInput(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_MV_MAP_COMMAND:
      if (CWnd* frame = GetParent()) frame->SendMessage(WM_MV_FRAME_COMMAND, wParam, lParam);
      return true;
    // The high word of a WM_HOTKEY lParam is the virtual key, the low word its modifiers:
    // 0x00700000 gives 0x70, the F1 key.
    case WM_HOTKEY: RunKeyCommand(static_cast<int32_t>(HIWORD(static_cast<uintptr_t>(lParam)))); return true;
    case WM_KEYDOWN: RunKeyCommand(static_cast<int32_t>(wParam)); return true;
    default: return false;
  }
}

void CMapPane::RunKeyCommand(int32_t keyCode) {
  // The lookup with true goes first, and the one with false is asked only when it finds no row. A
  // first row whose action is 0 or less still ends the search, and the key then does nothing.
  const KeyRow* row = FindKeyAssignment(keyCode, true);
  if (!row) row = FindKeyAssignment(keyCode, false);
  CWnd* frame = GetParent();
  if (row && row->action > 0 && frame) frame->SendMessage(WM_COMMAND, static_cast<WPARAM>(row->action), 0);
}
