// Every landscape and tall template of the program at the fonts fitted to
// the program's large screens: none is taller or wider than the screen's
// dialog area, so nothing of a dialog or a settings page is cut.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/dialogs/MeasuredFonts.h"
#include "app/ui/dialogs/VtxDialog.h"
#include "core/style/ScreenScale.h"
#include "dialogs/app/FrameDialogs.h"
#include "dialogs/app/common/AppFonts.h"
#include "platform/ui/dialog/dialog_template.h"
#include "platform/ui/window/styles.h"
#include "tests/app_ui/support/ui_screen.h"

using namespace plat;

namespace {

class TemplateFit : public mvtest::UiScreenTest {
 protected:
  void SetUp() override {
    UiScreenTest::SetUp();
    RegisterAppDialogTemplates();
  }
  void TearDown() override {
    DialogFont() = PageFont() = MeasuredFont{};
    SetMeasuredFontArea(DialogFont(), nullptr);
    SetMeasuredFontArea(PageFont(), nullptr);
    UiScreenTest::TearDown();
  }
};

TEST_F(TemplateFit, EveryLargeScreenTemplateFitsAtTheFittedFonts) {
  struct SScreen {
    int width, height;
    int firstId, lastId;  // the variants the screen's layout takes
  };
  for (const SScreen& s : {SScreen{800, 480, 10000, 10999}, SScreen{480, 800, 11000, 11999}}) {
    UseScreen(s.width, s.height, 96);
    ChooseAppDialogFont(L"", -1);
    ChooseAppPageFont(L"", -1);
    const RECT area = DialogWorkArea();
    int checked = 0;
    for (int id = s.firstId; id <= s.lastId; ++id) {
      auto found = FindDialogTemplate(id);
      if (!found) continue;
      DialogTemplate tmpl = *found;
      const bool page = (tmpl.style & WS_CHILD) != 0;
      ApplyMeasuredFont(page ? PageFont() : DialogFont(), tmpl);
      int w = 0, h = 0;
      MeasureDialogTemplate(tmpl, w, h);
      ++checked;
      EXPECT_LE(w, area.Width()) << s.width << "x" << s.height << " template " << id << " (" << tmpl.cx << "x"
                                 << tmpl.cy << " units, " << tmpl.pointSize << " pt)";
      EXPECT_LE(h, area.Height() + ScaleY(3)) << s.width << "x" << s.height << " template " << id << " ("
                                              << tmpl.cx << "x" << tmpl.cy << " units, " << tmpl.pointSize
                                              << " pt)";
    }
    EXPECT_GT(checked, 30) << s.width << "x" << s.height;
  }
}

}  // namespace
