/*
 * Copies values between a dialog's controls and the variables bound to them: m_bSaveAndValidate
 * true reads the controls, false fills them. Each value exchange quits if the pass has already
 * failed, then looks up its control, which also records it as the one Fail will focus. A missing
 * control makes a value exchange do nothing rather than fail. Only the integer DDX_Text refuses
 * input here.
 */
#include "platform/ui/dialog/data_exchange.h"

#include "platform/ui/controls/common_controls.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/dialog/message_box.h"

using namespace plat;

HWND CDataExchange::PrepareCtrl(int id) {
  m_lastControl = GetDlgItem(m_pDlgWnd->m_hWnd, id);
  m_lastIsEdit = false;
  return m_lastControl;
}

// PrepareCtrl clears the edit flag, so it must run before the flag is set.
HWND CDataExchange::PrepareEditCtrl(int id) {
  HWND hwnd = PrepareCtrl(id);
  m_lastIsEdit = true;
  return hwnd;
}

void CDataExchange::Fail() {
  m_failed = true;
  if (m_bSaveAndValidate && m_lastControl) {
    SetFocus(m_lastControl);
    if (m_lastIsEdit) SendMessage(m_lastControl, EM_SETSEL, 0, -1);
  }
}

void DDX_Text(CDataExchange* dx, int id, int& value) {
  if (dx->Failed()) return;
  HWND hwnd = dx->PrepareEditCtrl(id);
  if (!hwnd) return;
  if (!dx->m_bSaveAndValidate) {
    SetWindowText(hwnd, std::to_wstring(value));
    return;
  }
  bool ok = false;
  const int parsed = dx->m_pDlgWnd->GetDlgItemInt(id, &ok, true);
  // The variable is written only after a successful parse, so a refused field keeps the old value.
  // The message comes before Fail so that the focus is set once the box has closed.
  if (!ok) {
    AfxMessageBox(kEnterIntegerText, MB_ICONEXCLAMATION);
    dx->Fail();
    return;
  }
  value = parsed;
}

void DDX_Text(CDataExchange* dx, int id, std::wstring& value) {
  if (dx->Failed()) return;
  HWND hwnd = dx->PrepareEditCtrl(id);
  if (!hwnd) return;
  if (dx->m_bSaveAndValidate) value = GetWindowText(hwnd);
  else SetWindowText(hwnd, value);
}

namespace {

// A control whose value one message reads and another sets.
enum class ValueIn { kWParam, kLParam };

// BM_SETCHECK and CB_SETCURSEL take the value in wParam; TBM_SETPOS takes it in lParam, with TRUE
// in wParam asking for a redraw.
void ExchangeValue(CDataExchange* dx, int id, int& value, UINT get, UINT set, ValueIn where) {
  if (dx->Failed()) return;
  HWND hwnd = dx->PrepareCtrl(id);
  if (!hwnd) return;
  if (dx->m_bSaveAndValidate) {
    value = static_cast<int>(SendMessage(hwnd, get, 0, 0));
  } else if (where == ValueIn::kWParam) {
    SendMessage(hwnd, set, static_cast<WPARAM>(value), 0);
  } else {
    SendMessage(hwnd, set, TRUE, value);
  }
}

}  // namespace

void DDX_Check(CDataExchange* dx, int id, int& value) {
  ExchangeValue(dx, id, value, BM_GETCHECK, BM_SETCHECK, ValueIn::kWParam);
}

void DDX_Slider(CDataExchange* dx, int id, int& value) {
  ExchangeValue(dx, id, value, TBM_GETPOS, TBM_SETPOS, ValueIn::kLParam);
}

void DDX_Radio(CDataExchange* dx, int id, int& value) {
  if (dx->Failed()) return;
  HWND hwnd = dx->PrepareCtrl(id);
  if (!hwnd) return;
  if (dx->m_bSaveAndValidate) value = -1;
  int index = 0;
  for (HWND h = hwnd; h; h = GetWindow(h, GW_HWNDNEXT), ++index) {
    // The first button may carry WS_GROUP itself, so only a later one ends the group. With three
    // adjacent radio buttons and value 1, loading checks the second and clears the others.
    if (h != hwnd && (GetWindowLong(h, GWL_STYLE) & WS_GROUP)) break;
    if (!(SendMessage(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) continue;
    if (dx->m_bSaveAndValidate) {
      if (SendMessage(h, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
    } else {
      SendMessage(h, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
    }
  }
}

void DDX_CBIndex(CDataExchange* dx, int id, int& index) {
  ExchangeValue(dx, id, index, CB_GETCURSEL, CB_SETCURSEL, ValueIn::kWParam);
}

void DDX_CBString(CDataExchange* dx, int id, std::wstring& value) {
  if (dx->Failed()) return;
  HWND hwnd = dx->PrepareCtrl(id);
  if (!hwnd) return;
  if (dx->m_bSaveAndValidate) {
    value = GetWindowText(hwnd);
    return;
  }
  // A list entry starting with the text is selected; an editable box shows the text anyway.
  if (SendMessage(hwnd, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.c_str())) == CB_ERR) {
    SetWindowText(hwnd, value);
  }
}

// A control that already has a window is skipped, so repeated UpdateData passes subclass it only
// once.
void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  if (control.m_hWnd == nullptr) control.SubclassWindow(dx->PrepareCtrl(id));
}
