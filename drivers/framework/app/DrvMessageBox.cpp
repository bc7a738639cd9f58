/*
 * Logs a box's text, then asks the host's box function for the answer and falls back to a fixed
 * one when there is none or it returns no positive value.
 */
#include "drivers/framework/app/DrvMessageBox.h"

#include <dlfcn.h>

#include "drivers/framework/log/DrvLog.h"

namespace {

using HostBox = int (*)(const wchar_t* text, const wchar_t* caption, unsigned type);

// Looked up at each box: a host may load the library before it offers boxes.
HostBox FindHostBox() { return reinterpret_cast<HostBox>(dlsym(RTLD_DEFAULT, "MvDriverMessageBox")); }

}  // namespace

int DrvMessageBox(const std::wstring& text, const std::wstring& caption, unsigned type) {
  DrvLog("Message box: %s", DrvLogNarrow(text).c_str());
  const HostBox box = FindHostBox();
  const int answer = box ? box(text.c_str(), caption.c_str(), type) : 0;
  if (answer > 0) return answer;
  // The low four bits hold the button set, so 0x24, a question with its icon, gives No.
  return (type & 0xF) == kDrvBoxYesNo ? kDrvAnswerNo : kDrvAnswerOk;
}

bool DrvAskYesNo(const std::wstring& question) {
  return DrvMessageBox(question, L"", kDrvBoxYesNo | kDrvBoxIconQuestion) == kDrvAnswerYes;
}
