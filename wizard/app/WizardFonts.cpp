#include "wizard/app/WizardFonts.h"

#include "app/ui/dialogs/VtxDialog.h"
#include "core/style/ScreenScale.h"
#include "core/screen/ShellCompat.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/text_measure.h"
#include "wizard/options/OptionIds.h"
#include "wizard/pages/PageIds.h"
#include "wizard/settings/WizardSettings.h"

using namespace plat;

namespace {

// The frame's work area without the soft keys along its bottom.
RECT WorkRect() {
  RECT work{};
  if (!SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0)) work = RECT{0, ScaleY(26), ScaleX(240), ScaleY(320)};
  if (!IsShellLoaded() && work.top == 0) work.top = GetSystemMetrics(SM_CYCAPTION);
  work.bottom -= GetMenuBarHeight();
  return work;
}

void Choose(MeasuredFont& font, const std::wstring& face, int32_t size, const RECT& area, int32_t templateId) {
  if (!face.empty() && size > 0) {
    font = MeasuredFont{face, size};
    return;
  }
  font = MeasuredFont{};
  FitDialogFont(area, templateId, font.face, font.pointSize);
}

}  // namespace

void ChooseWizardDialogFont(const CWizardSettings* settings) {
  Choose(DialogFont(), settings ? settings->dlgFont : std::wstring(), settings ? settings->dlgFontSize : -1, WorkRect(),
         wizui::kTaskTemplate);
}

void ChooseWizardFonts(const CWizardSettings& settings) {
  ChooseWizardDialogFont(&settings);
  RECT pages = WorkRect();
  // The sheet's own line of page titles.
  pages.bottom -= IsShellLoaded() ? 25 : 15 * MeasureText(nullptr, L"H").cy / 10;
  Choose(PageFont(), settings.pageFont, settings.pageFontSize, pages, wizopt::kUiTemplates.portrait);
}
