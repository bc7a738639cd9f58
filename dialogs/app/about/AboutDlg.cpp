#include "dialogs/app/about/AboutDlg.h"

#include "dialogs/app/about/ProductName.h"
#include "dialogs/app/common/DialogTemplates.h"

using namespace plat;

namespace {

// The about box fills the screen of its layout at the dialogs' own font (the
// measured dialog font is fitted to it): 240x320, 320x240 and 480x272, 240x400.
plat::DialogTemplate AboutTemplate(int id, int width, int height) {
  dlgt::Items items = {
      dlgt::Label(kAboutVersionId, 4, 6, width - 8, 12, L""),
      dlgt::Label(1192, 4, 22, width - 8, 20, L"Copyright (C) Skarvel. All rights reserved."),
      dlgt::Label(1195, 4, 46, width - 8, 30,
                  L"A flight computer is an aid to navigation: the pilot stays responsible for the flight."),
      dlgt::Button(IDOK, (width - 40) / 2, height - 18, 40, 14, L"OK", true),
  };
  return dlgt::Dialog(id, L"About", width, height, std::move(items));
}

}  // namespace

void RegisterAboutTemplates() {
  RegisterDialogTemplate(AboutTemplate(100, 150, 150));
  RegisterDialogTemplate(AboutTemplate(10001, 200, 115));
  RegisterDialogTemplate(AboutTemplate(11001, 150, 195));
}

CAboutDlg::CAboutDlg(CWnd* parent, std::wstring product)
    : CVtxDialog(100, parent, L"about"), m_product(std::move(product)) {
  SetTemplate(100, 10001, 11001);
  SetHideKeyboardButton(true);  // nothing to type here
  SetAutoClose(0, false);
}

bool CAboutDlg::OnInitDialogBody() {
  CVtxDialog::OnInitDialogBody();
  SetDlgItemText(kAboutVersionId, m_product.empty() ? GetProductVersionLine() : GetProductVersionLine(m_product));
  return true;
}
