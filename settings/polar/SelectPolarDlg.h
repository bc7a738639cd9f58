#pragma once
// The built-in glider list: one row per glider in table order with its best
// glide, minimum sink and class; "Select" takes the marked row.
#include <cstddef>

#include "app/ui/dialogs/VtxDialog.h"

class CUnitConverter;

class CSelectPolarDlg : public CVtxDialog {
 public:
  CSelectPolarDlg(CWnd* parent, CUnitConverter& units);

  bool OnInitDialogBody() override;
  // Nothing happens without a marked row.
  void OnOK() override;
  // The table index of the chosen glider, valid after OK.
  size_t GetSelected() const { return m_selected; }

 private:
  void AddColumns();
  void AddRows();

  CUnitConverter& m_units;
  size_t m_selected = 0;
};
