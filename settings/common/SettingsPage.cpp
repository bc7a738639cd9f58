#include "settings/common/SettingsPage.h"

#include "core/locale/Localization.h"
#include "platform/ui/dialog/message_box.h"

CSettingsPage::CSettingsPage(CSettings& settings, int32_t portrait, int32_t landscape, int32_t tall, int32_t captionId,
                             const wchar_t* caption)
    : m_settings(settings), m_captionId(captionId), m_caption(caption) {
  SetTemplate(portrait, landscape, tall);
}

std::wstring CSettingsPage::Caption() const { return TranslatedText(m_captionId, m_caption); }

bool CSettingsPage::OnApply() {
  if (!UpdateData(true) || !Store()) return false;
  return CVtxPropPage::OnApply();
}

std::wstring InvalidEntryText(const std::wstring& page, const std::wstring& field, const std::wstring& accepts) {
  return L"Invalid entry on page [" + page + L"]!\n" + field + L": " + accepts;
}

bool CSettingsPage::Refuse(int fieldId, const std::wstring& field, const std::wstring& accepts) {
  if (CWnd* control = GetDlgItem(fieldId)) control->SetFocus();
  AfxMessageBox(InvalidEntryText(Caption(), field, accepts), plat::MB_ICONSTOP);
  return false;
}
