/*
 * Lets the pilot choose one of four calculation methods and whether altitude counts. Opening
 * copies both choices from the polar settings, taps change only the dialog's own state, and OK
 * writes them back under the write lock. The button order is the stored number: the first button
 * is method 0, the last is 3.
 */
#include "dialogs/app/flight/EteDlg.h"

#include "config/settings/Settings.h"
#include "dialogs/app/common/DialogTemplates.h"
#include "app/ui/dialogs/ScaledFonts.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/styles.h"

using namespace plat;

namespace {
// The methods' toggle buttons are as tall as their doubled font (a landscape
// screen has less height for them).
DialogTemplate EteTemplate(int id, int cx, int pitch) {
  // The box encloses the four buttons: at pitch 22 it runs from 2 to 104 and the last button ends
  // at 100.
  dlgt::Items items = {{-1, L"BUTTON", L"ETE calculation method", 2, 2, cx - 4, 14 + 4 * pitch,
                        WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0}};
  // The doubled ampersand shows as a single one; alone it would mark a shortcut letter.
  const wchar_t* texts[4] = {L"Mc", L"Vario", L"Avg.Sp. && Vario", L"Avg.Speed && Mc"};
  for (int i = 0; i < 4; ++i)
    items.push_back({kEteFirstMethod + i, L"BUTTON", texts[i], 8, 14 + i * pitch, cx - 16, pitch - 2,
                     WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0});
  const int y = 20 + 4 * pitch;
  items.push_back(dlgt::CheckBox(kEteUseAltitude, 4, y, cx - 8, 12, L"Use altitude difference"));
  return dlgt::Dialog(id, L"ETE", cx, y + 16, std::move(items));
}
}  // namespace

void RegisterEteTemplates() {
  RegisterDialogTemplate(EteTemplate(228, 146, 22));
  RegisterDialogTemplate(EteTemplate(10059, 160, 19));
  RegisterDialogTemplate(EteTemplate(11059, 146, 22));
}

CEteDlg::CEteDlg(CWnd* parent) : CVtxDialog(228, parent, L"ete") { SetTemplate(228, 10059, 11059); }

bool CEteDlg::OnInitDialogBody() {
  CVtxDialog::OnInitDialogBody();
  CScaledFonts::Apply(*this, m_fonts.Make(*this, kEteFirstMethod, 2, 1, 0, kEteFirstMethod),
                      {kEteFirstMethod, kEteFirstMethod + 1, kEteFirstMethod + 2, kEteFirstMethod + 3});
  for (int i = 0; i < 4; ++i) {
    m_methods[i].SubclassDlgItem(kEteFirstMethod + i, this);
    m_methods[i].SetCheckBoxMode(true, false);
    SetToggleButtonColors(m_methods[i]);
  }
  bool useAltitude = true;
  if (g_settings) {
    auto lock = g_settings->ReadLock();
    m_method = g_settings->polar.eteCalc;
    useAltitude = g_settings->polar.eteUseAlt;
  }
  // A stored number outside 0..3 falls back to the first method, as otherwise no button would be
  // pressed.
  if (m_method < 0 || m_method > 3) m_method = 0;
  ShowMethod();
  CheckDlgButton(kEteUseAltitude, useAltitude ? BST_CHECKED : BST_UNCHECKED);
  return true;
}

// The chosen method's button pressed, the others up (a second tap keeps it).
void CEteDlg::ShowMethod() {
  for (int i = 0; i < 4; ++i) m_methods[i].SetCheck(i == m_method);
}

bool CEteDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  // The method is the distance from the first button id, so the four ids must stay consecutive:
  // 1220 gives method 2.
  if (id >= kEteFirstMethod && id < kEteFirstMethod + 4) {
    m_method = id - kEteFirstMethod;
    ShowMethod();
    return true;
  }
  if (id == IDOK && g_settings) {
    auto lock = g_settings->WriteLock();
    g_settings->polar.eteCalc = m_method;
    g_settings->polar.eteUseAlt = IsDlgButtonChecked(kEteUseAltitude) == BST_CHECKED;
    // Released before the dialog ends, so closing does not run with the settings locked.
    lock.unlock();
    EndDialog(IDOK);
    return true;
  }
  return CVtxDialog::OnCommand(wParam, lParam);
}
