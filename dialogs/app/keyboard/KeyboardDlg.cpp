#include "dialogs/app/keyboard/KeyboardDlg.h"

#include <algorithm>

#include "app/ui/shell/UiMessages.h"
#include "dialogs/app/common/DialogTemplates.h"
#include "dialogs/app/common/SoftKeyArea.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/gfx/gdi.h"
#include "platform/ui/menu/menu.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/window.h"

using namespace plat;

namespace {

constexpr UINT kKeyboardQuery = 0x47D;  // to the target: 0 its text, 1 take this text
constexpr int kTextBuffer = 300;
constexpr int kGap = 1;

// The keys' places, row by row, as key indices of the layouts (-1 backspace,
// -2 "<<", -3 ">>"); the space key is three wide.
const int kRows[][11] = {
    {27, 28, 29, 30, 31, 32, 33, 34, 35, 26, -100},
    {16, 22, 4, 17, 19, 24, 20, 8, 14, 15, -100},
    {0, 18, 3, 5, 6, 7, 9, 10, 11, -1, -100},
    {36, 25, 23, 2, 21, 1, 13, 12, 41, -100},
    {-2, 37, 39, 42, 38, 40, -3, -100},
};

int IdOf(int key) { return key == -1 ? kBackspaceId : key == -2 ? kPrevNameId : key == -3 ? kNextNameId : kFirstKeyId + key; }

plat::DialogTemplate KeyboardTemplate(int id) {
  dlgt::Items items = {dlgt::TextEdit(kKeyboardEditId, 2, 2, 150, 14),
                       dlgt::Label(kKeyboardReasonId, 2, 18, 150, 9, L""),
                       dlgt::Button(kBackspaceId, 0, 0, 14, 14, L"<"),
                       dlgt::Button(kPrevNameId, 0, 0, 14, 14, L"<<"),
                       dlgt::Button(kNextNameId, 0, 0, 14, 14, L">>")};
  for (int key = 0; key < kKeyCount; ++key) items.push_back(dlgt::Button(kFirstKeyId + key, 0, 0, 14, 14, L""));
  return dlgt::Dialog(id, L"Keyboard", 156, 120, std::move(items));
}

}  // namespace

void RegisterKeyboardTemplates() {
  for (int id : {151, 10016, 11016}) RegisterDialogTemplate(KeyboardTemplate(id));
  RegisterMenuResource(kKeyboardMenuBar, {MenuItemTemplate{L"     OK     ", IDOK, 0, {}},
                                          MenuItemTemplate{L"     Cancel     ", IDCANCEL, 0, {}},
                                          MenuItemTemplate{L"     Page     ", kPageId, 0, {}}});
}

CKeyboardDlg::CKeyboardDlg(CWnd* parent, HWND target, bool fullScreen) : CVtxDialog(151, parent), m_target(target) {
  SetTemplate(151, 10016, 11016);
  SetMenuBarId(kKeyboardMenuBar);
  SetHideKeyboardButton(true);
  SetAutoClose(0, false);
  m_bFullScreen = fullScreen;
  // The keys keep their own captions.
  SetTranslationFilter([](int) { return false; });
}

CKeyboardDlg::~CKeyboardDlg() {
  if (m_bigFont) DeleteObject(m_bigFont);
}

bool CKeyboardDlg::OnInitDialogBody() {
  CVtxDialog::OnInitDialogBody();
  if (!m_kbTitle.empty()) SetWindowText(m_kbTitle);
  if (m_target && !plat::IsWindow(m_target)) m_target = nullptr;
  std::wstring text;
  if (m_target) {
    wchar_t buffer[kTextBuffer] = {};
    if (plat::SendMessage(m_target, kKeyboardQuery, 0, reinterpret_cast<LPARAM>(buffer)))
      text = buffer;
    else
      text = plat::GetWindowText(m_target);
    if (plat::GetClassName(m_target) == L"Edit") {
      const DWORD style = static_cast<DWORD>(plat::GetWindowLong(m_target, GWL_STYLE));
      m_readOnly = (style & ES_READONLY) != 0;
      CWnd* edit = GetDlgItem(kKeyboardEditId);
      if (m_readOnly && edit) edit->SendMessage(EM_SETREADONLY, 1, 0);
      if ((style & ES_PASSWORD) && edit) edit->SendMessage(EM_SETPASSWORDCHAR, L'*', 0);
      const LRESULT limit = plat::SendMessage(m_target, EM_GETLIMITTEXT, 0, 0);
      m_text.SetLimits(limit > 0 && limit < 0x7FFFFFFE ? static_cast<size_t>(limit) : 0, (style & ES_NUMBER) != 0);
    }
  }
  m_text.SetText(text);
  for (int id : {kPrevNameId, kNextNameId})
    if (CWnd* b = GetDlgItem(id)) b->EnableWindow(false);
  LayoutKeys();
  LabelKeys();
  ShowText();
  return false;
}

void CKeyboardDlg::LayoutKeys() {
  const RECT client = ClientAboveSoftKeys(*this);
  const int width = client.Width();
  const int height = client.Height();
  if (width <= 0 || height <= 0) return;
  const int rows = static_cast<int>(std::size(kRows));
  // The text and the reason line take two key heights; the keys share the rest.
  const int keyHeight = std::max(8, (height - 2 * kGap) / (rows + 2));
  if (CWnd* edit = GetDlgItem(kKeyboardEditId)) edit->MoveWindow(kGap, kGap, width - 2 * kGap, keyHeight, false);
  if (CWnd* reason = GetDlgItem(kKeyboardReasonId))
    reason->MoveWindow(kGap, kGap + keyHeight, width - 2 * kGap, keyHeight, false);
  const int keyWidth = (width - kGap) / 10;
  for (int r = 0; r < rows; ++r) {
    const int top = kGap + (r + 2) * keyHeight;
    int x = kGap;
    for (int k = 0; kRows[r][k] != -100; ++k) {
      const int key = kRows[r][k];
      const int span = key == 42 ? 3 : 1;
      if (CWnd* b = GetDlgItem(IdOf(key))) b->MoveWindow(x, top, keyWidth * span - kGap, keyHeight - kGap, false);
      x += keyWidth * span;
    }
  }
  // Keys as large as the cells allow.
  if (!m_bigFont) {
    LOGFONTW font{};
    CWnd* first = GetDlgItem(kFirstKeyId);
    if (first && GetObject(first->GetFont(), sizeof font, &font)) {
      font.lfHeight = -std::max(8, std::min(keyHeight * 3 / 5, keyWidth * 5 / 9));
      font.lfWidth = 0;
      m_bigFont = CreateFontIndirect(&font);
    }
    for (int id = kBackspaceId; id <= kNextNameId && m_bigFont; ++id)
      if (CWnd* b = GetDlgItem(id)) b->SetFont(m_bigFont, false);
    if (CWnd* edit = GetDlgItem(kKeyboardEditId); edit && m_bigFont) edit->SetFont(m_bigFont, false);
  }
  Invalidate();
}

void CKeyboardDlg::LabelKeys() {
  for (int key = 0; key < kKeyCount; ++key)
    if (CWnd* b = GetDlgItem(kFirstKeyId + key)) b->SetWindowText(KeyCaption(m_layout, key));
}

void CKeyboardDlg::ShowText() {
  CWnd* edit = GetDlgItem(kKeyboardEditId);
  if (!edit) return;
  edit->SetWindowText(m_text.Text());
  const LPARAM caret = static_cast<LPARAM>(m_text.Caret());
  edit->SendMessage(EM_SETSEL, static_cast<WPARAM>(caret), caret);
  SetDlgItemText(kKeyboardReasonId, m_text.Refusal());
}

// The pilot may have moved the caret or selected in the edit itself.
void CKeyboardDlg::TakeSelection() {
  CWnd* edit = GetDlgItem(kKeyboardEditId);
  if (!edit) return;
  const std::wstring shown = edit->GetWindowText();
  if (shown != m_text.Text()) m_text.SetText(shown);
  DWORD start = 0, end = 0;
  edit->SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  m_text.Select(start, end);
}

bool CKeyboardDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (id >= kFirstKeyId && id < kFirstKeyId + kKeyCount) {
    if (m_readOnly) return true;
    TakeSelection();
    m_text.Type(KeyCharacter(m_layout, id - kFirstKeyId));
    ShowText();
    return true;
  }
  if (id == kBackspaceId) {
    if (m_readOnly) return true;
    TakeSelection();
    m_text.Backspace();
    ShowText();
    return true;
  }
  if (id == kPageId) {
    m_layout = (m_layout + 1) % kLayoutCount;
    LabelKeys();
    return true;
  }
  return CVtxDialog::OnCommand(wParam, lParam);
}

void CKeyboardDlg::OnOK() {
  if (m_readOnly) return OnCancel();
  TakeSelection();
  if (m_target && plat::IsWindow(m_target)) {
    const std::wstring& text = m_text.Text();
    if (!plat::SendMessage(m_target, kKeyboardQuery, 1, reinterpret_cast<LPARAM>(text.c_str()))) plat::SetWindowText(m_target, text);
  }
  EndDialog(IDOK);
  if (m_target && plat::IsWindow(m_target)) ::SetFocus(m_target);
}

void CKeyboardDlg::OnCancel() {
  EndDialog(IDCANCEL);
  if (m_target && plat::IsWindow(m_target)) ::SetFocus(m_target);
}

LRESULT CKeyboardDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CVtxDialog::WindowProc(msg, wParam, lParam);
  if (msg == WM_SIZE && GetDlgItem(kFirstKeyId)) LayoutKeys();
  return result;
}
