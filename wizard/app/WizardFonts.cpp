/*
 * Picks the dialog font and the page font from the settings, each measured against a dialog
 * template and the work area. The declaration page serves as the measure for dialogs, the portrait
 * options template for pages.
 */
#include "wizard/app/WizardFonts.h"

#include "app/ui/dialogs/MeasuredFonts.h"
#include "app/ui/dialogs/VtxDialog.h"
#include "core/screen/ScreenMetrics.h"
#include "core/screen/ShellCompat.h"
#include "platform/ui/window/text_measure.h"
#include "wizard/options/OptionIds.h"
#include "wizard/pages/PageIds.h"
#include "wizard/settings/WizardSettings.h"

using namespace plat;

namespace {

// The declaration page in the variant the screen shows.
int32_t DeclarationTemplate() {
  using namespace wizui;
  return SelectDialogTemplate(kTaskTemplate, LandscapeTemplate(kTaskTemplate), TallTemplate(kTaskTemplate));
}

}  // namespace

void ChooseWizardDialogFont(const CWizardSettings* settings) {
  // Without settings the font name is empty and the size -1.
  ChooseMeasuredFont(DialogFont(), settings ? settings->dlgFont : std::wstring(), settings ? settings->dlgFontSize : -1,
                     DialogWorkArea(), DeclarationTemplate());
}

void ChooseWizardFonts(const CWizardSettings& settings) {
  ChooseWizardDialogFont(&settings);
  // A copy, so the strip taken off the bottom affects the page font only. Without the shell the
  // strip is one and a half text heights: 20 pixels of height give 15 * 20 / 10 = 30.
  RECT pages = DialogWorkArea();
  // The sheet's own line of page titles.
  pages.bottom -= IsShellLoaded() ? 25 : 15 * MeasureText(nullptr, L"H").cy / 10;
  ChooseMeasuredFont(PageFont(), settings.pageFont, settings.pageFontSize, pages, wizopt::kUiTemplates.portrait);
}
