#pragma once
// The pilot's answers to the questions of the task navigator and of the
// waypoint checks, asked in boxes over the main window. A box can only be
// shown on the UI thread: a question from another thread is answered No
// (and said on the error stream), never left waiting for a pilot who cannot see it.
#include <cstdint>
#include <string>

#include "waypoints/save/WpQuestionBox.h"

// Yes/No with the question icon; true for Yes. The task question hook.
bool AskPilotYesNo(const std::wstring& text);

class CDialogWpQuestionBox : public CWpQuestionBox {
 public:
  int32_t AskYesNo(const std::wstring& text) override;
  // The five-button question box (CMessageDlg).
  int32_t AskFiveButtons(const std::wstring& text) override;
};

// The program's one.
CDialogWpQuestionBox& DialogWpQuestionBox();
