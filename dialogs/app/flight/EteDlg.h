#pragma once
// "ETE": how the estimated time en route is computed (from MacCready, the
// vario, average speed and vario, or average speed and MacCready) and
// whether the altitude difference counts; kept in the glider polar.
#include "app/ui/dialogs/VtxDialog.h"
#include "dialogs/app/common/ScaledFonts.h"

inline constexpr int kEteFirstMethod = 1218;  // four radio buttons 1218..1221
inline constexpr int kEteUseAltitude = 1071;

class CEteDlg : public CVtxDialog {
 public:
  explicit CEteDlg(CWnd* parent);
  bool OnInitDialogBody() override;
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;

 private:
  CScaledFonts m_fonts;
  int m_method = 0;
};

void RegisterEteTemplates();
