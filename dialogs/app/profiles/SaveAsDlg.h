#pragma once
// "Save as": a name typed or chosen in a combo; an existing entry is only
// taken after "Name already exists. Overwrite?". CProfileNameDlg proposes a
// name for a new profile.
#include <string>

#include "app/ui/dialogs/VtxDialog.h"

inline constexpr int kSaveAsNameId = 1023;

class CSaveAsDlg : public CVtxDialog {
 public:
  explicit CSaveAsDlg(CWnd* parent);
  bool OnInitDialogBody() override;
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;
  // The name; index and item data of the existing entry (-1, -1 for a new name).
  const std::wstring& GetResult(int& index, intptr_t& data) const {
    index = m_index;
    data = m_data;
    return m_name;
  }

 protected:
  // Prepares the combo after the base initialisation.
  virtual void FillCombo() {}

 private:
  std::wstring m_name;
  int m_index = -1;
  intptr_t m_data = -1;
};

class CProfileNameDlg : public CSaveAsDlg {
 public:
  CProfileNameDlg(CWnd* parent, const std::wstring& proposed) : CSaveAsDlg(parent), m_proposed(proposed) {}
  bool OnInitDialogBody() override;

 protected:
  void FillCombo() override;

 private:
  std::wstring m_proposed;
};

void RegisterSaveAsTemplates();
