/*
 * Passes the shared dialog or page font, the caller's face and size, the work area and a template
 * to ChooseMeasuredFont, which does the measuring; SelectDialogTemplate picks that template from a
 * portrait, a landscape and a tall id.
 */
#include "dialogs/app/common/AppFonts.h"

#include "app/ui/dialogs/MeasuredFonts.h"
#include "app/ui/dialogs/VtxDialog.h"
#include "core/screen/ScreenMetrics.h"

namespace {
constexpr int32_t kAboutPortrait = 100, kAboutLandscape = 10001, kAboutTall = 11001;
constexpr int32_t kPagePortrait = 142, kPageLandscape = 10008, kPageTall = 11008;
}  // namespace

void ChooseAppDialogFont(const std::wstring& face, int32_t size) {
  ChooseMeasuredFont(DialogFont(), face, size, DialogWorkArea(),
                     SelectDialogTemplate(kAboutPortrait, kAboutLandscape, kAboutTall));
}

void ChooseAppPageFont(const std::wstring& face, int32_t size) {
  ChooseMeasuredFont(PageFont(), face, size, DialogWorkArea(),
                     SelectDialogTemplate(kPagePortrait, kPageLandscape, kPageTall));
}
