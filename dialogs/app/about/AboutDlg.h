#pragma once
// The about box: which program and version runs. Everything else is the
// template's text.
#include "app/ui/dialogs/VtxDialog.h"

inline constexpr int kAboutVersionId = 1196;

class CAboutDlg : public CVtxDialog {
 public:
  explicit CAboutDlg(CWnd* parent);
  bool OnInitDialogBody() override;
};

void RegisterAboutTemplates();
