/*
 * Builds the question box from a template with fixed positions and then fits it to its text when
 * it opens. OnInitDialogBody makes a bold font for the buttons, measures the text with TextHeight,
 * grows the window, moves the buttons down by the same amount and gives the text control the added
 * height. OnCommand ends the box with the id of the pressed button. RegisterMessageTemplates has
 * to run first, because the constructor names its three templates by id.
 */
#include "dialogs/app/message/MessageDlg.h"

#include <algorithm>

#include "app/ui/shell/ShellUtils.h"
#include "dialogs/app/common/DialogTemplates.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/window/paint.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/window.h"

using namespace plat;

namespace {

constexpr int kIconId = 1230;
constexpr int kButtons[] = {kYesToAllId, kNoToAllId, IDYES, IDNO, IDCANCEL};

// The widths left after the margins are shared by two buttons in the upper row and three in the
// lower. For width 150, half is 69 and third is 44, so the lower row starts at 4, 52 and 100 and
// ends at 144.
plat::DialogTemplate MessageTemplate(int id, int width) {
  const int half = (width - 12) / 2;
  const int third = (width - 16) / 3;
  dlgt::Items items = {
      dlgt::Label(kIconId, 4, 6, 16, 16, L""),
      dlgt::Label(kMessageTextId, 24, 6, width - 28, 30, L""),
      dlgt::Button(kYesToAllId, 4, 40, half, 14, L"Yes to all"),
      dlgt::Button(kNoToAllId, 8 + half, 40, half, 14, L"No to all"),
      dlgt::Button(IDYES, 4, 58, third, 14, L"Yes", true),
      dlgt::Button(IDNO, 8 + third, 58, third, 14, L"No"),
      dlgt::Button(IDCANCEL, 12 + 2 * third, 58, third, 14, L"Cancel"),
  };
  return dlgt::Dialog(id, L"Message", width, 76, std::move(items));
}

// The height the text needs, word-wrapped in the control's width.
int TextHeight(HWND control, const std::wstring& text) {
  RECT r;
  GetClientRect(control, &r);
  HDC dc = GetDC(control);
  // A fresh DC does not carry the control's font, so it is selected before measuring; otherwise
  // the height would belong to another font.
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(control, WM_GETFONT, 0, 0)));
  const std::wstring measured = text + L"\r\n";
  DrawText(dc, measured.c_str(), static_cast<int>(measured.size()), &r, DT_CALCRECT | DT_WORDBREAK);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return r.Height();
}

}  // namespace

void RegisterMessageTemplates() {
  RegisterDialogTemplate(MessageTemplate(230, 150));
  RegisterDialogTemplate(MessageTemplate(10061, 200));
  RegisterDialogTemplate(MessageTemplate(11061, 150));
}

CMessageDlg::CMessageDlg(CWnd* parent, std::wstring text) : CVtxDialog(230, parent), m_text(std::move(text)) {
  SetTemplate(230, 10061, 11061);
  m_bFullScreen = false;
  SetAutoClose(0, false);
}

CMessageDlg::~CMessageDlg() {
  // A window does not take ownership of a font set on it, so the dialog frees it.
  if (m_bold) DeleteObject(m_bold);
}

bool CMessageDlg::OnInitDialogBody() {
  CVtxDialog::OnInitDialogBody();
  CWnd* text = GetDlgItem(kMessageTextId);
  if (!text) return true;
  LOGFONTW font{};
  if (HFONT own = text->GetFont(); own && GetObject(own, sizeof font, &font)) {
    font.lfWeight = 700;
    m_bold = CreateFontIndirect(&font);
  }
  for (int id : kButtons)
    if (CWnd* button = GetDlgItem(id); button && m_bold) button->SetFont(m_bold);
  RECT textRect;
  text->GetWindowRect(&textRect);
  ScreenToClient(&textRect);
  // The box grows (never shrinks) by what the text needs beyond its control,
  // and never past the screen: a longer text is cut at the bottom.
  RECT box;
  GetWindowRect(&box);
  const int screen = GetSystemMetrics(SM_CYSCREEN);
  // A text of 90 pixels in a control of 60 asks for 30 more, but a box 300 high on a screen of 320
  // gets 20. The inner max keeps the upper limit from going below 0, which std::clamp does not
  // allow.
  const int grow = std::clamp(TextHeight(text->m_hWnd, m_text) - textRect.Height(), 0,
                              std::max(0, screen - static_cast<int>(box.Height())));
  if (grow > 0) {
    SetWindowPos(nullptr, 0, 0, box.Width(), box.Height() + grow, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (int id : kButtons) {
      CWnd* button = GetDlgItem(id);
      if (!button) continue;
      RECT r;
      button->GetWindowRect(&r);
      // MoveWindow places a child in its parent's client coordinates, while GetWindowRect gives
      // screen ones.
      ScreenToClient(&r);
      button->MoveWindow(r.left, r.top + grow, r.Width(), r.Height());
    }
    text->MoveWindow(textRect.left, textRect.top, textRect.Width(), textRect.Height() + grow);
  }
  text->SetWindowText(m_text);
  // Centring comes last: the growth keeps the top left corner in place, so an earlier centring
  // would be off.
  CenterWindow(m_hWnd, m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr, false);
  return true;
}

bool CMessageDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (std::find(std::begin(kButtons), std::end(kButtons), id) != std::end(kButtons)) {
    EndDialog(id);
    return true;
  }
  return CVtxDialog::OnCommand(wParam, lParam);
}
