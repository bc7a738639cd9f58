/*
 * Runs the life of a settings page for the classes derived from it. Opening the page gives each
 * spin button its range and its edit; after that the window procedure carries values between the
 * two. OK moves the controls into the page's members and calls the derived Store, which either
 * stores them or leaves through Refuse with a message. The spins come from the form table under
 * the portrait id, whichever template is on screen.
 */
#include "settings/common/SettingsPage.h"

#include "app/ui/layout/DialogLayout.h"
#include "core/locale/Localization.h"
#include "core/screen/WindowHelpers.h"
#include "platform/ui/controls/common_controls.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/message/messages.h"
#include "settings/common/PageForm.h"

CSettingsPage::CSettingsPage(CSettings& settings, int32_t portrait, int32_t landscape, int32_t tall, int32_t captionId,
                             const wchar_t* caption)
    : m_settings(settings), m_portrait(portrait), m_tall(tall), m_captionId(captionId), m_caption(caption) {
  SetTemplate(portrait, landscape, tall);
}

std::wstring CSettingsPage::Caption() const { return TranslatedText(m_captionId, m_caption); }

bool CSettingsPage::OnApply() {
  // Store runs only after the data exchange succeeded, so it may rely on the members matching the
  // controls. Each OK sets m_stored anew: a refusal clears an earlier success.
  m_stored = UpdateData(true) && Store();
  return m_stored && CVtxPropPage::OnApply();
}

bool CSettingsPage::OnInitDialogBody() {
  // A tall screen's one-column template may take under half its width, a
  // landscape template two thirds of a wide screen's: its columns spread over it.
  if (static_cast<int32_t>(m_nIDTemplate) != m_portrait) StretchAcross(m_hWnd);
  const bool result = CVtxPropPage::OnInitDialogBody();
  for (const pageform::Spin& spin : pageform::PageSpins(m_portrait)) {
    CWnd* control = GetDlgItem(spin.spinId);
    CWnd* edit = GetDlgItem(spin.editId);
    // A pair that the template in use lacks is passed over.
    if (!control || !edit) continue;
    control->SendMessage(plat::UDM_SETRANGE32, static_cast<plat::WPARAM>(spin.min), spin.max);
    control->SendMessage(plat::UDM_SETBUDDY, reinterpret_cast<plat::WPARAM>(edit->m_hWnd));
  }
  return result;
}

plat::LRESULT CSettingsPage::WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
  for (const pageform::Spin& spin : pageform::PageSpins(m_portrait)) {
    CWnd* control = GetDlgItem(spin.spinId);
    CWnd* edit = GetDlgItem(spin.editId);
    if (!control || !edit) continue;
    if (msg == plat::WM_COMMAND && plat::LOWORD(wParam) == spin.editId && plat::HIWORD(wParam) == plat::EN_KILLFOCUS)
      SyncSpinFromEdit(edit->m_hWnd, control->m_hWnd);
    // WM_VSCROLL carries the sending control's handle in lParam, which tells the page's spins
    // apart.
    if (msg == plat::WM_VSCROLL && reinterpret_cast<plat::HWND>(lParam) == control->m_hWnd) {
      const auto position = static_cast<int32_t>(control->SendMessage(plat::UDM_GETPOS32));
      SetSpinBuddyText(static_cast<int32_t>(plat::LOWORD(wParam)), position, control->m_hWnd);
    }
  }
  return CVtxPropPage::WindowProc(msg, wParam, lParam);
}

std::wstring InvalidEntryText(const std::wstring& page, const std::wstring& field, const std::wstring& accepts) {
  // A refused count on the optimisation page reads "Invalid entry on page [OLC & FAI area]!" and,
  // on a second line, "Nr.of points: a whole number from 0 to 5".
  return L"Invalid entry on page [" + page + L"]!\n" + field + L": " + accepts;
}

bool CSettingsPage::Refuse(int fieldId, const std::wstring& field, const std::wstring& accepts) {
  if (CWnd* control = GetDlgItem(fieldId)) control->SetFocus();
  AfxMessageBox(InvalidEntryText(Caption(), field, accepts), plat::MB_ICONSTOP);
  return false;
}
