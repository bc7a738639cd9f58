/*
 * Fills the controls of three options pages when they open and takes the contents back when they
 * are applied. The files page compares the path with the settings and loads a different waypoint
 * file on the spot. The task page edits the wizard's task, handling take-off and landing through
 * one table, kPlaces, and filling coordinates from the loaded waypoints by name. The UI page
 * writes the settings and puts language and date format in force. Each OnApply ends in the base
 * class, and only the task page can refuse before that.
 */
#include "wizard/options/OptionPages.h"

#include <cmath>

#include "core/geo/UnitConverter.h"
#include "core/locale/Localization.h"
#include "core/text/DateFormatRow.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/message/message_queue.h"
#include "platform/ui/message/messages.h"
#include "platform/ui/window/window.h"
#include "settings/ui/LanguageList.h"
#include "waypoints/container/WpContainer.h"
#include "waypoints/container/WpGlobals.h"
#include "waypoints/point/WpItem.h"
#include "waypoints/tasks/NamedTask.h"
#include "wizard/app/FilePick.h"
#include "wizard/app/WaypointFile.h"
#include "wizard/app/WizardSplash.h"
#include "wizard/options/OptionIds.h"
#include "wizard/pages/Wizard.h"
#include "wizard/settings/WizardSettings.h"
#include "wizard/settings/WizardUnits.h"

using namespace plat;

namespace wizopt {

namespace {

bool SameNoCase(const std::wstring& a, const std::wstring& b) { return WpTextEqualNoCase(a, b); }

// The cast is unchecked, so the id must be that of a combo box on the page.
CComboBox* Combo(CWnd* page, int id) { return static_cast<CComboBox*>(page->GetDlgItem(id)); }

}  // namespace

// ---- Files

CPageFiles::CPageFiles(CWizardSettings& settings) : m_settings(settings) {
  SetTemplate(kFilesTemplates.portrait, kFilesTemplates.landscape, kFilesTemplates.tall);
}

bool CPageFiles::OnInitDialogBody() {
  CVtxPropPage::OnInitDialogBody();
  SetDlgItemText(kWaypointFileField, m_settings.fileWaypoints);
  return true;
}

bool CPageFiles::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) != kWaypointFilePick || HIWORD(wParam) != BN_CLICKED) return CVtxPropPage::OnCommand(wParam, lParam);
  std::wstring path = GetDlgItem(kWaypointFileField)->GetWindowText();
  // The picker starts from the field's present text. Its result goes only into the field; the
  // setting and the loaded waypoints stay as they are until OnApply.
  if (PickWizardFile(this, path, kWaypointFilesPick)) SetDlgItemText(kWaypointFileField, path);
  return true;
}

// Another name than the loaded one (letter case aside) loads that file now.
bool CPageFiles::OnApply() {
  const std::wstring path = GetDlgItem(kWaypointFileField)->GetWindowText();
  if (!SameNoCase(path, m_settings.fileWaypoints)) {
    // Stored before loading, so applying again with the same name does not load the file a second
    // time.
    m_settings.fileWaypoints = path;
    // The splash goes over the sheet, or over the page itself when it has no parent.
    ShowWizardSplash(GetParent() ? GetParent()->m_hWnd : m_hWnd, kSplashReloadSteps);
    LoadWizardWaypoints(path);
    CloseWizardSplash();
  }
  return CVtxPropPage::OnApply();
}

// ---- Task options

CPageTaskOptions::CPageTaskOptions(CWizard& wizard) : m_wizard(wizard) {
  SetTemplate(kTaskOptionsTemplates.portrait, kTaskOptionsTemplates.landscape, kTaskOptionsTemplates.tall);
}

namespace {

// One end of the task: the ids of its three controls and the task member they edit. The member
// pointer lets the same loops serve take-off and landing, whichever task object is passed.
struct SPlace {
  int combo, longitude, latitude;
  CTaskRunPoint CNamedTask::*point;
};
constexpr SPlace kPlaces[] = {{kTakeoffName, kTakeoffLongitude, kTakeoffLatitude, &CTaskBase::takeoff},
                              {kLandingName, kLandingLongitude, kLandingLatitude, &CTaskBase::landing}};

// An unset coordinate is shown as an empty field, which OnApply turns back into kUnset, so a place
// without coordinates survives opening and closing the sheet.
void ShowCoordinates(CWnd* page, const SPlace& place, double longitude, double latitude) {
  CUnitConverter& units = WizardUnits();
  std::wstring text;
  page->SetDlgItemText(place.longitude, longitude == COzPoint::kUnset ? L"" : units.FormatLongitude(text, longitude));
  page->SetDlgItemText(place.latitude, latitude == COzPoint::kUnset ? L"" : units.FormatLatitude(text, latitude));
}

}  // namespace

bool CPageTaskOptions::OnInitDialogBody() {
  CVtxPropPage::OnInitDialogBody();
  CNamedTask& task = m_wizard.Task();
  SetDlgItemText(kTaskName, task.name);
  CComboBox* time = Combo(this, kTaskTime);
  for (const wchar_t* minutes : {L"60", L"90", L"120", L"150", L"180", L"210", L"240"}) time->AddString(minutes);
  // The task keeps seconds and the field shows rounded minutes: 5400 gives 90, and 5430 gives 91.
  // The text need not be one of the listed values.
  time->SetWindowText(std::to_wstring(static_cast<int>(std::lround(task.options.taskTime / 60.0))));
  CWpContainerBase* waypoints = GetWpContainer();
  for (const SPlace& place : kPlaces) {
    CComboBox* combo = Combo(this, place.combo);
    const int32_t count = waypoints->GetCount();
    for (int32_t i = 0; i < count; ++i) {
      // Fetched without a lock, so Release alone gives the item back. A null item is left out of
      // the list.
      auto* wp = static_cast<CWpItem*>(waypoints->GetAt(i, ITF_LOCK_NONE, kWpItemTimeout));
      if (!wp) continue;
      combo->AddString(std::wstring(wp->GetName()));
      wp->Release();
    }
    const CTaskRunPoint& point = task.*place.point;
    combo->SetWindowText(point.name);
    // The first display uses the task's own coordinates, not those of a waypoint with the same
    // name.
    ShowCoordinates(this, place, point.longitude, point.latitude);
  }
  return true;
}

// Looks up the combo's text among the loaded waypoints. Without a match it returns early and
// leaves the coordinate fields alone, so coordinates can be typed by hand for a name that is not
// in the file.
void CPageTaskOptions::FillFromWaypoint(int comboId) {
  for (const SPlace& place : kPlaces) {
    if (place.combo != comboId) continue;
    CWpItem* wp = GetWpContainer()->FindByName(GetDlgItem(comboId)->GetWindowText());
    if (!wp) return;
    ShowCoordinates(this, place, wp->longitude, wp->latitude);
    // FindByName returns the item under a shared lock as well as a reference, so both are given
    // back, unlike the unlocked items from GetAt.
    wp->Unlock(ITF_LOCK_SHARED);
    wp->Release();
  }
}

bool CPageTaskOptions::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  // Leaving the field covers a typed name, and a selection change covers a pick from the list.
  if ((id == kTakeoffName || id == kLandingName) && (code == CBN_KILLFOCUS || code == CBN_SELCHANGE)) {
    // A choice from the list shows in the edit only after this message.
    if (code == CBN_SELCHANGE) {
      CComboBox* combo = Combo(this, id);
      const int row = combo->GetCurSel();
      if (row >= 0) combo->SetWindowText(combo->GetLBText(row));
    }
    FillFromWaypoint(id);
  }
  return CVtxPropPage::OnCommand(wParam, lParam);
}

// Coordinates that do not read keep the sheet open, and nothing is stored.
bool CPageTaskOptions::OnApply() {
  CUnitConverter& units = WizardUnits();
  // Holds both places until both have been parsed, so a bad landing leaves the task's take-off
  // unchanged too.
  struct SRead {
    std::wstring name;
    double longitude, latitude;
  } read[2];
  for (size_t i = 0; i < 2; ++i) {
    const SPlace& place = kPlaces[i];
    // Looks the name up once more before reading the fields: a name that matches a loaded waypoint
    // takes that waypoint's coordinates over whatever stands there. Typed coordinates count only
    // under a name without a match.
    FillFromWaypoint(place.combo);
    read[i].name = GetDlgItem(place.combo)->GetWindowText();
    const std::wstring lon = GetDlgItem(place.longitude)->GetWindowText();
    const std::wstring lat = GetDlgItem(place.latitude)->GetWindowText();
    bool lonError = false, latError = false;
    // An empty field means unset and skips the parser, so its error flag stays false.
    read[i].longitude = lon.empty() ? COzPoint::kUnset : units.ParseLongitude(lon, &lonError);
    read[i].latitude = lat.empty() ? COzPoint::kUnset : units.ParseLatitude(lat, &latError);
    if (lonError || latError) {
      AfxMessageBox(TranslatedText(45196, L"Invalid entry on page [Task options]!"), MB_OK | MB_ICONERROR);
      return false;
    }
  }
  CNamedTask& task = m_wizard.Task();
  task.name = GetDlgItem(kTaskName)->GetWindowText();
  // Minutes back to seconds. The leading number is read and the rest ignored: "90 min" gives 5400,
  // and text that does not start with a number gives 0.
  task.options.taskTime = static_cast<int32_t>(std::wcstol(GetDlgItem(kTaskTime)->GetWindowText().c_str(), nullptr, 10) * 60);
  for (size_t i = 0; i < 2; ++i) {
    CTaskRunPoint& point = task.*kPlaces[i].point;
    point.name = read[i].name;
    point.longitude = read[i].longitude;
    point.latitude = read[i].latitude;
  }
  return CVtxPropPage::OnApply();
}

// ---- UI

CPageUI::CPageUI(CWizard& wizard) : m_wizard(wizard) {
  SetTemplate(kUiTemplates.portrait, kUiTemplates.landscape, kUiTemplates.tall);
}

bool CPageUI::OnInitDialogBody() {
  CVtxPropPage::OnInitDialogBody();
  const CWizardSettings& settings = m_wizard.Settings();
  CheckDlgButton(kSheetCursors, settings.propSheetCursors ? BST_CHECKED : BST_UNCHECKED);
  FillLanguageList(*Combo(this, kLanguage));
  CComboBox* regional = Combo(this, kRegional);
  // Each row carries its LCID as item data, with 0 for the automatic choice, so OnApply can read
  // the setting from the row whatever its translated text.
  regional->SetItemData(regional->AddString(L" " + TranslatedText(45789, L"<Auto>")), 0);
  // Stays at the first row when no format matches the stored LCID.
  int selected = 0;
  for (const DateFormatRow& row : DateFormatRows()) {
    const int item = regional->AddString(TranslatedText(row.textId, row.name));
    regional->SetItemData(item, row.lcid);
    if (static_cast<int32_t>(row.lcid) == settings.lcid) selected = item;
  }
  regional->SetCurSel(selected);
  return true;
}

bool CPageUI::OnApply() {
  CWizardSettings& settings = m_wizard.Settings();
  settings.propSheetCursors = IsDlgButtonChecked(kSheetCursors) == BST_CHECKED;
  // The pages are rebuilt only when the language change takes effect now; other results leave them
  // standing.
  if (ApplyChosenLanguage(*Combo(this, kLanguage), 45802, L"Fetchwing") == ELanguageChange::kNow) m_wizard.Restart();
  CComboBox* regional = Combo(this, kRegional);
  const int row = regional->GetCurSel();
  // A negative row means nothing is selected, and the stored LCID is then kept.
  if (row >= 0) {
    settings.lcid = static_cast<int32_t>(regional->GetItemData(row));
    SetDateFormatLcid(static_cast<uint32_t>(settings.lcid));
  }
  return CVtxPropPage::OnApply();
}

}  // namespace wizopt
