#pragma once
// Data exchange between a dialog's controls and its members.
#include <string>

#include "platform/ui/window/cwnd.h"

class CDataExchange {
 public:
  CDataExchange(CWnd* dialog, bool saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}
  plat::HWND PrepareCtrl(int id);
  plat::HWND PrepareEditCtrl(int id);
  // Refuses the exchange: the last prepared control gets the focus (edits select all);
  // the remaining exchanges of this pass are skipped.
  void Fail();
  bool Failed() const { return m_failed; }

  bool m_bSaveAndValidate;
  CWnd* m_pDlgWnd;

 private:
  plat::HWND m_lastControl = nullptr;
  bool m_lastIsEdit = false;
  bool m_failed = false;
};

// Framework text shown when an integer field holds something else.
inline constexpr const wchar_t* kEnterIntegerText = L"Please enter an integer.";

void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, std::wstring& value);
void DDX_Check(CDataExchange* dx, int id, int& value);
// value: index of the checked radio button in the group starting at id, -1 for none.
void DDX_Radio(CDataExchange* dx, int id, int& value);
// A trackbar's position.
void DDX_Slider(CDataExchange* dx, int id, int& value);
void DDX_CBIndex(CDataExchange* dx, int id, int& index);
void DDX_CBString(CDataExchange* dx, int id, std::wstring& value);
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
