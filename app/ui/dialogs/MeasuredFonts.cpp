/*
 * Works out the area a dialog can use and settles a measured font, either as configured or fitted
 * to a reference template.
 */
#include "app/ui/dialogs/MeasuredFonts.h"

#include "app/ui/dialogs/VtxDialog.h"
#include "core/screen/ShellCompat.h"
#include "core/style/ShellPresence.h"
#include "core/style/ScreenScale.h"
#include "platform/ui/window/screen.h"

using namespace plat;

RECT DialogWorkArea() {
  RECT work{};
  if (!SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0)) work = RECT{0, ScaleY(26), ScaleX(240), ScaleY(320)};
  if (!IsShellLoaded() && work.top == 0) work.top = GetSystemMetrics(SM_CYCAPTION);
  work.bottom -= GetMenuBarHeight();
  return work;
}

void ChooseMeasuredFont(MeasuredFont& font, const std::wstring& face, int32_t size, const RECT& area,
                        int32_t templateId) {
  if (!face.empty() && size > 0) {
    font = MeasuredFont{face, size};
    SetMeasuredFontArea(font, nullptr);
    return;
  }
  // FitDialogFont leaves the size at -1 when nothing needs changing or the template is unknown,
  // and ApplyMeasuredFont skips a font with such a size.
  font = MeasuredFont{};
  FitDialogFont(area, templateId, font.face, font.pointSize);
  SetMeasuredFontArea(font, &area);
}
