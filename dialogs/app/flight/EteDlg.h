#pragma once
// "ETE": how the estimated time en route is computed (from MacCready, the
// vario, average speed and vario, or average speed and MacCready) and
// whether the altitude difference counts; kept in the glider polar.
#include <array>

#include "app/ui/buttons/FlatButton.h"
#include "app/ui/dialogs/VtxDialog.h"
#include "app/ui/dialogs/ScaledFonts.h"

inline constexpr int kEteFirstMethod = 1218;  // four toggle buttons 1218..1221, one pressed
inline constexpr int kEteUseAltitude = 1071;

class CEteDlg : public CVtxDialog {
 public:
  explicit CEteDlg(CWnd* parent);
  bool OnInitDialogBody() override;
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;

 private:
  void ShowMethod();

  CScaledFonts m_fonts;
  std::array<CFlatButton, 4> m_methods;
  int m_method = 0;
};

void RegisterEteTemplates();
