/*
 * Runs one dialog window through an object: DialogProc receives the messages, stores the window
 * handle and passes each message to a virtual handler. Initialisation sizes the window, makes the
 * title font and then pulls the controls inside the client area. Painting draws the title and its
 * line, then leaves the rest to PaintHook. The handlers all work on the stored handle, so they are
 * of use only once a message has arrived.
 */
#include "today/dialog/TodayDialog.h"

#include <algorithm>
#include <cwchar>

#include "platform/ui/dialog/dialog_box.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/window.h"
#include "today/dialog/TodayShell.h"
#include "today/item/TodayScale.h"

using namespace today;

namespace {
constexpr plat::COLORREF kTitleColour = 0x009C0000;  // dark blue
constexpr plat::UINT WM_COMMAND_ID_OK = 1;
constexpr plat::UINT WM_COMMAND_ID_CANCEL = 2;
}  // namespace

CTodayDialog::CTodayDialog(void* instance, plat::HWND owner) : m_instance(instance), m_owner(owner) {}

// The object owns the title font, the one drawing object it keeps between messages.
CTodayDialog::~CTodayDialog() {
  if (m_titleFont) plat::DeleteObject(m_titleFont);
}

void CTodayDialog::CreateTitleFont() {
  plat::LOGFONTW font{};
  wcsncpy(font.lfFaceName, L"Tahoma", plat::LF_FACESIZE - 1);
  plat::HDC dc = plat::GetDC(m_dialog);
  // Half of 17 points, in whole pixels: at 96 dots per inch 17 * 96 / 72 is 22, and halved 11. The
  // minus sign asks for the height of the characters rather than of the whole cell.
  font.lfHeight = -((17 * plat::GetDeviceCaps(dc, plat::LOGPIXELSY)) / 72) / 2;
  plat::ReleaseDC(m_dialog, dc);
  font.lfWeight = 600;
  // The same object can serve the dialog several times, so the font of the previous opening is
  // released first.
  if (m_titleFont) plat::DeleteObject(m_titleFont);
  m_titleFont = plat::CreateFontIndirect(&font);
}

// The window gets its final size first, because FitControlsToClient measures the client area.
// Answering 1 lets the dialog manager set the default focus.
intptr_t CTodayDialog::OnInitDialog() {
  TodaySHInitDialog(m_dialog, m_fullScreen ? SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN
                                           : SHIDIF_DONEBUTTON | SHIDIF_SIPDOWN);
  CreateTitleFont();
  m_titleBarHeight = ScaleY(23);
  FitControlsToClient();
  return 1;
}

// The template's buttons lie right of a 240-pixel screen: each control that
// passes the client's right edge moves left to end a margin before it.
void CTodayDialog::FitControlsToClient() {
  plat::RECT client;
  plat::GetClientRect(m_dialog, &client);
  const int right = client.right - ScaleX(4);
  for (plat::HWND control : plat::GetChildren(m_dialog)) {
    plat::RECT r;
    plat::GetWindowRect(control, &r);
    plat::POINT topLeft{r.left, r.top};
    // MoveWindow takes a child's position in its parent's client coordinates, but GetWindowRect
    // gives screen coordinates.
    plat::ScreenToClient(m_dialog, &topLeft);
    // With a client 240 wide and scale 1, right is 236: a control 100 wide at x = 200 moves to
    // 136. One wider than 236 that starts right of 0 is narrowed to 236 and lands at 0.
    const int width = std::min(r.right - r.left, right);
    if (topLeft.x + width <= right) continue;
    plat::MoveWindow(control, right - width, topLeft.y, width, r.bottom - r.top, plat::TRUE);
  }
}

void CTodayDialog::Paint() {
  plat::PAINTSTRUCT ps;
  plat::HDC dc = plat::BeginPaint(m_dialog, &ps);
  plat::RECT client;
  plat::GetClientRect(m_dialog, &client);
  // Without a title neither the text nor the line is drawn, but PaintHook still runs.
  if (!m_title.empty()) {
    plat::HGDIOBJ previous = plat::SelectObject(dc, m_titleFont);
    plat::SetBkMode(dc, plat::TRANSPARENT);
    plat::SetTextColor(dc, kTitleColour);
    plat::RECT title{ScaleX(8), ScaleY(0), client.right, m_titleBarHeight};
    plat::DrawText(dc, m_title.c_str(), -1, &title, plat::DT_LEFT | plat::DT_VCENTER | plat::DT_SINGLELINE);
    plat::SelectObject(dc, previous);
    plat::HPEN pen = plat::CreatePen(plat::PS_SOLID, 1, 0x000000);
    plat::HGDIOBJ oldPen = plat::SelectObject(dc, pen);
    plat::MoveToEx(dc, 0, m_titleBarHeight, nullptr);
    plat::LineTo(dc, client.right, m_titleBarHeight);
    // A pen must be out of the device context before it is deleted, so the old one goes back
    // first.
    plat::SelectObject(dc, oldPen);
    plat::DeleteObject(pen);
  }
  PaintHook(dc, client);
  plat::EndPaint(m_dialog, &ps);
}

// The results, 1 here and 2 for Cancel, equal the command identifiers of the two buttons.
void CTodayDialog::OnOK() { plat::EndDialog(m_dialog, 1); }
void CTodayDialog::OnCancel() { plat::EndDialog(m_dialog, 2); }

void CTodayDialog::OnActivate(plat::WPARAM wParam, plat::LPARAM lParam) {
  TodaySHHandleWMActivate(m_dialog, wParam, lParam);
  // Only a dialog that is not a child window passes the activation on as a setting change as well.
  if (!(plat::GetWindowLong(m_dialog, plat::GWL_STYLE) & plat::WS_CHILD))
    TodaySHHandleWMSettingChange(m_dialog, wParam, lParam);
}

void CTodayDialog::OnSettingChange(plat::WPARAM wParam, plat::LPARAM lParam) {
  if (!(plat::GetWindowLong(m_dialog, plat::GWL_STYLE) & plat::WS_CHILD))
    TodaySHHandleWMSettingChange(m_dialog, wParam, lParam);
}

intptr_t CTodayDialog::OnOtherCommand(plat::WPARAM wParam, plat::LPARAM lParam) {
  return Default(plat::WM_COMMAND, wParam, lParam);
}

intptr_t CTodayDialog::Default(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
  // A dialog procedure answers 0 for what it leaves to the dialog manager.
  return 0;
}

intptr_t CTodayDialog::DialogProc(plat::HWND dialog, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
  // Stored on every message and before the switch, since messages can arrive ahead of
  // WM_INITDIALOG and the handlers use the member.
  m_dialog = dialog;
  switch (msg) {
    case plat::WM_INITDIALOG: return OnInitDialog();
    case plat::WM_PAINT:
      Paint();
      return 1;
    case plat::WM_ACTIVATE:
      OnActivate(wParam, lParam);
      return Default(msg, wParam, lParam);
    case plat::WM_SETTINGCHANGE:
      OnSettingChange(wParam, lParam);
      return 0;
    case plat::WM_COMMAND:
      // The low word of wParam is the identifier of the control or command.
      switch (plat::LOWORD(wParam)) {
        case WM_COMMAND_ID_OK: OnOK(); return 1;
        case WM_COMMAND_ID_CANCEL: OnCancel(); return 1;
        default: return OnOtherCommand(wParam, lParam);
      }
    case plat::WM_NOTIFY: return OnNotify();
    case plat::WM_DESTROY:
      OnDestroy();
      return Default(msg, wParam, lParam);
    default: return Default(msg, wParam, lParam);
  }
}
