/*
 * Builds and runs the confirmation dialog for leaving the program or saving settings. The
 * constructor fixes what may be offered, the init step sets question and boxes from the exit kind,
 * the unsaved state and the stored choices, and the destruction of the window reads the boxes
 * back. Yes and No merely end the dialog with their id; the caller combines that result with
 * GetChoices. The templates registered here carry the three ids the constructor names.
 */
#include "dialogs/app/exit/ExitDlg.h"

#include <string>

#include "app/ui/shell/ShellUtils.h"
#include "app/ui/shell/UiHost.h"
#include "core/locale/Localization.h"
#include "core/settings/XmlStore.h"
#include "dialogs/app/common/DialogTemplates.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/window/window.h"

using namespace plat;

namespace {

constexpr const wchar_t* kSection = L"SaveOptions";

struct KindText {
  int32_t kind;
  int32_t captionId;  // 0: the template's caption
  const wchar_t* caption;
  int32_t questionId;
  const wchar_t* question;
};

// kExitClose has no row, so it keeps the template's question and caption; a row with caption id 0
// replaces the question alone.
constexpr KindText kKinds[] = {
    {kExitSaveSettings, 29038, L"Save settings", 45670, L"Do you really want to save settings?"},
    {kExitSwitchProfile, 29039, L"Switch profile", 45671, L"Do you really want to switch profile?"},
    {kExitStartWizard, 0, nullptr, 45685, L"Do you really want to exit and start Fetchwing?"},
    {kExitFirmwareUpdate, 0, nullptr, 45910, L"Do you really want to exit and start NORVIK firmware update?"},
    {kExitDeviceCheck, 0, nullptr, 46258, L"Do you really want to exit and start device check?"},
};

// The wide form puts the boxes in two columns, the other in one, and everything below follows from
// the last box. Wide: the fifth box is at y = 50, bottom becomes 62, the buttons sit at 66 and the
// dialog is 84 high. Narrow: y = 74, bottom 86, buttons at 90, height 108.
plat::DialogTemplate ExitTemplate(int id, bool wide) {
  const int width = wide ? 210 : 150;
  const int column = wide ? 102 : width - 8;
  dlgt::Items items = {dlgt::Label(kExitMessageId, 4, 4, width - 8, 20, L"Do you really want to close %s?")};
  const int boxes[] = {kSaveProfileId, kSaveAirspaceId, kSaveWpRteId, kSaveRadarId, kFinishFlightId};
  const wchar_t* texts[] = {L"Save profile", L"Save airspace", L"Save waypoints and tasks", L"Save Radar aliases",
                            L"Finish flight"};
  int bottom = 26;
  for (int i = 0; i < 5; ++i) {
    const int x = wide ? 4 + (i % 2) * (column + 2) : 4;
    const int y = wide ? 26 + (i / 2) * 12 : 26 + i * 12;
    items.push_back(dlgt::CheckBox(boxes[i], x, y, column, 11, texts[i]));
    bottom = y + 12;
  }
  items.push_back(dlgt::Button(IDYES, 4, bottom + 4, (width - 12) / 2, 14, L"Yes", true));
  items.push_back(dlgt::Button(IDNO, 8 + (width - 12) / 2, bottom + 4, (width - 12) / 2, 14, L"No"));
  return dlgt::Dialog(id, L"Exit", width, bottom + 22, std::move(items));
}

std::wstring Product() { return GetUiHost() ? GetUiHost()->ProductName() : L"mVentora"; }

}  // namespace

void RegisterExitTemplates() {
  RegisterDialogTemplate(ExitTemplate(256, false));
  RegisterDialogTemplate(ExitTemplate(10064, true));
  RegisterDialogTemplate(ExitTemplate(11064, false));
}

// The profile box is offered only if the caller wants it and saving settings is allowed.
// saveProfile is preset from the same permission, so the choices have a sensible value before the
// boxes are read.
CExitDlg::CExitDlg(CWnd* parent, int32_t kind, bool offerProfile, const SExitState& state, CXmlStore* store)
    : CVtxDialog(256, parent, L"close"),
      m_kind(kind),
      m_offerProfile(offerProfile && state.settingsSaveAllowed),
      m_state(state),
      m_store(store) {
  SetTemplate(256, 10064, 11064);
  m_bFullScreen = false;
  SetAutoClose(0, false);
  m_choices.saveProfile = state.settingsSaveAllowed;
}

void CExitDlg::ShowBox(int id, bool enabled, bool checked) {
  CWnd* box = GetDlgItem(id);
  if (!box) return;
  box->EnableWindow(enabled);
  CheckDlgButton(id, checked ? BST_CHECKED : BST_UNCHECKED);
}

bool CExitDlg::OnInitDialogBody() {
  CVtxDialog::OnInitDialogBody();
  std::wstring question = GetDlgItemText(kExitMessageId);
  // This fills in the template's question; for a kind listed in kKinds the loop below then
  // replaces the whole text.
  if (const size_t at = question.find(L"%s"); at != std::wstring::npos) question.replace(at, 2, Product());
  for (const KindText& k : kKinds) {
    if (k.kind != m_kind) continue;
    question = TranslatedText(k.questionId, k.question);
    if (k.captionId) SetWindowText(TranslatedText(k.captionId, k.caption));
  }
  SetDlgItemText(kExitMessageId, question);
  // A missing key counts as 1 and a missing store as ticked, so a first run offers to save
  // everything that has changed.
  auto stored = [this](const wchar_t* key) { return !m_store || m_store->GetInt(kSection, key, 1) == 1; };
  // The tick does not depend on m_offerProfile: a box that is not offered can appear ticked but
  // disabled.
  ShowBox(kSaveProfileId, m_offerProfile, m_state.settingsSaveAllowed && stored(L"Profile"));
  // Modified aliases count only once the database has finished loading; until then the box is
  // disabled and unticked.
  const bool radar = m_state.radarModified && m_state.radarLoaded;
  ShowBox(kSaveRadarId, radar, radar && stored(L"Radar"));
  ShowBox(kSaveWpRteId, m_state.wpRteModified, m_state.wpRteModified && stored(L"WpRte"));
  ShowBox(kSaveAirspaceId, m_state.airspaceModified, m_state.airspaceModified && stored(L"Airspace"));
  // Saving settings never ends the flight; an exit does unless the pilot keeps it going.
  if (m_kind == kExitSaveSettings)
    ShowBox(kFinishFlightId, false, false);
  else
    ShowBox(kFinishFlightId, m_state.logging, true);
  CenterWindow(m_hWnd, m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr, false);
  return true;
}

bool CExitDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (id == IDYES || id == IDNO) {
    EndDialog(id);
    return true;
  }
  return CVtxDialog::OnCommand(wParam, lParam);
}

// Needs the child controls to exist still, which holds during WM_DESTROY, as the parent receives
// it before its children are destroyed.
void CExitDlg::TakeChoices() {
  auto checked = [this](int id) { return IsDlgButtonChecked(id) == BST_CHECKED; };
  auto enabled = [this](int id) {
    CWnd* box = GetDlgItem(id);
    return box && box->IsWindowEnabled();
  };
  m_choices.saveProfile = checked(kSaveProfileId);
  m_choices.saveRadar = checked(kSaveRadarId);
  m_choices.saveWpRte = checked(kSaveWpRteId);
  m_choices.saveAirspace = checked(kSaveAirspaceId);
  m_choices.finishFlight = checked(kFinishFlightId);
  // Without an offer the pilot could not change the box, so a stored 0 must not stop a save that
  // is allowed.
  if (!m_offerProfile && m_state.settingsSaveAllowed) m_choices.saveProfile = true;
  if (!m_store) return;
  const struct {
    int id;
    const wchar_t* key;
    bool value;
  } stored[] = {{kSaveProfileId, L"Profile", m_choices.saveProfile},
                {kSaveWpRteId, L"WpRte", m_choices.saveWpRte},
                {kSaveAirspaceId, L"Airspace", m_choices.saveAirspace},
                {kSaveRadarId, L"Radar", m_choices.saveRadar}};
  // A disabled box may be unticked just because nothing was modified; writing that 0 would lose
  // the pilot's earlier choice. The finish-flight choice is not in the table and so starts afresh
  // each time.
  for (const auto& s : stored)
    if (enabled(s.id)) m_store->SetInt(kSection, s.key, s.value ? 1 : 0);
}

LRESULT CExitDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Whatever the answer, the choices of the enabled boxes are kept.
  if (msg == WM_DESTROY) TakeChoices();
  return CVtxDialog::WindowProc(msg, wParam, lParam);
}
