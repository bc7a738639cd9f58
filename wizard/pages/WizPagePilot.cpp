/*
 * Carries the pilot's declaration data between the wizard's settings and a page of combo boxes.
 * OnSetActive fills the boxes from the shared lists and the settings; OnKillActive reads them back
 * when the page is left with Next. Both walk the same field table, while the class box is handled
 * apart because its choices are fixed. Each loads its own store and closes it again.
 */
#include "wizard/pages/WizPagePilot.h"

#include "app/ui/shell/ComboHistory.h"
#include "core/lists/StrList.h"
#include "core/locale/Localization.h"
#include "core/settings/GlobalXmlStore.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/window/window.h"
#include "wizard/pages/PageIds.h"
#include "wizard/pages/Wizard.h"
#include "wizard/settings/WizardSettings.h"

using namespace plat;
using namespace wizui;

const SCompetitionClass kCompetitionClasses[16] = {
    {0, 45289, L"Unknown"},      {1, 45290, L"Standard"},          {2, 45291, L"Open"},
    {3, 45292, L"15-meter"},     {4, 45293, L"18-meter"},          {5, 45295, L"Club"},
    {6, 45296, L"Doubleseater"}, {7, 45294, L"World"},             {8, 45297, L"Ultralight"},
    {9, 45298, L"Touring"},      {10, 45808, L"13.5-meter"},       {11, 45809, L"20-meter multiseat"},
    {12, 45299, L"Paraglider"},  {13, 45300, L"Hang Glider Class 1"}, {14, 45301, L"Hang Glider Class 5"},
    {15, 45810, L"Hang Glider Class 2"}};

namespace {

// Member pointers tie a combo box to its list and its setting, so one row in kFields covers both
// filling and reading back.
struct SField {
  int id;
  CStrList CGlobalXmlStore::*list;
  std::wstring CWizardSettings::*setting;
};
constexpr SField kFields[] = {{kPilotName, &CGlobalXmlStore::m_pilots, &CWizardSettings::pilot},
                              {kCompetitionId, &CGlobalXmlStore::m_competitionIds, &CWizardSettings::cn},
                              {kGliderType, &CGlobalXmlStore::m_gliderTypes, &CWizardSettings::gliderType},
                              {kRegistration, &CGlobalXmlStore::m_registrations, &CWizardSettings::registration}};

}  // namespace

CWizPagePilot::CWizPagePilot(CWizard& wizard) : CWizardPage(wizard, kPilotTemplate, L"UploadTasks") {}

void CWizPagePilot::OnSetActive(bool again) {
  CWizardPage::OnSetActive(again);
  PostMessage(kMsgEnableNext, 1);
  CWizardSettings& settings = m_wizard.Settings();
  CGlobalXmlStore lists;
  lists.LoadDeclarationLists();
  for (const SField& f : kFields) {
    const std::wstring& shown = settings.*f.setting;
    FillComboFromStringList(lists.*f.list, shown.empty() ? nullptr : shown.c_str(), GetDlgItem(f.id)->m_hWnd);
  }
  lists.Close();
  const HWND classes = GetDlgItem(kClass)->m_hWnd;
  // The page can become active again; without the reset the 16 classes would be added a second
  // time.
  plat::SendMessage(classes, CB_RESETCONTENT, 0, 0);
  for (const SCompetitionClass& c : kCompetitionClasses) {
    const std::wstring text = TranslatedText(c.textId, c.english);
    const auto row = plat::SendMessage(classes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // The id goes to the row CB_ADDSTRING returned, so it stays with its text even if the box
    // sorts.
    plat::SendMessage(classes, CB_SETITEMDATA, static_cast<WPARAM>(row), c.id);
  }
  // A class typed before that the table does not hold is shown as it is.
  plat::SetWindowText(classes, settings.competitionClass);
}

void CWizPagePilot::OnKillActive() {
  // Leaving in another way than Next drops what was typed here.
  if (GetResult() != kNext) return;
  CWizardSettings& settings = m_wizard.Settings();
  CGlobalXmlStore lists;
  lists.LoadDeclarationLists();
  for (const SField& f : kFields) ReadComboText(lists.*f.list, settings.*f.setting, GetDlgItem(f.id)->m_hWnd, true);
  // The setting holds the shown text, not the id, so it keeps its wording after a change of
  // language.
  settings.competitionClass = GetDlgItem(kClass)->GetWindowText();
  lists.SaveDeclarationLists();
  lists.Close();
}

void CWizPagePilot::OnNextPage(int& index) { index = kPageTask; }
