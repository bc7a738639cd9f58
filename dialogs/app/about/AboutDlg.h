#pragma once
// The about box: which program and version runs. Everything else is the
// template's text.
#include <string>

#include "app/ui/dialogs/VtxDialog.h"

inline constexpr int kAboutVersionId = 1196;

class CAboutDlg : public CVtxDialog {
 public:
  // product: the name shown (empty: the main program's).
  explicit CAboutDlg(CWnd* parent, std::wstring product = {});
  bool OnInitDialogBody() override;

 private:
  std::wstring m_product;
};

void RegisterAboutTemplates();
