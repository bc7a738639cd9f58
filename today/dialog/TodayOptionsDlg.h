#pragma once
// The item's options dialog: the title bar and OK and Cancel. It has no
// settings of its own, and the Today screen offers it only for an item
// registered with options.
#include "today/dialog/TodayDialog.h"

class CTodayOptionsDlg : public CTodayDialog {
 public:
  using CTodayDialog::CTodayDialog;
};
