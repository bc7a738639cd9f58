#pragma once
// The question box the upload checks ask the pilot with: Yes/No, and the
// five-button box (Yes, No, Yes to all, No to all, Cancel). The dialogs give
// it at start-up; without it no limit question is answered Yes and no name
// question is asked.
#include <cstdint>
#include <string>

enum WpAnswer : int32_t {
  kWpAnswerCancel = 2,
  kWpAnswerYes = 6,
  kWpAnswerNo = 7,
  kWpAnswerYesToAll = 1250,
  kWpAnswerNoToAll = 1251,
};

class CWpQuestionBox {
 public:
  virtual ~CWpQuestionBox() = default;
  virtual int32_t AskYesNo(const std::wstring& text) = 0;
  virtual int32_t AskFiveButtons(const std::wstring& text) = 0;
};

void SetWpQuestionBox(CWpQuestionBox* box);
CWpQuestionBox* GetWpQuestionBox();
