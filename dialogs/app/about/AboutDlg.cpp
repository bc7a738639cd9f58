#include "dialogs/app/about/AboutDlg.h"

#include "dialogs/app/about/ProductName.h"
#include "dialogs/app/about/ProductPicture.h"
#include "dialogs/app/common/DialogTemplates.h"

using namespace plat;

namespace {

// The about box fills the screen of its layout at the dialogs' own font (the
// measured dialog font is fitted to it): 240x320, 320x240 and 480x272, 240x400.
// The picture stands above the texts, or beside them on a wide screen.
plat::DialogTemplate AboutTemplate(int id, int width, int height, bool wide) {
  const int picture = 36;
  const int left = wide ? picture + 8 : 4, top = wide ? 6 : picture + 8;
  const int textWidth = width - left - 4;
  dlgt::Items items = {
      ProductPictureItem(4, 4, wide ? picture : width - 8, picture),
      dlgt::Label(kAboutVersionId, left, top, textWidth, 12, L""),
      dlgt::Label(1192, left, top + 16, textWidth, 20, L"Copyright (C) Skarvel. All rights reserved."),
      dlgt::Label(1195, left, top + 40, textWidth, 30,
                  L"A flight computer is an aid to navigation: the pilot stays responsible for the flight."),
      dlgt::Button(IDOK, (width - 40) / 2, height - 18, 40, 14, L"OK", true),
  };
  return dlgt::Dialog(id, L"About", width, height, std::move(items));
}

}  // namespace

void RegisterAboutTemplates() {
  RegisterDialogTemplate(AboutTemplate(100, 150, 150, false));
  RegisterDialogTemplate(AboutTemplate(10001, 200, 115, true));
  RegisterDialogTemplate(AboutTemplate(11001, 150, 195, false));
}

CAboutDlg::CAboutDlg(CWnd* parent, std::wstring product)
    : CVtxDialog(100, parent, L"about"), m_product(std::move(product)) {
  SetTemplate(100, 10001, 11001);
  SetHideKeyboardButton(true);  // nothing to type here
  SetAutoClose(0, false);
}

bool CAboutDlg::OnInitDialogBody() {
  CVtxDialog::OnInitDialogBody();
  ShowProductPicture(m_hWnd);
  SetDlgItemText(kAboutVersionId, m_product.empty() ? GetProductVersionLine() : GetProductVersionLine(m_product));
  return true;
}
