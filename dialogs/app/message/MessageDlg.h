#pragma once
// The question box for questions that repeat over many items: Yes, No, Yes to
// all, No to all and Cancel. It grows with a long message (never beyond the
// screen) and ends with the id of the button pressed.
#include <string>

#include "app/ui/dialogs/VtxDialog.h"

inline constexpr int kMessageTextId = 1167;
inline constexpr int kYesToAllId = 1250;
inline constexpr int kNoToAllId = 1251;

class CMessageDlg : public CVtxDialog {
 public:
  CMessageDlg(CWnd* parent, std::wstring text);
  ~CMessageDlg() override;
  bool OnInitDialogBody() override;
  bool OnCommand(plat::WPARAM wParam, plat::LPARAM lParam) override;

 private:
  std::wstring m_text;
  plat::HFONT m_bold = nullptr;
};

// The three templates; once, before the first box.
void RegisterMessageTemplates();
