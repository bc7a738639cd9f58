/*
 * Edits a handful of unrelated settings through member variables. OnInitDialogBody copies the
 * settings into the members under a read lock and UpdateData shows them; Store writes the members
 * back under a write lock and flags the change. The restore choice goes its own way, through
 * GetSaveSettings and SetSaveSettings in Act. The buttons do not write settings themselves: one
 * sets a flag for Store, one calls a hook, and one asks the parent sheet for a page copy.
 */
#include "settings/misc/PageMisc.h"

#include <cmath>
#include <string>

#include "app/frame/SaveSettingsFlag.h"
#include "app/ui/ComboTable.h"
#include "config/settings/Settings.h"
#include "core/locale/Localization.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog/data_exchange.h"
#include "platform/ui/dialog/message_box.h"
#include "settings/common/FileDialogHooks.h"
#include "settings/common/PageForm.h"
#include "settings/misc/MapPageCopy.h"

using pageform::Kind;
using namespace plat;

namespace {

constexpr pageform::Templates kPageMiscTemplates{149, 10015, 11015};
constexpr int kRestore = 1099, kToday = 1100, kSleep = 1101, kPageMiscDistance = 1023, kGear = 1070, kDownload = 1071;
constexpr int kProfiles = 1084, kPageMiscCopy = 1085, kPageMiscReset = 1083, kCheckDevice = 1086;
constexpr uint32_t kMiscChanged = 0x400;

const pageform::Row kPageMiscRows[] = {
    {Kind::kCheck, kRestore, L"Restore all settings to default", -1, 0, nullptr, nullptr, true},
    {Kind::kCheck, kToday, L"Register on Today list"},
    {Kind::kCheck, kSleep, L"Keep device ON during flight", -1, 0, nullptr, nullptr, true},
    {Kind::kDropList, kPageMiscDistance, L"Distance calculation"},
    {Kind::kCheck, kGear, L"Check landing gear"},
    {Kind::kCheck, kDownload, L"Auto download flight"},
    {Kind::kWideButton, kProfiles, L"Manage profiles..."},
    {Kind::kWideButton, kPageMiscCopy, L"Copy map settings..."},
    {Kind::kWideButton, kPageMiscReset, L"Reset <do not show again>", -1, 0, nullptr, nullptr, true},
    {Kind::kWideButton, kCheckDevice, L"Check device..."},
};

// The last column is the value kept in distCalcMethod; the row with -1 and no text ends the table.
const ComboTableRow kMethods[] = {{0, 46007, L"Spheroid", 0}, {1, 46008, L"Ellipsoid", 1}, {-1, 0, nullptr, 0}};

}  // namespace

void RegisterMiscTemplates() { pageform::RegisterPage(kPageMiscTemplates, L"Misc", kPageMiscRows); }

BEGIN_MESSAGE_MAP(CPageMisc, CSettingsPage)
  ON_BN_CLICKED(kPageMiscCopy, OnCopyMapSettings)
  ON_BN_CLICKED(kPageMiscReset, OnResetDoNotShow)
  ON_BN_CLICKED(kProfiles, OnManageProfiles)
END_MESSAGE_MAP()

CPageMisc::CPageMisc(CSettings& settings)
    : CSettingsPage(settings, kPageMiscTemplates.portrait, kPageMiscTemplates.landscape, kPageMiscTemplates.tall, 29017, L"Misc") {}

void CPageMisc::DoDataExchange(CDataExchange* dx) {
  DDX_Check(dx, kRestore, m_restoreDefaults);
  DDX_Check(dx, kToday, m_registerToday);
  DDX_Check(dx, kSleep, m_preventSleep);
  DDX_CBIndex(dx, kPageMiscDistance, m_distance);
  DDX_Check(dx, kGear, m_gearCheck);
  DDX_Check(dx, kDownload, m_download);
}

bool CPageMisc::OnInitDialogBody() {
  CSettingsPage::OnInitDialogBody();
  // The check box is the inverse of the save flag: ticked means the settings are not to be saved.
  // Act turns it back the same way.
  m_restoreDefaults = GetSaveSettings() ? 0 : 1;
  int32_t method = 0;
  {
    auto lock = m_settings.ReadLock();
    m_registerToday = m_settings.system.registerToday ? 1 : 0;
    m_preventSleep = m_settings.system.preventSleep ? 1 : 0;
    m_gearCheck = m_settings.warnings.showGearAltWarning ? 1 : 0;
    m_download = m_settings.hardware.dlFlightOnFlightFinish ? 1 : 0;
    method = m_settings.system.distCalcMethod;
  }
  if (auto* methods = static_cast<CComboBox*>(GetDlgItem(kPageMiscDistance)))
    FillComboNearestValue(kMethods, *methods, method, &m_distance, true);
  if (CWnd* check = GetDlgItem(kCheckDevice)) check->ShowWindow(SW_HIDE);
  // The hook is optional; without one the button stays visible but disabled.
  if (CWnd* profiles = GetDlgItem(kProfiles)) profiles->EnableWindow(static_cast<bool>(PageFileDialogs().manageProfiles));
  // Must follow the fills above, since it carries the members, m_distance among them, into the
  // controls.
  UpdateData(false);
  return true;
}

// Only notes the request. Store clears the flags, so leaving the sheet without storing keeps the
// earlier answers.
void CPageMisc::OnResetDoNotShow() { m_resetRequested = true; }

void CPageMisc::OnManageProfiles() {
  if (PageFileDialogs().manageProfiles) PageFileDialogs().manageProfiles(m_hWnd);
}

void CPageMisc::OnCopyMapSettings() {
  // The copy is the sheet's job; under a parent that does not implement IMapPageCopy the button
  // does nothing.
  auto* sheet = dynamic_cast<IMapPageCopy*>(CWnd::FromHandlePermanent(::plat::GetParent(m_hWnd)));
  if (!sheet) return;
  const int32_t from = m_settings.GetPageIndex();
  // A text page has no map settings to give.
  if (from < 0) {
    AfxMessageBox(TranslatedText(0, L"Map settings can be copied from a map page only."), MB_OK | MB_ICONINFORMATION);
    return;
  }
  // Index 0 is copied to 1, and index 1 to 0.
  const int32_t to = from >= 1 && from <= 2147483646 ? 0 : from + 1;
  std::wstring text = TranslatedText(
      45504, L"Do you wish to copy settings from map page %d to map page %d? (All settings for map page %d will be lost!)");
  // Each pass fills the first %d still left, so the numbers must come in the order of the
  // sentence. From index 0 to 1 they are 1, 2, 2, because the user counts pages from 1. A
  // translation with fewer placeholders ends the loop early.
  for (const int32_t number : {from + 1, to + 1, to + 1}) {
    const size_t at = text.find(L"%d");
    if (at == std::wstring::npos) break;
    text.replace(at, 2, std::to_wstring(number));
  }
  // Kept as the last step, because the request closes the sheet.
  if (AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES) sheet->RequestMapPageCopy(from, to);
}

bool CPageMisc::Store() {
  {
    auto lock = m_settings.WriteLock();
    m_settings.system.registerToday = m_registerToday != 0;
    m_settings.system.preventSleep = m_preventSleep != 0;
    if (m_resetRequested) m_settings.system.dsaFlags = 0;
    // m_distance is a row of the combo box, not the setting itself: row 1 is looked up in kMethods
    // and stores 1, Ellipsoid. With no row selected it is -1 and the stored method stays.
    if (m_distance >= 0) m_settings.system.distCalcMethod = static_cast<int32_t>(std::lround(GetTableValueAt(kMethods, m_distance)));
    m_settings.hardware.dlFlightOnFlightFinish = m_download != 0;
    m_settings.warnings.showGearAltWarning = m_gearCheck != 0;
  }
  m_settings.AddPendingChanges(kMiscChanged);
  return true;
}

void CPageMisc::Act() { SetSaveSettings(m_restoreDefaults == 0); }
