#include "dialogs/app/settings/SettingsCommand.h"

#include "app/frame/FrameApp.h"
#include "app/frame/MainFrame.h"
#include "app/frame/MapPane.h"
#include "config/settings/Settings.h"
#include "core/geo/UnitConverter.h"
#include "core/locale/Localization.h"
#include "dialogs/app/settings/SettingsSheet.h"
#include "dialogs/waypoint/DialogFixes.h"
#include "flight/wind/WindProfile.h"
#include "input/device/DeviceManager.h"
#include "input/reader/ReaderThread.h"

namespace {
constexpr uint32_t kUnitsChanged = 0x4000;

// The Units page's choice in force everywhere; the wind bands are measured
// in the altitude unit, so a new altitude unit starts them afresh.
void TakeChosenUnits(const CUnitConverter& chosen) {
  const bool altitude = chosen.Quantity(EQuantity::Altitude).unitName !=
                        g_activeUnits->Quantity(EQuantity::Altitude).unitName;
  // Published whole: the Reader, Target and Map threads format with the old units or the new.
  g_activeUnits->Copy(chosen);
  if (altitude) GetWindProfile().Reset(-1);
}
}  // namespace

void RunSettingsSheet(CMainFrame& frame, CFrameApp& app, int32_t pageNumber) {
  if (!g_settings || !g_defaultSettings || !g_activeUnits) return;
  CWnd* parent = &frame.MapPane();
  const int32_t instrument = app.CurrentInstrument();
  const bool held = app.SetResumeHold(true);
  if (pageNumber < 0) {
    pageNumber = ChooseSettingsPage(parent, pageNumber, *g_settings, instrument);
    if (pageNumber < 0) {
      app.SetResumeHold(held);
      return;
    }
  }
  frame.MapPane().ShowPleaseWait(true);
  // The pages edit the running settings, which the map thread draws from.
  app.HoldMapRendering(true);
  g_defaultSettings->AssignFrom(*g_settings);
  g_settings->TakePendingChanges();
  CUnitConverter units;
  units.Copy(*g_activeUnits);
  CUnitConverter chosen;
  chosen.Copy(*g_activeUnits);
  intptr_t result = 0;
  int32_t copyFrom = -1, copyTo = -1;
  // The instruments' own values would overwrite what the pages edit: none is taken while the sheet is open.
  CDeviceManager* devices = GetDeviceManager();
  if (devices) devices->SetAccept(false);
  {
    int32_t source = -1;
    WithDialogReader([&source](CReaderThread& reader) { source = reader.GetSourceMode(); });
    CSettingsSheet sheet(TranslatedText(45237, L"Settings"), parent, pageNumber,
                         SSettingsPageContext{*g_settings, units, GetDeviceManager(), &chosen, source}, instrument);
    result = sheet.DoModal();
    sheet.MapPageCopy(copyFrom, copyTo);
  }
  if (result == plat::IDOK) {
    const uint32_t bits = g_settings->TakePendingChanges();
    if (bits & kUnitsChanged) TakeChosenUnits(chosen);
    app.SettingsApplied(bits);
    if (bits != 0) {
      app.ApplyChanges(bits);
      frame.Relayout();
    }
    if (copyFrom >= 0 && copyFrom < CSettings::kPageCount && copyTo >= 0 && copyTo < CSettings::kPageCount) {
      auto lock = g_settings->WriteLock();
      CopyPage(g_settings->GetPage(copyTo), g_settings->GetPage(copyFrom));
    }
  } else {
    // Every page's edits go, those a page made at once included.
    g_settings->AssignFrom(*g_defaultSettings);
    g_settings->TakePendingChanges();
  }
  if (CDeviceManager* after = GetDeviceManager()) after->SetAccept(true);
  app.HoldMapRendering(false);
  app.SetResumeHold(held);
  frame.MapPane().ShowPleaseWait(false);
}
