/*
 * Describes three of the options pages as tables of rows, registers their templates together with
 * those of the units page, and runs the sheet. Registration has to come before OpenOptionsSheet,
 * because the page objects refer to the templates by number. The files, task and UI pages write
 * their values in their own OnApply, while the units travel through a copy that is carried over
 * after OK.
 */
#include "wizard/options/WizardOptions.h"

#include <iterator>

#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "core/locale/Localization.h"
#include "settings/units/PageUnits.h"
#include "wizard/settings/WizardUnits.h"
#include "wizard/options/OptionIds.h"
#include "wizard/options/OptionPages.h"
#include "wizard/pages/Wizard.h"

namespace wizopt {

namespace {

using pageform::Kind;
using pageform::Row;

const Row kFilesRows[] = {{Kind::kEdit, kWaypointFileField, L"Waypoint file", -1, kWaypointFilePick, L"..."}};
const Row kTaskRows[] = {{Kind::kEdit, kTaskName, L"Name"},
                         {Kind::kComboEdit, kTaskTime, L"Task Time (minutes)"},
                         {Kind::kComboEdit, kTakeoffName, L"Takeoff"},
                         {Kind::kEdit, kTakeoffLongitude, L"Longitude"},
                         {Kind::kEdit, kTakeoffLatitude, L"Latitude"},
                         {Kind::kComboEdit, kLandingName, L"Landing"},
                         {Kind::kEdit, kLandingLongitude, L"Longitude"},
                         {Kind::kEdit, kLandingLatitude, L"Latitude"}};
// The doubled ampersand shows as a single one; alone it would mark the next letter as a shortcut.
const Row kUiRows[] = {{Kind::kCheck, kSheetCursors, L"Left&&Right switches settings pages", -1, 0, nullptr, nullptr, true},
                       {Kind::kDropList, kLanguage, L"Language"},
                       {Kind::kDropList, kRegional, L"Regional settings"}};

}  // namespace

void RegisterOptionsTemplates() {
  RegisterWizardUnitsTemplates(kUnitsTemplates);
  pageform::RegisterPage(kFilesTemplates, L"Files", kFilesRows);
  pageform::RegisterPage(kTaskOptionsTemplates, L"Task options", kTaskRows);
  pageform::RegisterPage(kUiTemplates, L"UI", kUiRows);
}

bool OpenOptionsSheet(CWizard& wizard, CWnd* parent, int startPage) {
  // The units page's own settings object: the wizard keeps its units apart.
  CSettings unitSettings(false);
  CUnitConverter chosen;
  // Starts from the units in force, so units the pilot does not change come back the same. Leaving
  // without OK drops the copy.
  chosen.Copy(WizardUnits());
  CPageUnits units(unitSettings, WizardUnits(), chosen, kUnitsTemplates);
  CPageFiles files(wizard.Settings());
  CPageTaskOptions task(wizard);
  CPageUI ui(wizard);
  CVtxPropSheet sheet(TranslatedText(32785, L" Options "), parent, static_cast<plat::UINT>(startPage), L"settings");
  // The order must match EOptionsPage, since startPage is an index into it: 2 has to open the task
  // options. The pages are declared before the sheet and so outlive it.
  sheet.AddPage(&units);
  sheet.AddPage(&files);
  sheet.AddPage(&task);
  sheet.AddPage(&ui);
  if (sheet.DoModal() != 1) return false;
  if (units.Stored()) units.Act();
  WizardUnits().Copy(chosen);
  return true;
}

}  // namespace wizopt
