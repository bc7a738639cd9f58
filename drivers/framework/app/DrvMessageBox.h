#pragma once
// The few boxes a library shows its pilot itself (a question before erasing
// flights, a warning after a declaration). A library has no window: the host
// program shows them when it offers "MvDriverMessageBox" (drivers/host);
// without a host box the text goes to the library's log and the answer is
// the box's safe one: OK, or No to a question.
#include <string>

// Box types and answers as the host's message boxes take and give them.
inline constexpr unsigned kDrvBoxOk = 0x0, kDrvBoxYesNo = 0x4;
inline constexpr unsigned kDrvBoxIconError = 0x10, kDrvBoxIconQuestion = 0x20, kDrvBoxIconWarning = 0x30;
inline constexpr int kDrvAnswerOk = 1, kDrvAnswerYes = 6, kDrvAnswerNo = 7;

int DrvMessageBox(const std::wstring& text, const std::wstring& caption, unsigned type);
// A Yes/No question: true only for Yes.
bool DrvAskYesNo(const std::wstring& question);
