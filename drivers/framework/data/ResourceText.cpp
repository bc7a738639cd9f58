#include "drivers/framework/data/ResourceText.h"

#include "drivers/framework/log/DrvLog.h"

bool LoadResourceText(std::wstring& out, int id, const wchar_t* englishDefault) {
  const std::wstring text = englishDefault ? englishDefault : L"";
  out.clear();
  if (text.empty()) return false;
  DrvLog("WARNING: Missing resource string %d (default: [%s])", id, DrvLogNarrow(text).c_str());
  out = L"<" + text + L">";
  return false;
}
