/*
 * Asks for a name in a combo box and keeps it for the caller after the window has closed. Opening
 * the dialog calls the virtual FillCombo, through which a derived class prepares the combo; OK
 * reads the name, looks for it among the entries and asks before taking an existing one. The
 * caller runs DoModal and then fetches the name with GetResult.
 */
#include "dialogs/app/profiles/SaveAsDlg.h"

#include "core/locale/Localization.h"
#include "dialogs/app/common/DialogTemplates.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/styles.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/window.h"

using namespace plat;

namespace {
DialogTemplate SaveAsTemplate(int id, int cx) {
  dlgt::Items items = {
      {kSaveAsNameId, L"COMBOBOX", L"", 4, 4, cx - 8, 60, WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN | CBS_SORT | WS_VSCROLL, 0},
      dlgt::Button(IDOK, 4, 22, (cx - 12) / 2, 14, L"OK", true),
      dlgt::Button(IDCANCEL, cx / 2 + 2, 22, (cx - 12) / 2, 14, L"Cancel")};
  return dlgt::Dialog(id, L"Save as", cx, 40, std::move(items));
}
}  // namespace

void RegisterSaveAsTemplates() {
  RegisterDialogTemplate(SaveAsTemplate(271, 130));
  RegisterDialogTemplate(SaveAsTemplate(10066, 160));
  RegisterDialogTemplate(SaveAsTemplate(11066, 130));
}

CSaveAsDlg::CSaveAsDlg(CWnd* parent) : CVtxDialog(271, parent, L"saveas") {
  SetTemplate(271, 10066, 11066);
  SetAutoClose(0, false);
}

bool CSaveAsDlg::OnInitDialogBody() {
  CVtxDialog::OnInitDialogBody();
  m_index = -1;
  m_data = -1;
  FillCombo();
  return true;
}

bool CSaveAsDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) != IDOK) return CVtxDialog::OnCommand(wParam, lParam);
  m_name = GetDlgItemText(kSaveAsNameId);
  const HWND combo = ::plat::GetDlgItem(m_hWnd, kSaveAsNameId);
  // The search starts at -1 to cover the whole list, and matches whole entries without regard to
  // case, so "club" finds "CLUB".
  const LRESULT found = ::plat::SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(m_name.c_str()));
  if (found >= 0) {
    m_index = static_cast<int>(found);
    m_data = static_cast<intptr_t>(::plat::SendMessage(combo, CB_GETITEMDATA, static_cast<WPARAM>(found), 0));
    // Any answer but Yes keeps the dialog open, so that another name can be entered.
    if (AfxMessageBox(TranslatedText(45450, L"Name already exists. Overwrite?"), MB_YESNO | MB_ICONQUESTION) != IDYES)
      return true;
  }
  EndDialog(IDOK);
  return true;
}

bool CProfileNameDlg::OnInitDialogBody() {
  CSaveAsDlg::OnInitDialogBody();
  SetWindowText(TranslatedText(46054, L"New profile name"));
  return true;
}

// The proposal goes into the edit field and not into the list. The list stays empty, so the
// overwrite question does not come up here, and the caller has to check for an existing file
// itself.
void CProfileNameDlg::FillCombo() { SetDlgItemText(kSaveAsNameId, m_proposed); }
