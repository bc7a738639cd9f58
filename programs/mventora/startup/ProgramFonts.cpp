/*
 * Chooses the measured fonts for dialogs and pages and reports them on the console. A fitted
 * dialog font can be chosen early; once the profile is loaded, ChooseProgramFonts replaces it and
 * also sets the page font.
 */
#include "programs/mventora/startup/ProgramFonts.h"

#include <string>

#include "app/ui/dialogs/VtxDialog.h"
#include "config/settings/Settings.h"
#include "dialogs/app/common/AppFonts.h"
#include "programs/mventora/Console.h"

namespace {

// Set by both functions, so a late call of ChooseFittedDialogFont cannot undo the profile's font.
bool g_chosen = false;

std::wstring Describe(const wchar_t* what, const MeasuredFont& font, bool fromProfile) {
  if (font.pointSize <= 0) return std::wstring(what) + L" font: the templates' own";
  return std::wstring(what) + L" font: " + font.face + L" " + std::to_wstring(font.pointSize) + L" pt" +
         (fromProfile ? L" (profile)" : L" (fitted to the screen)");
}

}  // namespace

void ChooseFittedDialogFont() {
  if (g_chosen) return;
  g_chosen = true;
  ChooseAppDialogFont(L"", -1);
}

void ChooseProgramFonts() {
  g_chosen = true;
  CSystemSettings system;
  // Without settings the default-constructed group is used.
  if (g_settings) system = g_settings->Read(&CSettings::system);
  ChooseAppDialogFont(system.dlgFont, system.dlgFontSize);
  ChooseAppPageFont(system.pageFont, system.pageFontSize);
  // The profile is named as the source only when both face and size are set.
  Say(Describe(L"dialog", DialogFont(), !system.dlgFont.empty() && system.dlgFontSize > 0));
  Say(Describe(L"page", PageFont(), !system.pageFont.empty() && system.pageFontSize > 0));
}
